/*
 * Drives a SongUndoQueue attached to a QPlainTextEdit with real key events and direct document
 * edits, then steps it with undo and redo and reads the text back. The fixture connects the
 * queue's three signals before attaching it, so every availability and modified report, the one
 * made on attaching included, lands in the event vectors. The tests cover the depth limit, merging
 * by unit, counting, when signals fire, exact restoring of text the editor would alter, size
 * changes, the active flag and the original-text mark. One test needs no editor and calls the
 * static countOf directly.
 */
#include "app/mainwindow/SongUndoQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using tavrel::app::UndoUnit;
using tavrel::app::SongUndoQueue;

namespace {

// Reads the escaped bytes used below as UTF-8 text.
QString u8(const char *s) { return QString::fromUtf8(s); }

// An editor with the queue attached as the main window attaches it, and a
// record of every event the queue fires.
class SongUndoQueueTest : public ::testing::Test {
protected:
    // The connections come before setControl so the report made on attaching is recorded; size 30
    // and unit Character are what every test starts from unless it changes them.
    void SetUp() override {
        editor = std::make_unique<QPlainTextEdit>();
        undo = std::make_unique<SongUndoQueue>();
        // The queue must pass itself as the sender argument.
        QObject::connect(undo.get(), &SongUndoQueue::undoAvailableChanged, [this](QObject *sender, bool on) {
            EXPECT_EQ(sender, undo.get());
            undoEvents.push_back(on);
        });
        QObject::connect(undo.get(), &SongUndoQueue::redoAvailableChanged,
                         [this](QObject *, bool on) { redoEvents.push_back(on); });
        QObject::connect(undo.get(), &SongUndoQueue::modifiedChanged, [this](QObject *) { ++modifiedEvents; });
        undo->setControl(editor.get());
        undo->setQueueSize(30);
        undo->setUnit(UndoUnit::Character);
    }

    // Press and release both go through the application, as from a keyboard, so the editor inserts
    // the event's text and the queue sees an ordinary edit.
    void key(int code, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, code, mods, text);
        QApplication::sendEvent(editor.get(), &press);
        QKeyEvent release(QEvent::KeyRelease, code, mods, text);
        QApplication::sendEvent(editor.get(), &release);
    }

    // Types text one character (code point) at a time, as the keyboard would.
    void type(const QString &text) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // A line break is typed as Return, whose key text is "\r".
            if (c == u'\n') {
                key(Qt::Key_Return, QStringLiteral("\r"));
            } else if (c.isHighSurrogate()) {
                // Both halves of a surrogate pair go in one event and the index skips the low
                // half, so "x", an emoji and an Omega make three key events, not four.
                key(Qt::Key_unknown, text.mid(i, 2));
                ++i;
            } else {
                key(c == u' ' ? Qt::Key_Space : Qt::Key_A, QString(c));
            }
        }
    }

    // Reads through editorText rather than toPlainText, which turns a no-break space into a blank
    // and a line separator into a line break.
    QString text() const { return SongUndoQueue::editorText(editor.get()); }
    int caret() const { return editor->textCursor().position(); }
    void clearEvents() {
        undoEvents.clear();
        redoEvents.clear();
        modifiedEvents = 0;
    }

    std::unique_ptr<QPlainTextEdit> editor;
    std::unique_ptr<SongUndoQueue> undo;
    std::vector<bool> undoEvents, redoEvents;
    int modifiedEvents = 0;
};

}  // namespace

