/*
 * Base window for tool windows that keep their place in a settings section, either position alone
 * or position and size. The place is read at creation or at the window's own show, and saved on
 * close, each run through platform::runCommand. A plain Escape is mapped onto a chosen button or a
 * close, and setStayOnTop toggles the top-most flag.
 */
#include "ToolWindow.h"

#include "platform/Command.h"
#include "settings/Inisave.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QShowEvent>

namespace tavrel::app {

ToolWindow::ToolWindow(const QString &caption, SavedPlace place, settings::TIniSave &ini,
                       platform::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_place(std::move(place)), m_ini(ini), m_dialogs(dialogs) {
    setWindowTitle(caption);
    resize(420, 300);
    if (m_place.readOnCreate)
        readPlace();
}

void ToolWindow::readPlace() {
    // An empty section means the window keeps no place, so readPlace, writePlace and storePlace
    // all do nothing.
    if (m_place.section.isEmpty())
        return;
    platform::runCommand(m_dialogs, this, [&] {
        if (m_place.withSize)
            m_ini.ReadForm(m_place.section, this);
        else
            m_ini.ReadFormPos(m_place.section, this);
    });
}

void ToolWindow::writePlace() {
    if (m_place.section.isEmpty())
        return;
    platform::runCommand(m_dialogs, this, [&] { storePlace(); });
}

// Saves the same way writePlace does, but without the runCommand wrapper around it.
void ToolWindow::storePlace() {
    if (m_place.section.isEmpty())
        return;
    if (m_place.withSize)
        m_ini.SaveForm(m_place.section, this);
    else
        m_ini.SaveFormPos(m_place.section, this);
}

void ToolWindow::showEvent(QShowEvent *event) {
    // Only the window's own show, not a minimised window coming back.
    if (!event->spontaneous() && m_place.readOnShow)
        readPlace();
    QWidget::showEvent(event);
}

void ToolWindow::closeEvent(QCloseEvent *event) {
    if (m_place.writeOnClose)
        writePlace();
    QWidget::closeEvent(event);
}

void ToolWindow::setEscapeButton(QAbstractButton *button) { m_escapeButton = button; }

void ToolWindow::keyPressEvent(QKeyEvent *event) {
    // Reached only when the control with the focus has no use for the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // An escape button that is set but disabled is passed over, so Escape can still fall
        // through to closing.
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
    // Changing window flags hides a visible window, so it is shown again afterwards. The early
    // return above avoids that hide and show when the flag already matches.
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible)
        w->show();
}

}  // namespace tavrel::app
