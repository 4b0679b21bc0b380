/*
 * Tests the chord-variations tool, which lists the chord library's database lines as checkable
 * rows and writes the checked ones into the song editor as a "{scv}" to "{ecv}" block of "cv:"
 * entries. The fixture writes a five-line six-string database and builds the main window and
 * library with make(). It then joins a tool to the song editor and the library, and TearDown drops
 * the tool before the library fixture tears down. The tests cover the parsing of database lines,
 * the list layout, and where the block lands and what it replaces. They also cover refusal with
 * nothing checked, prefix searches, undo, a song being transposed, and the list following the
 * library to another database.
 */
#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainSongEditor.h"

#include "app/palettes/ChordVariationsBlock.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/mainwindow/SongUndoQueue.h"

#include <QToolButton>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

using namespace tavrel;
using namespace tavrel::test;

namespace {

class ChordVariationsToolTest : public ChordLibraryWindowTest {
protected:
    // Held by pointer so TearDown can destroy the tool before the base fixture tears down the
    // window and library it points at.
    std::unique_ptr<app::ChordVariationsTool> vars;

    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        // Am and Am7, and C and Cadd, share name prefixes, and Am7 and C share a fingering prefix,
        // so the prefix searches have more than one line to choose the first from.
        writeDatabase("6str", "Chord.dat",
                      "0:X,3,2,0,1,0<C>11\r\n3:3,2,0,0,0,3<G>11\r\n2:X,0,2,2,1,0<Am>11\r\n"
                      "2:X,0,2,0,1,0<Am7>11\r\n5:X,3,2,0,1,0<Cadd>02\r\n");
        make();
        // The tool reads and writes its setting through the main window's settings, which read()
        // later inspects.
        vars = std::make_unique<app::ChordVariationsTool>(settingsOf(*main), dialogs);
        auto *song = &songEditorOf(*main);
        vars->setSongEditor(song);
        vars->setLibrary(chords.get());
        vars->show();
        // Building the window and tool may post messages; tests count only their own.
        dialogs.messages.clear();
    }
    void TearDown() override {
        vars.reset();
        ChordLibraryWindowTest::TearDown();
    }

    // The row text is a whole database line, so nameOf parses the name out of it. An unknown name
    // fails the test and returns -1.
    int row(const QString &name) {
        for (int i = 0; i < vars->ui().chordList->count(); ++i)
            if (app::ChordVariationsBlock::nameOf(vars->ui().chordList->item(i)->text()) == name)
                return i;
        ADD_FAILURE() << name.toStdString();
        return -1;
    }
    // Sets the check state directly, as a click on the row's check box would.
    void check(const QString &name) { vars->ui().chordList->item(row(name))->setCheckState(Qt::Checked); }
    QStringList lines() { return app::MainSongHost::linesOf(widgetsOf(*main).songEditor); }
    // The caret is a character offset into the new text: 12 in "[C]Line one\n" is 3 + 8 + 1, the
    // very end.
    void setSong(const QString &text, int caret) {
        widgetsOf(*main).songEditor->setPlainText(text);
        QTextCursor c = widgetsOf(*main).songEditor->textCursor();
        c.setPosition(caret);
        widgetsOf(*main).songEditor->setTextCursor(c);
    }
};

// entryOf keeps only the name and the fingering, with its commas turned into blanks. blockOf
// writes the entries in reverse input order, G before C, and an empty input gives no block at all
// rather than an empty pair.
TEST(ChordVarsBlockTest, EntriesAndSearchFieldsOfADatabaseLine) {
    EXPECT_EQ(app::ChordVariationsBlock::entryOf("0:X,3,2,0,1,0<C>11"), "cv:C X 3 2 0 1 0");
    EXPECT_EQ(app::ChordVariationsBlock::entryOf("10:X,0,7,9,10,9<A#m7b5>04"), "cv:A#m7b5 X 0 7 9 10 9");
    EXPECT_EQ(app::ChordVariationsBlock::nameOf("10:X,0,7,9,10,9<A7>04"), "A7");
    EXPECT_EQ(app::ChordVariationsBlock::fingeringOf("10:X,0,7,9,10,9<A7>04"), "X,0,7,9,10,9");
    EXPECT_EQ(app::ChordVariationsBlock::blockOf({"0:X,3,2,0,1,0<C>11", "3:3,2,0,0,0,3<G>11"}),
              QStringList({"{scv}", "cv:G 3 2 0 0 0 3", "cv:C X 3 2 0 1 0", "{ecv}"}));
    EXPECT_TRUE(app::ChordVariationsBlock::blockOf({}).isEmpty());
}