// Forty one-character steps against a size of 30: the queue keeps 30 states, the shown text and 29
// before it, so undo goes back 29 steps and stops at the first 11 characters, with the caret at
// the end of each restored text.
TEST_F(SongUndoQueueTest, DepthIsTheQueueSizeAndTheOldestStepsGo) {
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");  // 40 characters
    type(typed);
    ASSERT_EQ(text(), typed);
    EXPECT_EQ(undo->count(), 30);

    int steps = 0;
    while (undo->canUndo()) {
        undo->undo();
        ++steps;
        ASSERT_EQ(text(), typed.left(40 - steps));
        ASSERT_EQ(caret(), 40 - steps);
    }
    EXPECT_EQ(steps, 29);
    // Undo with nothing left is a no-op.
    undo->undo();  // nothing further to undo: nothing happens
    EXPECT_EQ(text(), typed.left(11));

    steps = 0;
    while (undo->canRedo()) {
        undo->redo();
        ++steps;
    }
    EXPECT_EQ(steps, 29);
    EXPECT_EQ(text(), typed);
    EXPECT_EQ(caret(), 40);
}

TEST_F(SongUndoQueueTest, TypingAfterUndoDropsTheRedoSteps) {
    type("abc");
    undo->undo();
    EXPECT_EQ(text(), "ab");
    EXPECT_TRUE(undo->canRedo());

    // A new edit after an undo cuts off the redo branch: "abc" is gone, and redo then does
    // nothing.
    type("x");
    EXPECT_EQ(text(), "abx");
    EXPECT_FALSE(undo->canRedo());
    undo->redo();
    EXPECT_EQ(text(), "abx");
    undo->undo();
    EXPECT_EQ(text(), "ab");
    undo->undo();
    EXPECT_EQ(text(), "a");
}

// states counts the empty start: under Word, "abc d" holds "", "abc " and "abc d", so 3; under
// Line the empty line joins the step ending "one\n\n".
TEST_F(SongUndoQueueTest, MergesByWordAndByLine) {
    struct Case {
        UndoUnit type;
        QString typed;
        int states;             // in the queue after typing, the empty start included
        QStringList undoTexts;  // what each undo step shows, in order
    };
    const Case cases[] = {
        // Letters of a word and the blank after it are one step; the next word starts another.
        {UndoUnit::Word, "abc d", 3, {"abc ", ""}},
        {UndoUnit::Word, "ab\tcd\nef", 4, {"ab\tcd\n", "ab\t", ""}},
        // An empty line between two lines adds nothing to the count.
        {UndoUnit::Line, "one\n\ntwo", 3, {"one\n\n", ""}},
        {UndoUnit::Character, "a b", 4, {"a ", "a", ""}},
    };
    // Each case empties the editor, sets the unit and then clears the queue, so the only state
    // left is the empty text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        editor->clear();
        undo->setUnit(c.type);
        undo->clear();
        type(c.typed);
        EXPECT_EQ(undo->count(), c.states);
        for (const QString &expected : c.undoTexts) {
            ASSERT_TRUE(undo->canUndo());
            undo->undo();
            EXPECT_EQ(text(), expected);
        }
        EXPECT_FALSE(undo->canUndo());
    }
}

