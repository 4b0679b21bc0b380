// A settings file the user keeps read-only is read and used; what the run
// cannot store is said once, however many windows try, and the file stays
// as it was. Root may write any file, so the run is an ordinary user's, in a
// child process.
#include "app/AppFixture.h"
#include "support/ChildRun.h"
#include "support/MainWindowWidgets.h"

#include "app/Program.h"
#include "app/Provision.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/palettes/TagPalette.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrel;
using namespace tavrel::test;

// The road of the fault: the Chord Editor and the Tags opened and moved, the
// Chord Editor left with Escape, the main window moved, File > Exit.
TEST(ReadOnlySettingsChild, UseMoveAndExit) {
    TAVREL_ONLY_IN_CHILD();
    platform::ScriptedDialogs said;
    int width = 0;
    {
        app::Program program(said);
        program.provision();
        program.createWindows();
        program.showMain();
        settle();
        app::MainWindow &m = *program.mainWindow();
        width = m.width();
        widgetsOf(m).chordsButton->click();
        settle();
        program.chordLibrary()->move(program.chordLibrary()->pos() + QPoint(40, 30));
        program.tagPalette()->show();
        program.tagPalette()->move(program.tagPalette()->pos() + QPoint(25, 15));
        settle();
        QTest::keyClick(program.chordLibrary(), Qt::Key_Escape);
        settle();
        m.move(m.pos() + QPoint(20, 10));
        settle();
        commandsOf(m).exitApplication = [] {};
        widgetsOf(m).exitAction->trigger();
        program.shutdown();
    }
    std::printf("width: %d\n", width);
    for (const auto &m : said.messages)
        std::printf("said: %s\n", qPrintable(QString(m.text).replace('\n', ' ')));
    std::fflush(stdout);
}

TEST_F(AppTest, AReadOnlySettingsFileIsUsedAndWhatCannotBeStoredIsSaidOnce) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the home to another user";
    QTemporaryDir dir(QDir::tempPath() + "/tavrel-readonly-settings-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    const QString data = dir.path() + "/.local/share/Tavrelpad/";
    {
        // The data folder as a first start leaves it, and the user's own width.
        ASSERT_TRUE(QDir().mkpath(data));
        ASSERT_TRUE(app::provisionDataFolder(app::shippedRoot(), data).failed.isEmpty());
    }
    QByteArray mine = TestEnv::readFile(data + "Settings.ini");
    mine.replace("Width=1062\r\n", "Width=977\r\n");
    TestEnv::writeFile(data + "Settings.ini", mine);
    QDirIterator it(dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList paths{dir.path()};
    while (it.hasNext())
        paths << it.next();
    for (const QString &p : paths)
        ASSERT_EQ(::chown(QFile::encodeName(p).constData(), 65534, 65534), 0) << p.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(data + "Settings.ini").constData(), 0444), 0);

    const QString out = runChild("ReadOnlySettingsChild.UseMoveAndExit", dir.path(), QString(), true);
    ASSERT_TRUE(childPassed(out)) << out.toStdString();
    // Read and used: the user's width.
    EXPECT_TRUE(out.contains("width: 977\n")) << out.toStdString();
    // Said once, naming the file.
    EXPECT_EQ(out.count("said: "), 1) << out.toStdString();
    EXPECT_TRUE(out.contains("said: Unable to write to " + data + "Settings.ini")) << out.toStdString();
    EXPECT_EQ(TestEnv::readFile(data + "Settings.ini"), mine);
}
