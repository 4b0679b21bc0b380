#pragma once

#include "platform/ColorNames.h"
#include "settings/SwatchColor.h"

#include <QPolygon>
#include <QWidget>
#include <functional>

class QPainter;

namespace tavrel::app {

enum class SwatchShape : unsigned char {
    Octagon, Square, RoundRect, RoundSquare, Ellipse, Circle, Rectangle, Hexagon, HexagonFlat
};

// How a gradient runs from the brush colour to the gradient colour.
enum class FillDirection : unsigned char {
    Up, Down, Left, Right, RectOut, RectIn, HorizontalCentre, VerticalCentre, CircleOut, CircleIn,
    // Diagonal bands starting at one corner.
    FromTopLeft, FromTopRight, FromBottomRight, FromBottomLeft,
    // Nested U-shaped bands opening towards the named side.
    URight, ULeft, UUp, UDown,
    RoundThenOval, RoundAndOvalStripes, FourBoxes, TwoBoxes,
    // Nested L-shaped bands around the named corner.
    CornerTopRight, CornerTopLeft,
    UpDown, LeftRight
};

// A colour swatch of the settings dialog: a shape filled with its brush (or a
// gradient) and outlined with its pen; its colour is its brush colour. After
// painting it either calls its owner-draw handler or draws its caption.
class ColorSwatch : public QWidget, public settings::SwatchColor {
    Q_OBJECT
public:
    static constexpr platform::TColor DefaultPenColor = 0xB99D7F;

    explicit ColorSwatch(QWidget *parent = nullptr);

    // The fill colour, which is the swatch's colour.
    platform::TColor brushColor() const { return m_brush; }
    void setBrushColor(platform::TColor color) override;
    // False leaves the shape unfilled.
    bool brushSolid() const { return m_brushSolid; }
    void setBrushSolid(bool solid);

    platform::TColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    Qt::PenStyle penStyle() const { return m_penStyle; }
    void setPen(platform::TColor color, int width = 1, Qt::PenStyle style = Qt::SolidLine);

    SwatchShape shape() const { return m_shape; }
    void setShape(SwatchShape shape);

    bool gradient() const { return m_gradient; }
    void setGradient(bool on);
    platform::TColor gradientColor() const { return m_gradientColor; }
    void setGradientColor(platform::TColor color);
    FillDirection fillDirection() const { return m_direction; }
    void setFillDirection(FillDirection direction);

    QString caption() const { return m_caption; }
    void setCaption(const QString &caption);
    int captionX() const { return m_captionX; }
    int captionY() const { return m_captionY; }
    void setCaptionX(int x);
    void setCaptionY(int y);
    bool captionCentered() const { return m_captionCentered; }
    void setCaptionCentered(bool centred);
    int captionAngle() const { return m_captionAngle; }
    void setCaptionAngle(int degrees);
    // The caption's ink.
    platform::TColor captionColor() const { return m_captionColor; }
    void setCaptionColor(platform::TColor color);

    bool byUser() const { return m_byUser; }
    void setByUser(bool byUser);
    // Called at the end of painting while byUser is set.
    std::function<void(ColorSwatch *sender)> onUserDraw;

    // The shape's box inside a control of the given size.
    struct Layout {
        int X = 0, Y = 0, W = 0, H = 0, S = 0;
    };
    static Layout layoutFor(int width, int height, int penWidth, SwatchShape shape);
    // The corner points of the polygon shapes; empty for the others.
    static QPolygon polygonFor(SwatchShape shape, const Layout &l);

Q_SIGNALS:
    void brushColorChanged(platform::TColor color);
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void drawShape(QPainter &p, const Layout &l, bool fill) const;
    void fillGradient(QPainter &p) const;
    void drawCaption(QPainter &p, const Layout &l) const;

    platform::TColor m_brush = platform::clWhite;
    bool m_brushSolid = true;
    platform::TColor m_penColor = DefaultPenColor;
    int m_penWidth = 1;
    Qt::PenStyle m_penStyle = Qt::SolidLine;
    SwatchShape m_shape = SwatchShape::RoundRect;
    bool m_gradient = false;
    platform::TColor m_gradientColor = platform::clBlack;
    FillDirection m_direction = FillDirection::Up;
    QString m_caption;
    int m_captionX = 0, m_captionY = 0;
    bool m_captionCentered = true;
    int m_captionAngle = 0;
    platform::TColor m_captionColor = platform::clBlack;
    bool m_byUser = true;
    bool m_pressed = false;
};

}  // namespace tavrel::app
