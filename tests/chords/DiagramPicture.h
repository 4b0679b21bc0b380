#pragma once

#include "chords/ChordDiagram.h"

#include <QImage>

namespace tavrel::chords::test {

// A chord line in a fresh picture of `family`, drawn as the library window
// draws it or as a printed page does.
inline QImage draw(const QString &family, const QString &line, int capo,
                   DiagramTarget target = DiagramTarget::Window) {
    ChordDiagram d;
    QImage img = ChordDiagram::createImage(family, target);
    if (target == DiagramTarget::Window)
        d.drawLine(img, family, line, capo);
    else
        d.drawPageLine(img, family, line, capo);
    return img;
}

}  // namespace tavrel::chords::test
