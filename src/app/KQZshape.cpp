/*
 * A framed swatch filled with its brush colour; setBrushColor repaints and signals only on a real
 * change.
 */
#include "KQZshape.h"

#include <QPainter>

namespace tavrel::app {

TKQZshape::TKQZshape(QWidget *parent) : QWidget(parent) { setMinimumSize(24, 24); }

void TKQZshape::setBrushColor(platform::TColor color) {
    if (color == m_brush)
        return;
    m_brush = color;
    update();
    Q_EMIT brushColorChanged(color);
}

void TKQZshape::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(platform::toQColor(m_brush, Qt::white));
    // Shrunk by one pixel so the pen's right and bottom edges stay visible.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tavrel::app
