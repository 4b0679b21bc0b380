/*
 * Tests a set-list window that collects RTF lyric sheets into a list and, on Create, joins them
 * into the main window's Preview document, putting a page break before every sheet after the
 * first. The fixture builds a main window from plain settings, then a set-list window over the
 * same settings and dialog stub, hands it the Preview page, joins it to the Preview's file and
 * shows it. Helpers write sheets to disk, queue a file-dialog answer before clicking Add, and read
 * back the list rows and the Preview paragraphs. Each test queues a dialog answer before the click
 * that asks for it, then checks the messages the stub recorded.
 */
#include "app/AppFixture.h"
#include "sheet/PairSheets.h"

#include "app/sheets/SetListWindow.h"
#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QApplication>
#include <QFileInfo>
#include <QTest>
#include <QToolButton>

using namespace tavrel;
using test::TestEnv;

namespace {

// A set-list creator over a main window, with lyric sheets the test saves.
class SetListWindowTest : public test::AppTest {
protected:
    // Folder under the test home where every sheet helper writes its RTF files.
    QString sheetDir;
    std::unique_ptr<app::MainWindow> main;
    // The set-list window under test; it holds pointers into main, so it is reset first in
    // TearDown.
    std::unique_ptr<app::SetListWindow> lyrics;

    void SetUp() override {
        AppTest::SetUp();
        sheetDir = TestEnv::home() + "/lyrics";
        QDir().mkpath(sheetDir);
        writeSettings(test::kPlainSettings);
        main = makeMain();
        // A message at start-up would shift every later count of dialogs.messages; the joined
        // texts show which one it was.
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        lyrics = std::make_unique<app::SetListWindow>(settingsOf(*main), dialogs);
        // Without the Preview page, Create would have no document to fill.
        lyrics->setPreviewPage(&previewPageOf(*main));
        // Joins the Preview's file with the set-list window before it is shown, so the checks on
        // the Preview's file name and status panels after Create or close see what the window did.
        app::Program::joinSetList(previewFileOf(*main), *lyrics);
        lyrics->show();
    }
    void TearDown() override {
        // Reset in reverse order of creation: the set-list window points at main's preview page
        // and settings, so it must go before main does.
        lyrics.reset();
        main.reset();
        AppTest::TearDown();
    }

