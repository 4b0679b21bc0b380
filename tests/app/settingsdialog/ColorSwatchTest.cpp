/*
 * Checks the settings dialog's colour swatch: its defaults, the geometry helpers layoutFor and
 * polygonFor, and what it paints, emits and accepts. The painting checks go through the paint
 * helper, which renders the widget alone into a white image, so any pixel the swatch leaves
 * untouched reads as white. Colour integers given to the swatch put red in the low byte and blue
 * in the high one. So 0x0000FF paints QColor(255, 0, 0), and the default pen 0xB99D7F shows as
 * QColor(0x7F, 0x9D, 0xB9).
 */
#include "app/settingsdialog/ColorSwatch.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

using namespace tavrel;
using app::FillDirection;
using app::ColorSwatch;
using app::SwatchShape;

namespace {

// Renders at the swatch's current size, so callers resize before painting; the white fill is what
// untouched pixels show.
QImage paint(ColorSwatch &s) {
    QImage img(s.size(), QImage::Format_RGB32);
    img.fill(Qt::white);
    // Only the swatch's own painting, not the window background under it.
    s.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

}  // namespace

// Pins the defaults the other tests build on: 25 by 25, a round rectangle with a 1-pixel pen,
// white brush, gradient off, and owner drawing on (byUser true).
TEST(ColorSwatchTest, ANewSwatchHasItsDocumentedLook) {
    ColorSwatch s;
    EXPECT_EQ(s.size(), QSize(25, 25));
    EXPECT_EQ(s.shape(), SwatchShape::RoundRect);
    EXPECT_EQ(s.penColor(), 0xB99D7F);
    EXPECT_EQ(s.penWidth(), 1);
    EXPECT_EQ(s.brushColor(), platform::clWhite);
    EXPECT_EQ(s.gradientColor(), platform::clBlack);
    EXPECT_FALSE(s.gradient());
    EXPECT_EQ(s.fillDirection(), FillDirection::Up);
    EXPECT_TRUE(s.captionCentered());
    EXPECT_TRUE(s.byUser());
    EXPECT_EQ(s.captionAngle(), 0);
}

// Each case gives width, height, pen width and shape, then the expected X, Y, W, H and S. Traced:
// a pen of 3 insets the box by 3/2 = 1 on each side, so 40x23 becomes X=1, Y=1, W=38, H=21, while
// pens of 0 and 1 inset nothing. S is the smaller of W and H. A circle on 40x23 gets S=23 and
// X=(40-23)/2=8 by integer halving, and a round square on 20x31 gets Y=(31-20)/2=5.
TEST(ColorSwatchTest, LayoutOfTheShapeBox) {
    struct Case {
        int w, h, pen;
        SwatchShape shape;
        ColorSwatch::Layout want;
    };
    const Case cases[] = {
        {40, 23, 1, SwatchShape::RoundRect, {0, 0, 40, 23, 23}},
        {25, 25, 1, SwatchShape::RoundRect, {0, 0, 25, 25, 25}},
        {40, 23, 0, SwatchShape::Rectangle, {0, 0, 40, 23, 23}},
        {40, 23, 3, SwatchShape::Ellipse, {1, 1, 38, 21, 21}},
        // Square shapes take the smaller side and stand in the middle.
        {40, 23, 1, SwatchShape::Circle, {8, 0, 23, 23, 23}},
        {20, 31, 1, SwatchShape::RoundSquare, {0, 5, 20, 20, 20}},
    };
    for (const Case &c : cases) {
        const ColorSwatch::Layout l = ColorSwatch::layoutFor(c.w, c.h, c.pen, c.shape);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " pen " << c.pen);
        EXPECT_EQ(l.X, c.want.X);
        EXPECT_EQ(l.Y, c.want.Y);
        EXPECT_EQ(l.W, c.want.W);
        EXPECT_EQ(l.H, c.want.H);
        EXPECT_EQ(l.S, c.want.S);
    }
    // pen width 0: W and H one less than with a pen of 1.
    EXPECT_EQ(ColorSwatch::layoutFor(40, 23, 0, SwatchShape::Rectangle).W, 40);
    EXPECT_EQ(ColorSwatch::layoutFor(40, 23, 1, SwatchShape::Rectangle).W, 40);
}

