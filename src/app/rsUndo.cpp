#include "rsUndo.h"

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
    const QString current = TUndo::editorText(control);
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

TUndo::TUndo(QObject *owner) : QObject(owner) {}

TUndo::~TUndo() {
    m_destroying = true;
    setControl(nullptr);
}

QString TUndo::editorText(const QPlainTextEdit *control) {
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

int TUndo::countOf(TLogType type, const QString &text) {
    switch (type) {
    case TLogType::ltWord:
        return countTokens(text, true);
    case TLogType::ltLine:
        return countTokens(text, false);
    case TLogType::ltChar:
        break;
    }
    return static_cast<int>(text.size());
}

void TUndo::hook(QPlainTextEdit *control) {
    m_control = control;
    m_controlUndoWasEnabled = control->isUndoRedoEnabled();
    control->setUndoRedoEnabled(false);
    control->installEventFilter(this);
    m_textConnection = connect(control, &QPlainTextEdit::textChanged, this, &TUndo::controlTextChanged);
    m_destroyConnection = connect(control, &QObject::destroyed, this, &TUndo::controlDestroyed);
}

void TUndo::unhook() {
    disconnect(m_textConnection);
    disconnect(m_destroyConnection);
    if (m_control) {
        m_control->removeEventFilter(this);
        m_control->setUndoRedoEnabled(m_controlUndoWasEnabled);
    }
    m_control = nullptr;
}

void TUndo::setControl(QPlainTextEdit *control) {
    if (m_control)
        unhook();
    m_queue.clear();
    m_position = -1;
    if (control) {
        hook(control);
        LogUndoState(editorText(control), caretOf(control));
        ChangeModified(m_modified, true);
        ChangeCanUndo(CanUndo(), true);
        ChangeCanRedo(CanRedo(), true);
    } else if (!m_destroying) {
        ChangeModified(false);
        ChangeCanUndo(false);
        ChangeCanRedo(false);
    }
}

void TUndo::controlDestroyed(QObject *) {
    // The control is half gone: forget it without calling it.
    disconnect(m_textConnection);
    disconnect(m_destroyConnection);
    m_control = nullptr;
    m_queue.clear();
    m_position = -1;
    if (!m_destroying) {
        ChangeModified(false);
        ChangeCanUndo(false);
        ChangeCanRedo(false);
    }
}

void TUndo::controlTextChanged() {
    if (m_control && m_active)
        LogUndoState(editorText(m_control), caretOf(m_control));
}

bool TUndo::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_control || !m_control ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = key->matches(QKeySequence::Undo);
    const bool redo = !undo && key->matches(QKeySequence::Redo);
    if (!undo && !redo)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::ShortcutOverride) {
        // The editor would claim the undo keys for its own (switched off)
        // stack; leave them to the window's commands. Without such a command
        // the key press comes back here and steps through this queue.
        event->ignore();
        return true;
    }
    if (!m_control->isReadOnly()) {
        if (undo)
            Undo();
        else
            Redo();
    }
    return true;
}

void TUndo::setQueueSize(int value) {
    value = std::max(value, 2);
    if (m_control) {
        // Oldest undo steps go first; the current state is never dropped
        // (that would leave the editor showing a text the queue no longer
        // holds), so the newest redo steps go when nothing older is left.
        while (Count() > value) {
            if (m_position > 0) {
                m_queue.erase(m_queue.begin());
                --m_position;
            } else {
                m_queue.pop_back();
            }
        }
        ChangeModified(!IsOriginalText(editorText(m_control)));
    } else {
        ChangeModified(false);
    }
    m_queueSize = value;
    ChangeCanUndo(CanUndo());
    ChangeCanRedo(CanRedo());
}

void TUndo::setLogType(TLogType value) {
    if (value == m_logType)
        return;
    m_logType = value;
    for (TBufferData &state : m_queue)
        state.NumOf = state.Data ? countOf(value, *state.Data) : 0;
}

bool TUndo::CanUndo() const {
    return m_control && m_position > 0 && m_position - 1 < Count();
}

bool TUndo::CanRedo() const {
    return m_control && m_position >= 0 && m_position < Count() - 1;
}

void TUndo::Undo() {
    if (!m_control || !CanUndo())
        return;
    --m_position;
    AssignDataToControl(&m_queue[m_position]);
    ChangeModified(!IsOriginalText(shownText()));
    ChangeCanUndo(CanUndo());
    ChangeCanRedo(CanRedo());
}