    // A lyric sheet of one paragraph per text, saved as RTF.
    QString sheet(const QString &name, const QStringList &paragraphs) {
        // Each text becomes one line with zero formatting arguments, so a sheet of two texts
        // yields two Preview paragraphs.
        sheet::RichDoc doc;
        for (const QString &p : paragraphs)
            doc.addLine(p, 0, 0);
        // The list shows the name without ".rtf", so sheet("A", ...) appears as row "A".
        const QString path = sheetDir + "/" + name + ".rtf";
        sheet::RtfWriter::save(doc, path);
        return path;
    }
    void add(const QStringList &paths) {
        // The queued list answers the next multi-file dialog the Add button opens; an empty list
        // plays a cancelled dialog.
        dialogs.filesAnswers.push_back(paths);
        lyrics->addButton()->click();
    }
    QStringList shown() const {
        QStringList out;
        // Rows are read as the window shows them, which is its sorted order rather than the order
        // of adding.
        for (int i = 0; i < lyrics->songList()->count(); ++i)
            out << lyrics->songList()->item(i)->text();
        return out;
    }
    // Each paragraph of the Preview document, marked "|" when a page break precedes it.
    QStringList preview() const {
        QStringList out;
        // Only items that start a paragraph are kept, so text that continues a paragraph adds
        // nothing; a page break gives e.g. "|Alpha one".
        for (const sheet::DocItem &it : main->previewDoc().items())
            if (it.startsPara)
                out << (it.pageBreakBefore ? "|" : "") + it.text;
        return out;
    }
};

TEST_F(SetListWindowTest, SheetsJoinInListOrderEachOnANewPage) {
    const QString a = sheet("A", {"Alpha one", "Alpha two"});
    const QString b = sheet("B", {"Bravo one", "Bravo two"});
    const QString c = sheet("C", {"Charlie one", "Charlie two"});
    main->previewDoc().addLine("Old content", 0, 0);
    previewFileOf(*main).setFileName("old.rtf");
    previewFileOf(*main).setModified(false);  // a saved page: replaced without a question
    int changes = 0;
    // Counts previewPageStarted emissions, to show the Preview is started once for the whole set
    // list.
    QObject::connect(lyrics.get(), &app::SetListWindow::previewPageStarted, [&] { ++changes; });

    add({a, b, c});
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(lyrics->createButton()->isEnabled());
    // Row 2 is "C"; two moves up trace A,B,C then A,C,B then C,A,B.
    lyrics->songList()->setCurrentRow(2);
    lyrics->moveUpButton()->click();
    lyrics->moveUpButton()->click();
    EXPECT_EQ(shown(), (QStringList{"C", "A", "B"}));

    lyrics->createButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // C comes first with no mark; A and B each open with "|" because a page break precedes them.
    EXPECT_EQ(preview(), (QStringList{"Charlie one", "Charlie two", "|Alpha one", "Alpha two", "|Bravo one",
                                      "Bravo two"}));
    EXPECT_EQ(changes, 1);  // only the first sheet, which starts the document
    // Create brings the main window to tab index 1, the Preview's tab.
    EXPECT_EQ(widgetsOf(*main).tabs->currentIndex(), 1);
    // After a successful Create the window hides and empties its list, so Create turns off again.
    EXPECT_FALSE(lyrics->isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(lyrics->songs().paths().isEmpty());
    EXPECT_FALSE(lyrics->createButton()->isEnabled());
    // Panel 2 names the new page "Set List" while no file name is held, so a later Save cannot
    // overwrite old.rtf.
    EXPECT_EQ(widgetsOf(*main).previewPanels[2]->text(), "Set List");
    EXPECT_TRUE(previewFileOf(*main).fileName().isEmpty());
    EXPECT_EQ(widgetsOf(*main).previewPanels[0]->text(), "Lines in file: " + QString::number(main->previewDoc().lineCount()));
    // At least one line per joined paragraph: three sheets of two.
    EXPECT_GE(main->previewDoc().lineCount(), 6);
}

TEST_F(SetListWindowTest, EverySheetAfterTheFirstStartsANewPageEvenAfterASingleLine) {
    // Single-line sheets still get a break before the next sheet: "Alone" is followed by "|Bravo
    // one".
    add({sheet("A", {"Alone"}), sheet("B", {"Bravo one", "Bravo two"}), sheet("C", {"Charlie"}),
         sheet("D", {"Delta"})});
    lyrics->createButton()->click();
    EXPECT_EQ(preview(), (QStringList{"Alone", "|Bravo one", "Bravo two", "|Charlie", "|Delta"}));

    // A sheet holding a table (saved after the empty paragraph a table
    // needs in front of it) breaks before that paragraph.
    sheet::RichDoc tableDoc;
    tableDoc.addTable({{"Echo cell"}}, 0, 0);
    const QString echo = sheetDir + "/E.rtf";
    sheet::RtfWriter::save(tableDoc, echo);
    // The first Create hid the window, so it is shown again for the second list.
    lyrics->show();
    add({sheet("A", {"Alpha"}), echo});
    // The first set list was never saved, so replacing it asks; No gives it up.
    dialogs.answers.push_back(platform::ModalResult::No);  // the first set list, unsaved, is given up
    lyrics->createButton()->click();
    // The only message is that question; the table sheet reads without error.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    const QStringList out = preview();
    ASSERT_GE(out.size(), 3);
    // The "|" entry is the empty paragraph in front of the table, carrying the page break before
    // "Echo cell".
    EXPECT_EQ(out.mid(0, 3), (QStringList{"Alpha", "|", "Echo cell"}));
}

TEST_F(SetListWindowTest, AnUnreadableSheetIsSkippedAndReported) {
    // Text that is not RTF makes the reader fail for this one sheet.
    const QString broken = TestEnv::writeFile(sheetDir + "/B.rtf", "this is no rtf");
    add({sheet("A", {"Alpha one", "Alpha two"}), broken, sheet("C", {"Charlie"})});
    lyrics->createButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // Create goes on after the failure, so exactly one error is shown and the other sheets are
    // still joined.
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Error);
    // The file's name stands in front of the reason.
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("B.rtf: ")) << dialogs.messages[0].text.toStdString();
    // Something must follow the prefix: the reason itself.
    EXPECT_GT(dialogs.messages[0].text.size(), QString("B.rtf: ").size());
    // B is skipped, and C still starts a new page after A.
    EXPECT_EQ(preview(), (QStringList{"Alpha one", "Alpha two", "|Charlie"}));
    // Updates of the list and the Preview editor are turned back on even though a sheet failed.
    EXPECT_TRUE(lyrics->songList()->updatesEnabled());
    EXPECT_TRUE(widgetsOf(*main).previewEditor->updatesEnabled());
}