TEST(ColorSwatchTest, PolygonCorners) {
    // The expected corners lie on fractions of this 30 by 21 box. The octagon cuts a third in from
    // each side (30/3 = 10, 29-10 = 19; 21/3 = 7, 20-7 = 13). The pointed hexagon tips at the half
    // width 15, with its sides a quarter down (21/4 = 5). The flat hexagon cuts a quarter of the
    // width (30/4 = 7, 29-7 = 22), with its points at the half height 10.
    const ColorSwatch::Layout l{0, 0, 30, 21, 21};  // R = 29, B = 20
    EXPECT_EQ(ColorSwatch::polygonFor(SwatchShape::Octagon, l),
              QPolygon({QPoint(10, 0), QPoint(19, 0), QPoint(29, 7), QPoint(29, 13), QPoint(19, 20), QPoint(10, 20),
                        QPoint(0, 13), QPoint(0, 7)}));
    EXPECT_EQ(ColorSwatch::polygonFor(SwatchShape::Hexagon, l),
              QPolygon({QPoint(15, 0), QPoint(29, 5), QPoint(29, 15), QPoint(15, 20), QPoint(0, 15), QPoint(0, 5)}));
    EXPECT_EQ(ColorSwatch::polygonFor(SwatchShape::HexagonFlat, l),
              QPolygon({QPoint(7, 0), QPoint(22, 0), QPoint(29, 10), QPoint(22, 20), QPoint(7, 20), QPoint(0, 10)}));
    // Shapes that are not drawn as polygons give an empty polygon.
    EXPECT_TRUE(ColorSwatch::polygonFor(SwatchShape::RoundRect, l).isEmpty());
}

// At 40 by 23 with the default 1-pixel pen, the outline takes the outermost pixel row and column,
// and the middle shows the brush.
TEST(ColorSwatchTest, SwatchPaintsItsBrushInsideItsPenOutline) {
    ColorSwatch s;
    s.resize(40, 23);
    s.setBrushColor(0x0000FF);  // red
    const QImage img = paint(s);
    EXPECT_EQ(img.pixelColor(20, 11), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(20, 0), QColor(0x7F, 0x9D, 0xB9));
    EXPECT_EQ(img.pixelColor(20, 22), QColor(0x7F, 0x9D, 0xB9));
    EXPECT_EQ(img.pixelColor(0, 11), QColor(0x7F, 0x9D, 0xB9));
    // The rounded corner leaves the very corner unpainted.
    EXPECT_EQ(img.pixelColor(0, 0), QColor(Qt::white));

    // An ellipse leaves the box's corners alone but fills its middle.
    s.setShape(SwatchShape::Ellipse);
    // Pixel (2, 2) lies outside the ellipse inscribed in a 40 by 23 box, so it stays white.
    const QImage e = paint(s);
    EXPECT_EQ(e.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_EQ(e.pixelColor(20, 11), QColor(255, 0, 0));
}

TEST(ColorSwatchTest, GradientRunsFromBrushToSecondColour) {
    ColorSwatch s;
    // 256 pixels a side: one strip per band, so the edges show the exact colours.
    s.resize(256, 256);
    // A plain rectangle with a zero-width black pen makes the whole 256 by 256 area fill, so the
    // edge pixels carry the two end colours unmixed.
    s.setShape(SwatchShape::Rectangle);
    s.setPen(platform::clBlack, 0);
    s.setBrushColor(0x0000FF);       // red
    s.setGradientColor(0xFF0000);    // blue
    s.setGradient(true);
    struct Case {
        FillDirection dir;
        QPoint firstAt, secondAt;
    };
    // firstAt is where the brush colour (red) must appear and secondAt where the gradient colour
    // (blue) must; the centre directions put the brush at an edge and the second colour at the
    // middle pixel, 128.
    const Case cases[] = {
        {FillDirection::Up, {20, 0}, {20, 255}},
        {FillDirection::Down, {20, 255}, {20, 0}},
        {FillDirection::Left, {0, 30}, {255, 30}},
        {FillDirection::Right, {255, 30}, {0, 30}},
        {FillDirection::VerticalCentre, {20, 0}, {20, 128}},
        {FillDirection::HorizontalCentre, {255, 30}, {128, 30}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.dir));
        s.setFillDirection(c.dir);
        const QImage img = paint(s);
        EXPECT_EQ(img.pixelColor(c.firstAt), QColor(255, 0, 0));
        EXPECT_EQ(img.pixelColor(c.secondAt), QColor(0, 0, 255));
    }
    // Shrinking rectangles: RectIn has the brush outside, RectOut inside.
    for (auto [dir, outerRed] : {std::pair{FillDirection::RectIn, true}, {FillDirection::RectOut, false}}) {
        s.setFillDirection(dir);
        const QImage img = paint(s);
        // Pixel (3, 128) lies near the outer edge and (129, 129) near the centre; a red channel
        // above 200 marks the brush end of the blend.
        EXPECT_EQ(img.pixelColor(3, 128).red() > 200, outerRed);
        EXPECT_EQ(img.pixelColor(129, 129).red() > 200, !outerRed);
    }
    // Going down the Up strips the red part only falls.
    s.setFillDirection(FillDirection::Up);
    const QImage img = paint(s);
    // The comparison is not strict: neighbouring strips may share a colour, but red must never
    // rise from one row to the next.
    for (int y = 1; y < 256; ++y)
        EXPECT_LE(img.pixelColor(20, y).red(), img.pixelColor(20, y - 1).red());
}

