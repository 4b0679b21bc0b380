// Start-up over a settings file that is there but can't be read (another
// user's, or rights taken away): one clear message, a window with the
// built-in look, and the file left as it was. Root reads everything, so the
// start runs in a child without rights.
#include "AppFixture.h"

#include "app/Program.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <cstdio>
#include <sys/stat.h>

namespace tavrel::test {
namespace {

TEST_F(AppTest, UnreadableSettingsAreToldOnceAndStartUpGoesOn) {
    const QByteArray old = kPlainSettings;
    writeSettings(old);
    {
        // The data folder as a first start leaves it, then the settings out of reach.
        app::Program first(dialogs);
        first.provision();
    }
    ASSERT_EQ(::chmod(settingsPath().toLocal8Bit().constData(), 0), 0);
    // The rest of the tree stays open to the child's user.
    const QString root = QFileInfo(TestEnv::home()).path();
    ::chmod(root.toLocal8Bit().constData(), 0755);
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        if (p != settingsPath())
            ::chmod(p.toLocal8Bit().constData(), QFileInfo(p).isDir() ? 0777 : 0666);
    }

    const auto startWithoutRights = [&] {
        TestEnv::dropRootRights();
        dialogs.messages.clear();
        app::Program program(dialogs);
        program.createWindows();
        program.showMain();
        settle();
        for (const auto &m : dialogs.messages)
            std::fprintf(stderr, "message: %s\n", qPrintable(m.text));
        const bool shown = app::Main && app::Main->isVisible();
        std::fflush(nullptr);
        std::_Exit(shown && dialogs.messages.size() == 1 ? 0 : 3);
    };
    EXPECT_EXIT(startWithoutRights(), ::testing::ExitedWithCode(0),
                "message: Cannot open file \"" + QRegularExpression::escape(settingsPath()).toStdString() +
                    "\"\\. Permission denied\n$");
    ASSERT_EQ(::chmod(settingsPath().toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(settingsBytes(), old);
}

}  // namespace
}  // namespace tavrel::test
