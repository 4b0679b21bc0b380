#include "app/Program.h"
#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv) {
    // Without a display Qt would only abort with a terse message.
    const bool haveDisplay = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                             !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!haveDisplay) {
        std::fprintf(stderr,
                     "tavrel: no display found. Run it on a desktop, or under a virtual one:\n"
                     "  xvfb-run -a -s \"-screen 0 1400x900x24\" %s\n",
                     argv[0]);
        return 2;
    }
    tavrel::app::TavrelApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    tavrel::platform::QtDialogs dialogs;
    app.setDialogs(&dialogs);
    int rc = 0;
    {
        tavrel::app::Program program(dialogs);
        program.provision();
        program.createWindows();
        QWidget *main = program.mainFrame();
        if (!main)
            return 1;
        program.quitWhenMainCloses(app);
        // Logging out and shutting down end the program as File > Exit does.
        program.joinDesktop(app);
        program.showMain();
        if (const char *grab = std::getenv("TAVREL_SCREENSHOT")) {
            // A picture of the first screen, for documentation and checks
            // without a window manager.
            QTimer::singleShot(1500, main, [main, grab] { main->grab().save(QString::fromLocal8Bit(grab)); });
        }
        rc = app.exec();
        program.shutdown();
    }
    return rc;
}