TEST_F(SetListWindowTest, SearchSelectsTheFirstNameBeginningWithTheText) {
    add({sheet("Amazing", {"x"}), sheet("amber", {"x"}), sheet("Bright", {"x"})});
    // The sort is case-sensitive: "Bright" sorts before "amber" because capitals order first.
    ASSERT_EQ(shown(), (QStringList{"Amazing", "Bright", "amber"}));
    const struct {
        const char *typed;
        int row;
    } cases[] = {{"am", 0}, {"AM", 0}, {"aMBER", 2}, {"bright", 1}, {"zz", 1}, {"Brightest", 1}, {"", 1}};
    for (const auto &c : cases) {
        lyrics->searchField()->setText(c.typed);
        EXPECT_EQ(lyrics->songList()->currentRow(), c.row) << c.typed;
    }
}

TEST_F(SetListWindowTest, ListEditingAndTheRememberedFolder) {
    // With OpenDir unset, the start folder is the documents folder joined with "Lyrics".
    const QString docsLyrics = settingsOf(*main).documentsFolder() + "Lyrics";
    EXPECT_EQ(lyrics->startFolder(), docsLyrics);
    // A cancelled Add must not move the remembered folder away from the default.
    add({});  // the first Add of the run cancelled
    EXPECT_EQ(dialogs.fileRequests.back().directory, docsLyrics);
    EXPECT_EQ(lyrics->openFolder(), docsLyrics);

    const QString a = sheet("A", {"a"});
    const QString b = sheet("B", {"b"});
    // Adding "A" a second time adds nothing: the list stays A,B, in sorted order.
    add({b, a});
    add({a});
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));
    // The folder of the files chosen becomes the open folder.
    EXPECT_EQ(lyrics->openFolder(), sheetDir);

    // With nothing selected, Move Down and Delete each show a message and change nothing.
    lyrics->songList()->setCurrentRow(-1);
    lyrics->songList()->clearSelection();
    lyrics->moveDownButton()->click();
    lyrics->deleteButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, app::SetListWindow::MoveMessage);
    EXPECT_EQ(dialogs.messages[1].text, app::SetListWindow::DeleteSelectMessage);

    lyrics->songList()->setCurrentRow(0);
    // Row 0 "A" moves down to give B,A, and the selection follows it to row 1.
    lyrics->moveDownButton()->click();
    EXPECT_EQ(shown(), (QStringList{"B", "A"}));
    // OK answers DeleteQuestion; the selected "A" is removed.
    dialogs.answers.push_back(platform::ModalResult::OK);
    lyrics->deleteButton()->click();  // the selection moved with "A"
    EXPECT_EQ(dialogs.messages.back().text, app::SetListWindow::DeleteQuestion);
    EXPECT_EQ(shown(), (QStringList{"B"}));
    // The stored paths follow the shown rows.
    EXPECT_EQ(lyrics->songs().paths(), (QStringList{b}));

    dialogs.answers.push_back(platform::ModalResult::OK);
    // OK answers ClearQuestion.
    lyrics->clearButton()->click();
    EXPECT_EQ(dialogs.messages.back().text, app::SetListWindow::ClearQuestion);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(lyrics->createButton()->isEnabled());

    // Closing with no names and no set list leaves the Preview's name alone.
    previewFileOf(*main).setName("Kept");
    // Closing writes the chosen folder to the Lyrics section of the settings.
    lyrics->close();
    EXPECT_EQ(settingsOf(*main).value("Lyrics", "OpenDir"), sheetDir);
    EXPECT_EQ(widgetsOf(*main).previewPanels[2]->text(), "Kept");

    // Closing with names listed but no set list made leaves the Preview's
    // name and status bar as they were: Save still goes to the same file.
    lyrics->show();
    // A list with a name but no Create, then a file name and status text set by hand, to see that
    // close leaves them.
    add({a});
    previewFileOf(*main).setFileName("/songs/sunday.rtf");
    widgetsOf(*main).previewPanels[0]->setText("Lines in file: 42");
    lyrics->close();
    EXPECT_EQ(previewFileOf(*main).fileName(), "/songs/sunday.rtf");
    EXPECT_EQ(widgetsOf(*main).previewPanels[2]->text(), "Kept");
    EXPECT_EQ(widgetsOf(*main).previewPanels[0]->text(), "Lines in file: 42");
    // This Add opened in the remembered folder, not the documents default.
    EXPECT_EQ(dialogs.fileRequests.back().directory, sheetDir);
}

