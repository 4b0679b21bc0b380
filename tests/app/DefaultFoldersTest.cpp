#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/ProcessActions.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

using namespace tavrel;

namespace tavrel::test {

// The shipped settings hold "Default" for the editor's and the Preview's
// folders. Taken as a path it named a folder "Default" in whatever folder the
// program was started from: the dialogs opened somewhere else, and saving the
// page failed with "Cannot create file .../Default/...".
TEST(DefaultFolders, DefaultZeroAndNothingMeanTheProgramsOwnFolder) {
    ASSERT_TRUE(QDir().mkpath(qEnvironmentVariable("XDG_DATA_HOME") + "/Tavrelpad"));
    settings::SettingsStore s;
    s.setProgramName("Tavrelpad");
    s.setSettingsFileName("Settings.ini");
    s.openSettingsFile();
    const struct {
        const char *stored;
        QString expected;
    } cases[] = {
        {"Default", s.documentsFolder() + "Lyrics"},
        {"0", s.documentsFolder() + "Lyrics"},
        {"", s.documentsFolder() + "Lyrics"},
        {"/home/me/sheets", "/home/me/sheets"},
        {"default", "default"},  // only the exact word is the placeholder
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        s.setValue("LESave", "SaveDir", c.stored);
        EXPECT_EQ(s.folder("LESave", "SaveDir", "Lyrics"), c.expected);
    }
    // Never written at all.
    EXPECT_EQ(s.folder("Nowhere", "OpenDir", "Words"), s.documentsFolder() + "Words");
}

class DefaultFoldersWindow : public ChordLibraryWindowTest {};

TEST_F(DefaultFoldersWindow, EveryFileDialogStartsInAnExistingFolderOnAFirstStart) {
    make();
    app::MainWindow &m = *main;
    app::Program::joinProcess(processOf(m), chords.get());
    m.show();
    for (const char *section : {"SEOpen", "LEOpen"})
        setting(section, "OpenDir", "Default");
    for (const char *section : {"SESave", "LESave"})
        setting(section, "SaveDir", "Default");
    const QString docs = settingsOf(m).documentsFolder();

    widgetsOf(m).titleEdit->setText("Amazing Grace");
    app::MainSongHost::putLines(widgetsOf(m).songEditor, {"[G]Amazing [C]grace"});
    widgetsOf(m).tabs->setCurrentIndex(0);
    pump();

    const struct {
        const char *what;
        int tab;
        QToolButton *button;
        QString directory;
        QString defaultName;  // save dialogs only
    } cases[] = {
        {"song Open", 0, widgetsOf(m).openButton, docs + "Words", {}},
        {"song Save As", 0, widgetsOf(m).saveAsButton, docs + "Words", "Amazing Grace.dbt"},
        {"page Open", 1, widgetsOf(m).previewOpenButton, docs + "Lyrics", {}},
        {"page Save As", 1, widgetsOf(m).previewSaveAsButton, docs + "Lyrics", docs + "Lyrics/Amazing Grace.rtf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.tab == 1) {
            widgetsOf(m).tabs->setCurrentIndex(0);
            widgetsOf(m).processButton->click();  // gives the page its name from the title
            pump();
        }
        previewFileOf(m).setModified(false);  // no save question before the dialog
        widgetsOf(m).tabs->setCurrentIndex(c.tab);
        pump();
        dialogs.fileRequests.clear();
        dialogs.messages.clear();
        c.button->click();  // the dialog is cancelled
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.fileRequests[0].directory, c.directory);
        if (!c.defaultName.isNull()) {
            EXPECT_EQ(dialogs.fileRequests[0].defaultName, c.defaultName);
        }
    }
}

}  // namespace tavrel::test
