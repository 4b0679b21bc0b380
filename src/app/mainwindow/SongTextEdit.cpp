#include "app/mainwindow/SongTextEdit.h"

#include "app/common/EditorInsertion.h"

#include <QMimeData>

namespace tavrel::app {

SongTextEdit::SongTextEdit(QWidget *parent) : QPlainTextEdit(parent) {}

void SongTextEdit::insertFromMimeData(const QMimeData *source) {
    if (isReadOnly() || !source || !source->hasText() || !EditorInsertion::isSeveralLines(source->text())) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    EditorInsertion::putLines(this, m_formatted && m_formatted(), source->text());
    ensureCursorVisible();
}

}  // namespace tavrel::app