TEST_F(ChordVariationsToolTest, ShowingListsTheLibrarysLinesUncheckedAndReadsTheLyricSheetSetting) {
    EXPECT_EQ(vars->lines(), chords->chordLines());
    for (int i = 0; i < vars->ui().chordList->count(); ++i)
        EXPECT_EQ(vars->ui().chordList->item(i)->checkState(), Qt::Unchecked);
    // Deselect is enabled only while some row is checked.
    EXPECT_FALSE(vars->ui().deselectButton->isEnabled());
    check("G");
    EXPECT_TRUE(vars->ui().deselectButton->isEnabled());
    vars->ui().deselectButton->click();
    EXPECT_EQ(vars->ui().chordList->item(row("G"))->checkState(), Qt::Unchecked);
    EXPECT_FALSE(vars->ui().deselectButton->isEnabled());

    // The check box writes its setting at once and is read back on the next show.
    const bool was = vars->ui().hideOnSheetCheck->isChecked();
    // The click alone writes ExCrds/On as "1" or "0". Setting the box back while the tool is
    // closed and then showing it restores the stored value, which proves that show reads the
    // setting.
    vars->ui().hideOnSheetCheck->click();
    EXPECT_EQ(read("ExCrds", "On"), was ? "0" : "1");
    vars->close();
    vars->ui().hideOnSheetCheck->setChecked(was);
    vars->show();
    EXPECT_EQ(vars->ui().hideOnSheetCheck->isChecked(), !was);
}

TEST_F(ChordVariationsToolTest, TheListShowsWholeDatabaseLinesFromTheFirstRowOn) {
    writeDatabase("6str", "Chord.dat",
                  "0:X,3,2,0,1,0<C>11\r\n10:X,0,7,9,10,9<A#m7b5add11sus4>04\r\n"
                  "12:10,12,12,11,10,10<Bbmaj13#11omit3>02\r\n");
    // The tool holds no library while make() builds a new one over the rewritten database.
    vars->setLibrary(nullptr);
    make();
    vars->setLibrary(chords.get());
    vars->close();
    // Closing and showing again rebuilds the list from the new library.
    vars->show();
    ASSERT_EQ(vars->ui().chordList->count(), 3);
    const QFontMetrics fm(vars->ui().chordList->font());
    const QSize grid = vars->ui().chordList->gridSize();
    EXPECT_GE(grid.height(), fm.height());
    for (int i = 0; i < vars->ui().chordList->count(); ++i) {
        const QString line = vars->ui().chordList->item(i)->text();
        SCOPED_TRACE(line.toStdString());
        // The text and the check box fit the cell.
        EXPECT_GT(grid.width(), fm.horizontalAdvance(line) + 10);
        // Each row fills its cell, so the first one has room above it too.
        const QRect r = vars->ui().chordList->visualItemRect(vars->ui().chordList->item(i));
        EXPECT_GE(r.top(), 0);
        EXPECT_GE(r.height(), fm.height() + 4);
    }
    // Three columns side by side.
    EXPECT_GE(vars->ui().chordList->viewport()->width(), 3 * grid.width());
}

