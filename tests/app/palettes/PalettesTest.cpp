/*
 * Drives the tag and chord-name palettes against a real main window and chord library, with no
 * real mouse or message boxes. Each test sets the song editor's text and caret with setText, picks
 * a palette item, then inserts by clicking a button, emitting itemDoubleClicked or calling the
 * drop side's dragOver and drop. It checks the editor's text and caret, or the palette's lists.
 * Message boxes are recorded in `dialogs.messages` rather than shown, and Yes/No questions take
 * their answers from `dialogs.answers` in order. The transposition test sits outside the anonymous
 * namespaces but uses the same fixture.
 */
#include "app/palettes/PalettesFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongActions.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/palettes/PaletteDrop.h"
#include "app/palettes/TagTemplates.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/TagPalette.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using platform::ModalResult;

namespace {

// Both palettes and the song editor's drop side, over a real main window and
// chord library.
class PalettesTest : public PalettesFixture {
protected:
    // The base SetUp runs first, and make() runs before joinPalettes, which reads the main window
    // through settingsOf, songEditorOf and widgetsOf.
    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        // The library holds C, Am, Am7, D and G, with G on two lines. The pick-list test below
        // therefore expects five names, G once.
        writeDatabase("6str", "Chord.dat",
                      "0:X,3,2,0,1,0<C>11\r\n2:X,0,2,2,1,0<Am>11\r\n2:X,0,2,0,1,0<Am7>11\r\n"
                      "0:3,2,0,0,0,3<G>11\r\n0:3,2,0,0,0,3<G>02\r\n0:X,X,0,2,3,2<D>11\r\n");
        // joinProcess links the window's process side to the chord library. The transposition
        // test's Transpose and Up buttons work through that link.
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        joinPalettes();
        widgetsOf(*main).tabs->setCurrentIndex(0);
        // Start each test with no recorded messages, so a test that expects `messages.empty()`
        // sees only what its own gestures produced.
        dialogs.messages.clear();
    }
    QString text() { return editor().toPlainText(); }
    // A failed ASSERT here returns only from chooseTag, not from the calling test. The test then
    // goes on with whatever tag was current before.
    void chooseTag(const QString &item) {
        const auto found = tags->ui().tagList->findItems(item, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << item.toStdString();
        tags->ui().tagList->setCurrentItem(found.first());
    }
    // Replaces the chord list outright; a `selected` of -1 leaves no current row, which the
    // refusal tests rely on.
    void setChordList(const QStringList &items, int selected) {
        names->ui().chordList->clear();
        names->ui().chordList->addItems(items);
        names->ui().chordList->setCurrentRow(selected);
    }
};

// The "|" is removed to give the text, and its index is the caret. For example, "ab|cd" loads
// "abcd" with the caret at 2.
struct TagCase {
    const char *item;
    bool formatted;
    const char *before;  // "|" marks the caret
    const char *after;   // "|" marks where the caret ends
};

// In "ab|cd" the Chorus Block goes above the line, and the caret ends on the empty middle line at
// 6, just after "{soc}\n". The formatted cases show block marks as words, but the Tab and Lyric
// blocks keep their raw marks.
TEST_F(PalettesTest, TagTemplatesGoInAtTheCaretAndLeaveTheCaretInsideThem) {
    const TagCase cases[] = {
        {"Verse Block", false, "|", "{sov}\n|\n{eov}"},
        {"Intro", false, "|", "{c:Intro:|}"},
        {"Verse", false, "|", "{c:Verse:}|"},
        {"Comment", false, "x|", "x\n{comment:|}"},
        {"Chord Line", false, "|", "{cl:|}"},
        {"Lyric Block", false, "|", "{solb}\n|\n{eolb}"},
        // A block put into the middle of a line goes before or after that
        // line, which stays whole.
        {"Chorus Block", false, "ab|cd", "{soc}\n|\n{eoc}\nabcd"},
        {"Verse Block", true, "|", "Start of Verse\n|\nEnd of Verse"},
        {"Bridge Block", true, "|", "Start of Bridge\n|\nEnd of Bridge"},
        {"Tab Block", true, "|", "{sot}\n|\n{eot}"},
        {"Lyric Block", true, "|", "{solb}\n|\n{eolb}"},
        {"Comment", true, "|", "**|"},
        {"Page Break", true, "|", ";line|"},
        {"Page Break", false, "|", "{c:;line}|"},
        {"Intro", true, "|", "Intro:|"},
    };
    for (const TagCase &tc : cases) {
        SCOPED_TRACE(std::string(tc.item) + (tc.formatted ? " formatted" : " plain"));
        const QString before = QString::fromLatin1(tc.before);
        const QString after = QString::fromLatin1(tc.after);
        // The view is switched before the text is set, so each case starts in the view it names
        // whatever the previous case left.
        tc.formatted ? songsOf(*main).showFormattedView() : songsOf(*main).showUnformattedView();
        setText(QString(before).remove('|'), int(before.indexOf('|')));
        chooseTag(QString::fromLatin1(tc.item));
        tags->ui().insertButton->click();
        EXPECT_EQ(text(), QString(after).remove('|'));
        // indexOf('|') in `after` is the caret's expected position in the unmarked text. For
        // "{c:Intro:|}" that is 9, inside the braces.
        EXPECT_EQ(caret(), after.indexOf('|'));
    }
    // One line break is one line: the block is three lines, not five.
    songsOf(*main).showUnformattedView();
    setText("", 0);
    chooseTag("Bridge Block");
    tags->ui().insertButton->click();
    // No case in the loop may have raised a message.
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(*main).songEditor), QStringList({"{sob}", "", "{eob}"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PalettesTest, TagInsertionKeepsTheSelectionAndNeedsATemplate) {
    // Selecting 0..10 covers all of "{c:Verse:}". The label still goes in whole above that line
    // instead of replacing the selected text.
    setText("{c:Verse:}\nla la", 0, 10);
    chooseTag("Chorus");
    Q_EMIT tags->ui().tagList->itemDoubleClicked(tags->ui().tagList->currentItem());
    EXPECT_EQ(text(), "{c:Chorus:}\n{c:Verse:}\nla la");
    // The selected words stay; the label goes above their line.
    setText("one two three", 4, 7);
    Q_EMIT tags->ui().tagList->itemDoubleClicked(tags->ui().tagList->currentItem());
    EXPECT_EQ(text(), "{c:Chorus:}\none two three");

    // With no current tag, the tag palette does nothing and says nothing. The chord-name palette,
    // tested below, shows a message in the same case.
    setText("abc", 1);
    tags->ui().tagList->setCurrentRow(-1);
    tags->ui().tagList->clearSelection();
    tags->ui().insertButton->click();
    EXPECT_EQ(text(), "abc");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PalettesTest, ChordNamesGoInBracketedOnlyInTheUnformattedView) {
    // Row 1 is an empty name, used later in this test to show that brackets go in even with
    // nothing between them.
    setChordList({"Am", "", "G"}, 0);
    // A selected word stays; the chord goes in front of it.
    setText("la la", 3, 5);
    names->ui().insertButton->click();
    EXPECT_EQ(text(), "la [Am]la");
    EXPECT_EQ(caret(), 7);

    // The bare name, on the chord line over the syllable at the caret.
    songsOf(*main).showFormattedView();
    // Position 6 is column 3 of "la la", the start of its second syllable. The new chord is
    // appended to the chord line "Em", whose spacing is not fixed here, so only its ends are
    // checked.
    setText("Em\nla la", 6);
    Q_EMIT names->ui().chordList->itemDoubleClicked(names->ui().chordList->currentItem());
    const QStringList shown = text().split('\n');
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1], "la la");
    EXPECT_TRUE(shown[0].startsWith("Em ")) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(" Am")) << shown[0].toStdString();
    // The caret ends at the end of the chord line, after the inserted name.
    EXPECT_EQ(caret(), shown[0].size());

    // An empty name still puts in its brackets.
    songsOf(*main).showUnformattedView();
    names->ui().chordList->setCurrentRow(1);
    setText("x", 1);
    names->ui().insertButton->click();
    EXPECT_EQ(text(), "x[]");
    EXPECT_TRUE(dialogs.messages.empty());
}

