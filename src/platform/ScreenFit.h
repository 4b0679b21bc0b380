#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace tavrel::platform {

// Where a window goes whose place was read from a file: x and y are its
// frame's top-left (as QWidget::move() takes them for a window), width and
// height its inside. It is shrunk to fit the available area, frame included,
// never below its minimum, and then moved so that all of it lies inside:
// a place from a monitor that is gone, or any wild number, still puts the
// title bar, the close box and the bottom edge on screen.
QRect fitOnScreen(qint64 x, qint64 y, qint64 width, qint64 height, const QSize &minimum,
                  const QMargins &frame, const QRect &available);

// The same for a window, on the screen that holds the point (x, y), or its
// own screen when none does; the frame is the window's when it has one yet.
QRect placeOnScreen(const QWidget *window, qint64 x, qint64 y, qint64 width, qint64 height);

}  // namespace tavrel::platform
