/*
 * Tests text search and replacement in two layers. The first is the pure FindReplaceText
 * functions: find returns the index of a match at or after a start, or -1, and replace changes the
 * first or every occurrence. The second drives the main window's Find and Replace dialogs, Find
 * Next and the fixture's recorded messages. These tests cover where a search starts, which options
 * each dialog honours, where the "finished searching" message is placed, how selections and the
 * saved start are kept, undo steps, and a read-only song during transposition. A last test checks
 * the Tab order and button enabling of both dialogs.
 */
#include "app/mainwindow/CommandsSupport.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/FindReplaceText.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/ReplaceDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;
using app::FindReplaceText;
using platform::MsgType;

namespace {
// Reads the byte strings as UTF-8, so the escaped non-ASCII rows reach the functions as whole
// letters.
QString u8(const char *s) { return QString::fromUtf8(s); }
}  // namespace

TEST(FindReplaceText, FindHonoursStartCaseAndWordBoundaries) {
    struct Case {
        const char *text, *what;
        int from;
        bool matchCase, wholeWord;
        int expected;
    };
    // From 1 the match at 0 is skipped, giving 10. With whole words, "graceful" is refused, so
    // "graceful grace" gives 9. In "disgrace_x grace2 grace" the underscore and the digit count as
    // word characters, so only the last word at 18 is whole. Brackets and parentheses are
    // boundaries, so "[G]grace" matches at 3. A start at the end (7 in "amazing") or past it (9)
    // gives -1 rather than an error.
    const Case cases[] = {
        {"Grace and grace", "grace", 0, false, false, 0},
        {"Grace and grace", "grace", 0, true, false, 10},
        {"Grace and grace", "grace", 1, false, false, 10},
        {"Grace and grace", "grace", 11, false, false, -1},
        {"graceful grace", "grace", 0, false, true, 9},
        {"graceful grace", "grace", 0, false, false, 0},
        {"disgrace_x grace2 grace", "grace", 0, false, true, 18},
        {"[G]grace (grace)", "grace", 0, false, true, 3},
        {"amazing", "", 0, false, false, -1},                       // an empty search finds nothing
        {"amazing", "zing", 7, false, false, -1},                   // from the very end
        {"amazing", "a", 9, false, false, -1},                      // beyond the end
        {"\xC3\x84rger \xC3\xA4rger", "\xC3\xA4rger", 0, false, true, 0},  // letters beyond ASCII fold too
        {"\xC3\x84rger \xC3\xA4rger", "\xC3\xA4rger", 0, true, true, 6},
        {"\xD0\x9C\xD0\xB8\xD1\x80 \xD0\xBC\xD0\xB8\xD1\x80\xD0\xBD\xD1\x8B\xD0\xB9 \xD0\xBC\xD0\xB8\xD1\x80",
         "\xD0\xBC\xD0\xB8\xD1\x80", 1, false, true, 11},  // Cyrillic words: "мирный" is not "мир"
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what);
        EXPECT_EQ(FindReplaceText::find(u8(c.text), u8(c.what), c.from, c.matchCase, c.wholeWord), c.expected);
    }
}

