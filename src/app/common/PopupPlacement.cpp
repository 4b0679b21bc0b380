#include "app/common/PopupPlacement.h"

#include "platform/Dialogs.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tavrel::app {

QPoint PopupPosition(const ButtonEdges &button, const QSize &dialog, const QSize &screen) {
    int top = button.bottom;
    if (screen.height() < button.bottom + dialog.height())
        top = button.top - dialog.height();
    int left = button.left;
    if (screen.width() < button.left + dialog.width())
        left = button.right - dialog.width();
    return {qMax(0, left), qMax(0, top)};
}

ButtonEdges ScreenEdges(const QWidget *button) {
    if (!button)
        return {};
    return ButtonEdges::of(QRect(button->mapToGlobal(QPoint(0, 0)), button->size()));
}

void PopupAt(QWidget *dialog, const ButtonEdges &button) {
    QScreen *screen = QGuiApplication::screenAt(QPoint(button.left, button.top));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // The whole window counts, title bar and frame included, so its size
    // before it was first shown is only what the client area needs.
    const QSize frame = dialog->isVisible() ? dialog->frameGeometry().size() : dialog->sizeHint().expandedTo(dialog->size());
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 15, 1 << 15);
    const QPoint at = PopupPosition(button, frame, QSize(area.right() + 1, area.bottom() + 1));
    // Opened from the chord library, which a palette that stays on top may
    // cover: the frameless Edit Chords panel could not even be moved out.
    platform::QtDialogs::standAboveWhileNeeded(dialog);
    dialog->move(at);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace tavrel::app