TEST_F(SetListWindowTest, CreateIsOfferedOnlyForAListAndAnEmptyListLeavesThePreviewAlone) {
    // An unsaved, modified page in the Preview, with its undo.
    QTextCursor c(main->previewDoc().document());
    c.insertText("My unsaved page");
    ASSERT_TRUE(main->previewDoc().document()->isUndoAvailable());
    previewFileOf(*main).setFileName("/songs/page.rtf");
    previewFileOf(*main).setName("page.rtf");

    EXPECT_FALSE(lyrics->createButton()->isEnabled());
    add({});  // a cancelled Add of an empty list
    EXPECT_FALSE(lyrics->createButton()->isEnabled());
    // Even when asked directly, an empty list makes no set list.
    lyrics->createSetList();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, app::SetListWindow::NoSheetsMessage);
    // The unsaved page, its modified flag and its undo survive the refusal, and the window stays
    // open.
    EXPECT_EQ(main->previewDoc().document()->toPlainText(), "My unsaved page");
    EXPECT_TRUE(main->previewDoc().document()->isModified());
    EXPECT_TRUE(main->previewDoc().document()->isUndoAvailable());
    EXPECT_TRUE(lyrics->isVisible());
    lyrics->close();
    EXPECT_EQ(previewFileOf(*main).fileName(), "/songs/page.rtf");
    EXPECT_EQ(widgetsOf(*main).previewPanels[2]->text(), "page.rtf");

    // The button follows the list: on with a sheet, still on after a
    // cancelled Add, off again once the list is emptied.
    lyrics->show();
    add({sheet("A", {"a"}), sheet("B", {"b"})});
    EXPECT_TRUE(lyrics->createButton()->isEnabled());
    // A cancelled Add keeps the two sheets, so Create stays on.
    add({});
    EXPECT_TRUE(lyrics->createButton()->isEnabled());
    // Row 0 is deleted twice, each time after an OK to the delete question, emptying the list.
    for (int i = 0; i < 2; ++i) {
        lyrics->songList()->setCurrentRow(0);
        dialogs.answers.push_back(platform::ModalResult::OK);
        lyrics->deleteButton()->click();
    }
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(lyrics->createButton()->isEnabled());
}