TEST(FindReplaceText, ReplaceFirstOrAllWithOrWithoutCase) {
    struct Case {
        const char *text, *what, *with;
        bool all, matchCase;
        const char *expected;
    };
    // With match case only "lord" matches, so the single and the all results agree. In "aaaa" the
    // matches are at 0 and 2, and each becomes "a", giving "aa". Replace has no whole-word flag,
    // so "wordy" loses its "word".
    const Case cases[] = {
        {"Lord lord LORD", "lord", "King", false, false, "King lord LORD"},
        {"Lord lord LORD", "lord", "King", false, true, "Lord King LORD"},
        {"Lord lord LORD", "lord", "King", true, false, "King King King"},
        {"Lord lord LORD", "lord", "King", true, true, "Lord King LORD"},
        {"aaaa", "aa", "a", true, true, "aa"},                    // occurrences never overlap
        {"a word", "word", "", true, true, "a "},                 // replacing by nothing deletes
        {"a wordy word", "word", "x", true, true, "a xy x"},      // whole words do not apply here
        {"abc", "", "X", true, true, "abc"},                      // an empty search changes nothing
        {"abc", "zz", "X", true, false, "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.what);
        EXPECT_EQ(FindReplaceText::replace(u8(c.text), u8(c.what), u8(c.with), c.all, c.matchCase),
                  u8(c.expected));
    }
}

// ---- in the window ---------------------------------------------------------------------

namespace {
// The lower-case "grace" starts at 8, after "Amazing ". The later "Grace", "graceful" and the
// final "GRACE" are what Find Next must walk through in order.
const QString kSong = QStringLiteral("Amazing grace how sweet\nthe sound that saved\na wretch like me, Grace\n"
                                     "graceful GRACE");
}

// The window is moved and placeMessages called, so dlgPos gives the place the dialog and the
// messages are expected at.
TEST_F(CommandsTest, FindStartsAfterTheSelectionOrAtTheTopAndWalksWithFindNext) {
    main->move(320, 200);
    main->placeMessages();
    load(kSong);
    // The caret in the middle, nothing selected: the search starts at the top.
    caretAt(40);
    widgetsOf(*main).findAction->trigger();
    ASSERT_TRUE(commandsOf(*main).findDialog()->isVisible());
    EXPECT_EQ(commandsOf(*main).findDialog()->pos(), dlgPos());
    EXPECT_TRUE(commandsOf(*main).findDialog()->searchesDown());
    EXPECT_FALSE(commandsOf(*main).findDialog()->matchCase());
    EXPECT_FALSE(commandsOf(*main).findDialog()->wholeWord());
    commandsOf(*main).findDialog()->findEdit()->setText(QStringLiteral("grace"));
    commandsOf(*main).findDialog()->findNextButton()->click();
    // The caret at 40 had no selection, so the search ignored it and found the first occurrence at
    // 8.
    EXPECT_EQ(selStart(), 8);
    EXPECT_EQ(selectedText(), "grace");
    EXPECT_FALSE(commandsOf(*main).findDialog()->isVisible());  // found: the dialog closes
    EXPECT_EQ(main->focusWidget(), widgetsOf(*main).songEditor);

    // Find Next (F3) goes on after the selection, with the dialog closed;
    // the direction shown makes no difference.
    commandsOf(*main).findDialog()->upButton()->setChecked(true);
    // With match case off, the three later occurrences come up in text order. The Up button is
    // checked first, yet Find Next still moves forward.
    const qsizetype expected[] = {kSong.indexOf("Grace"), kSong.indexOf("graceful"), kSong.indexOf("GRACE")};
    for (qsizetype at : expected) {
        widgetsOf(*main).findNextAction->trigger();
        EXPECT_EQ(selStart(), at);
        EXPECT_EQ(selectedText().toLower(), "grace");
    }
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_FALSE(commandsOf(*main).findDialog()->isVisible());
    EXPECT_EQ(widgetsOf(*main).findNextAction->shortcut(), QKeySequence(Qt::Key_F3));

    // After the last one: the message, at the find dialog's corner, and the
    // last match stays selected, so the next Find Next says it again.
    commandsOf(*main).findDialog()->move(333, 144);
    // The find dialog is moved while hidden, and the message still takes that corner. The second
    // round shows that the search does not wrap to the top.
    for (int round = 0; round < 2; ++round) {
        dialogs.messages.clear();
        widgetsOf(*main).findNextAction->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The search text appears between the quotes with one space on each side.
        EXPECT_EQ(dialogs.messages[0].text, "Tavrel has finished searching for \" grace \" in the file.");
        EXPECT_EQ(dialogs.messages[0].type, MsgType::Information);
        EXPECT_EQ(dialogs.messages[0].buttons, platform::mbOK);
        EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(QPoint(333, 144)));
        EXPECT_EQ(selStart(), expected[2]);
    }
    EXPECT_FALSE(commandsOf(*main).findDialog()->isVisible());
}