// The palette is moved first, so the message position `names->x() + 20` is checked against a known
// place rather than a default one.
TEST_F(PalettesTest, InsertingWithoutAChordNameIsRefusedAtThePaletteCorner) {
    names->move(300, 200);
    setChordList({"Am"}, -1);
    names->ui().chordList->clearSelection();
    setText("abc", 1);
    names->ui().insertButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "There are either no Chordnames to\r\n insert, or you need to select one.");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbOK);
    // The refusal message is placed 20 pixels right of and below the palette's corner, whatever
    // the palette's position.
    EXPECT_EQ(dialogs.messages[0].pos, QPoint(names->x() + 20, names->y() + 20));
    EXPECT_EQ(text(), "abc");
}

TEST_F(PalettesTest, ThePreviewTabTakesNothingButGettingTheSongsChordsStillWorks) {
    // Tab index 1 is the preview. Every insert gesture below must leave the text unchanged there.
    setText("[G]Far a[C]way\n[Am]home", 0);
    widgetsOf(*main).tabs->setCurrentIndex(1);
    chooseTag("Verse");
    tags->ui().insertButton->click();
    Q_EMIT tags->ui().tagList->itemDoubleClicked(tags->ui().tagList->currentItem());
    setChordList({"Am"}, 0);
    names->ui().insertButton->click();
    Q_EMIT names->ui().chordList->itemDoubleClicked(names->ui().chordList->currentItem());
    EXPECT_EQ(text(), "[G]Far a[C]way\n[Am]home");
    EXPECT_TRUE(dialogs.messages.empty());

    // Gathering reads the chords G, C and Am from the song text even on the preview tab. Their
    // order is not fixed, so the list is sorted before comparing.
    names->ui().gatherButton->click();
    QStringList got = names->chordListItems();
    got.sort();
    EXPECT_EQ(got, QStringList({"Am", "C", "G"}));
    // After a plain gather, the buffer and the displayed list are the same list.
    EXPECT_EQ(names->gatheredChords, names->chordListItems());
}

