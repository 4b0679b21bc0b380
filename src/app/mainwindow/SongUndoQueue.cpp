#include "app/mainwindow/SongUndoQueue.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

namespace tavrel::app {
namespace {

// Words end at blanks, tabs and line breaks; lines only at line breaks.
// Nothing beyond those few control and blank codes ever separates tokens.
bool isDelimiter(char16_t c, bool words) {
    switch (c) {
    case 0:
    case 10:
    case 13:
        return true;
    case 9:
    case 32:
        return words;
    default:
        return false;
    }
}

int countTokens(const QString &text, bool words) {
    int count = 0;
    bool inToken = false;
    for (const QChar ch : text) {
        const bool delimiter = isDelimiter(ch.unicode(), words);
        if (!delimiter && !inToken)
            ++count;
        inToken = !delimiter;
    }
    return count;
}

int caretOf(const QPlainTextEdit *control) { return control->textCursor().selectionStart(); }

// Rewrites only the part of the document that differs, so that the lines
// around the change keep their layout and the view does not jump to the top,
// and a restore in a long song costs little more than the edit it undoes.
void replaceText(QPlainTextEdit *control, const QString &target) {
    const QString current = SongUndoQueue::editorText(control);
    if (current == target)
        return;
    const qsizetype shorter = std::min(current.size(), target.size());
    const QChar *a = current.constData();
    const QChar *b = target.constData();
    // Whole chunks first (memcmp is far quicker than a loop over a song),
    // then character by character inside the chunk that differs.
    constexpr qsizetype kChunk = 256;
    qsizetype prefix = 0;
    while (prefix + kChunk <= shorter && std::memcmp(a + prefix, b + prefix, kChunk * sizeof(QChar)) == 0)
        prefix += kChunk;
    while (prefix < shorter && a[prefix] == b[prefix])
        ++prefix;
    // Never cut between the two halves of a surrogate pair.
    if (prefix > 0 && a[prefix - 1].isHighSurrogate())
        --prefix;
    const QChar *aEnd = a + current.size();
    const QChar *bEnd = b + target.size();
    const qsizetype room = shorter - prefix;
    qsizetype suffix = 0;
    while (suffix + kChunk <= room &&
           std::memcmp(aEnd - suffix - kChunk, bEnd - suffix - kChunk, kChunk * sizeof(QChar)) == 0)
        suffix += kChunk;
    while (suffix < room && aEnd[-1 - suffix] == bEnd[-1 - suffix])
        ++suffix;
    if (suffix > 0 && aEnd[-suffix].isLowSurrogate())
        --suffix;

    QTextCursor cursor(control->document());
    cursor.setPosition(static_cast<int>(prefix));
    cursor.setPosition(static_cast<int>(current.size() - suffix), QTextCursor::KeepAnchor);
    const QString middle = target.mid(prefix, target.size() - suffix - prefix);
    if (middle.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(middle);
}

}  // namespace

SongUndoQueue::SongUndoQueue(QObject *owner) : QObject(owner) {}

SongUndoQueue::~SongUndoQueue() {
    m_destroying = true;
    setControl(nullptr);
}

QString SongUndoQueue::editorText(const QPlainTextEdit *control) {
    QString text = control->document()->toRawText();
    // This runs after every keystroke over the whole song; an unconditional
    // store lets the compiler vectorise the loop, which QString::replace
    // (several times slower here) does not.
    char16_t *p = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i)
        p[i] = p[i] == char16_t(QChar::ParagraphSeparator) ? u'\n' : p[i];
    return text;
}

int SongUndoQueue::countOf(UndoUnit type, const QString &text) {
    switch (type) {
    case UndoUnit::Word:
        return countTokens(text, true);
    case UndoUnit::Line:
        return countTokens(text, false);
    case UndoUnit::Character:
        break;
    }
    return static_cast<int>(text.size());
}

void SongUndoQueue::hook(QPlainTextEdit *control) {
    m_control = control;
    m_controlUndoWasEnabled = control->isUndoRedoEnabled();
    control->setUndoRedoEnabled(false);
    control->installEventFilter(this);
    m_textConnection = connect(control, &QPlainTextEdit::textChanged, this, &SongUndoQueue::controlTextChanged);
    m_destroyConnection = connect(control, &QObject::destroyed, this, &SongUndoQueue::controlDestroyed);
}

void SongUndoQueue::unhook() {
    disconnect(m_textConnection);
    disconnect(m_destroyConnection);
    if (m_control) {
        m_control->removeEventFilter(this);
        m_control->setUndoRedoEnabled(m_controlUndoWasEnabled);
    }
    m_control = nullptr;
}

void SongUndoQueue::setControl(QPlainTextEdit *control) {
    if (m_control)
        unhook();
    m_queue.clear();
    m_position = -1;
    if (control) {
        hook(control);
        record(editorText(control), caretOf(control));
        changeModified(m_modified, true);
        changeCanUndo(canUndo(), true);
        changeCanRedo(canRedo(), true);
    } else if (!m_destroying) {
        changeModified(false);
        changeCanUndo(false);
        changeCanRedo(false);
    }
}

void SongUndoQueue::controlDestroyed(QObject *) {
    // The control is half gone: forget it without calling it.
    disconnect(m_textConnection);
    disconnect(m_destroyConnection);
    m_control = nullptr;
    m_queue.clear();
    m_position = -1;
    if (!m_destroying) {
        changeModified(false);
        changeCanUndo(false);
        changeCanRedo(false);
    }
}

void SongUndoQueue::controlTextChanged() {
    if (m_control && m_active)
        record(editorText(m_control), caretOf(m_control));
}

bool SongUndoQueue::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_control || !m_control ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undoKey = key->matches(QKeySequence::Undo);
    const bool redoKey = !undoKey && key->matches(QKeySequence::Redo);
    if (!undoKey && !redoKey)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor would claim the undo keys for its own (switched off)
        // stack; leave them to the window's commands. Without such a command
        // the key press comes back here and steps through this queue.
        event->ignore();
        return true;
    }
    if (!m_control->isReadOnly()) {
        if (undoKey)
            undo();
        else
            redo();
    }
    return true;
}

