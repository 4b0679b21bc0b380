#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavrel::app {

// Where a dialog opened from a button goes: under the button's bottom-left
// corner; above the button when it would run off the screen's bottom;
// right-aligned with the button when it would run off the right edge; never
// at a negative coordinate. `button` is in screen coordinates with right and
// bottom one past the last pixel (left + width, top + height).
struct ButtonEdges {
    int left = 0, top = 0, right = 0, bottom = 0;
    static ButtonEdges of(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};
QPoint PopupPosition(const ButtonEdges &button, const QSize &dialog, const QSize &screen);

// The screen rectangle of a button, as PopupPosition takes it.
ButtonEdges ScreenEdges(const QWidget *button);

// Moves the dialog there and shows it, modeless.
void PopupAt(QWidget *dialog, const ButtonEdges &button);

}  // namespace tavrel::app
