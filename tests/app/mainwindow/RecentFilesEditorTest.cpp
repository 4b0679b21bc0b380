/*
 * Checks the dialog that lists the recent files by file name, deletes one after a confirmation,
 * and keeps its own place in the settings. It also checks the RecentFilesSort helpers it relies
 * on. Each fixture test builds a main window, adds paths to its recent-files list, then calls
 * openEditor, which builds the editor from that window's settings and list. Teardown destroys the
 * editor before the window.
 */
#include "app/mainwindow/SongWindowFixture.h"
#include "app/mainwindow/MainCommands.h"

#include "app/mainwindow/RecentFilesSort.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QListWidget>
#include <QPushButton>

using namespace tavrel;
using namespace tavrel::test;
using platform::ModalResult;

namespace {

// Reads every row's text in order, so a check compares the whole list and its order at once.
QStringList items(const QListWidget *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

class RecentFilesEditorTest : public SongWindowTest {
protected:
    std::unique_ptr<app::MainWindow> main;
    // Set only by openEditor. TearDown resets it before main, so the editor never outlives the
    // window whose settings and list it was given.
    std::unique_ptr<app::RecentFilesEditor> reg;

    // Needs main to be set first; the editor takes its rows from the main window's recent-files
    // list at this point.
    void openEditor() {
        reg = std::make_unique<app::RecentFilesEditor>(settingsOf(*main), dialogs);
        reg->setRecentFiles(commandsOf(*main).recentFiles(), main.get());
        reg->show();
    }
    void TearDown() override {
        reg.reset();
        main.reset();
        SongWindowTest::TearDown();
    }
};

// Sorting compares file names by character code and ignores the folder, so capitals come first:
// 'M' (77) < 'Z' (90) < 'a' (97) gives Mid, Zeta, alpha.
TEST(RecentFilesSortTest, NamesAndPathsSortRowForRowByCharacterCode) {
    using namespace app::RecentFilesSort;
    const QStringList paths = sortByFileName({"/c/b/Zeta.dbt", "/c/a/alpha.dbt", "/d/Mid.dbt"});
    EXPECT_EQ(paths, QStringList({"/d/Mid.dbt", "/c/b/Zeta.dbt", "/c/a/alpha.dbt"}));
    EXPECT_EQ(fileNames(paths), QStringList({"Mid.dbt", "Zeta.dbt", "alpha.dbt"}));
    // A list written elsewhere, with backslashes, and a bare name.
    EXPECT_EQ(fileNameOf("C:\\songs\\Old.dbt"), "Old.dbt");
    EXPECT_EQ(fileNameOf("Bare.dbt"), "Bare.dbt");
    // "Zoo" sorts before "apple" because 'Z' (90) is below 'a' (97). Equal names in different
    // folders compare as 0.
    EXPECT_LT(compareFileNames("/x/Zoo.dbt", "/a/apple.dbt"), 0);
    EXPECT_EQ(compareFileNames("/x/One.dbt", "/y/One.dbt"), 0);
}

// Two files named Mid.dbt both get a row. Each path row must end in "/" plus that row's name, so a
// path cannot drift from its name.
TEST_F(RecentFilesEditorTest, ShowingListsTheRecentFilesByNameWithTheirPathsInTheSameRows) {
    main = songMain();
    for (const QString &p : {QString("/c/b/Zeta.dbt"), QString("/c/a/alpha.dbt"), QString("/d/Mid.dbt"),
                             QString("/e/Mid.dbt")})
        commandsOf(*main).recentFiles()->addItem(p);
    openEditor();
    EXPECT_EQ(items(reg->ui().nameList), QStringList({"Mid.dbt", "Mid.dbt", "Zeta.dbt", "alpha.dbt"}));
    const QStringList paths = reg->paths();
    ASSERT_EQ(paths.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(paths[i].endsWith("/" + reg->ui().nameList->item(i)->text())) << i;
    // The paths are data, not a hidden list the window carries.
    EXPECT_TRUE(reg->findChildren<QListWidget *>() == QList<QListWidget *>{reg->ui().nameList});
    // selectedPath maps the current row to the path in the same row: row 2 is Zeta.dbt. With no
    // current row it gives an empty string.
    reg->ui().nameList->setCurrentRow(2);
    EXPECT_EQ(reg->selectedPath(), "/c/b/Zeta.dbt");
    reg->ui().nameList->setCurrentRow(-1);
    EXPECT_EQ(reg->selectedPath(), QString());
}

// Cancel must leave both the entry and the editor as they were. OK removes the entry from the main
// window's list and hides the editor. The question box is placed at one third of the main window's
// frame width and height from its top-left corner.
TEST_F(RecentFilesEditorTest, DeleteAsksAtTheMainWindowsThirdAndRemovesTheEntryForGood) {
    main = songMain();
    main->move(90, 60);
    commandsOf(*main).recentFiles()->addItem("/s/Keep.dbt");
    commandsOf(*main).recentFiles()->addItem("/s/Gone.dbt");
    openEditor();
    reg->ui().nameList->setCurrentRow(int(items(reg->ui().nameList).indexOf("Gone.dbt")));

    dialogs.answers = {ModalResult::Cancel};
    reg->ui().deleteButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Are you sure?   ");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Confirmation);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbOKCancel);
    const QRect g = main->frameGeometry();
    EXPECT_EQ(dialogs.messages[0].pos, QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3));
    EXPECT_EQ(commandsOf(*main).recentFiles()->items().size(), 2);
    EXPECT_TRUE(reg->isVisible());

    dialogs.answers = {ModalResult::OK};
    reg->ui().deleteButton->click();
    EXPECT_EQ(commandsOf(*main).recentFiles()->items(), QStringList({"/s/Keep.dbt"}));
    EXPECT_FALSE(reg->isVisible());
    // After it is shown again, only the remaining file is listed.
    reg->show();
    EXPECT_EQ(items(reg->ui().nameList), QStringList({"Keep.dbt"}));

    // The next run's list no longer holds it.
    reg.reset();
    main.reset();
    main = makeMain();
    EXPECT_EQ(commandsOf(*main).recentFiles()->items(), QStringList({"/s/Keep.dbt"}));
}

TEST_F(RecentFilesEditorTest, DeleteWithNothingChosenAsksNothingAndRemovesNothing) {
    main = songMain();
    commandsOf(*main).recentFiles()->addItem("/s/One.dbt");
    openEditor();
    reg->ui().nameList->setCurrentRow(-1);
    // Both the current row and the selection are cleared, so nothing can point at an item.
    reg->ui().nameList->clearSelection();
    dialogs.answers = {ModalResult::OK};
    reg->ui().deleteButton->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(commandsOf(*main).recentFiles()->items(), QStringList({"/s/One.dbt"}));
    EXPECT_TRUE(reg->isVisible());
}

TEST_F(RecentFilesEditorTest, PlaceIsReadWhenCreatedAndWrittenOnClose) {
    // The editor's place is read from the RegEdit section, with lines ending in CR LF, when the
    // editor is created.
    writeSettings(kPlainSettings + "[RegEdit]\r\nLeft=210\r\nTop=170\r\n");
    main = makeMain();
    openEditor();
    EXPECT_EQ(reg->geometry().topLeft(), QPoint(210, 170));
    reg->setGeometry(QRect(QPoint(250, 190), reg->size()));
    // Closing writes the current left edge back to the same section.
    reg->close();
    EXPECT_EQ(settingsOf(*main).value("RegEdit", "Left"), "250");
    // A later show keeps wherever the window was left.
    reg->setGeometry(QRect(QPoint(260, 200), reg->size()));
    reg->show();
    EXPECT_EQ(reg->geometry().topLeft(), QPoint(260, 200));
}

}  // namespace
