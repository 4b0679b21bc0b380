#pragma once

#include "platform/ColorNames.h"

#include <QWidget>

namespace tavrel::app {

// A colour swatch of the settings dialog; its colour is its brush colour.
class TKQZshape : public QWidget {
    Q_OBJECT
public:
    explicit TKQZshape(QWidget *parent = nullptr);

    platform::TColor brushColor() const { return m_brush; }
    void setBrushColor(platform::TColor color);

Q_SIGNALS:
    void brushColorChanged(platform::TColor color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    platform::TColor m_brush = platform::clWhite;
};

}  // namespace tavrel::app
