/*
 * Turns one lower-case letter typed at the very start of a watched, editable line edit into its
 * capital: the filter inserts the capital itself and swallows the key press, and every other event
 * passes on unchanged.
 */
#include "app/common/CapitalFirst.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace tavrel::app {

void CapitalFirst::watch(QLineEdit *edit) { edit->installEventFilter(this); }

bool CapitalFirst::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->isReadOnly()) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            // A typed letter replaces the selection, so the selection's start is where the letter
            // lands.
            const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            if (start == 0 && text.size() == 1 && text.at(0).isLower()) {
                edit->insert(text.toUpper());
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tavrel::app