TEST_F(SetListWindowTest, SameNamedSheetsFromTwoFoldersStayTwoEntries) {
    const QString other = TestEnv::home() + "/other";
    QDir().mkpath(other);
    const QString a = sheet("Grace", {"Grace from lyrics one", "Grace from lyrics two"});
    // A copy of another sheet saved as Grace.rtf in a second folder, so two entries share a file
    // name.
    const QString b = TestEnv::writeFile(other + "/Grace.rtf", TestEnv::readFile(sheet("Tmp", {"Grace from other", "other two"})));
    const QString z = sheet("Amen", {"Amen"});
    add({a, b, z});
    ASSERT_EQ(lyrics->songs().paths().size(), 3);
    // Names that clash show their folder.
    const QStringList names = shown();
    // "Amen" sorts before both "Grace" rows.
    EXPECT_EQ(names[0], "Amen");
    EXPECT_TRUE(names[1].startsWith("Grace") && names[1] != "Grace") << names[1].toStdString();
    EXPECT_TRUE(names[2].startsWith("Grace") && names[2] != names[1]) << names[2].toStdString();
    // Stored paths are in the same order as the rows, so index 1 and 2 are the two Graces as
    // shown.
    const QString first = lyrics->songs().paths()[1];
    const QString second = lyrics->songs().paths()[2];
    // The folder a clashing row shows is the native form of its path.
    EXPECT_TRUE(names[1].contains(QDir::toNativeSeparators(QFileInfo(first).path())));

    // Moving one moves that one: the order of the set list follows.
    lyrics->songList()->setCurrentRow(2);
    lyrics->moveUpButton()->click();
    lyrics->moveUpButton()->click();
    EXPECT_EQ(lyrics->songs().paths(), (QStringList{second, z, first}));
    lyrics->songList()->setCurrentRow(1);
    dialogs.answers.push_back(platform::ModalResult::OK);
    // Row 1 is now "Amen".
    lyrics->deleteButton()->click();  // "Amen"
    EXPECT_EQ(lyrics->songs().paths(), (QStringList{second, first}));
    lyrics->createButton()->click();
    ASSERT_TRUE(dialogs.messages.size() == 1u) << messageTexts().join(" | ").toStdString();
    // Which Grace sorts first depends on the folder text in its row, so the expected order is
    // built from which path ended up first.
    const QStringList expected = second == b
        ? QStringList{"Grace from other", "other two", "|Grace from lyrics one", "Grace from lyrics two"}
        : QStringList{"Grace from lyrics one", "Grace from lyrics two", "|Grace from other", "other two"};
    EXPECT_EQ(preview(), expected);
}

TEST_F(SetListWindowTest, AFailureOnTheWayLeavesTheListAndTheWindowsAsTheyWere) {
    // A saved page, opened from its file.
    main->previewDoc().addLine("My page", 0, 0);
    previewFileOf(*main).setFileName("/songs/page.rtf");
    previewFileOf(*main).setName("page");
    previewFileOf(*main).setModified(false);
    add({sheet("A", {"Alpha one", "Alpha two"}), sheet("B", {"Bravo"})});
    // Something other than a file error breaks off the building.
    const QMetaObject::Connection failing = QObject::connect(
        lyrics.get(), &app::SetListWindow::previewPageStarted, [] { throw std::runtime_error("out of luck"); });
    lyrics->createButton()->click();
    // The exception's text reaches the user in the one message.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("out of luck"));
    // The list, its paths and Create are kept, updates are on again and no override cursor is
    // left.
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));
    EXPECT_EQ(lyrics->songs().paths().size(), 2);
    EXPECT_TRUE(lyrics->songList()->updatesEnabled());
    EXPECT_TRUE(widgetsOf(*main).previewEditor->updatesEnabled());
    EXPECT_TRUE(lyrics->createButton()->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Disconnected so later clicks run without the throwing handler.
    QObject::disconnect(failing);
    // The Preview no longer holds that page: a later Save must not write
    // what is left over the page's file.
    lyrics->close();
    EXPECT_TRUE(previewFileOf(*main).fileName().isEmpty());
    EXPECT_NE(widgetsOf(*main).previewPanels[2]->text(), "page");
}