// countOf needs no editor. Under Word, "  a\tb\r\nc  " gives a, b and c, so 3; under Line,
// "\r\n\r\n" has no non-empty line, so 0; under Character, alpha and a line break give 2.
TEST(UndoCounting, WordsAndNonEmptyLines) {
    struct Case {
        UndoUnit type;
        QString text;
        int count;
    };
    const Case cases[] = {
        {UndoUnit::Word, "", 0},
        {UndoUnit::Word, "  a\tb\r\nc  ", 3},
        // Only blanks, tabs and line breaks separate words: a no-break space does not.
        {UndoUnit::Word, u8("a\xC2\xA0" "b \xCE\xB1\xCE\xB2 \xF0\x9F\x8E\xB8"), 3},
        {UndoUnit::Line, "a b\n\n\nc\n", 2},
        {UndoUnit::Line, "\r\n\r\n", 0},
        {UndoUnit::Character, u8("\xCE\xB1\n"), 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SongUndoQueue::countOf(c.type, c.text), c.count) << c.text.toStdString();
}

TEST_F(SongUndoQueueTest, ReportsStateChangesOnlyWhenTheyChange) {
    // Attaching reports the starting state whatever it was.
    SongUndoQueue fresh;
    std::vector<bool> seen;
    QObject::connect(&fresh, &SongUndoQueue::undoAvailableChanged, [&](QObject *, bool on) { seen.push_back(on); });
    // A fresh queue reports false on attaching even though its state never changed.
    fresh.setControl(editor.get());
    EXPECT_EQ(seen, std::vector<bool>{false});
    // Detaching leaves the fixture's queue alone on the editor.
    fresh.setControl(nullptr);

    undo->setControl(editor.get());
    // Reattaching reported too; clearing drops that report so the typing below counts from zero.
    clearEvents();
    type("a");
    EXPECT_EQ(undoEvents, std::vector<bool>{true});
    EXPECT_TRUE(redoEvents.empty());
    EXPECT_EQ(modifiedEvents, 1);

    clearEvents();
    type("b");
    // Neither the caret move nor a lone Shift adds a state: count stays 3, "", "a" and "ab", and
    // no signal fires since nothing changed.
    key(Qt::Key_Left);   // moves the caret, changes no text
    key(Qt::Key_Shift);
    EXPECT_EQ(undo->count(), 3);
    EXPECT_TRUE(undoEvents.empty());
    EXPECT_TRUE(redoEvents.empty());
    EXPECT_EQ(modifiedEvents, 0);

    // The first undo makes redo available, the only change; undo stays available.
    undo->undo();
    EXPECT_EQ(redoEvents, std::vector<bool>{true});
    EXPECT_TRUE(undoEvents.empty());
    // The second reaches the empty start: undo goes off, and the text matches the original again,
    // so modified fires once.
    undo->undo();
    EXPECT_EQ(undoEvents, std::vector<bool>{false});
    EXPECT_EQ(modifiedEvents, 1);  // back to the empty text

    clearEvents();
    // reportState resends all three states whether or not they changed.
    undo->reportState();
    EXPECT_EQ(undoEvents, std::vector<bool>{false});
    EXPECT_EQ(redoEvents, std::vector<bool>{true});
    EXPECT_EQ(modifiedEvents, 1);
}

TEST_F(SongUndoQueueTest, NonLatinTextSurvivesUndoExactly) {
    // Greek, a no-break space, a line separator inside a line, an emoji and
    // a combining accent: none of them has a Windows-1252 byte, and
    // toPlainText would turn the no-break space into a blank.
    const QString song = u8("[G]\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1\xC2\xA0\xCF\x84\xCF\x81\xCE\xB1\xCE\xB3\xCE\xBF\xCF\x8D\xCE\xB4\xCE\xB9 "
                            "\xF0\x9F\x8E\xB8\n\xE2\x80\xA8" "e\xCC\x81" "t\xC3\xA9");
    // setPlainText followed by clear makes the song the queue's first state, so undo cannot go
    // past it.
    editor->setPlainText(song);
    undo->clear();
    ASSERT_EQ(text(), song);

    editor->moveCursor(QTextCursor::End);
    type(u8("x\xF0\x9F\x98\x80\xCE\xA9"));
    // Selecting all and inserting replaces the whole text in one edit.
    editor->selectAll();
    editor->insertPlainText(u8("\xD0\x96"));
    ASSERT_EQ(text(), u8("\xD0\x96"));

    while (undo->canUndo())
        undo->undo();
    EXPECT_EQ(text(), song);
    // toPlainText shows the same document with the no-break space as a blank and the line
    // separator as a line break.
    EXPECT_EQ(editor->toPlainText(), QString(song).replace(QChar(0xA0), u' ').replace(QChar(0x2028), u'\n'));
    while (undo->canRedo())
        undo->redo();
    EXPECT_EQ(text(), u8("\xD0\x96"));
    undo->undo();
    // One undo from the replacement gives back the text as it stood after the typing.
    EXPECT_EQ(text(), song + u8("x\xF0\x9F\x98\x80\xCE\xA9"));
}

TEST_F(SongUndoQueueTest, StepsThatDifferInHalfASurrogatePairRestoreWholeCharacters) {
    const QString grin = u8("a\xF0\x9F\x98\x80z");   // U+1F600
    const QString beam = u8("a\xF0\x9F\x98\x81z");   // U+1F601: same high surrogate
    editor->setPlainText(grin);
    undo->clear();
    QTextCursor c(editor->document());
    // Positions 1 to 3 span both UTF-16 units of the first emoji; the two emoji differ only in the
    // low unit.
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    c.insertText(u8("\xF0\x9F\x98\x81"));
    ASSERT_EQ(text(), beam);

    undo->undo();
    EXPECT_EQ(text(), grin);
    undo->redo();
    EXPECT_EQ(text(), beam);
    // characterCount includes the document's closing paragraph separator, hence size + 1: no lone
    // surrogate half is left behind.
    EXPECT_EQ(editor->document()->characterCount(), beam.size() + 1);
}

TEST_F(SongUndoQueueTest, RestoresRewriteOnlyWhatDiffersAndGiveBackTheWholeText) {
    const QString x600(600, u'x');
    struct Case {
        QString before, after;
    };
    // The pairs share long or ambiguous starts and ends: "aaa" to "aaaa" and 256 to 257 'y' could
    // be an insertion at any place, and runs of 600 characters surround the changes.
    const Case cases[] = {
        {"", "abc"},
        {"aaa", "aaaa"},
        {"abcabc", "abc"},
        {"line1\nline2\n", "line1\n\nline2"},
        {"a\n", "a"},
        {x600 + "A" + x600, x600 + x600},
        {QString(256, u'y'), QString(257, u'y')},
        {QString(512, u'y') + "\n", "\n" + QString(512, u'y')},
        {x600 + "[G]" + x600 + "[C]" + x600, x600 + "[D]" + x600 + "[C]" + x600 + "!"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before.left(20).toStdString() + " -> " + c.after.left(20).toStdString());
        editor->setPlainText(c.before);
        undo->clear();
        editor->setPlainText(c.after);
        ASSERT_TRUE(undo->canUndo());
        undo->undo();
        EXPECT_EQ(text(), c.before);
        undo->redo();
        EXPECT_EQ(text(), c.after);
        // Block count must equal line breaks plus one, so redo neither splits nor merges blocks.
        EXPECT_EQ(editor->document()->blockCount(), c.after.count(u'\n') + 1);
    }
}

TEST_F(SongUndoQueueTest, ClearQueueKeepsOnlyTheTextNowShown) {
    undo->clear();
    // clear keeps exactly one state, the shown text, which is empty here.
    EXPECT_EQ(undo->count(), 1);
    ASSERT_NE(undo->state(0), nullptr);
    EXPECT_EQ(undo->state(0)->text, QString());
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());

    type("old");
    // A rewrite by program, then the queue is emptied: undo cannot reach back past it.
    editor->setPlainText("new song");
    // The "old" steps go with the clear; undo then leaves "new song" as it is.
    undo->clear();
    EXPECT_EQ(undo->count(), 1);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undoEvents.back(), false);
    undo->undo();
    EXPECT_EQ(text(), "new song");
}

