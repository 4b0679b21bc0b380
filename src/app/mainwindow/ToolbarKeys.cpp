#include "app/mainwindow/ToolbarKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QToolButton>

namespace tavrel::app {

void ToolbarKeys::take(QToolButton *button) {
    button->setFocusPolicy(Qt::TabFocus);
    button->installEventFilter(this);
}

bool ToolbarKeys::eventFilter(QObject *watched, QEvent *event) {
    auto *button = qobject_cast<QToolButton *>(watched);
    if (!button)
        return QObject::eventFilter(watched, event);
    // A flat button draws no focus of its own: while it has the focus it
    // stands raised, so the keyboard user sees where Space and Enter go.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        button->setAutoRaise(event->type() == QEvent::FocusOut);
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if ((key->modifiers() & ~Qt::KeypadModifier) || !(enter || key->key() == Qt::Key_Space))
        return QObject::eventFilter(watched, event);
    // Pressed as the key goes down, once: the command may take the focus
    // away before the key comes up, and a held key does not repeat it.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        press(button);
    return true;
}

void ToolbarKeys::press(QToolButton *button) {
    if (!button->isEnabled())
        return;
    const QPointer<QToolButton> held(button);
    button->click();
    if (held && held->isEnabled() && held->isVisible() && held->window()->isActiveWindow() &&
        !QApplication::focusWidget())
        held->setFocus(Qt::TabFocusReason);
}

}  // namespace tavrel::app