// Brush and pen are white and the caption black, so dark pixels can only come from caption text.
// With byUser at its default true, the swatch calls onUserDraw with itself and draws no caption.
// After setByUser(false) it draws the caption and skips the callback.
TEST(ColorSwatchTest, OwnerDrawOrCaptionAfterTheShape) {
    ColorSwatch s;
    s.resize(60, 30);
    s.setBrushColor(platform::clWhite);
    s.setPen(platform::clWhite, 1);
    s.setCaption("WWW");
    s.setCaptionColor(platform::clBlack);
    ColorSwatch *drawnFor = nullptr;
    s.onUserDraw = [&](ColorSwatch *sender) { drawnFor = sender; };
    // Counts pixels whose HSL lightness is below half, that is anything near the black caption.
    auto darkPixels = [](const QImage &img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y).lightness() < 128;
        return n;
    };
    EXPECT_EQ(darkPixels(paint(s)), 0);
    EXPECT_EQ(drawnFor, &s);

    drawnFor = nullptr;
    s.setByUser(false);
    EXPECT_GT(darkPixels(paint(s)), 0);
    EXPECT_EQ(drawnFor, nullptr);
    // White text does not show.
    s.setCaptionColor(platform::clWhite);
    EXPECT_EQ(darkPixels(paint(s)), 0);
}

// Setting the same brush colour twice emits brushColorChanged once. A click needs both press and
// release inside the widget, and (100, 100) lies outside the default 25 by 25 size.
TEST(ColorSwatchTest, ClickAndColourChangeSignals) {
    ColorSwatch s;
    int clicks = 0, changes = 0;
    QObject::connect(&s, &ColorSwatch::clicked, [&] { ++clicks; });
    QObject::connect(&s, &ColorSwatch::brushColorChanged, [&] { ++changes; });
    s.setBrushColor(0x123456);
    s.setBrushColor(0x123456);
    EXPECT_EQ(changes, 1);
    const QPointF inside(5, 5), outside(100, 100);
    QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &press);
    QApplication::sendEvent(&s, &release);
    EXPECT_EQ(clicks, 1);
    // Released away from the swatch: no click.
    QMouseEvent away(QEvent::MouseButtonRelease, outside, outside, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&s, &press);
    QApplication::sendEvent(&s, &away);
    EXPECT_EQ(clicks, 1);
}

// Only unmodified Space, Return and keypad Enter click; Control+Space, letters and Tab do not. An
// event that did not click must be left unaccepted.
TEST(ColorSwatchTest, TakesTheFocusAndSpaceOrEnterClicksIt) {
    ColorSwatch s;
    EXPECT_TRUE(s.focusPolicy() & Qt::TabFocus);
    int clicks = 0;
    QObject::connect(&s, &ColorSwatch::clicked, [&] { ++clicks; });
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int clicks;
    };
    const Case cases[] = {{Qt::Key_Space, Qt::NoModifier, 1}, {Qt::Key_Return, Qt::NoModifier, 1},
                          {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_A, Qt::NoModifier, 0},
                          {Qt::Key_Space, Qt::ControlModifier, 0}, {Qt::Key_Tab, Qt::NoModifier, 0}};
    for (const Case &c : cases) {
        clicks = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, c.mods);
        QApplication::sendEvent(&s, &press);
        EXPECT_EQ(clicks, c.clicks) << c.key;
        EXPECT_EQ(press.isAccepted(), c.clicks == 1) << c.key;  // other keys go on to the window
    }
}
