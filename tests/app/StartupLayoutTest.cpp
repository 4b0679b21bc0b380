#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/Program.h"

#include <QEvent>
#include <QTabWidget>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// Counts the layout and repaint requests that reach the watched widgets.
class RequestCounter : public QObject {
public:
    int requests = 0;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::UpdateRequest)
            ++requests;
        return false;
    }
};

// When showMain returns the window's layout is settled, so its first paint
// is its last: nothing is left for the event loop to lay out or repaint
// (each such request repaints the whole tab control).
TEST_F(AppTest, ShownMainWindowHasNoLayoutWorkLeft) {
    writeSettings(kPlainSettings);
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.showMain();

    RequestCounter counter;
    for (QObject *w : {static_cast<QObject *>(program.mainWindow()), static_cast<QObject *>(program.mainWindow()->centralWidget()),
                       static_cast<QObject *>(widgetsOf(*program.mainWindow()).tabs)})
        w->installEventFilter(&counter);
    // The first paint, then everything it may have left behind.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(program.mainWindow()->isVisible());
    EXPECT_EQ(widgetsOf(*program.mainWindow()).tabs->geometry().width(), app::MainWindow::kTabWidth);
    EXPECT_EQ(counter.requests, 0);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    program.mainWindow()->removeEventFilter(&counter);
    program.mainWindow()->centralWidget()->removeEventFilter(&counter);
    widgetsOf(*program.mainWindow()).tabs->removeEventFilter(&counter);
    program.shutdown();
}

}  // namespace