// With no search made yet, the search text is empty, which shows as two spaces between the quotes.
// The song is not changed.
TEST_F(CommandsTest, FindNextBeforeAnySearchFindsNothingAndOpensNoDialog) {
    load(kSong);
    widgetsOf(*main).findNextAction->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Tavrel has finished searching for \"  \" in the file.");
    EXPECT_FALSE(commandsOf(*main).findDialog()->isVisible());
    EXPECT_EQ(songText(), kSong);
}

// Positions in "x graceful Grace GRACEFUL GRACE" are 2, 11, 17 and 26. No options finds "graceful"
// at 2, whole word finds "Grace" at 11, match case finds "GRACEFUL" at 17, and both find the last
// word at 26.
TEST_F(CommandsTest, FindDialogHonoursWholeWordAndMatchCaseAndTheReplaceDialogIgnoresThem) {
    const QString song = QStringLiteral("x graceful Grace GRACEFUL GRACE");
    load(song);
    struct Case {
        bool matchCase, wholeWord;
        int at;
    };
    const Case cases[] = {{false, false, 2}, {false, true, 11}, {true, false, 17}, {true, true, 26}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << c.matchCase << " word " << c.wholeWord);
        // Putting the caret at 0 clears the previous match, so each round searches from the top
        // and not after the last selection.
        caretAt(0);
        widgetsOf(*main).findButton->click();
        commandsOf(*main).findDialog()->setFindText(QStringLiteral("GRACE"));
        commandsOf(*main).findDialog()->setMatchCase(c.matchCase);
        commandsOf(*main).findDialog()->setWholeWord(c.wholeWord);
        commandsOf(*main).findDialog()->findNextButton()->click();
        EXPECT_EQ(selStart(), c.at);
        EXPECT_EQ(selectedText().size(), 5);
    }
    EXPECT_TRUE(dialogs.messages.empty());

    load(kSong);
    // The replace dialog's search ignores both boxes.
    widgetsOf(*main).replaceAction->trigger();
    ASSERT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
    EXPECT_EQ(commandsOf(*main).replaceDialog()->pos(), dlgPos());
    commandsOf(*main).replaceDialog()->setFindText(QStringLiteral("GRACE"));
    commandsOf(*main).replaceDialog()->setMatchCase(true);
    commandsOf(*main).replaceDialog()->setWholeWord(true);
    // The search starts after the selected "Grace". Both boxes are checked, yet the next hit is
    // the lower-case part of "graceful".
    select(kSong.indexOf("Grace"), 5);
    commandsOf(*main).replaceDialog()->findNextButton()->click();
    EXPECT_EQ(selStart(), kSong.indexOf("graceful"));
    EXPECT_TRUE(commandsOf(*main).replaceDialog()->isVisible());  // it stays open
    // Nothing more: the message at the main window's place, dialog still up.
    select(kSong.size() - 1, 1);
    commandsOf(*main).replaceDialog()->findNextButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Tavrel has finished searching for \" GRACE \" in the file.");
    EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(dlgPos()));
    EXPECT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
}

// replaceStart records the caret at 60. Without a selection, the single replace still takes the
// first occurrence in the song, the "grace" at 8.
TEST_F(CommandsTest, ReplaceWithoutSelectionChangesTheFirstOccurrenceInTheWholeSong) {
    load(kSong);
    caretAt(60);
    widgetsOf(*main).replaceButton->click();
    ASSERT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
    EXPECT_EQ(commandsOf(*main).replaceStart(), 60);
    EXPECT_FALSE(commandsOf(*main).replaceDialog()->matchCase());
    EXPECT_FALSE(commandsOf(*main).replaceDialog()->wholeWord());
    commandsOf(*main).replaceDialog()->setFindText(QStringLiteral("GRACE"));
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("mercy"));
    commandsOf(*main).replaceDialog()->replaceButton()->click();
    QString expected = kSong;
    expected.replace(8, 5, QStringLiteral("mercy"));
    EXPECT_EQ(songText(), expected);
    EXPECT_TRUE(commandsOf(*main).replaceDialog()->isVisible());  // a single replace keeps it open

    // Match case: the first exact occurrence, wherever it stands.
    commandsOf(*main).replaceDialog()->setMatchCase(true);
    // The only exact "GRACE" is the one at the end of the song, hence lastIndexOf.
    commandsOf(*main).replaceDialog()->replaceButton()->click();
    expected.replace(expected.lastIndexOf("GRACE"), 5, QStringLiteral("mercy"));
    EXPECT_EQ(songText(), expected);

    // Replace All without a selection: the whole song, then the dialog closes.
    commandsOf(*main).replaceDialog()->setMatchCase(false);
    // The case-insensitive Replace All also turns "graceful" into "mercyful", because whole words
    // do not apply.
    commandsOf(*main).replaceDialog()->replaceAllButton()->click();
    expected.replace(QStringLiteral("grace"), QStringLiteral("mercy"), Qt::CaseInsensitive);
    EXPECT_EQ(songText(), expected);
    EXPECT_FALSE(commandsOf(*main).replaceDialog()->isVisible());
    EXPECT_TRUE(dialogs.messages.empty());

    // Each replace is one undo step.
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(songText().count("mercy"), 2);
    widgetsOf(*main).undoButton->click();
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(songText(), kSong);
}

