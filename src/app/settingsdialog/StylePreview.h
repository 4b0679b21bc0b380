#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace tavrel::app {

// A miniature window drawn in an interface style: a caption bar with the
// style's name over a few common controls, all styled by the style's sheet.
// Drawn off screen, so the running look of the program is not touched.
class StylePreview {
public:
    static QImage render(const QString &styleName, const QString &sheet, QSize size);
};

}  // namespace tavrel::app
