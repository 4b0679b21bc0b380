#include "platform/ScreenFit.h"

#include <QScreen>
#include <QWindow>
#include <QWidget>
#include <climits>
#include <gtest/gtest.h>

using tavrel::platform::fitOnScreen;
using tavrel::platform::placeOnScreen;

TEST(ScreenFit, APlaceFromAnyNumbersEndsOnScreen) {
    const QRect full(0, 0, 1920, 1080);
    // 1920 x 1080 at a scale factor of 1.5 offers 1280 x 720 with a task bar of 40.
    const QRect scaled(0, 0, 1280, 680);
    const QRect right(1920, 0, 1280, 1024);  // a second monitor
    const QMargins frame(4, 30, 4, 4);
    struct Case {
        const char *what;
        qint64 x, y, w, h;
        QSize minimum;
        QMargins frame;
        QRect available, expected;
    };
    const Case cases[] = {
        {"fits: kept", 150, 90, 900, 700, {0, 0}, frame, full, {150, 90, 900, 700}},
        {"monitor gone", 5000, 3000, 900, 700, {0, 0}, frame, full, {1920 - 908, 1080 - 734, 900, 700}},
        {"left of the screen", -400, -50, 300, 200, {0, 0}, frame, full, {0, 0, 300, 200}},
        {"scaled: close box and bottom on screen", 150, 90, 900, 700, {0, 0}, frame, scaled,
         {150, 0, 900, 680 - 34}},
        {"scaled: print preview too tall", 120, 80, 900, 1000, {0, 0}, frame, scaled, {120, 0, 900, 646}},
        {"too wide", 0, 0, 5000, 300, {0, 0}, frame, full, {0, 0, 1912, 300}},
        {"second monitor kept", 2000, 100, 800, 600, {0, 0}, frame, right, {2000, 100, 800, 600}},
        {"largest ints", INT_MAX, INT_MAX, INT_MAX, INT_MAX, {0, 0}, frame, full, {0, 0, 1912, 1046}},
        {"smallest ints", INT_MIN, INT_MIN, INT_MIN, INT_MIN, {0, 0}, frame, full, {0, 0, 1, 1}},
        {"minimum wins over the screen", 10, 10, 100, 100, {2000, 50}, frame, full, {0, 10, 2000, 100}},
        {"minimum kept", 10, 10, 5, 5, {120, 80}, {}, full, {10, 10, 120, 80}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(fitOnScreen(c.x, c.y, c.w, c.h, c.minimum, c.frame, c.available), c.expected) << c.what;
}

TEST(ScreenFit, AWindowIsPlacedOnItsScreen) {
    QWidget w(nullptr, Qt::Window);
    const QRect r = placeOnScreen(&w, 50000, -50000, 400, 300);
    const QRect available = w.screen()->availableGeometry();
    EXPECT_TRUE(available.contains(r)) << r.x() << "," << r.y();
    EXPECT_EQ(r.size(), QSize(400, 300));
}

// A place read from the settings is the window's inside; it is fitted so that
// the frame around it is on screen too, with the window's own frame or,
// before the window is framed, the last frame seen on any window.
TEST(ScreenFit, AnInsidePlaceIsFittedWithTheFrameAroundIt) {
    QWidget framed;
    framed.resize(300, 200);
    framed.show();
    const QMargins frame = framed.windowHandle()->frameMargins();
    ASSERT_FALSE(frame.isNull()) << "the test platform frames its windows";
    QWidget unframed;  // never shown: no frame of its own yet
    const QRect screen = framed.screen()->availableGeometry();
    for (QWidget *w : {&framed, &unframed}) {
        SCOPED_TRACE(w == &framed ? "framed" : "not yet framed");
        struct Case {
            const char *what;
            qint64 x, y, width, height;
        };
        const Case cases[] = {
            {"inside", 300, 200, 300, 200},
            {"bottom edge", 10, screen.bottom() + 1 - 200, 300, 200},
            {"far away and huge", 20000, 20000, 20000, 20000},
            {"above and left", -500, -500, 300, 200},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            const QRect inside = tavrel::platform::placeInsideOnScreen(w, c.x, c.y, c.width, c.height);
            EXPECT_TRUE(screen.contains(inside.marginsAdded(frame)))
                << inside.x() << "," << inside.y() << " " << inside.width() << "x" << inside.height();
            // A place that fits, frame and all, is kept as it is.
            const QRect asked(int(c.x), int(c.y), int(c.width), int(c.height));
            if (screen.contains(asked.marginsAdded(frame))) {
                EXPECT_EQ(inside, asked);
            }
        }
    }
}