void SongUndoQueue::setQueueSize(int value) {
    value = std::max(value, 2);
    if (m_control) {
        // Oldest undo steps go first; the current state is never dropped
        // (that would leave the editor showing a text the queue no longer
        // holds), so the newest redo steps go when nothing older is left.
        while (count() > value) {
            if (m_position > 0) {
                m_queue.erase(m_queue.begin());
                --m_position;
            } else {
                m_queue.pop_back();
            }
        }
        changeModified(!isOriginalText(editorText(m_control)));
    } else {
        changeModified(false);
    }
    m_queueSize = value;
    changeCanUndo(canUndo());
    changeCanRedo(canRedo());
}

void SongUndoQueue::setUnit(UndoUnit value) {
    if (value == m_unit)
        return;
    m_unit = value;
    for (UndoState &state : m_queue)
        state.size = state.text ? countOf(value, *state.text) : 0;
}

bool SongUndoQueue::canUndo() const {
    return m_control && m_position > 0 && m_position - 1 < count();
}

bool SongUndoQueue::canRedo() const {
    return m_control && m_position >= 0 && m_position < count() - 1;
}

void SongUndoQueue::undo() {
    if (!m_control || !canUndo())
        return;
    --m_position;
    showState(&m_queue[m_position]);
    changeModified(!isOriginalText(shownText()));
    changeCanUndo(canUndo());
    changeCanRedo(canRedo());
}

void SongUndoQueue::redo() {
    if (!m_control || !canRedo())
        return;
    ++m_position;
    showState(&m_queue[m_position]);
    changeModified(!isOriginalText(shownText()));
    changeCanUndo(canUndo());
    changeCanRedo(canRedo());
}