TEST_F(SongUndoQueueTest, EditorsOwnUndoIsOffAndItsKeysStepThroughTheQueue) {
    EXPECT_FALSE(editor->isUndoRedoEnabled());
    type("ab");

    // The undo key is left to the window's commands rather than claimed by the editor...
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Z, Qt::ControlModifier, QString());
    // Ignored first, so isAccepted shows only whether the editor claimed the shortcut.
    override.ignore();
    QApplication::sendEvent(editor.get(), &override);
    EXPECT_FALSE(override.isAccepted());

    // ...and when it reaches the editor, it undoes through the queue.
    key(Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(text(), "a");
    // Ctrl+Shift+Z redoes.
    key(Qt::Key_Z, QString(), Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(), "ab");

    // Detaching gives the editor its own undo back and empties the queue; the later Ctrl+Z adds
    // nothing to it.
    undo->setControl(nullptr);
    EXPECT_TRUE(editor->isUndoRedoEnabled());
    key(Qt::Key_Z, QString(), Qt::ControlModifier);
    EXPECT_EQ(undo->count(), 0);
}

TEST_F(SongUndoQueueTest, ForgetsAControlThatIsDestroyed) {
    type("a");
    ASSERT_TRUE(undo->canUndo());
    clearEvents();
    // Destroying the editor makes the queue drop it and its states, with one report of undo going
    // off.
    editor.reset();
    EXPECT_EQ(undo->control(), nullptr);
    EXPECT_EQ(undo->count(), 0);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undoEvents, std::vector<bool>{false});
    // Without a control, undo and clear do nothing: unlike clear with a control, count stays 0.
    undo->undo();
    undo->clear();
    EXPECT_EQ(undo->count(), 0);
}