// "la la la\n" is 9 characters, so select(9, 8) covers the second line. "LA" matches
// case-insensitively only inside it. Afterwards the selection runs from 9 over the longer
// 11-character result.
TEST_F(CommandsTest, ReplaceInASelectionStaysInsideItAndReselectsFromWhereItStarted) {
    const QString song = QStringLiteral("la la la\nla la la\nla la la");
    load(song);
    select(9, 8);  // the second line
    widgetsOf(*main).replaceAction->trigger();
    EXPECT_EQ(commandsOf(*main).replaceStart(), 9);
    commandsOf(*main).replaceDialog()->setFindText(QStringLiteral("LA"));
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("hey"));
    commandsOf(*main).replaceDialog()->replaceAllButton()->click();
    EXPECT_EQ(songText(), "la la la\nhey hey hey\nla la la");
    EXPECT_EQ(selStart(), 9);
    EXPECT_EQ(selectedText(), "hey hey hey");
    EXPECT_FALSE(commandsOf(*main).replaceDialog()->isVisible());

    // A single replace in a selection changes its first occurrence only.
    select(0, 8);
    widgetsOf(*main).replaceAction->trigger();
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("do"));
    commandsOf(*main).replaceDialog()->replaceButton()->click();
    EXPECT_EQ(songText(), "do la la\nhey hey hey\nla la la");
    EXPECT_EQ(selectedText(), "do la la");
    EXPECT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
}

// replaceStart is 33, the end of the 33-character song. After "two two" becomes "2 2", the start
// is held at 3, the text length, and the selection collapses there.
TEST_F(CommandsTest, ReplaceKeepsTheSavedStartInsideASongThatShrank) {
    load(QStringLiteral("one two three four five six seven"));
    widgetsOf(*main).songEditor->moveCursor(QTextCursor::End);
    widgetsOf(*main).replaceAction->trigger();
    EXPECT_EQ(commandsOf(*main).replaceStart(), 33);
    // While the dialog is up the user cuts the song down and selects in it.
    load(QStringLiteral("two two"));
    select(0, 7);
    commandsOf(*main).replaceDialog()->setFindText(QStringLiteral("two"));
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("2"));
    commandsOf(*main).replaceDialog()->replaceAllButton()->click();
    EXPECT_EQ(songText(), "2 2");
    // The start is brought back inside the text, and so is the selection.
    EXPECT_EQ(commandsOf(*main).replaceStart(), 3);
    const QTextCursor c = widgetsOf(*main).songEditor->textCursor();
    EXPECT_EQ(c.selectionStart(), 3);
    EXPECT_EQ(c.selectionEnd(), 3);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// Both Replace and Replace All are tried with an empty search text.
