// A data folder that cannot be used (a file standing where it belongs, a home
// folder that may not be written) is explained once at start, with its cause
// and what will not be kept. The program then runs on its built-in data,
// chord databases included, and no window's closing or the exit says the same
// thing again. Root may write anywhere, so the cases that run as any user are
// made of files in the way; the read-only home is tried in a child without
// root's rights.
#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/TagPalette.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace tavrel;
using namespace tavrel::test;

namespace {

class UnusableDataFolderStartTest : public AppTest {};

TEST_F(UnusableDataFolderStartTest, IsExplainedOnceAndTheProgramRunsOnItsBuiltInData) {
    const struct {
        const char *what;
        QString inTheWay;  // the file standing in the data folder's way
        QString cause;
    } cases[] = {
        {"the data folder is a file", TestEnv::dataHome() + "/Tavrelpad",
         TestEnv::dataHome() + "/Tavrelpad is a file, not a folder"},
        {"the folder above it is a file", TestEnv::dataHome(), TestEnv::dataHome() + " is a file, not a folder"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(TestEnv::dataHome()).removeRecursively();
        QDir().mkpath(TestEnv::dataHome());
        if (c.inTheWay == TestEnv::dataHome())
            QDir().rmdir(TestEnv::dataHome());
        TestEnv::writeFile(c.inTheWay, "my notes\n");
        dialogs.messages.clear();
        QString session;
        {
            app::Program program(dialogs);
            program.provision();
            ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
            const QString said = dialogs.messages[0].text;
            EXPECT_TRUE(said.startsWith("Tavrel cannot keep its data in " + dataFolder() + ": " + c.cause + "."))
                << said.toStdString();
            EXPECT_TRUE(said.contains("will not be kept")) << said.toStdString();
            session = program.dataFolder();
            ASSERT_FALSE(session.isEmpty());

            program.createWindows();
            ASSERT_NE(program.mainWindow(), nullptr);
            program.showMain();
            settle();
            // The shipped settings and chord database are there to work with.
            EXPECT_EQ(program.mainWindow()->size(), QSize(1062, 645));
            ASSERT_NE(program.chordLibrary(), nullptr);
            EXPECT_EQ(program.chordLibrary()->family(), "6str");
            EXPECT_GT(program.chordLibrary()->chordLines().size(), 100);

            // Every window opened, moved and closed; the settings confirmed.
            const std::vector<QWidget *> windows = {
                program.chordLibrary(), program.wordSheets(),        program.setList(),
                program.styleChooser(), program.chordVariations(),   program.chordNamePalette(),
                program.tagPalette(),   program.recentFilesEditor(), program.printPreview()};
            for (QWidget *w : windows) {
                ASSERT_NE(w, nullptr);
                w->show();
                settle();
                w->move(w->pos() + QPoint(13, 11));
                settle();
                w->close();
            }
            program.settingsDialog()->show();
            settle();
            program.settingsDialog()->ui().okButton->click();
            settle();
            EXPECT_TRUE(program.mainWindow()->close());
            program.shutdown();
        }
        EXPECT_EQ(messageTexts().size(), 1) << messageTexts().join(" | ").toStdString();
        // Nothing was written over the file in the way, and the run's copy is gone.
        EXPECT_EQ(TestEnv::readFile(c.inTheWay), QByteArray("my notes\n"));
        EXPECT_FALSE(QFileInfo::exists(session));
    }
}

TEST_F(UnusableDataFolderStartTest, AHomeThatMayNotBeWrittenIsNamedAsTheCause) {
    // A home of root's that others may read but not write, on a path anyone
    // can walk.
    QTemporaryDir dir(QDir::tempPath() + "/tavrel-readonly-home-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const QString home = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chmod(home.toLocal8Bit().constData(), 0555), 0);

    const auto startAsUser = [&] {
        TestEnv::dropRootRights();
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
        platform::ScriptedDialogs said;
        app::Program(said).provision();
        for (const auto &m : said.messages)
            std::fprintf(stderr, "said: %s\n", qPrintable(m.text));
        std::_Exit(said.messages.size() == 1 ? 0 : 1);
    };
    EXPECT_EXIT(startAsUser(), ::testing::ExitedWithCode(0),
                "said: Tavrel cannot keep its data in " +
                    QRegularExpression::escape(home + "/.local/share/Tavrelpad/").toStdString() +
                    ": the folder " + QRegularExpression::escape(home).toStdString() + " is not writable\\.");
}

}  // namespace
