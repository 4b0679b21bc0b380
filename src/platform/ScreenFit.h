#pragma once

#include <QMargins>
#include <QPoint>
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

// A window's place in the settings is its inside (its client area): the
// window system puts the inside exactly where asked, framed or not, while
// the frame's place is known only once the window manager has framed the
// window. Storing one and restoring the other shifts a window by its frame
// on every run.
//
// Where a window's inside goes, given the inside's place and size: as
// placeOnScreen, with x and y the inside's top-left, and the result the
// inside's rectangle. The frame is the window's own, or before the window
// manager has framed it, the last frame seen on any window.
QRect placeInsideOnScreen(const QWidget *window, qint64 x, qint64 y, qint64 width, qint64 height);

// Fits a shown window, frame included, onto its screen: when it shows, and
// again once the window manager has framed it and the frame's size is known.
void keepOnScreenWhenShown(QWidget *window);

// A window was just placed from the place its settings keep (its inside's
// top-left, and with `withSize` its size). Until it is moved, fitting it
// again starts from that place, not from where a frame guessed before the
// window manager framed it, or a size it had before it grew or shrank, put
// it: so it stands where that place puts it on this screen, to the pixel.
void rememberStoredPlace(QWidget *window, const QPoint &storedAt, const QSize &storedSize, bool withSize);

// Whether a window at `now` stands at `place` (and has its size, with
// `withSize`). At a fractional scale a place in logical pixels comes back
// from the window system rounded: within a pixel is the same place.
bool samePlace(const QRect &place, const QRect &now, bool withSize);

// The window was placed from its stored place and has not been moved since.
bool standsWherePlaced(const QWidget *window);

// Fits the window, frame included, onto its screen: from its stored place
// while it still stands where that put it, else from where it stands.
void refitOnScreen(QWidget *window);

}  // namespace tavrel::platform