TEST_F(SongUndoQueueTest, QueueSizeChangesKeepTheCurrentState) {
    // Six states, "" to "abcde"; five undos leave "" shown.
    type("abcde");
    for (int i = 0; i < 5; ++i)
        undo->undo();
    ASSERT_EQ(text(), "");

    // Lowering drops history, never the state on screen.
    undo->setQueueSize(3);
    // Lowering to 3 keeps the shown "" and the two states after it, "a" and "ab"; "abc" onward are
    // dropped.
    EXPECT_EQ(undo->count(), 3);
    EXPECT_FALSE(undo->canUndo());
    undo->redo();
    EXPECT_EQ(text(), "a");
    undo->redo();
    EXPECT_EQ(text(), "ab");
    EXPECT_FALSE(undo->canRedo());

    // Raising makes room but adds no empty steps.
    undo->setQueueSize(2147483647);
    // Raising keeps the three states and the position at "ab".
    EXPECT_EQ(undo->count(), 3);
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    undo->undo();
    EXPECT_EQ(text(), "");
    EXPECT_FALSE(undo->canUndo());

    // A size of 0 is raised to 2.
    undo->setQueueSize(0);
    EXPECT_EQ(undo->queueSize(), 2);
}

TEST_F(SongUndoQueueTest, InactiveRecordsNothingAndAboutStaysFixed) {
    type("a");
    undo->setActive(false);
    // Keys typed while inactive change the text but add no state.
    type("bc");
    undo->setActive(true);
    // The two states are "" and "a"; undo goes to "", and the "bc" typed while inactive goes with
    // it.
    EXPECT_EQ(undo->count(), 2);
    undo->undo();
    EXPECT_EQ(text(), "");

    undo->setAbout("something else");
    // setAbout leaves about() at "TUndo".
    EXPECT_EQ(undo->about(), "TUndo");
}

TEST_F(SongUndoQueueTest, OriginalTextDecidesModifiedAndCanBeRestored) {
    EXPECT_FALSE(undo->isModified());
    type("verse");
    EXPECT_TRUE(undo->isModified());
    // isModified compares with the marked original, which is empty until markOriginalText.
    undo->markOriginalText();
    EXPECT_FALSE(undo->isModified());
    type(" two");
    EXPECT_TRUE(undo->isModified());

    // restoreOriginalText puts back "verse" with the caret at its end, 5, as an undoable step: the
    // next undo returns "verse two".
    undo->restoreOriginalText();
    EXPECT_EQ(text(), "verse");
    EXPECT_EQ(caret(), 5);
    EXPECT_FALSE(undo->isModified());
    undo->undo();
    EXPECT_EQ(text(), "verse two");
}
