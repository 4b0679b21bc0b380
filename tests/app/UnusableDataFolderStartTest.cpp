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
#include "app/Provision.h"
#include "platform/IniFile.h"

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

TEST_F(UnusableDataFolderStartTest, AFolderThatMayNotBeWrittenIsNamedAsTheCause) {
    // Folders of root's that others may read but not write, on a path anyone
    // can walk: a home with no data folder yet, and a home whose data folder
    // holds the user's settings.
    QTemporaryDir dir(QDir::tempPath() + "/tavrel-readonly-home-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const QString fresh = dir.path() + "/fresh";
    const QString used = dir.path() + "/used";
    ASSERT_TRUE(QDir().mkpath(fresh));
    const QString usedData = used + "/.local/share/Tavrelpad";
    QByteArray mine = TestEnv::readFile(app::shippedRoot() + "/Settings.ini");
    mine.replace("Width=1062\r\n", "Width=977\r\n");
    TestEnv::writeFile(usedData + "/Settings.ini", mine);
    for (const QString &d : {used, used + "/.local", used + "/.local/share", usedData, fresh})
        ASSERT_EQ(::chmod(d.toLocal8Bit().constData(), 0555), 0) << d.toStdString();

    const struct {
        const char *what;
        QString home;
        QString cause;
        QString runsWith;
        QString width;  // the main window's width in the settings the run reads
    } cases[] = {
        {"fresh home", fresh, "the folder " + fresh + " is not writable", "its built-in settings", "1062"},
        {"data folder of its own", used, "the folder " + usedData + " is not writable",
         "the settings and chord databases found there", "977"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const auto startAsUser = [&] {
            TestEnv::dropRootRights();
            qputenv("HOME", c.home.toUtf8());
            qputenv("XDG_DATA_HOME", (c.home + "/.local/share").toUtf8());
            platform::ScriptedDialogs said;
            {
                // Gone before the exit, with the run's copy of the data.
                app::Program program(said);
                program.provision();
                for (const auto &m : said.messages)
                    std::fprintf(stderr, "said: %s\n", qPrintable(QString(m.text).replace('\n', ' ')));
                const platform::IniFile ini(program.dataFolder() + "Settings.ini");
                std::fprintf(stderr, "width: %s\n", qPrintable(ini.readString("Main", "Width", "none")));
            }
            std::_Exit(said.messages.size() == 1 ? 0 : 1);
        };
        EXPECT_EXIT(startAsUser(), ::testing::ExitedWithCode(0),
                    "said: Tavrel cannot keep its data in " +
                        QRegularExpression::escape(c.home + "/.local/share/Tavrelpad/").toStdString() + ": " +
                        QRegularExpression::escape(c.cause).toStdString() + "\\.  This time it runs with " +
                        c.runsWith.toStdString() + "[^\n]+will not be kept[^\n]*\nwidth: " +
                        c.width.toStdString() + "\n");
    }
    // Writable again, so that an ordinary user's run can clean up.
    for (const QString &d : {used, used + "/.local", used + "/.local/share", usedData, fresh})
        ::chmod(d.toLocal8Bit().constData(), 0755);
}

}  // namespace