TEST_F(ChordVariationsToolTest, AddingWritesOneBlockWithEntriesInReverseListOrder) {
    // A known clip lets the test prove the add never goes through the clipboard.
    QGuiApplication::clipboard()->setText("the user's own clip");
    setSong("[C]Line one\n", 12);
    // C must be listed above G for the reverse order to put G first.
    ASSERT_LT(row("C"), row("G"));
    check("C");
    check("G");
    vars->ui().addButton->click();
    EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), "[C]Line one\n{scv}\ncv:G 3 2 0 0 0 3\ncv:C X 3 2 0 1 0\n{ecv}\n");
    // After the add the caret sits at the end of the text, just after the block.
    EXPECT_EQ(widgetsOf(*main).songEditor->textCursor().position(), widgetsOf(*main).songEditor->toPlainText().size());
    // The block goes in through the editor, never through the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own clip");
    EXPECT_TRUE(dialogs.messages.empty());

    // A second add replaces the first where it began; the song, which ended
    // with the block, ends with the new block and one empty line.
    setSong("Top\n{scv}\ncv:G 3 2 0 0 0 3\n{ecv}", 0);
    // Only Am is checked for the second add.
    vars->ui().deselectButton->click();
    check("Am");
    vars->ui().addButton->click();
    EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), "Top\n{scv}\ncv:Am X 0 2 2 1 0\n{ecv}\n");

    // Only the tool's own lines go: "{scv}", "{ecv}" and lines starting with
    // "cv:", stray ones included. The user's lines that merely mention "cv:"
    // stay, and the block lands where the topmost deleted line stood.
    setSong("A\nNote cv: keep me\n{c:see cv: below}\n cv: indented\nB\ncv:D stray\n{scv}\ncv:C X\n{ecv}\nC", 0);
    // Am is still checked from the add before, since nothing deselected it.
    vars->ui().addButton->click();
    EXPECT_EQ(lines(), QStringList({"A", "Note cv: keep me", "{c:see cv: below}", " cv: indented", "B", "{scv}",
                                    "cv:Am X 0 2 2 1 0", "{ecv}", "C"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "the user's own clip");
}

TEST_F(ChordVariationsToolTest, WithoutAnEarlierBlockTheBlockGoesAfterTheCaretsLineAndKeepsTheSelection) {
    // With the caret mid-line at 5, the block still goes after the whole line and never splits it.
    setSong("Hello world", 5);
    check("C");
    vars->ui().addButton->click();
    // The block starts a line of its own: a later add finds and replaces it.
    EXPECT_EQ(lines(), QStringList({"Hello world", "{scv}", "cv:C X 3 2 0 1 0", "{ecv}"}));
    vars->ui().deselectButton->click();
    check("G");
    vars->ui().addButton->click();
    EXPECT_EQ(lines(), QStringList({"Hello world", "{scv}", "cv:G 3 2 0 0 0 3", "{ecv}"}));
    vars->ui().deselectButton->click();
    check("C");

    widgetsOf(*main).songEditor->setPlainText("keep SELECT keep");
    QTextCursor c = widgetsOf(*main).songEditor->textCursor();
    c.setPosition(5);
    // Anchor 5 and position 11 select "SELECT". The add must keep it rather than type over it.
    c.setPosition(11, QTextCursor::KeepAnchor);
    widgetsOf(*main).songEditor->setTextCursor(c);
    vars->ui().addButton->click();
    EXPECT_EQ(lines(), QStringList({"keep SELECT keep", "{scv}", "cv:C X 3 2 0 1 0", "{ecv}"}));
}

TEST_F(ChordVariationsToolTest, AddingWithNothingCheckedIsRefusedAndTouchesNothing) {
    // The tool is moved so the message position, a third into the tool's window, can be checked
    // against it.
    vars->move(200, 100);
    QGuiApplication::clipboard()->setText("user's clip");
    setSong("a\n{scv}\ncv:C X\n{ecv}", 0);
    vars->ui().addButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You must select a chord");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(vars.get()));
    EXPECT_EQ(lines(), QStringList({"a", "{scv}", "cv:C X", "{ecv}"}));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "user's clip");
}

TEST_F(ChordVariationsToolTest, NameAndTabSearchesSelectTheFirstLineByPrefix) {
    // The cases run in order against one list, and some expect the row the case before left
    // selected: "zz" keeps Cadd, and "X" and the comma-less "X32010" keep Am7.
    const struct {
        const char *edit;
        const char *text;
        const char *name;  // the line selected afterwards
        bool message;
    } cases[] = {
        {"name", "am", "Am", false},   {"name", "AM7", "Am7", false}, {"name", "cadd", "Cadd", false},
        {"name", "zz", "Cadd", false}, {"tab", "x,0,2,0", "Am7", false}, {"tab", "X", "Am7", false},
        {"tab", "X32010", "Am7", true}, {"tab", "X,3,2", "C", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.edit) + " " + c.text);
        dialogs.messages.clear();
        if (QString(c.edit) == "name") {
            vars->ui().nameEdit->setText(c.text);
            vars->ui().nameSearchButton->click();
        } else {
            vars->ui().tabEdit->setText(c.text);
            vars->ui().tabSearchButton->click();
        }
        EXPECT_EQ(vars->ui().chordList->currentRow(), row(c.name));
        EXPECT_EQ(dialogs.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.messages[0].text,
                      "Sorry, you need to seperate\r\nThe tab with commas like this:\r\n0,0,2,2,2,0");
            EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(vars.get()));
        }
    }
    // The fingering edit keeps its letters in upper case.
    vars->ui().tabEdit->clear();
    // insert is used rather than setText so the typed path, where lower case is raised, is
    // exercised.
    vars->ui().tabEdit->insert("x,3");
    EXPECT_EQ(vars->ui().tabEdit->text(), "X,3");
    // A click on the prompts empties them.
    vars->ui().nameEdit->setText("Chord Name");
    // These stand for clicks on the prompts and empty whatever text the edits hold.
    vars->clearNameHint();
    EXPECT_EQ(vars->ui().nameEdit->text(), "");
    vars->ui().tabEdit->setText("TAB");
    vars->clearTabHint();
    EXPECT_EQ(vars->ui().tabEdit->text(), "");
}