TEST_F(SetListWindowTest, AModifiedPreviewPageIsOfferedForSavingBeforeTheSetListReplacesIt) {
    // made tells whether the set list replaced the page.
    struct Case {
        const char *what;
        platform::ModalResult answer;
        bool made;
        bool saveTo;  // the name given in the save dialog that Yes opens
    };
    const Case cases[] = {
        {"Cancel keeps the page and the list", platform::ModalResult::Cancel, false, false},
        {"No gives the page up for the set list", platform::ModalResult::No, true, false},
        {"Yes writes the page to its file first", platform::ModalResult::Yes, true, true},
    };
    const QString pageFile = TestEnv::home() + "/page.rtf";
    const QString a = sheet("A", {"Alpha"});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an unsaved, modified page with no file name, shown as "page".
        previewFileOf(*main).setFileName(QString());
        main->previewDoc().clear();
        QTextCursor(main->previewDoc().document()).insertText("My unsaved page");
        ASSERT_TRUE(previewFileOf(*main).isModified());
        previewFileOf(*main).setName("page");
        lyrics->show();
        add({a});
        // Messages from earlier cases are cleared, so each case checks only its own question.
        dialogs.messages.clear();
        dialogs.answers.push_back(c.answer);
        // Only Yes opens a save dialog, answered with pageFile.
        if (c.saveTo)
            dialogs.fileAnswers.push_back(pageFile);
        lyrics->createButton()->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        // The file exists only after Yes, so the stub must not reuse it across cases.
        EXPECT_EQ(QFileInfo::exists(pageFile), c.saveTo);
        if (c.saveTo) {
            sheet::RichDoc saved;
            // The saved file holds the page as typed, not the set list.
            sheet::RtfReader::loadFile(saved, pageFile);
            EXPECT_EQ(saved.document()->toPlainText(), "My unsaved page");
        }
        // Never saved: the page is named, not a file it does not have.
        EXPECT_TRUE(dialogs.messages[0].text.contains("\"page\"")) << dialogs.messages[0].text.toStdString();
        if (c.made) {
            EXPECT_EQ(preview(), QStringList{"Alpha"});
            EXPECT_FALSE(lyrics->isVisible());
        } else {
            EXPECT_EQ(main->previewDoc().document()->toPlainText(), "My unsaved page");
            EXPECT_TRUE(previewFileOf(*main).isModified());
            EXPECT_TRUE(main->previewDoc().document()->isUndoAvailable());
            EXPECT_EQ(shown(), QStringList{"A"});
            EXPECT_TRUE(lyrics->isVisible());
            lyrics->close();
            EXPECT_EQ(widgetsOf(*main).previewPanels[2]->text(), "page");
        }
    }
}

TEST_F(SetListWindowTest, AltWithALetterNeverTypesIntoTheSearchField) {
    add({sheet("Amazing", {"a"}), sheet("Blessed", {"b"})});
    lyrics->songList()->setCurrentRow(-1);
    // The window is made active so Alt shortcuts are dispatched to it.
    QApplication::setActiveWindow(lyrics.get());
    struct Case {
        bool createOn;
        Qt::Key key;
    };
    // Alt+C with Create off, and a letter no button has.
    const Case cases[] = {{false, Qt::Key_C}, {false, Qt::Key_Z}, {true, Qt::Key_Z}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | Qt::AltModifier).toString().toStdString());
        lyrics->createButton()->setEnabled(c.createOn);
        lyrics->searchField()->clear();
        lyrics->searchField()->setFocus();
        QTest::keyClick(lyrics->searchField(), c.key, Qt::AltModifier);
        // Processes queued events so a shortcut has had its chance to act before the checks.
        QCoreApplication::processEvents();
        // Neither Alt+C with Create off nor an Alt letter no button has may reach the search field
        // as text.
        EXPECT_EQ(lyrics->searchField()->text(), "");
        // The window must not close on these keys.
        EXPECT_TRUE(lyrics->isVisible());
    }
    // Plain letters still search.
    QTest::keyClick(lyrics->searchField(), Qt::Key_B);
    EXPECT_EQ(lyrics->searchField()->text(), "b");
    EXPECT_EQ(lyrics->songList()->currentRow(), 1);
}

