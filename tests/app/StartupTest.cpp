/*
 * Checks how the program starts and stops. It covers copying the shipped data files into the
 * per-user data and documents folders, leaving user edits alone on later starts, and starting and
 * exiting when the data folder cannot be written. It also covers the name the program gives
 * itself, building its fifteen hidden windows, and which tool windows read and write their saved
 * place on show and close. The last test covers the last-resort error net. Every test reads the
 * messages the program showed from the fixture's scripted dialogs.
 */
#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/Provision.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/sheets/SetListWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// Lists every file under the shipped root, searching subfolders, as paths relative to that root.
// The root and its separator are cut off. The list is sorted, so the result does not depend on the
// order the file system returns entries in.
QStringList shippedFiles() {
    QStringList out;
    QDirIterator it(app::shippedRoot(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(app::shippedRoot().size() + 1);
    out.sort();
    return out;
}

}  // namespace

TEST_F(AppTest, FirstStartProvisionsAndASecondLeavesUserFilesAlone) {
    const QStringList shipped = shippedFiles();
    ASSERT_TRUE(shipped.contains("Settings.ini"));
    ASSERT_TRUE(shipped.contains("colors.clr"));
    ASSERT_TRUE(shipped.contains("lecolors.clr"));
    ASSERT_GE(shipped.filter("Styles/").size(), 3);
    // License and readme texts are not among the files that get copied to the user.
    for (const QString &f : shipped)
        EXPECT_FALSE(f.contains("LICENSE") || f.contains("README")) << f.toStdString();

    const QString data = TestEnv::dataHome() + "/Tavrelpad/";
    QDir(TestEnv::home()).removeRecursively();  // an empty HOME, not even Documents
    QDir().mkpath(TestEnv::home());
    // Provisioning through the program copies each shipped file byte for byte into the data folder
    // and creates the three document folders, here under a home that had no Documents folder
    // before.
    app::Program(dialogs).provision();
    for (const QString &f : shipped) {
        QFile src(app::shippedRoot() + "/" + f);
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        EXPECT_EQ(TestEnv::readFile(data + f), src.readAll()) << f.toStdString();
        // Each copy must be writable, or the user could not change the settings or styles later.
        EXPECT_TRUE(QFileInfo(data + f).isWritable()) << f.toStdString();
    }
    for (const char *sub : {"Words", "Lyrics", "WordSheets"})
        EXPECT_TRUE(QFileInfo(TestEnv::documents() + "/Tavrelpad/" + sub).isDir()) << sub;

    // The user edits the settings and a style, and deletes a colour file.
    QByteArray mine = TestEnv::readFile(data + "Settings.ini");
    // The replacement only happens if the shipped settings hold exactly these width and height
    // lines. The next assertion turns a miss into a failure instead of a comparison against an
    // unedited file.
    mine.replace("Width=1062\r\nHeight=645\r\n", "Width=700\r\nHeight=600\r\n");
    ASSERT_TRUE(mine.contains("Width=700"));
    TestEnv::writeFile(data + "Settings.ini", mine);
    TestEnv::writeFile(data + "Styles/Daylight.qss", "/* Style: Daylight */\n/* mine */\n");
    QFile::remove(data + "colors.clr");
    // A second provisioning copies only what is missing: the deleted colour file comes back and is
    // the one copy reported. The edited settings and style stay as the user left them.
    const app::ProvisionResult second = app::provisionDataFolder(app::shippedRoot(), data);
    EXPECT_EQ(second.copied, QStringList({data + "colors.clr"}));
    EXPECT_TRUE(second.failed.isEmpty());
    app::Program(dialogs).provision();  // and once more as the program does it
    EXPECT_EQ(TestEnv::readFile(data + "Settings.ini"), mine);
    EXPECT_EQ(TestEnv::readFile(data + "Styles/Daylight.qss"), QByteArray("/* Style: Daylight */\n/* mine */\n"));
    // Document folders that already exist leave nothing to copy.
    EXPECT_TRUE(app::provisionDocuments(TestEnv::documents() + "/Tavrelpad/").copied.isEmpty());
}

TEST_F(AppTest, UnwritableDataFolderDoesNotStopStartOrExit) {
    const QString data = TestEnv::dataHome() + "/Tavrelpad/";
    QDir().mkpath(data);
    TestEnv::writeFile(data + "Settings.ini", kPlainSettings);
    // Where the styles folder should go stands a file, so nothing can be
    // copied into it, whoever runs the test.
    TestEnv::writeFile(data + "Styles", "in the way");
    // Every failed copy lies under Styles/. Settings.ini, which already existed, keeps its
    // contents.
    const app::ProvisionResult r = app::provisionDataFolder(app::shippedRoot(), data);
    EXPECT_FALSE(r.failed.isEmpty());
    for (const QString &f : r.failed)
        EXPECT_TRUE(f.startsWith(data + "Styles/")) << f.toStdString();
    EXPECT_EQ(TestEnv::readFile(data + "Settings.ini"), kPlainSettings);
    {
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        // The failed copies neither stop the window being built nor produce a message, and it
        // takes its size from the settings it read.
        EXPECT_EQ(program.mainWindow()->size(), QSize(900, 700));
        program.showMain();
        settle();
        // Removing the whole data folder before closing makes the closing write of Settings.ini
        // fail.
        ASSERT_TRUE(QDir(data).removeRecursively());
        // Close still succeeds and shutdown clears the main window. The write failure is the only
        // message of the whole run, and it is checked once the program is gone.
        EXPECT_TRUE(program.mainWindow()->close());
        program.shutdown();
        EXPECT_EQ(program.mainWindow(), nullptr);
    }
    EXPECT_EQ(messageTexts(), QStringList({"Unable to write to " + data + "Settings.ini"}));
}

TEST_F(AppTest, TheProgramCallsItselfTavrelInDialogsAndToTheDesktop) {
    // Unset, Qt falls back to the binary's name, which every message box
    // and file dialog would then carry.
    QCoreApplication::setApplicationName(QString());
    QGuiApplication::setDesktopFileName(QString());
    // Makes sure the name really is unset first, so the checks after it show that constructing
    // Program sets both names.
    ASSERT_NE(QGuiApplication::applicationDisplayName(), "Tavrel");
    app::Program program(dialogs);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tavrel");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "tavrel");
}

TEST_F(AppTest, ProgramCreatesTheFifteenWindowsInOrder) {
    // Three sections get distinct Left and Top values, so each position check below can only match
    // its own section.
    writeSettings(kPlainSettings + "[Style]\r\nName=Windows\r\n[Settings]\r\nLeft=61\r\nTop=62\r\n"
                                   "[RegEdit]\r\nLeft=63\r\nTop=64\r\n[Crds]\r\nLeft=65\r\nTop=66\r\n");
    app::Program program(dialogs);
    program.createWindows();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    const std::vector<std::pair<QWidget *, const char *>> windows = {
        {program.mainWindow(), "Tavrel"},
        {program.chordLibrary(), "Chord Editor"},
        {program.createDatabaseDialog(), "Create Chord Database"},
        {program.editChordDialog(), "Edit Chords"},
        {program.settingsDialog(), "Settings"},
        {program.chordNamePalette(), "Chord Names"},
        {program.tagPalette(), "Tags"},
        {program.styleChooser(), "Select Interface Style"},
        {program.printPreview(), "Print Preview"},
        {program.guitarChordDialog(), "Guitar Chord"},
        {program.ukuleleChordDialog(), "Ukulele Chord"},
        {program.chordVariations(), "Chord Variations"},
        {program.recentFilesEditor(), "Edit MRU List"},
        {program.wordSheets(), "Word Sheets"},
        {program.setList(), "Set List Creator"},
    };
    // Each of the fifteen windows exists, carries its caption and stays hidden until something
    // shows it.
    for (const auto &[w, caption] : windows) {
        ASSERT_NE(w, nullptr) << caption;
        EXPECT_EQ(w->windowTitle(), caption);
        EXPECT_FALSE(w->isVisible()) << caption;
    }
    // Windows that read their place when they are created.
    EXPECT_EQ(program.settingsDialog()->pos(), QPoint(61, 62));
    EXPECT_EQ(program.recentFilesEditor()->pos(), QPoint(63, 64));
    EXPECT_EQ(program.chordLibrary()->pos(), QPoint(65, 66));

    // Showing the main window fills the style chooser and picks the saved name.
    program.showMain();
    settle();
    EXPECT_EQ(program.styleChooser()->ui().styleList->count(), program.mainWindow()->knownStyles().size());
    EXPECT_EQ(program.styleChooser()->ui().styleList->currentText(), "Windows");
    program.shutdown();
    // After shutdown the accessors return null, so the windows are no longer reachable through the
    // program.
    EXPECT_EQ(program.mainWindow(), nullptr);
    EXPECT_EQ(program.setList(), nullptr);
}

TEST_F(AppTest, ToolWindowsReadAndWriteTheirPlacesWhenTheyShould) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    // readOnShow: whether showing moves the window to the saved Left and Top. writeOnClose:
    // whether closing stores the current Left.
    struct Case {
        std::function<app::ToolWindow *()> make;
        const char *section;
        bool readOnShow;
        bool writeOnClose;
    };
    // SettingsDialog and RecentFilesEditor are the two that do not move on show. The previous test
    // shows they read their place when they are created, which here is before the values below are
    // set.
    const Case cases[] = {
        {[&] { return new app::ChordNamePalette(ini, dialogs); }, "CrdNames", true, true},
        {[&] { return new app::TagPalette(ini, dialogs); }, "TagNames", true, true},
        {[&] { return new app::StyleChooser(ini, dialogs); }, "StylesSelect", true, true},
        {[&] { return new app::ChordVariationsTool(ini, dialogs); }, "ChordVars", true, true},
        {[&] { return new app::WordSheetsWindow(ini, dialogs); }, "Words", true, true},
        {[&] { return new app::SetListWindow(ini, dialogs); }, "Lyrics", true, true},
        {[&] { return new app::SettingsDialog(ini, dialogs); }, "Settings", false, true},
        {[&] { return new app::RecentFilesEditor(ini, dialogs); }, "RegEdit", false, true},
        {[&] { return new app::ChordLibraryWindow(ini, dialogs); }, "Crds", true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        std::unique_ptr<app::ToolWindow> w(c.make());
        // The place is set after the window is built, so only a window that reads its place on
        // show can land at 211,212.
        ini.setValue(c.section, "Left", "211");
        ini.setValue(c.section, "Top", "212");
        w->show();
        settle();
        EXPECT_EQ(w->geometry().topLeft() == QPoint(211, 212), c.readOnShow);
        // The new Left differs from the saved 211, so finding "233" afterwards can only come from
        // a write on close.
        w->setGeometry(QRect(QPoint(233, 244), w->size()));
        settle();
        w->close();
        EXPECT_EQ(ini.value(c.section, "Left") == "233", c.writeOnClose);
    }

    // The print preview keeps its size as well.
    ini.setValue("PrintPreview", "Width", "640");
    ini.setValue("PrintPreview", "Height", "480");
    app::PrintPreviewWindow pp(ini, dialogs);
    pp.show();
    settle();
    EXPECT_EQ(pp.size(), QSize(640, 480));
    pp.resize(700, 520);
    pp.close();
    EXPECT_EQ(ini.value("PrintPreview", "Width"), "700");

    // A damaged place is reported over the window and the window still shows.
    ini.setValue("Words", "Left", "far");
    app::WordSheetsWindow words(ini, dialogs);
    dialogs.messages.clear();
    words.show();
    settle();
    EXPECT_TRUE(words.isVisible());
    // The conversion error is shown once, and the window is still shown at whatever place it has.
    EXPECT_EQ(messageTexts(), QStringList({"'far' is not a valid integer value"}));
}

TEST_F(AppTest, LastResortNetReportsAndSwallowsEscapingErrors) {
    // deliverOrReport returns the callable's result. When the callable throws, it returns false
    // and shows the error's text if it has dialogs to show it with.
    EXPECT_TRUE(app::deliverOrReport(&dialogs, [] { return true; }));
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(app::deliverOrReport(&dialogs, []() -> bool { throw Error("List index out of bounds (3)"); }));
    // With no dialogs, even a thrown int is caught and only gives false. That is why two messages
    // are listed below and not three.
    EXPECT_FALSE(app::deliverOrReport(nullptr, []() -> bool { throw 42; }));
    EXPECT_FALSE(app::deliverOrReport(&dialogs, []() -> bool { throw std::runtime_error("bad"); }));
    EXPECT_EQ(messageTexts(), QStringList({"List index out of bounds (3)", "bad"}));
    // The report carries no position, so the dialog is not placed over any window.
    EXPECT_FALSE(dialogs.messages[0].pos.has_value());
}
