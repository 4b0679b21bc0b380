/*
 * Paints a clickable colour swatch. The swatch is a shape from rectangles, rounded shapes,
 * ellipses and polygons, filled with a solid brush or with one of many two-colour gradients, then
 * outlined with a pen and either captioned or drawn by a user callback. Most setters store a value
 * and repaint only when it changes; gradient settings repaint at once. paintEvent works out a
 * Layout from the size, pen width and shape, clips the gradient to the outline the pen then
 * strokes, and adds a focus frame. A left-button release inside the widget, or Space or Enter
 * without modifiers, emits clicked.
 */
#include "app/settingsdialog/ColorSwatch.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace tavrel::app {

namespace {

// Multiply then divide, rounding halves away from zero; a zero divisor gives 0
// so that a one-pixel control keeps its first colour.
int mulDiv(double a, double b, double c) {
    if (c == 0)
        return 0;
    // Example: mulDiv(3, 10, 4) is 7.5, which rounds to 8, and -7.5 rounds to -8.
    const double v = a * b / c;
    return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Rounds like mulDiv without the division: 2.5 gives 3 and -2.5 gives -3.
int rnd(double v) { return int(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

QColor qcolor(platform::TColor c) { return platform::toQColor(c, Qt::black); }

struct Band {
    QColor first, second;
    // Gives the colour k/d of the way from first to second in each channel; red 0 to 255 with k
    // 128 and d 255 gives 128. The 0xFF mask keeps every channel within 0..255.
    QColor at(int k, int d) const {
        auto ch = [&](int a, int b) { return (a + mulDiv(k, b - a, d)) & 0xFF; };
        return QColor(ch(first.red(), second.red()), ch(first.green(), second.green()),
                      ch(first.blue(), second.blue()));
    }
};

// Fills the rectangle whose right and bottom bounds are exclusive.
void fillBox(QPainter &p, int l, int t, int r, int b, const QColor &c) {
    // An empty or inverted box draws nothing; QRect's two-corner form is inclusive, hence the
    // minus one.
    if (r > l && b > t)
        p.fillRect(QRect(QPoint(l, t), QPoint(r - 1, b - 1)), c);
}

}  // namespace

ColorSwatch::ColorSwatch(QWidget *parent) : QWidget(parent) {
    resize(25, 25);
    setMinimumSize(0, 0);
    // Reached by Tab and changed by Space or Enter, as a button is.
    setFocusPolicy(Qt::StrongFocus);
}

void ColorSwatch::setBrushColor(platform::TColor color) {
    // An unchanged colour neither repaints nor emits brushColorChanged.
    if (color == m_brush)
        return;
    m_brush = color;
    update();
    Q_EMIT brushColorChanged(color);
}

void ColorSwatch::setBrushSolid(bool solid) {
    if (solid != m_brushSolid) {
        m_brushSolid = solid;
        update();
    }
}

void ColorSwatch::setPen(platform::TColor color, int width, Qt::PenStyle style) {
    // Repaints on every call, even when nothing changed; a negative width becomes 0, which paints
    // no outline.
    m_penColor = color;
    m_penWidth = qMax(0, width);
    m_penStyle = style;
    update();
}

// Each generated setter returns early on an equal value; refresh is either update, which queues a
// paint, or repaint, which paints at once.
#define SWATCH_SETTER(name, member, type, refresh)                                                      \
    void ColorSwatch::name(type value) {                                                                \
        if (member == value)                                                                            \
            return;                                                                                     \
        member = value;                                                                                 \
        refresh;                                                                                        \
    }

SWATCH_SETTER(setShape, m_shape, SwatchShape, update())
SWATCH_SETTER(setCaptionX, m_captionX, int, update())
SWATCH_SETTER(setCaptionY, m_captionY, int, update())
SWATCH_SETTER(setCaptionCentered, m_captionCentered, bool, update())
SWATCH_SETTER(setCaptionAngle, m_captionAngle, int, update())
SWATCH_SETTER(setByUser, m_byUser, bool, update())
SWATCH_SETTER(setCaptionColor, m_captionColor, platform::TColor, update())
SWATCH_SETTER(setGradient, m_gradient, bool, repaint())
SWATCH_SETTER(setGradientColor, m_gradientColor, platform::TColor, repaint())
SWATCH_SETTER(setFillDirection, m_direction, FillDirection, repaint())
#undef SWATCH_SETTER

void ColorSwatch::setCaption(const QString &caption) {
    if (caption == m_caption)
        return;
    m_caption = caption;
    update();
}

ColorSwatch::Layout ColorSwatch::layoutFor(int width, int height, int penWidth, SwatchShape shape) {
    Layout l;
    // Example: 30 by 20 with pen 4 gives X = Y = 2, W = 27, H = 17 and S = 17; a square shape then
    // moves X to 7 and sets W = H = 17.
    l.X = l.Y = penWidth / 2;
    l.W = width - penWidth + 1;
    l.H = height - penWidth + 1;
    // With no pen the box loses one more pixel, so 25 wide gives W 25 rather than 26.
    if (penWidth == 0) {
        --l.W;
        --l.H;
    }
    l.S = qMin(l.W, l.H);
    // Square shapes take the shorter side and are centred along the longer one.
    if (shape == SwatchShape::Square || shape == SwatchShape::RoundSquare ||
        shape == SwatchShape::Circle) {
        l.X += (l.W - l.S) / 2;
        l.Y += (l.H - l.S) / 2;
        l.W = l.H = l.S;
    }
    return l;
}

QPolygon ColorSwatch::polygonFor(SwatchShape shape, const Layout &l) {
    const int X = l.X, Y = l.Y, W = l.W, H = l.H;
    // R and B are the last pixels inside the box, so the box includes them.
    const int R = X + W - 1, B = Y + H - 1;
    const int W2 = W / 2, W3 = W / 3, W4 = W / 4, H2 = H / 2, H3 = H / 3, H4 = H / 4;
    switch (shape) {
    case SwatchShape::Octagon:
        // The octagon's corners are cut back by a third of each side.
        return QPolygon({QPoint(X + W3, Y), QPoint(R - W3, Y), QPoint(R, Y + H3), QPoint(R, B - H3),
                         QPoint(R - W3, B), QPoint(X + W3, B), QPoint(X, B - H3), QPoint(X, Y + H3)});
    case SwatchShape::Hexagon:
        // The hexagon has points at the top and bottom centres, and its side edges start a quarter
        // of the height in.
        return QPolygon({QPoint(X + W2, Y), QPoint(R, Y + H4), QPoint(R, B - H4), QPoint(X + W2, B),
                         QPoint(X, B - H4), QPoint(X, Y + H4)});
    case SwatchShape::HexagonFlat:
        return QPolygon({QPoint(X + W4, Y), QPoint(R - W4, Y), QPoint(R, Y + H2), QPoint(R - W4, B),
                         QPoint(X + W4, B), QPoint(X, Y + H2)});
    default:
        // Other shapes have no polygon; callers ask for one only for the three polygon shapes.
        return {};
    }
}

void ColorSwatch::drawShape(QPainter &p, const Layout &l, bool fill) const {
    // Outlines are drawn through pixel centres so that the box's right and
    // bottom bounds stay exclusive, as the geometry states them.
    const QRectF box(l.X + 0.5, l.Y + 0.5, qMax(0, l.W - 1), qMax(0, l.H - 1));
    // Without a solid brush, or when a gradient has already filled the inside, only the outline is
    // drawn.
    p.setBrush(fill && m_brushSolid ? QBrush(qcolor(m_brush)) : QBrush(Qt::NoBrush));
    switch (m_shape) {
    case SwatchShape::RoundRect:
    case SwatchShape::RoundSquare: {
        // The corner radius is half the integer quarter of the shorter side: S 25 gives 6 / 2 = 3.
        const double corner = (l.S / 4) / 2.0;
        p.drawRoundedRect(box, corner, corner);
        break;
    }
    case SwatchShape::Ellipse:
    case SwatchShape::Circle:
        p.drawEllipse(box);
        break;
    case SwatchShape::Octagon:
    case SwatchShape::Hexagon:
    case SwatchShape::HexagonFlat:
        p.drawPolygon(polygonFor(m_shape, l), Qt::WindingFill);
        break;
    default:
        p.drawRect(box);
        break;
    }
}

void ColorSwatch::fillGradient(QPainter &p) const {
    using D = FillDirection;
    const int w = width(), h = height();
    // The swap makes band step 0 the gradient colour instead of the brush colour.
    const bool swapped =
        m_direction == D::Down || m_direction == D::Right || m_direction == D::RectOut || m_direction == D::CircleOut;
    Band band{qcolor(m_brush), qcolor(m_gradientColor)};
    if (swapped)
        std::swap(band.first, band.second);
    p.setPen(Qt::NoPen);
    switch (m_direction) {
    case D::Up:
    case D::Down:
        // There are 256 strips of about h/256 each; with h 25 several steps land on the same row,
        // and the last one painted wins.
        for (int k = 0; k < 256; ++k)
            fillBox(p, 0, mulDiv(k, h, 256), w, mulDiv(k + 1, h, 256), band.at(k, 255));
        break;
    case D::Left:
    case D::Right:
        for (int k = 0; k < 256; ++k)
            fillBox(p, mulDiv(k, w, 256), 0, mulDiv(k + 1, w, 256), h, band.at(k, 255));
        break;
    case D::RectIn:
    case D::RectOut:
    case D::CircleIn:
    case D::CircleOut: {
        const bool circle = m_direction == D::CircleIn || m_direction == D::CircleOut;
        // Each step moves every side in by w/510 or h/510, so after 256 steps the box has closed
        // to about the centre; it starts two pixels past the right and bottom edges.
        double l = 0, t = 0, r = w + 2, b = h + 2;
        for (int k = 0; k < 256; ++k) {
            l += w / 510.0;
            r -= w / 510.0;
            t += h / 510.0;
            b -= h / 510.0;
            const QRect box(QPoint(rnd(l), rnd(t)), QPoint(rnd(r) - 1, rnd(b) - 1));
            if (circle) {
                p.setBrush(band.at(k, 255));
                // Ellipses take no outline, because the pen was set to none above.
                p.drawEllipse(box);
            } else {
                p.fillRect(box, band.at(k, 255));
            }
        }
        break;
    }
    case D::VerticalCentre: {
        // The steps run from the top and bottom rows toward the middle; with h 10, d is 5, and
        // rows 4 and 5 end with the second colour.
        const int d = h / 2;
        for (int k = 0; k <= d; ++k) {
            const QColor c = band.at(k, d);
            fillBox(p, 0, k, w, k + 1, c);
            fillBox(p, 0, h - 1 - k, w, h - k, c);
        }
        break;
    }
    case D::HorizontalCentre: {
        const int d = w / 2;
        for (int k = 0; k <= d; ++k) {
            const QColor c = band.at(k, d);
            fillBox(p, k, 0, k + 1, h, c);
            fillBox(p, w - 1 - k, 0, w - k, h, c);
        }
        break;
    }
    case D::FromTopLeft:
    case D::FromTopRight:
    case D::FromBottomRight:
    case D::FromBottomLeft: {
        // Draw every diagonal from the top-left corner and mirror the painter
        // for the other starting corners.
        p.save();
        const bool mirrorX = m_direction == D::FromTopRight || m_direction == D::FromBottomRight;
        const bool mirrorY = m_direction == D::FromBottomRight || m_direction == D::FromBottomLeft;
        p.translate(mirrorX ? w : 0, mirrorY ? h : 0);
        p.scale(mirrorX ? -1 : 1, mirrorY ? -1 : 1);
        // The farthest corner lies w + h from the origin along x + y, so 255 bands of (w + h)/255
        // cover the box; each band is widened by a pixel so none leaves a gap.
        const double s = (w + h) / 255.0;
        for (int k = 0; k < 255; ++k) {
            const double d0 = k * s, d1 = (k + 1) * s;
            p.setBrush(band.at(k, 255));
            p.drawPolygon(QPolygonF({QPointF(d0, 0), QPointF(d1 + 1, 0), QPointF(0, d1 + 1), QPointF(0, d0)}));
        }
        p.restore();
        break;
    }
    case D::URight:
    case D::ULeft:
    case D::UUp:
    case D::UDown:
    case D::CornerTopRight:
    case D::CornerTopLeft: {
        // Each band drawn over the earlier ones as the solid area inside its
        // outer edge leaves exactly the nested bands.
        for (int k = 0; k < 256; ++k) {
            int l = 0, t = 0, r = w, b = h;
            switch (m_direction) {
            // Example: URight with w 255 and h 100 at k 100 gives l 100, t rnd(19.6) = 20 and b
            // 80.
            case D::URight: l = rnd(k * w / 255.0); t = rnd(k * h / 510.0); b = h - t; break;
            case D::ULeft: r = w - rnd(k * w / 255.0); t = rnd(k * h / 510.0); b = h - t; break;
            case D::UUp: l = rnd(k * w / 510.0); r = w - l; b = h - rnd(k * h / 255.0); break;
            case D::UDown: l = rnd(k * w / 510.0); r = w - l; t = rnd(k * h / 255.0); break;
            case D::CornerTopRight: l = rnd(k * w / 255.0); b = h - rnd(k * h / 255.0); break;
            default: r = w - rnd(k * w / 255.0); b = h - rnd(k * h / 255.0); break;
            }
            fillBox(p, l, t, r, b, band.at(k, 255));
        }
        break;
    }
    case D::RoundThenOval:
    case D::RoundAndOvalStripes:
        for (int k = 0; k < 256; ++k) {
            const int l = rnd(k * w / 510.0), t = rnd(k * h / 510.0);
            const QRect box(QPoint(l, t), QPoint(w - l - 1, h - 1 - t - 1));
            // RoundThenOval draws rounded boxes for k 0..62 and ellipses after that; the stripes
            // variant alternates every 10 steps, rounded for 0..9 and ellipses for 10..19.
            const bool rounded = m_direction == D::RoundThenOval ? k <= 62 : (k / 10) % 2 == 0;
            p.setBrush(band.at(k, 255));
            if (rounded) {
                const double cw = (w - 2 * k * w / 510) / 4 / 2.0, ch = (h - 2 * k * h / 510) / 4 / 2.0;
                p.drawRoundedRect(box, cw, ch);
            } else {
                p.drawEllipse(box);
            }
        }
        break;
    case D::FourBoxes:
    case D::TwoBoxes: {
        const bool four = m_direction == D::FourBoxes;
        const int cols = 2, rows = four ? 2 : 1;
        // Each cell shrinks from its own edges toward its centre: four half-height cells step by
        // h/1020, and two full-height cells by h/510.
        const double stepX = w / 1020.0, stepY = four ? h / 1020.0 : h / 510.0;
        for (int k = 0; k < 256; ++k) {
            for (int cx = 0; cx < cols; ++cx)
                for (int cy = 0; cy < rows; ++cy) {
                    const double qx = cx * w / 2.0, qy = cy * double(h) / rows;
                    const double qw = w / 2.0, qh = double(h) / rows;
                    fillBox(p, rnd(qx + k * stepX), rnd(qy + k * stepY), rnd(qx + qw - k * stepX),
                            rnd(qy + qh - k * stepY), band.at(k, 255));
                }
        }
        break;
    }
    case D::UpDown:
        for (int k = 0; k < 256; ++k) {
            // The left half fills downward and the right half upward with the same colours,
            // mirrored top to bottom.
            const int y0 = rnd(k * h / 255.0), y1 = rnd((k + 1) * h / 255.0);
            fillBox(p, 0, y0, w / 2, y1, band.at(k, 255));
            fillBox(p, w / 2, h - y1, w, h - y0, band.at(k, 255));
        }
        break;
    case D::LeftRight:
        for (int k = 0; k < 256; ++k) {
            const int x0 = rnd(k * w / 255.0), x1 = rnd((k + 1) * w / 255.0);
            fillBox(p, x0, 0, x1, h / 2, band.at(k, 255));
            fillBox(p, w - x1, h / 2, w - x0, h, band.at(k, 255));
        }
        break;
    }
}

void ColorSwatch::drawCaption(QPainter &p, const Layout &l) const {
    // An empty caption, or a white caption colour, draws nothing.
    if (m_caption.isEmpty() || m_captionColor == platform::clWhite)
        return;
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(m_caption), th = fm.height();
    const int R = l.X + l.W - 1, B = l.Y + l.H - 1;
    int x = m_captionX, y = m_captionY;
    if (m_captionCentered) {
        // A caption wider than the box's right bound, or taller than its bottom bound, sits 5
        // pixels from the corner instead of being centred.
        x = tw > R ? 5 : (width() - tw) / 2;
        y = th > B ? 5 : (height() - th) / 2;
    }
    p.save();
    p.setFont(font());
    p.setPen(qcolor(m_captionColor));
    // Qt rotates clockwise on screen, so the negated angle turns the caption counterclockwise
    // about its top-left corner; drawing at the ascent puts the text's top at that corner.
    p.translate(x, y);
    p.rotate(-m_captionAngle);
    p.drawText(QPoint(0, fm.ascent()), m_caption);
    p.restore();
}

void ColorSwatch::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const Layout l = layoutFor(width(), height(), m_penWidth, m_shape);
    QPen pen(qcolor(m_penColor));
    pen.setWidth(m_penWidth);
    pen.setStyle(m_penWidth == 0 ? Qt::NoPen : m_penStyle);
    pen.setJoinStyle(Qt::MiterJoin);
    // The gradient fills the widget but is clipped to the same outline the pen then strokes, so
    // drawShape adds only the outline.
    if (m_gradient) {
        QPainterPath clip;
        const QRectF box(l.X, l.Y, l.W, l.H);
        switch (m_shape) {
        case SwatchShape::RoundRect:
        case SwatchShape::RoundSquare:
            clip.addRoundedRect(box, (l.S / 4) / 2.0, (l.S / 4) / 2.0);
            break;
        case SwatchShape::Ellipse:
        case SwatchShape::Circle:
            clip.addEllipse(box);
            break;
        case SwatchShape::Octagon:
        case SwatchShape::Hexagon:
        case SwatchShape::HexagonFlat:
            clip.addPolygon(QPolygonF(polygonFor(m_shape, l)));
            clip.setFillRule(Qt::WindingFill);
            break;
        default:
            clip.addRect(box);
            break;
        }
        p.save();
        p.setClipPath(clip);
        fillGradient(p);
        p.restore();
        p.setPen(pen);
        drawShape(p, l, false);
    } else {
        p.setPen(pen);
        drawShape(p, l, true);
    }
    // A user-drawn swatch calls onUserDraw after the shape instead of drawing the caption; with no
    // callback set, nothing more is drawn.
    if (m_byUser) {
        if (onUserDraw)
            onUserDraw(this);
    } else {
        drawCaption(p, l);
    }
    if (hasFocus()) {
        // Where the keyboard is, over the colour, as the style marks a button.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The focus frame sits 2 pixels inside the widget's edge.
        focus.rect = rect().adjusted(2, 2, -2, -2);
        focus.backgroundColor = qcolor(m_brush);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void ColorSwatch::keyPressEvent(QKeyEvent *event) {
    // The keys of a button: the swatch is changed as a click changes it.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (mods == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        Q_EMIT clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ColorSwatch::focusInEvent(QFocusEvent *event) {
    QWidget::focusInEvent(event);
    // Repaints so the focus frame appears.
    update();
}

void ColorSwatch::focusOutEvent(QFocusEvent *event) {
    QWidget::focusOutEvent(event);
    // Repaints so the focus frame disappears.
    update();
}

void ColorSwatch::mousePressEvent(QMouseEvent *event) {
    // Only a left press arms a click; a press of any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void ColorSwatch::mouseReleaseEvent(QMouseEvent *event) {
    // A click needs a left press followed by a left release inside the widget; releasing outside
    // it cancels the click.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Q_EMIT clicked();
}

void ColorSwatch::enterEvent(QEnterEvent *event) {
    QWidget::enterEvent(event);
    Q_EMIT mouseEntered();
    // The pointing hand shows the swatch can be clicked; leaving restores the arrow.
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::leaveEvent(QEvent *event) {
    QWidget::leaveEvent(event);
    Q_EMIT mouseLeft();
    setCursor(Qt::ArrowCursor);
}

}  // namespace tavrel::app