TEST_F(ChordVariationsToolTest, TheBlockIsAnOrdinaryEditThatUndoRevertsAndMarksTheSongModified) {
    setSong("Words\n{scv}\ncv:G 1\n{ecv}", 5);
    // A clean document and an empty undo queue make sure the add alone accounts for what is
    // checked next.
    widgetsOf(*main).songEditor->document()->setModified(false);
    ASSERT_NE(commandsOf(*main).songUndo(), nullptr);
    commandsOf(*main).songUndo()->clear();
    check("C");
    vars->ui().addButton->click();
    EXPECT_EQ(lines(), QStringList({"Words", "{scv}", "cv:C X 3 2 0 1 0", "{ecv}"}));
    EXPECT_TRUE(widgetsOf(*main).songEditor->document()->isModified());
    // Taking the old block out and putting the new one in is one step.
    ASSERT_TRUE(commandsOf(*main).songUndo()->canUndo());
    commandsOf(*main).songUndo()->undo();
    EXPECT_EQ(lines(), QStringList({"Words", "{scv}", "cv:G 1", "{ecv}"}));
    // After that one undo nothing is left, since the queue was cleared before the add.
    EXPECT_FALSE(commandsOf(*main).songUndo()->canUndo());
    commandsOf(*main).songUndo()->redo();
    EXPECT_EQ(lines(), QStringList({"Words", "{scv}", "cv:C X 3 2 0 1 0", "{ecv}"}));
}

}  // namespace

namespace {

// While the song is being transposed its editor is read-only: Add To Editor
// changes nothing, and the variation block already there stays whole.
TEST_F(ChordVariationsToolTest, AddingLeavesASongBeingTransposedAlone) {
    setSong("{c:Intro: G C}\n[G]la\n{scv}\ncv:G 3 2 0 0 0 3\n{ecv}", 0);
    widgetsOf(*main).keyEdit->setText("G");
    // Transposing to G makes the editor read-only until the same button is clicked again at the
    // end of the test, which must bring back the song and its block unchanged.
    widgetsOf(*main).transposeButton->click();
    ASSERT_TRUE(widgetsOf(*main).songEditor->isReadOnly()) << messageTexts().join(" | ").toStdString();
    const QString transposing = widgetsOf(*main).songEditor->toPlainText();
    check("Am");
    vars->ui().addButton->click();
    EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), transposing);
    widgetsOf(*main).transposeButton->click();
    EXPECT_EQ(lines(), QStringList({"{c:Intro: G C}", "[G]la", "{scv}", "cv:G 3 2 0 0 0 3", "{ecv}"}));
}

}  // namespace

namespace {

// The list is the library's database, whichever way the library comes to
// another one while the tool is open: no fingering of another instrument
// can be inserted.
TEST_F(ChordVariationsToolTest, TheListFollowsTheLibraryToAnotherDatabase) {
    // A second six-string database with a single line, switched to by name later in the test.
    writeDatabase("6str", "Open.dat", "3:0,0,0,2,3,2<D>11\r\n", "D3,A3,D4,G4,B4,D5\r\n");
    ASSERT_EQ(vars->lines(), chords->chordLines());
    // Switching the library to the four-string Ukulele database must carry the tool's list along
    // with it.
    ASSERT_TRUE(chords->useSongDatabase("Ukulele", "4str"));
    EXPECT_EQ(vars->lines(), chords->chordLines());
    EXPECT_EQ(vars->lines(), platform::LineFile::load(folder("4str") + "Ukulele.dat"));

    chords->ui().familyCombo->setCurrentText("6str");
    // Switching back to the six-string family goes through a different path, and the tool's list
    // must follow that one too.
    chords->switchFamily();
    EXPECT_EQ(vars->lines(), chords->chordLines());
    chords->ui().databaseCombo->setCurrentText("Open.dat");
    chords->switchDatabase();
    // The list now holds only Open.dat's single line.
    EXPECT_EQ(vars->lines(), QStringList({"3:0,0,0,2,3,2<D>11"}));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

}  // namespace