TEST_F(SetListWindowTest, TheAddDialogHasATitleAndAnUnsavedSetListIsNotCalledAFile) {
    add({sheet("A", {"Alpha"})});
    ASSERT_FALSE(dialogs.fileRequests.empty());
    // The Add dialog carries a title of its own.
    EXPECT_EQ(dialogs.fileRequests.back().title, "Add Songs");

    lyrics->createButton()->click();
    ASSERT_EQ(widgetsOf(*main).previewPanels[2]->text(), "Set List");
    ASSERT_TRUE(previewFileOf(*main).fileName().isEmpty());
    // Editing the set list marks it modified, so New on the Preview tab must ask about saving it.
    QTextCursor(main->previewDoc().document()).insertText("edited ");
    ASSERT_TRUE(previewFileOf(*main).isModified());
    dialogs.messages.clear();
    // Cancel answers the save question so nothing is lost.
    dialogs.answers.push_back(platform::ModalResult::Cancel);
    widgetsOf(*main).tabs->setCurrentIndex(1);
    widgetsOf(*main).previewNewButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The question names the page "Set List" in quotes, with CR-LF breaks, never a file.
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"Set List\"\r\nfrom the Preview tab?");
}

// Sheets whose chord pairs are wider than the page: the set list prints each
// sheet page for page as its fresh print did, every chord over its syllable.
TEST_F(SetListWindowTest, ASetListPrintsEverySheetAsItsFreshPrint) {
    // The shipped settings: a sheet as a user first sees it.
    writeSettings(TestEnv::readFile(TestEnv::shippedData("Settings.ini")));
    sheet::RichDoc fresh;
    // wideSong(13) builds a song whose chord pairs are wider than the page.
    test::buildSheet(fresh, settingsOf(*main), test::wideSong(13));
    const test::PdfDoc one = test::printed(*fresh.document(), sheetDir + "/fresh.pdf");
    // Four or more pages make a page-for-page comparison show more than a single page.
    ASSERT_GE(one.pages(), 4);
    sheet::RtfPage page;
    // These margins are written into each sheet's RTF.
    page.margins = {20, 15, 20, 15};
    QStringList paths;
    for (const char *name : {"First", "Second", "Third"}) {
        paths << sheetDir + "/" + name + ".rtf";
        // The same sheet saved three times under different names.
        sheet::RtfWriter::save(fresh, paths.back(), page);
    }
    add(paths);
    lyrics->createButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    const test::PdfDoc all = test::printed(*main->previewDoc().document(), sheetDir + "/setlist.pdf");
    // The set list must take exactly three times the pages of one sheet, with no blank or merged
    // page.
    EXPECT_EQ(all.pages(), 3 * one.pages());
    for (int i = 0; i < 3; ++i) {
        test::PdfDoc part;
        // Pages count from 1: with 4 pages per sheet, sheet 1 takes the words on pages 5 to 8.
        for (const test::PdfWord &w : all.words)
            if (w.page > i * one.pages() && w.page <= (i + 1) * one.pages())
                part.words.push_back(w);
        // The offset lets differences line up part's pages with one's; an empty string means every
        // word matches.
        EXPECT_EQ(test::differences(one, part, i * one.pages()).join("; ").toStdString(), "") << "sheet " << i;
    }
}


}  // namespace