TEST_F(CommandsTest, ReplaceWithAnEmptySearchTextIsRefused) {
    load(kSong);
    widgetsOf(*main).replaceAction->trigger();
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("X"));
    for (bool all : {true, false}) {
        dialogs.messages.clear();
        // The buttons wait for a search text; the command refuses as well.
        EXPECT_FALSE(
            (all ? commandsOf(*main).replaceDialog()->replaceAllButton() : commandsOf(*main).replaceDialog()->replaceButton())->isEnabled());
        // The signal is emitted directly because the disabled buttons cannot be clicked, so the
        // command's own check is reached.
        Q_EMIT commandsOf(*main).replaceDialog()->replaceRequested(all);
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, app::MainCommands::NoSearchText);
        EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(dlgPos()));
        EXPECT_EQ(songText(), kSong);
    }
    EXPECT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
}

// The two dialogs share their common widgets but lay them out differently:
// Tab still walks each one in reading order.
TEST(FindReplaceDialogs, TabWalksEachDialogInReadingOrder) {
    // Follows nextInFocusChain from the first widget until it comes back to it or runs out,
    // keeping only widgets that accept Tab focus.
    auto tabStops = [](QWidget *first) {
        QList<QWidget *> stops;
        QWidget *w = first;
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                stops << w;
            w = w->nextInFocusChain();
        } while (w && w != first);
        return stops;
    };
    app::FindDialog find;
    EXPECT_EQ(tabStops(find.findEdit()),
              (QList<QWidget *>{find.findEdit(), find.wholeWordBox(), find.matchCaseBox(), find.upButton(),
                                find.downButton(), find.findNextButton(), find.cancelButton()}));
    app::ReplaceDialog replace;
    EXPECT_EQ(tabStops(replace.findEdit()),
              (QList<QWidget *>{replace.findEdit(), replace.replaceEdit(), replace.wholeWordBox(),
                                replace.matchCaseBox(), replace.findNextButton(), replace.replaceButton(),
                                replace.replaceAllButton(), replace.cancelButton()}));
    // Nothing can be found or replaced until there is something to look for.
    EXPECT_FALSE(replace.findNextButton()->isEnabled());
    EXPECT_FALSE(replace.replaceAllButton()->isEnabled());
    // Once there is a search text, Find Next and Replace become enabled.
    replace.setFindText(QStringLiteral("grace"));
    EXPECT_TRUE(replace.findNextButton()->isEnabled());
    EXPECT_TRUE(replace.replaceButton()->isEnabled());
}

// A Replace dialog left open when transposition starts finds, but changes
// nothing in the read-only song; after Done it replaces again.
TEST_F(CommandsTest, ReplaceLeavesASongBeingTransposedAlone) {
    // Setting the key lets the Transpose button start transposition, which makes the song
    // read-only.
    load("{c:Intro: G C}\n[G]Amazing [C]grace");
    widgetsOf(*main).keyEdit->setText("G");
    widgetsOf(*main).replaceButton->click();
    ASSERT_TRUE(commandsOf(*main).replaceDialog()->isVisible());
    widgetsOf(*main).transposeButton->click();
    ASSERT_TRUE(widgetsOf(*main).songEditor->isReadOnly()) << messageTexts().join(" | ").toStdString();
    const QString transposing = songText();
    commandsOf(*main).replaceDialog()->setFindText(QStringLiteral("grace"));
    commandsOf(*main).replaceDialog()->setReplaceText(QStringLiteral("mercy"));
    // Finding still works and selects the match. The two replace buttons that follow leave the
    // transposing text as it was.
    commandsOf(*main).replaceDialog()->findNextButton()->click();
    EXPECT_EQ(selectedText(), "grace");
    commandsOf(*main).replaceDialog()->replaceButton()->click();
    EXPECT_EQ(songText(), transposing);
    commandsOf(*main).replaceDialog()->replaceAllButton()->click();
    EXPECT_EQ(songText(), transposing);

    // The second click ends transposition and restores the loaded text. The reopened dialog still
    // holds "grace" and "mercy", and Replace All now changes the song while the intro line stays
    // untouched.
    widgetsOf(*main).transposeButton->click();
    EXPECT_EQ(songText(), "{c:Intro: G C}\n[G]Amazing [C]grace");
    widgetsOf(*main).replaceButton->click();
    commandsOf(*main).replaceDialog()->replaceAllButton()->click();
    EXPECT_EQ(songText(), "{c:Intro: G C}\n[G]Amazing [C]mercy");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}
