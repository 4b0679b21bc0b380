#include "app/mainwindow/SongTextEdit.h"

#include "app/common/EditorInsertion.h"

#include <QMimeData>

namespace tavrel::app {

SongTextEdit::SongTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void SongTextEdit::insertFromMimeData(const QMimeData *source) {
    const bool formatted = m_formatted && m_formatted();
    // Over a selection in the plain view there is no pair to part: the user
    // asked for the selected text to give way, as in any editor.
    if (isReadOnly() || !source || !source->hasText() || !EditorInsertion::isSeveralLines(source->text()) ||
        (!formatted && textCursor().hasSelection())) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    EditorInsertion::putLines(this, formatted, source->text());
    ensureCursorVisible();
}

}  // namespace tavrel::app