void TUndo::Redo() {
    if (!m_control || !CanRedo())
        return;
    ++m_position;
    AssignDataToControl(&m_queue[m_position]);
    ChangeModified(!IsOriginalText(shownText()));
    ChangeCanUndo(CanUndo());
    ChangeCanRedo(CanRedo());
}

// After a restore the control shows the current state's text; only a
// state without text leaves whatever was there.
QString TUndo::shownText() const {
    const TBufferData &state = m_queue[m_position];
    return state.Data ? *state.Data : editorText(m_control);
}

PBufferData TUndo::UndoGetData() {
    if (!CanUndo())
        return nullptr;
    --m_position;
    return &m_queue[m_position];
}

PBufferData TUndo::RedoGetData() {
    if (!CanRedo())
        return nullptr;
    ++m_position;
    return &m_queue[m_position];
}

PBufferData TUndo::State(int index) const {
    if (index < 0 || index >= Count())
        return nullptr;
    return &m_queue[index];
}

void TUndo::AssignDataToControl(PBufferData data) {
    if (!m_control || !data)
        return;
    const bool wasActive = m_active;
    m_active = false;
    const auto restore = qScopeGuard([&] { m_active = wasActive; });
    QPlainTextEdit *control = m_control;
    if (data->Data)
        replaceText(control, *data->Data);
    if (control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus)
        control->setFocus();
    QTextCursor cursor = control->textCursor();
    const int last = control->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(data->SelStart, 0, std::max(last, 0)));
    control->setTextCursor(cursor);
    control->ensureCursorVisible();
}

void TUndo::ClearQueue() {
    m_queue.clear();
    m_position = -1;
    if (m_control)
        LogUndoState(editorText(m_control), caretOf(m_control));
    else
        ChangeModified(false);
    ChangeCanUndo(CanUndo());
    ChangeCanRedo(CanRedo());
}

void TUndo::SetAsOriginalText() {
    if (m_control) {
        const QString text = editorText(m_control);
        m_original = TBufferData{caretOf(m_control), countOf(m_logType, text), text};
    }
    ChangeModified(false);
}

void TUndo::RestoreOriginalText() {
    if (!m_control)
        return;
    LogUndoState(BufferText(&m_original), m_original.SelStart);
    AssignDataToControl(&m_queue[m_position]);
}

void TUndo::UpdateControlsState() {
    if (!m_control)
        return;
    ChangeModified(m_modified, true);
    ChangeCanUndo(CanUndo(), true);
    ChangeCanRedo(CanRedo(), true);
}

void TUndo::dropAfterCurrent() {
    m_queue.erase(m_queue.begin() + (m_position + 1), m_queue.end());
}

void TUndo::LogUndoState(const QString &text, int selStart) {
    if (m_position >= 0 && m_queue[m_position].Data && *m_queue[m_position].Data == text)
        return;
    const int numOf = countOf(m_logType, text);
    const bool same = m_position >= 0 && m_logType != TLogType::ltChar && m_queue[m_position].NumOf == numOf;
    if (same) {
        // Still inside the same word or line: the step grows instead of a new one.
        dropAfterCurrent();
        m_queue[m_position] = TBufferData{selStart, numOf, text};
    } else {
        if (m_position == Count() - 1) {
            while (Count() >= m_queueSize) {
                m_queue.erase(m_queue.begin());
                --m_position;
            }
        } else {
            dropAfterCurrent();
        }
        m_queue.push_back(TBufferData{selStart, numOf, text});
        m_position = Count() - 1;
    }
    ChangeModified(!IsOriginalText(text));
    ChangeCanUndo(CanUndo());
    ChangeCanRedo(CanRedo());
}

void TUndo::ChangeModified(bool value, bool force) {
    const bool changed = value != m_modified;
    m_modified = value;
    if (changed || force)
        Q_EMIT OnModified(this);
}

void TUndo::ChangeCanUndo(bool value, bool force) {
    const bool changed = value != m_canUndo;
    m_canUndo = value;
    if (changed || force)
        Q_EMIT OnUndoStateChange(this, value);
}

void TUndo::ChangeCanRedo(bool value, bool force) {
    const bool changed = value != m_canRedo;
    m_canRedo = value;
    if (changed || force)
        Q_EMIT OnRedoStateChange(this, value);
}

QString TUndo::BufferText(PBufferData data) const {
    return data && data->Data ? *data->Data : QString();
}

bool TUndo::IsOriginalText(const QString &text) const { return text == BufferText(&m_original); }

}  // namespace tavrel::app
