#include "ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace tavrel::platform {

QRect fitOnScreen(qint64 x, qint64 y, qint64 width, qint64 height, const QSize &minimum,
                  const QMargins &frame, const QRect &available) {
    // 64-bit throughout: the numbers may be anything an int holds, and a
    // rectangle's far edge is its origin plus its size.
    const qint64 frameW = qint64(frame.left()) + frame.right();
    const qint64 frameH = qint64(frame.top()) + frame.bottom();
    const qint64 roomW = std::max<qint64>(available.width() - frameW, 1);
    const qint64 roomH = std::max<qint64>(available.height() - frameH, 1);
    const qint64 w = std::clamp<qint64>(std::max<qint64>(width, minimum.width()), 1, std::max<qint64>(roomW, minimum.width()));
    const qint64 h = std::clamp<qint64>(std::max<qint64>(height, minimum.height()), 1, std::max<qint64>(roomH, minimum.height()));
    // A window larger than the screen (its minimum forbids less) keeps its
    // top-left corner, where the title bar is, on screen.
    const qint64 lastX = std::max<qint64>(qint64(available.x()) + available.width() - (w + frameW), available.x());
    const qint64 lastY = std::max<qint64>(qint64(available.y()) + available.height() - (h + frameH), available.y());
    const qint64 left = std::clamp<qint64>(x, available.x(), lastX);
    const qint64 top = std::clamp<qint64>(y, available.y(), lastY);
    return QRect(int(left), int(top), int(std::min<qint64>(w, INT_MAX / 2)), int(std::min<qint64>(h, INT_MAX / 2)));
}

namespace {

// The screen a window placed at x, y belongs on: the one under that point,
// else the window's own, else the primary one.
QScreen *screenFor(const QWidget *window, qint64 x, qint64 y) {
    QScreen *screen = nullptr;
    if (x >= INT_MIN && x <= INT_MAX && y >= INT_MIN && y <= INT_MAX)
        screen = QGuiApplication::screenAt(QPoint(int(x), int(y)));
    if (!screen)
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen;
}

}  // namespace

QRect placeOnScreen(const QWidget *window, qint64 x, qint64 y, qint64 width, qint64 height) {
    QScreen *screen = screenFor(window, x, y);
    QMargins frame;
    if (const QWindow *handle = window->windowHandle())
        frame = handle->frameMargins();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    return fitOnScreen(x, y, width, height, window->minimumSize(), frame, available);
}

namespace {

// The frame windows of this program get: a window not yet framed will most
// likely get the same.
QMargins &lastFrame() {
    static QMargins frame;
    return frame;
}

QMargins frameOf(const QWidget *window) {
    const QWindow *handle = window->windowHandle();
    QMargins own = handle ? handle->frameMargins() : QMargins();
    // At a fractional scale the frame and the window's place and size reach
    // the screen rounded, a pixel or two larger than their logical numbers
    // say: the frame counts a pixel more on each side, so the window still
    // ends on the screen.
    const qreal ratio = window->devicePixelRatioF();
    if (!own.isNull() && ratio != std::floor(ratio))
        own += QMargins(1, 1, 1, 1);
    if (!own.isNull()) {
        lastFrame() = own;
        return own;
    }
    return lastFrame();
}

void fitShown(QWidget *window) {
    if (window->isMaximized() || window->isFullScreen())
        return;
    refitOnScreen(window);
}

// The place tracking of rememberStoredPlace, kept on the window.
const char *const kStoredAt = "tavrelStoredAt";
const char *const kStoredSize = "tavrelStoredSize";
const char *const kStoredWithSize = "tavrelStoredWithSize";
const char *const kPlacedAt = "tavrelPlacedAt";

class ShownFitter : public QObject {
public:
    explicit ShownFitter(QWidget *window) : QObject(window), m_window(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override {
        // Only the program's own show, not a minimised window coming back.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            // Moved by the user while it showed before: its place is the
            // user's now, not the stored one.
            if (m_window->property(kStoredAt).isValid() && !standsWherePlaced(m_window))
                m_window->setProperty(kStoredAt, QVariant());
            fitShown(m_window);
            // The frame arrives with the first exposure after the show.
            if (QWindow *handle = m_window->windowHandle(); handle && handle != m_handle) {
                if (m_handle)
                    m_handle->removeEventFilter(this);
                m_handle = handle;
                handle->installEventFilter(this);
            }
            m_waitingForFrame = true;
        } else if (watched == m_handle && m_waitingForFrame && event->type() == QEvent::Expose &&
                   m_handle->isExposed()) {
            m_waitingForFrame = false;
            // Mapping it, the window manager may have placed the window by a
            // rule of its own; the user cannot have moved it yet.
            if (m_window->property(kStoredAt).isValid() && !standsWherePlaced(m_window) &&
                !m_window->isMaximized() && !m_window->isFullScreen())
                m_window->setGeometry(QRect(m_window->property(kPlacedAt).toRect().topLeft(), m_window->size()));
            fitShown(m_window);
        }
        return false;
    }

private:
    QWidget *m_window;
    QPointer<QWindow> m_handle;
    bool m_waitingForFrame = false;
};

}  // namespace

QRect placeInsideOnScreen(const QWidget *window, qint64 x, qint64 y, qint64 width, qint64 height) {
    const QMargins frame = frameOf(window);
    QScreen *screen = screenFor(window, x, y);
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
    const QRect outer =
        fitOnScreen(x - frame.left(), y - frame.top(), width, height, window->minimumSize(), frame, available);
    return QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), outer.size());
}

void rememberStoredPlace(QWidget *window, const QPoint &storedAt, const QSize &storedSize, bool withSize) {
    // Kept as point and size: a rectangle of wild numbers overflows.
    window->setProperty(kStoredAt, storedAt);
    window->setProperty(kStoredSize, storedSize);
    window->setProperty(kStoredWithSize, withSize);
    window->setProperty(kPlacedAt, window->geometry());
}

bool samePlace(const QRect &place, const QRect &now, bool withSize) {
    const auto near = [](int a, int b) { return std::abs(qint64(a) - b) <= 1; };
    return near(place.x(), now.x()) && near(place.y(), now.y()) &&
           (!withSize || (near(place.width(), now.width()) && near(place.height(), now.height())));
}

bool standsWherePlaced(const QWidget *window) {
    return window->property(kStoredAt).isValid() &&
           samePlace(window->property(kPlacedAt).toRect(), window->geometry(),
                     window->property(kStoredWithSize).toBool());
}

void refitOnScreen(QWidget *window) {
    const QRect inside = window->geometry();
    qint64 x = inside.x(), y = inside.y(), width = inside.width(), height = inside.height();
    const QVariant storedAt = window->property(kStoredAt);
    const bool withSize = window->property(kStoredWithSize).toBool();
    // Not moved (nor, when the size is stored, resized) since it was placed.
    const bool unmoved = standsWherePlaced(window);
    if (unmoved) {
        x = storedAt.toPoint().x();
        y = storedAt.toPoint().y();
        if (withSize) {
            const QSize size = window->property(kStoredSize).toSize();
            width = size.width();
            height = size.height();
        }
    }
    const QRect r = placeInsideOnScreen(window, x, y, width, height);
    if (r != inside)
        window->setGeometry(r);
    if (unmoved)
        window->setProperty(kPlacedAt, r);
}

void keepOnScreenWhenShown(QWidget *window) {
    static const char *const kFitted = "tavrelKeptOnScreen";
    if (!window || window->property(kFitted).toBool())
        return;
    window->setProperty(kFitted, true);
    new ShownFitter(window);
}

}  // namespace tavrel::platform
