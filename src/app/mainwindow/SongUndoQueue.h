#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>
#include <vector>

#include <QPlainTextEdit>

namespace tavrel::app {

// How successive edits are merged into one undo step: every change (Character),
// changes that keep the number of words (Word), or the number of non-empty
// lines (Line).
enum class UndoUnit { Character, Word, Line };

// One recorded state of the editor.
struct UndoState {
    int caret = 0;  // caret position when recorded
    int size = 0;   // size of the text in the queue's unit
    // The whole text, kept as it was (never narrowed to a code page, so undo
    // and redo give back every character). None for a state that only holds
    // a caret position.
    std::optional<QString> text;
};
// Valid until the queue next changes.
using UndoStatePtr = const UndoState *;

// The song editor's own undo and redo. The editor's built-in undo stack is
// switched off while one is attached; instead every change of the editor's
// text records a snapshot of the whole text and the caret in a bounded
// queue, and Undo/Redo put the stored snapshots back. Whether an undo or a
// redo is possible is reported through undoAvailableChanged/redoAvailableChanged,
// which only fire when the answer changes (reportState() fires them
// regardless, for a freshly connected receiver).
//
// Everything that rewrites the editor's text by program should end with
// clear(), so that undo never reaches across the rewrite.
class SongUndoQueue : public QObject {
    Q_OBJECT

public:
    explicit SongUndoQueue(QObject *owner = nullptr);
    ~SongUndoQueue() override;

    // Always "TUndo"; setting it changes nothing.
    QString about() const { return m_about; }
    void setAbout(const QString &) {}

    // While off, changes of the editor are not recorded.
    bool isActive() const { return m_active; }
    void setActive(bool value) { m_active = value; }

    // Attaching (or detaching, with nullptr) starts a new history holding
    // the control's current text.
    QPlainTextEdit *control() const { return m_control; }
    void setControl(QPlainTextEdit *control);

    // The largest number of states kept, the current one included (at least 2).
    int queueSize() const { return m_queueSize; }
    void setQueueSize(int value);

    UndoUnit unit() const { return m_unit; }
    void setUnit(UndoUnit value);

    bool canUndo() const;
    bool canRedo() const;
    void undo();
    void redo();
    // Step back or forward without touching the control; nullptr when no step
    // is possible.
    UndoStatePtr stepBack();
    UndoStatePtr stepForward();
    // Puts a state's text and caret into the control without recording it.
    void showState(UndoStatePtr data);

    void clear();
    // Makes the control's current text the one that counts as unmodified.
    void markOriginalText();
    // Records the unmodified text as a new step and shows it.
    void restoreOriginalText();
    // Fires all three events with the current values.
    void reportState();

    // The control differs from the unmodified text.
    bool isModified() const { return m_modified; }
    int count() const { return static_cast<int>(m_queue.size()); }
    // Index of the current state, -1 when the queue is empty.
    int position() const { return m_position; }
    UndoStatePtr state(int index) const;

    // The editor's whole text with line breaks as "\n" and nothing else
    // changed (QPlainTextEdit::toPlainText turns no-break spaces into blanks).
    static QString editorText(const QPlainTextEdit *control);
    // Size of a text in an undo unit.
    static int countOf(UndoUnit type, const QString &text);

Q_SIGNALS:
    void modifiedChanged(QObject *sender);
    void undoAvailableChanged(QObject *sender, bool isEnabled);
    void redoAvailableChanged(QObject *sender, bool isEnabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hook(QPlainTextEdit *control);
    void unhook();
    void controlTextChanged();
    void controlDestroyed(QObject *object);
    void record(const QString &text, int selStart);
    void changeModified(bool value, bool force = false);
    void changeCanUndo(bool value, bool force = false);
    void changeCanRedo(bool value, bool force = false);
    void dropAfterCurrent();
    QString bufferText(UndoStatePtr data) const;
    QString shownText() const;
    bool isOriginalText(const QString &text) const;

    QPointer<QPlainTextEdit> m_control;
    QMetaObject::Connection m_textConnection;
    QMetaObject::Connection m_destroyConnection;
    bool m_controlUndoWasEnabled = true;
    int m_queueSize = 30;
    int m_position = -1;
    std::vector<UndoState> m_queue;
    bool m_active = true;
    bool m_modified = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    UndoState m_original;  // empty text at caret 0 until markOriginalText()
    QString m_about = QStringLiteral("TUndo");
    UndoUnit m_unit = UndoUnit::Character;
    bool m_destroying = false;
};

}  // namespace tavrel::app