TEST_F(PalettesTest, GettingTheSongsChordsRefusesTheFormattedViewAndKeepsTheListForAnEmptySong) {
    names->move(120, 80);
    setChordList({"D", "E"}, 0);
    songsOf(*main).showFormattedView();
    setText("[G]x", 0);
    // In the formatted view, gathering only raises the message and leaves the existing D, E list
    // in place.
    names->ui().gatherButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Please swicth to the UnFormatted\r\nmode to get the chord names");
    EXPECT_EQ(dialogs.messages[0].pos, QPoint(names->x() + 20, names->y() + 20));
    EXPECT_EQ(names->chordListItems(), QStringList({"D", "E"}));

    songsOf(*main).showUnformattedView();
    setText("", 0);
    // An empty song gathers nothing, and neither replaces the list nor raises a second message.
    names->ui().gatherButton->click();
    EXPECT_EQ(names->chordListItems(), QStringList({"D", "E"}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(PalettesTest, ReopeningBringsBackTheLastCollectedOrMergedListWhileTheSongHasChords) {
    setText("[G]Far a[C]way", 0);
    names->show();
    names->ui().gatherButton->click();
    const QStringList grabbed = names->chordListItems();
    ASSERT_FALSE(grabbed.isEmpty());
    names->close();
    // Closing empties the visible list. Showing the palette again refills it from the buffer while
    // the song still contains chords.
    EXPECT_EQ(names->ui().chordList->count(), 0);
    names->show();
    EXPECT_EQ(names->chordListItems(), grabbed);

    // The merge: checked names in list order, then the names held before,
    // repeats kept in the buffer; the list itself sorted without repeats.
    setChordList({"G", "Zz"}, 0);
    // The pick panel lists the library's names sorted and without repeats, so G from two database
    // lines appears once.
    names->ui().pickButton->click();
    EXPECT_FALSE(names->ui().pickPanel->isHidden());
    QStringList pick;
    for (int i = 0; i < names->ui().pickList->count(); ++i)
        pick << names->ui().pickList->item(i)->text();
    EXPECT_EQ(pick, app::TagTemplates::sortedUnique({"C", "Am", "Am7", "G", "D"}));
    for (const QString &n : {QString("G"), QString("Am")})
        names->ui().pickList->findItems(n, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
    // Merging checks G and Am. Am comes before G in the sorted pick list, so the buffer is Am, G,
    // then the held names G and Zz, keeping the repeated G.
    names->ui().addButton->click();
    EXPECT_TRUE(names->ui().pickPanel->isHidden());
    EXPECT_EQ(names->gatheredChords, QStringList({"Am", "G", "G", "Zz"}));
    EXPECT_EQ(names->chordListItems(), app::TagTemplates::sortedUnique({"Am", "G", "Zz"}));
    names->close();
    names->show();
    // Reopening shows the buffer, repeats included, not the sorted display list.
    EXPECT_EQ(names->chordListItems(), QStringList({"Am", "G", "G", "Zz"}));

    // Without a "[" in the song the list stays empty.
    names->close();
    setText("no chords here", 0);
    names->show();
    EXPECT_EQ(names->ui().chordList->count(), 0);
    names->close();
}

TEST_F(PalettesTest, PickListSearchIsAPrefixSearchWhereOnlyAToZIgnoreCase) {
    // The current row starts at 3 so the first search must move it. "am" matches both Am and Am7
    // as a prefix and lands on the first, row 1.
    names->ui().pickList->addItems({"A", "Am", "Am7", "Bb"});
    names->ui().pickList->setCurrentRow(3);
    const struct {
        const char *search;
        int row;
    } cases[] = {{"am", 1}, {"AM7", 2}, {"a", 0}, {"x", 0}, {"", 0}, {"bB", 3}};
    // Each search depends on the row the previous one left. "x" and "" follow "a", which already
    // left row 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.search);
        names->ui().searchEdit->setText(QString::fromLatin1(c.search));
        names->ui().searchButton->click();
        EXPECT_EQ(names->ui().pickList->currentRow(), c.row);
    }
    // A first character is upper-cased; Enter searches.
    names->ui().searchEdit->clear();
    // searchKeyTyped takes the character by reference and may rewrite it. Typed into an empty
    // field, 'a' becomes 'A'. Typed after "am7", 'b' stays as it is.
    QChar k('a');
    names->searchKeyTyped(k);
    EXPECT_EQ(k, QChar('A'));
    names->ui().searchEdit->setText("am7");
    names->ui().searchEdit->setCursorPosition(3);
    QChar k2('b');
    names->searchKeyTyped(k2);
    EXPECT_EQ(k2, QChar('b'));
    // Enter runs the search on the field's text "am7", selecting row 2.
    QChar enter('\r');
    names->searchKeyTyped(enter);
    EXPECT_EQ(names->ui().pickList->currentRow(), 2);
}

TEST_F(PalettesTest, CuttingAndClearingAskFirst) {
    names->move(50, 60);
    setChordList({"A", "B", "C"}, 1);
    // Answers are used up one per question: the first remove gets No and keeps the list, the
    // second gets Yes and removes the current row, B.
    dialogs.answers = {ModalResult::No, ModalResult::Yes};
    names->ui().removeButton->click();
    EXPECT_EQ(names->chordListItems(), QStringList({"A", "B", "C"}));
    names->ui().removeButton->click();
    EXPECT_EQ(names->chordListItems(), QStringList({"A", "C"}));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Are you sure you want to delete this chord?");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Confirmation);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYesNo);
    EXPECT_EQ(dialogs.messages[0].pos, QPoint(names->x() + 20, names->y() + 20));

    dialogs.messages.clear();
    dialogs.answers = {ModalResult::No, ModalResult::Yes};
    names->ui().clearButton->click();
    // The No answer leaves both remaining names in place.
    EXPECT_EQ(names->ui().chordList->count(), 2);
    names->ui().clearButton->click();
    EXPECT_EQ(names->ui().chordList->count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, "Are you sure you want to clear these chords?");
    // Nothing to cut or clear: no question.
    names->ui().removeButton->click();
    // With the list empty, neither button asks, so the message count stays at two.
    names->ui().clearButton->click();
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(PalettesTest, DragFlagsDecideWhichListMayDropAndTheCaretFollowsThePointer) {
    setText("first line\nsecond line", 0);
    // A plain QObject stands for a drag source that is neither palette list.
    QObject other;
    // Before either list was pressed any drag is accepted.
    EXPECT_TRUE(drop->dragOver(&other, pointAt(3)));
    EXPECT_EQ(caret(), 3);

    tags->noteTagListPressed();
    EXPECT_TRUE(tags->tagListPressed);
    EXPECT_FALSE(names->chordListPressed);
    EXPECT_TRUE(drop->dragOver(tags->ui().tagList, pointAt(11)));
    EXPECT_EQ(caret(), 11);
    // A refused drag still moves the caret to the pointer, here to 2.
    EXPECT_FALSE(drop->dragOver(names->ui().chordList, pointAt(2)));
    EXPECT_EQ(caret(), 2);
    EXPECT_FALSE(drop->dragOver(&other, pointAt(2)));

    names->noteChordListPressed();
    // Pressing one list clears the other list's flag, so only the list pressed last is accepted.
    EXPECT_FALSE(tags->tagListPressed);
    EXPECT_TRUE(names->chordListPressed);
    EXPECT_TRUE(drop->dragOver(names->ui().chordList, pointAt(6)));
    EXPECT_FALSE(drop->dragOver(tags->ui().tagList, pointAt(6)));
}

TEST_F(PalettesTest, DroppingPutsTheDraggedItemInAtTheDropPoint) {
    // Position 11 is the start of the empty second line. The three-line block takes that line's
    // place instead of being added around it, giving five lines, not six.
    setText("first line\n\nlast", 0);
    tags->noteTagListPressed();
    chooseTag("Verse Block");
    ASSERT_TRUE(drop->dragOver(tags->ui().tagList, pointAt(11)));
    drop->drop(tags->ui().tagList, pointAt(11));
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(*main).songEditor),
              QStringList({"first line", "{sov}", "", "{eov}", "last"}));
    // The caret ends in block 2, the empty line inside the new verse block.
    EXPECT_EQ(editor().textCursor().blockNumber(), 2);

    setText("la la", 0);
    names->noteChordListPressed();
    setChordList({"Am"}, 0);
    ASSERT_TRUE(drop->dragOver(names->ui().chordList, pointAt(3)));
    drop->drop(names->ui().chordList, pointAt(3));
    EXPECT_EQ(text(), "la [Am]la");

    // No template chosen: the caret moves, nothing goes in.
    setText("abcdef", 0);
    tags->noteTagListPressed();
    tags->ui().tagList->setCurrentRow(-1);
    tags->ui().tagList->clearSelection();
    // dragOver moves the caret to 4 even though the drop then inserts nothing.
    drop->dragOver(tags->ui().tagList, pointAt(4));
    drop->drop(tags->ui().tagList, pointAt(4));
    EXPECT_EQ(text(), "abcdef");
    EXPECT_EQ(caret(), 4);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(PalettesTest, ADropFromElsewhereBeforeEitherListWasPressedInsertsNothing) {
    QObject other;
    // Messages stand a third into the main window, wherever it is.
    main->move(333, 222);
    // placeMessages recomputes where messages appear after the move. dialogPos then gives that
    // point, which must lie inside the moved window.
    main->placeMessages();
    const QPoint messagesAt = main->dialogPos();
    ASSERT_GE(messagesAt.x(), 333);
    ASSERT_GE(messagesAt.y(), 222);
    setText("abc", 0);
    // With no chord selected, a drop from an unknown source shows "no Chordname" at the window's
    // message point, not at the palette corner.
    setChordList({"Am"}, -1);
    names->ui().chordList->clearSelection();
    ASSERT_TRUE(drop->dragOver(&other, pointAt(1)));
    drop->drop(&other, pointAt(1));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "There is no Chordname to insert.");
    EXPECT_EQ(dialogs.messages[0].pos, messagesAt);

    // Even with a chord selected, a drop from the unknown source inserts nothing and raises no
    // second message.
    names->ui().chordList->setCurrentRow(0);
    drop->drop(&other, pointAt(1));
    EXPECT_EQ(text(), "abc");
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(PalettesTest, TheStayOnTopSettingReachesBothPalettesAndKeepsThemWorking) {
    // Only these two palettes are handed to the main window. setWindows({}) at the end detaches
    // them before TearDown destroys them.
    app::MainWindow::Windows windows;
    windows.tags = tags.get();
    windows.chordNames = names.get();
    main->setWindows(windows);
    names->show();
    for (const char *value : {"1", "0"}) {
        SCOPED_TRACE(value);
        settingsOf(*main).setValue("TagsChords", "OnTop", value);
        // showPalettes reapplies the flags from the "OnTop" setting. In Qt, changing window flags
        // hides a window, so the check that names stays visible is the point of the test.
        main->showPalettes();
        const bool on = QString(value) == "1";
        EXPECT_EQ(tags->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        EXPECT_EQ(names->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        // Still tool windows, and the one showing still shows.
        EXPECT_TRUE(names->windowFlags().testFlag(Qt::Tool));
        EXPECT_TRUE(names->isVisible());
    }
    main->setWindows({});
    names->close();
}

TEST(PaletteTextTest, SortedNamesKeepCaseAndDropOnlyExactRepeats) {
    // Repeats are dropped only when equal including case, so "am" and "Am" both stay, and the six
    // names give four.
    const QStringList out = app::TagTemplates::sortedUnique({"G", "am", "Am", "G", "C", "am"});
    EXPECT_EQ(out.size(), 4);
    EXPECT_EQ(out.count("G"), 1);
    EXPECT_EQ(out.count("am"), 1);
    EXPECT_EQ(out.count("Am"), 1);
    // Am sorts before C and C before G. The position of "am" is not checked.
    EXPECT_LT(out.indexOf("C"), out.indexOf("G"));
    EXPECT_LT(out.indexOf("Am"), out.indexOf("C"));
}

}  // namespace

namespace {

TEST_F(PalettesTest, AfterAnInsertTheSongEditorHasTheKeysAndItsWindowIsActive) {
    main->show();
    tags->show();
    names->show();
    // Both palettes are primed once: Intro in the tag list, and Am current in the chord list.
    setChordList({"Am"}, 0);
    chooseTag("Intro");
    const struct {
        const char *how;
        QWidget *palette;
        std::function<void()> insert;
    } cases[] = {
        {"tag button", tags.get(), [&] { tags->ui().insertButton->click(); }},
        {"tag double click", tags.get(),
         [&] { Q_EMIT tags->ui().tagList->itemDoubleClicked(tags->ui().tagList->currentItem()); }},
        {"tag drop", tags.get(),
         [&] {
             tags->noteTagListPressed();
             drop->drop(tags->ui().tagList, pointAt(0));
         }},
        {"name button", names.get(), [&] { names->ui().insertButton->click(); }},
        {"name double click", names.get(),
         [&] { Q_EMIT names->ui().chordList->itemDoubleClicked(names->ui().chordList->currentItem()); }},
        {"name drop", names.get(),
         [&] {
             names->noteChordListPressed();
             drop->drop(names->ui().chordList, pointAt(0));
         }},
    };
    // Each case starts with an empty song and the palette as the active window. Any non-empty text
    // afterwards proves the insert happened.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.how);
        setText("", 0);
        // Activation goes through the window system, so events are processed and the ASSERT stops
        // the test if the palette did not become active.
        c.palette->activateWindow();
        QApplication::setActiveWindow(c.palette);
        c.palette->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::activeWindow(), c.palette);
        c.insert();
        QCoreApplication::processEvents();
        EXPECT_FALSE(text().isEmpty());
        // After the insert, keyboard focus and the active window have both moved back to the main
        // window's song editor.
        EXPECT_EQ(QApplication::activeWindow(), main.get());
        EXPECT_EQ(QApplication::focusWidget(), widgetsOf(*main).songEditor);
    }
}

}  // namespace

// While the song is being transposed the editor is read-only: nothing a
// palette offers goes into it, by button, double click or drop, and Done
// gives back the song with only the transposition's changes.
TEST_F(PalettesTest, NothingGoesIntoTheSongWhileItIsBeingTransposed) {
    // Starting from key G, the Transpose click puts the editor into read-only transposing mode.
    // The assertion message shows any dialogs if that fails.
    widgetsOf(*main).keyEdit->setText("G");
    setText("{c:Intro: G C}\n[G]Amazing [C]grace", 0);
    // The text right after entering transposition is the baseline each gesture must leave
    // untouched.
    widgetsOf(*main).transposeButton->click();
    ASSERT_TRUE(widgetsOf(*main).songEditor->isReadOnly()) << messageTexts().join(" | ").toStdString();
    const QString transposing = text();
    struct Case {
        const char *what;
        std::function<void()> gesture;
    };
    const Case cases[] = {
        {"tag button", [&] { chooseTag("Chorus Block"); tags->ui().insertButton->click(); }},
        {"tag double click", [&] {
             chooseTag("Verse");
             Q_EMIT tags->ui().tagList->itemDoubleClicked(tags->ui().tagList->currentItem());
         }},
        {"chord name button", [&] { setChordList({"Am"}, 0); names->ui().insertButton->click(); }},
        {"tag drop", [&] {
             tags->noteTagListPressed();
             chooseTag("Verse Block");
             // The drop runs only if the drag is accepted, so both a refused drag and an ignored
             // drop leave the text as it was.
             if (drop->dragOver(tags->ui().tagList, pointAt(3)))
                 drop->drop(tags->ui().tagList, pointAt(3));
         }},
        {"chord name drop", [&] {
             names->noteChordListPressed();
             setChordList({"Am"}, 0);
             if (drop->dragOver(names->ui().chordList, pointAt(3)))
                 drop->drop(names->ui().chordList, pointAt(3));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.gesture();
        // After each gesture the text must still equal the baseline.
        EXPECT_EQ(text(), transposing);
    }
    // Up raises the song one semitone, and the second Transpose click finishes, making the editor
    // writable again.
    widgetsOf(*main).upButton->click();
    widgetsOf(*main).transposeButton->click();
    EXPECT_FALSE(widgetsOf(*main).songEditor->isReadOnly());
    // Both the chords in the label and the bracketed chords move up together: G to G#, C to C#.
    EXPECT_EQ(text(), "{c:Intro: G# C#}\n[G#]Amazing [C#]grace") << text().toStdString();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

namespace {

// Opening the pick panel low on the screen keeps the whole palette, its
// "Add To List" button included, on the screen; while the screen has room
// for the whole palette it moves up, and its lists keep every row.
TEST_F(PalettesTest, ThePickPanelNeverPushesThePaletteOffTheScreen) {
    names->show();
    pump();
    // availableGeometry excludes taskbars and docks, so all the on-screen checks use the usable
    // area.
    const QRect avail = names->screen()->availableGeometry();
    // The lists' heights opened high on the screen.
    names->move(avail.left() + 40, avail.top() + 40);
    pump();
    names->ui().pickButton->click();
    pump();
    // These heights, measured with room to spare, are what the lists must keep when the panel
    // opens low on the screen.
    const int chordRows = names->ui().chordList->height();
    const int pickRows = names->ui().pickList->height();
    names->ui().addButton->click();
    pump();
    ASSERT_FALSE(names->ui().pickPanel->isVisible());
    // Low enough that the closed palette fits and the grown one would not.
    names->move(avail.left() + 40, avail.bottom() + 1 - names->frameGeometry().height() - 40);
    pump();
    const QRect closed = names->frameGeometry();
    ASSERT_LE(closed.bottom(), avail.bottom());

    // Opening the panel makes the palette taller than the space below it, so it must move up to
    // stay on screen.
    names->ui().pickButton->click();
    pump();
    ASSERT_TRUE(names->ui().pickPanel->isVisible());
    const QRect grown = names->frameGeometry();
    EXPECT_GE(grown.top(), avail.top());
    EXPECT_LE(grown.bottom(), avail.bottom()) << "grown to " << grown.height() << " at " << grown.top();
    const QRect add(names->ui().addButton->mapToGlobal(QPoint(0, 0)), names->ui().addButton->size());
    EXPECT_TRUE(avail.contains(add)) << add.top() << ".." << add.bottom();
    EXPECT_GE(names->ui().pickList->height(), 3 * names->ui().pickList->fontMetrics().height());
    EXPECT_GT(names->ui().pickList->count(), 0);
    EXPECT_EQ(names->ui().chordList->height(), chordRows);
    EXPECT_EQ(names->ui().pickList->height(), pickRows);
    // The palette must have moved up, not been shortened, since the lists' heights matched the
    // earlier ones.
    EXPECT_LT(grown.top(), closed.top());

    names->ui().addButton->click();
    pump();
    EXPECT_FALSE(names->ui().pickPanel->isVisible());
    EXPECT_LE(names->frameGeometry().bottom(), avail.bottom());
    names->close();
}

}  // namespace
