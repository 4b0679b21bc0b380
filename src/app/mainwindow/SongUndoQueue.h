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
    int SelStart = 0;  // caret position when recorded
    int NumOf = 0;     // size of the text in the log type's unit
    // The whole text, kept as it was (never narrowed to a code page, so undo
    // and redo give back every character). None for a state that only holds
    // a caret position.
    std::optional<QString> Data;
};
// Valid until the queue next changes.
using UndoStatePtr = const UndoState *;

// The song editor's own undo and redo. The editor's built-in undo stack is
// switched off while one is attached; instead every change of the editor's
// text records a snapshot of the whole text and the caret in a bounded
// queue, and Undo/Redo put the stored snapshots back. Whether an undo or a
// redo is possible is reported through OnUndoStateChange/OnRedoStateChange,
// which only fire when the answer changes (UpdateControlsState fires them
// regardless, for a freshly connected receiver).
//
// Everything that rewrites the editor's text by program should end with
// ClearQueue, so that undo never reaches across the rewrite.
class SongUndoQueue : public QObject {
    Q_OBJECT

public:
    explicit SongUndoQueue(QObject *owner = nullptr);
    ~SongUndoQueue() override;

    // Always "TUndo"; setting it changes nothing.
    QString About() const { return m_about; }
    void setAbout(const QString &) {}

    // While off, changes of the editor are not recorded.
    bool Active() const { return m_active; }
    void setActive(bool value) { m_active = value; }

    // Attaching (or detaching, with nullptr) starts a new history holding
    // the control's current text.
    QPlainTextEdit *Control() const { return m_control; }
    void setControl(QPlainTextEdit *control);

    // The largest number of states kept, the current one included (at least 2).
    int QueueSize() const { return m_queueSize; }
    void setQueueSize(int value);

    UndoUnit LogType() const { return m_logType; }
    void setLogType(UndoUnit value);

    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // Step back or forward without touching the control; nullptr when no step
    // is possible.
    UndoStatePtr UndoGetData();
    UndoStatePtr RedoGetData();
    // Puts a state's text and caret into the control without recording it.
    void AssignDataToControl(UndoStatePtr data);

    void ClearQueue();
    // Makes the control's current text the one that counts as unmodified.
    void SetAsOriginalText();
    // Records the unmodified text as a new step and shows it.
    void RestoreOriginalText();
    // Fires all three events with the current values.
    void UpdateControlsState();

    // The control differs from the unmodified text.
    bool Modified() const { return m_modified; }
    int Count() const { return static_cast<int>(m_queue.size()); }
    // Index of the current state, -1 when the queue is empty.
    int Position() const { return m_position; }
    UndoStatePtr State(int index) const;

    // The editor's whole text with line breaks as "\n" and nothing else
    // changed (QPlainTextEdit::toPlainText turns no-break spaces into blanks).
    static QString editorText(const QPlainTextEdit *control);
    // Size of a text in a log type's unit.
    static int countOf(UndoUnit type, const QString &text);

Q_SIGNALS:
    void OnModified(QObject *sender);
    void OnUndoStateChange(QObject *sender, bool isEnabled);
    void OnRedoStateChange(QObject *sender, bool isEnabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hook(QPlainTextEdit *control);
    void unhook();
    void controlTextChanged();
    void controlDestroyed(QObject *object);
    void LogUndoState(const QString &text, int selStart);
    void ChangeModified(bool value, bool force = false);
    void ChangeCanUndo(bool value, bool force = false);
    void ChangeCanRedo(bool value, bool force = false);
    void dropAfterCurrent();
    QString BufferText(UndoStatePtr data) const;
    QString shownText() const;
    bool IsOriginalText(const QString &text) const;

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
    UndoState m_original;  // empty text at caret 0 until SetAsOriginalText
    QString m_about = QStringLiteral("TUndo");
    UndoUnit m_logType = UndoUnit::Character;
    bool m_destroying = false;
};

}  // namespace tavrel::app
