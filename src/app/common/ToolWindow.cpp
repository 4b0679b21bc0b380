#include "ToolWindow.h"

#include "app/common/SettingsBinding.h"
#include "app/common/WindowPlace.h"
#include "platform/CommandGuard.h"
#include "platform/ScreenFit.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <exception>

namespace tavrel::app {

ToolWindow::ToolWindow(const QString &caption, SavedPlace place, SettingsBinding &ini,
                       platform::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_place(std::move(place)), m_ini(ini), m_dialogs(dialogs) {
    setWindowTitle(caption);
    resize(420, 300);
    if (m_place.readOnCreate)
        readPlace();
    platform::keepOnScreenWhenShown(this);
}

void ToolWindow::setVisible(bool visible) {
    // A window kind set after the place was read makes Qt take the place as
    // the frame's; it is the inside's, as the settings keep it.
    if (visible && isWindow() && !testAttribute(Qt::WA_WState_Created))
        setGeometry(geometry());
    QWidget::setVisible(visible);
}

void ToolWindow::readPlace() {
    if (m_place.section.isEmpty())
        return;
    command([&] {
        const WindowPlace place(m_ini, m_place.section);
        if (m_place.withSize)
            place.restore(this);
        else
            place.restorePosition(this);
    });
}

void ToolWindow::writePlace() {
    if (m_place.section.isEmpty())
        return;
    // A place that cannot be stored never keeps the window open, and the
    // user hears of it once, not at every window.
    try {
        storePlace();
    } catch (...) {
        if (m_ini.firstPlaceFailure())
            command([failure = std::current_exception()] { std::rethrow_exception(failure); });
    }
}

void ToolWindow::storePlace() {
    if (m_place.section.isEmpty())
        return;
    const WindowPlace place(m_ini, m_place.section);
    if (m_place.withSize)
        place.store(this);
    else
        place.storePosition(this);
}

void ToolWindow::storePlaceAsClosing() {
    if (isVisible() && m_place.writeOnClose)
        storePlace();
}

bool ToolWindow::event(QEvent *event) {
    if (m_onPolish) {
        if (event->type() == QEvent::PolishRequest && !isVisible())
            return true;
        if (event->type() == QEvent::Polish)
            m_onPolish();
    }
    return QWidget::event(event);
}

void ToolWindow::showEvent(QShowEvent *event) {
    // Only the window's own show, not a minimised window coming back.
    if (!event->spontaneous() && m_place.readOnShow)
        readPlace();
    // A place read at creation was for the window's first size; the window
    // may have grown since, or grow as it finishes showing, and must still
    // come up whole on screen.
    if (!event->spontaneous()) {
        keepOnScreen();
        QTimer::singleShot(0, this, &ToolWindow::keepOnScreen);
    }
    QWidget::showEvent(event);
}

void ToolWindow::keepOnScreen() {
    // By the inside rectangle, the one the settings keep: asking for pos()
    // here would make Qt settle the frame earlier than it otherwise does.
    platform::refitOnScreen(this);
}

void ToolWindow::closeEvent(QCloseEvent *event) {
    if (m_place.writeOnClose)
        writePlace();
    QWidget::closeEvent(event);
}

void ToolWindow::giveKeyboardBack(QWidget *at) {
    if (!isVisible())
        return;
    raise();
    activateWindow();
    if (!at || !at->isVisible() || !at->isEnabled())
        return;
    // Focused before the window is active again, it is the one the
    // activation gives the keyboard to.
    at->setFocus(Qt::OtherFocusReason);
    if (auto *box = qobject_cast<QLineEdit *>(at))
        box->selectAll();
}

void ToolWindow::setEscapeButton(QAbstractButton *button) { m_escapeButton = button; }

void ToolWindow::keyPressEvent(QKeyEvent *event) {
    // Reached only when the control with the focus has no use for the key.
    // A push button outside a dialog takes Space but lets Enter go by:
    // here Enter presses the button that has the focus, as in a dialog.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        auto *focused = qobject_cast<QPushButton *>(focusWidget());
        if (focused && focused->isEnabled() && focused->isVisible() && isAncestorOf(focused)) {
            focused->click();
            event->accept();
            return;
        }
    }
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_escapeButton && m_escapeButton->isEnabled()) {
            m_escapeButton->click();
            event->accept();
            return;
        }
        if (m_closesOnEscape) {
            close();
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void setStayOnTop(QWidget *w, bool onTop) {
    if (!w || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        w->show();
}

}  // namespace tavrel::app