// After a restore the control shows the current state's text; only a
// state without text leaves whatever was there.
QString SongUndoQueue::shownText() const {
    const UndoState &state = m_queue[m_position];
    return state.text ? *state.text : editorText(m_control);
}

UndoStatePtr SongUndoQueue::stepBack() {
    if (!canUndo())
        return nullptr;
    --m_position;
    return &m_queue[m_position];
}

UndoStatePtr SongUndoQueue::stepForward() {
    if (!canRedo())
        return nullptr;
    ++m_position;
    return &m_queue[m_position];
}

UndoStatePtr SongUndoQueue::state(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    return &m_queue[index];
}

void SongUndoQueue::showState(UndoStatePtr data) {
    if (!m_control || !data)
        return;
    const bool wasActive = m_active;
    m_active = false;
    const auto restore = qScopeGuard([&] { m_active = wasActive; });
    QPlainTextEdit *control = m_control;
    if (data->text)
        replaceText(control, *data->text);
    if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
    QTextCursor cursor = control->textCursor();
    const int last = control->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(data->caret, 0, std::max(last, 0)));
    control->setTextCursor(cursor);
    control->ensureCursorVisible();
}

void SongUndoQueue::clear() {
    m_queue.clear();
    m_position = -1;
    if (m_control)
        record(editorText(m_control), caretOf(m_control));
    else
        changeModified(false);
    changeCanUndo(canUndo());
    changeCanRedo(canRedo());
}

void SongUndoQueue::markOriginalText() {
    if (m_control) {
        const QString text = editorText(m_control);
        m_original = UndoState{caretOf(m_control), countOf(m_unit, text), text};
    }
    changeModified(false);
}

void SongUndoQueue::restoreOriginalText() {
    if (!m_control)
        return;
    record(bufferText(&m_original), m_original.caret);
    showState(&m_queue[m_position]);
}

void SongUndoQueue::reportState() {
    if (!m_control)
        return;
    changeModified(m_modified, true);
    changeCanUndo(canUndo(), true);
    changeCanRedo(canRedo(), true);
}

void SongUndoQueue::dropAfterCurrent() {
    m_queue.erase(m_queue.begin() + (m_position + 1), m_queue.end());
}

void SongUndoQueue::record(const QString &text, int selStart) {
    if (m_position >= 0 && m_queue[m_position].text && *m_queue[m_position].text == text)
        return;
    const int numOf = countOf(m_unit, text);
    const bool same = m_position >= 0 && m_unit != UndoUnit::Character && m_queue[m_position].size == numOf;
    if (same) {
        // Still inside the same word or line: the step grows instead of a new one.
        dropAfterCurrent();
        m_queue[m_position] = UndoState{selStart, numOf, text};
    } else {
        if (m_position == count() - 1) {
            while (count() >= m_queueSize) {
                m_queue.erase(m_queue.begin());
                --m_position;
            }
        } else {
            dropAfterCurrent();
        }
        m_queue.push_back(UndoState{selStart, numOf, text});
        m_position = count() - 1;
    }
    changeModified(!isOriginalText(text));
    changeCanUndo(canUndo());
    changeCanRedo(canRedo());
}

void SongUndoQueue::changeModified(bool value, bool force) {
    const bool changed = value != m_modified;
    m_modified = value;
    if (changed || force)
        Q_EMIT modifiedChanged(this);
}

void SongUndoQueue::changeCanUndo(bool value, bool force) {
    const bool changed = value != m_canUndo;
    m_canUndo = value;
    if (changed || force)
        Q_EMIT undoAvailableChanged(this, value);
}

void SongUndoQueue::changeCanRedo(bool value, bool force) {
    const bool changed = value != m_canRedo;
    m_canRedo = value;
    if (changed || force)
        Q_EMIT redoAvailableChanged(this, value);
}

QString SongUndoQueue::bufferText(UndoStatePtr data) const {
    return data && data->text ? *data->text : QString();
}

bool SongUndoQueue::isOriginalText(const QString &text) const { return text == bufferText(&m_original); }

}  // namespace tavrel::app
