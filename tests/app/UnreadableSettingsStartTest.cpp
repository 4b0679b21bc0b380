// Start-up over a settings file that is there but can't be read: one clear
// message, a window with the built-in look, and nothing written in its place.
// Root reads every file, so what stands in the settings file's place here is
// a folder of that name, which nobody can read as a file.
#include "app/AppFixture.h"

#include "app/Program.h"

#include <QDir>
#include <QFileInfo>

namespace tavrel::test {
namespace {

TEST_F(AppTest, UnreadableSettingsAreToldOnceAndStartUpGoesOn) {
    writeSettings(kPlainSettings);
    {
        // The data folder as a first start leaves it.
        app::Program first(dialogs);
        first.provision();
    }
    ASSERT_TRUE(QFile::remove(settingsPath()));
    ASSERT_TRUE(QDir().mkpath(settingsPath()));
    const QStringList before = QDir(dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);

    dialogs.messages.clear();
    app::Program program(dialogs);
    program.createWindows();
    program.showMain();
    settle();
    ASSERT_NE(program.mainWindow(), nullptr);
    EXPECT_TRUE(program.mainWindow()->isVisible());
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Cannot open file \"" + QDir::toNativeSeparators(settingsPath())))
        << dialogs.messages[0].text.toStdString();
    program.shutdown();

    // Closing wrote nothing in its place and left no temporary files behind.
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
    EXPECT_EQ(QDir(dataFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), before);
}

}  // namespace
}  // namespace tavrel::test
