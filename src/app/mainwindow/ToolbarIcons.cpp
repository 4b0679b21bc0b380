/*
 * Paints every toolbar and menu picture in code, each on its own transparent square pixmap, and
 * hands the pictures out as icons. The helpers in the anonymous namespace each draw one recurring
 * shape: a page, text lines, a glyph, an arrow, a curved arrow, a folder, a disk or a chord grid.
 * Each helper sets the pen and brush it needs, so draw() can call them one after another without
 * restoring painter state. draw() chooses the shapes for one Pic through a single switch. icon()
 * caches one QIcon per Pic for the rest of the run, built by deferredIcon from a lambda that calls
 * draw().
 */
#include "app/mainwindow/ToolbarIcons.h"

#include "app/common/DeferredIcon.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace tavrel::app {

namespace {

// Shared colours for all pictures. kPaper fills pages, disk panels and holes; the others serve as
// pens or fills, chosen per picture.
const QColor kInk(0x33, 0x3d, 0x4a);
const QColor kBlue(0x2a, 0x6f, 0xc9);
const QColor kGreen(0x2e, 0x8b, 0x57);
const QColor kRed(0xc0, 0x39, 0x2b);
const QColor kAmber(0xe0, 0x9a, 0x1e);
const QColor kPaper(0xfd, 0xfd, 0xfb);

// Outlines a sheet filling r with its top-right corner cut off diagonally by 5 units, then draws
// the two edges of the fold. The fold colour is the pen for the whole outline, not only for the
// fold. Example: r = (5.5, 2.5, 13, 19) has right() = 18.5, so the cut runs from (13.5, 2.5) to
// (18.5, 7.5).
void page(QPainter &p, QRectF r, const QColor &fold = kInk) {
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - 5, r.top());
    path.lineTo(r.right(), r.top() + 5);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(QPen(fold, 1.2));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
    p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

// Draws n horizontal lines spaced evenly from r's top to its bottom; each odd-numbered line stops
// 3 units short of the right edge. qMax keeps n = 1 from dividing by zero and puts that single
// line at the top; n = 0 draws nothing. Example: top 12, height 6 and n = 3 give a step of 6 / 2 =
// 3, so the lines fall at y = 12, 15 and 18.
void textLines(QPainter &p, QRectF r, int n, const QColor &c = QColor(0x8a, 0x95, 0xa5)) {
    p.setPen(QPen(c, 1.2));
    for (int i = 0; i < n; ++i) {
        const qreal y = r.top() + i * (r.height() / qMax(1, n - 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right() - (i % 2) * 3, y));
    }
}

// Writes text centred in r in a font sized in pixels. Bold is on by default; italic and underline
// are opt-in. Only the pen is set here, so whatever brush was set before stays on the painter.
void glyph(QPainter &p, const QRectF &r, const QString &text, const QColor &c, int px, bool bold = true,
           bool italic = false, bool underline = false) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(px);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    p.setFont(f);
    p.setPen(c);
    p.drawText(r, Qt::AlignCenter, text);
}

// Draws the shaft from `from` to `to`, then the head at `to`. l starts at `to` and points back
// along the shaft. Each copy keeps that start point, is cut to 5 units and is turned 35 degrees to
// one side, so the two head strokes spread out from the tip.
void arrow(QPainter &p, QPointF from, QPointF to, const QColor &c) {
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QLineF l(to, from);
    QLineF a = l;
    a.setLength(5);
    a.setAngle(l.angle() + 35);
    QLineF b = l;
    b.setLength(5);
    b.setAngle(l.angle() - 35);
    p.drawLine(a);
    p.drawLine(b);
}

// The two directions mirror each other about x = 12: every x of one is 24 minus the other's, for
// example a start of 18 against 6 and an end of 6 against 18. The filled head is placed by hand
// next to the curve's end at (6, 10) or (18, 10); it is not derived from the path. The pen is left
// as NoPen afterwards.
void curvedArrow(QPainter &p, bool back, const QColor &c) {
    QPainterPath path;
    if (back) {
        path.moveTo(18, 18);
        path.cubicTo(20, 9, 13, 6, 6, 10);
    } else {
        path.moveTo(6, 18);
        path.cubicTo(4, 9, 11, 6, 18, 10);
    }
    p.setPen(QPen(c, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    QPolygonF head;
    if (back)
        head << QPointF(3, 11) << QPointF(9, 6) << QPointF(9.5, 13.5);
    else
        head << QPointF(21, 11) << QPointF(15, 6) << QPointF(14.5, 13.5);
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

// Draws the back of the folder, with its tab on the upper left, first. The lighter front flap is
// drawn second, so it covers the lower part of the back.
void folder(QPainter &p) {
    p.setPen(QPen(QColor(0xa0, 0x7a, 0x1c), 1.2));
    p.setBrush(QColor(0xf3, 0xc6, 0x4b));
    QPainterPath path;
    path.moveTo(2.5, 6.5);
    path.lineTo(9, 6.5);
    path.lineTo(11, 8.5);
    path.lineTo(21.5, 8.5);
    path.lineTo(21.5, 19.5);
    path.lineTo(2.5, 19.5);
    path.closeSubpath();
    p.drawPath(path);
    p.setBrush(QColor(0xf8, 0xd8, 0x7a));
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5.5, 11.5);
    front.lineTo(23, 11.5);
    front.lineTo(20.5, 19.5);
    front.closeSubpath();
    p.drawPath(front);
}

// Both shades come from body: darker(150) for the outline and darker(130) for the lower panel. Any
// body colour therefore gets matching edges. The paper rectangle near the top is drawn before the
// lower panel.
void disk(QPainter &p, const QColor &body) {
    p.setPen(QPen(body.darker(150), 1.2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(kPaper);
    p.drawRect(QRectF(7, 4, 10, 6));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(7.5, 13.5, 9, 6));
}

void chordGrid(QPainter &p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(5.5, 4.5, 13, 16));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(5.5, 4.5 + i * 4), QPointF(18.5, 4.5 + i * 4));
    for (int i = 1; i < 5; ++i)
        p.drawLine(QPointF(5.5 + i * 2.6, 4.5), QPointF(5.5 + i * 2.6, 20.5));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(5, 4.5), QPointF(19, 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(8.1, 10.5), 1.8, 1.8);
    p.drawEllipse(QPointF(13.3, 14.5), 1.8, 1.8);
    p.drawEllipse(QPointF(15.9, 14.5), 1.8, 1.8);
}

}  // namespace

// All layouts below use fixed coordinates from 0 to 24 and apply no scaling, so they fill the
// pixmap only while kPictureSide is 24. The pixmap is filled transparent before painting, so
// anything left unpainted stays see-through. Each case sets its own pen and brush or leaves that
// to a helper.
QPixmap ToolbarIcons::draw(Pic pic) {
    QPixmap pm(kPictureSide, kPictureSide);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The whole picture area, used for glyphs centred on the full icon.
    const QRectF all(0, 0, 24, 24);
    switch (pic) {
    case Pic::Open: folder(p); break;
    case Pic::New:
        page(p, QRectF(5.5, 2.5, 13, 19));
        // The plus sits in the lower-right 14 by 14 area, over the page.
        glyph(p, QRectF(10, 10, 14, 14), QStringLiteral("+"), kGreen, 14);
        break;
    case Pic::Save: disk(p, kBlue); break;
    case Pic::SaveAs:
        disk(p, kBlue);
        // Save's disk with an amber diagonal stroke across its lower right, which tells Save As
        // apart from Save.
        p.setPen(QPen(kAmber, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 21), QPointF(22, 12));
        break;
    case Pic::Process:
        page(p, QRectF(2.5, 3.5, 11, 15));
        arrow(p, QPointF(12, 13), QPointF(22, 13), kGreen);
        break;
    case Pic::Format: glyph(p, all, QStringLiteral("\u00B6"), kInk, 18); break;
    // Reload and Refresh share one picture. Qt arc angles are in sixteenths of a degree, so the
    // arc starts at 60 degrees and sweeps 280 degrees counter-clockwise to 340. That leaves an
    // 80-degree gap on the right. The filled head sits at the 60-degree start, near (15.5, 5.9),
    // and points into the gap.
    case Pic::Reload:
    case Pic::Refresh: {
        p.setPen(QPen(kGreen, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
        QPolygonF head;
        head << QPointF(13, 2.5) << QPointF(18.5, 6) << QPointF(13, 9.5);
        p.setBrush(kGreen);
        p.setPen(Qt::NoPen);
        p.drawPolygon(head);
        break;
    }
    case Pic::Undo: curvedArrow(p, true, kBlue); break;
    case Pic::Redo: curvedArrow(p, false, kBlue); break;
    case Pic::Find:
        p.setPen(QPen(kInk, 2.2));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QRectF(4, 4, 11, 11));
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 14), QPointF(20, 20));
        break;
    case Pic::Replace:
        glyph(p, QRectF(0, 0, 14, 14), QStringLiteral("a"), kInk, 13);
        glyph(p, QRectF(10, 10, 14, 14), QStringLiteral("b"), kBlue, 13);
        arrow(p, QPointF(13, 5), QPointF(19, 9), kAmber);
        break;
    case Pic::Cut: glyph(p, all, QStringLiteral("\u2702"), kInk, 19, false); break;
    case Pic::Copy:
        page(p, QRectF(3.5, 2.5, 11, 14));
        page(p, QRectF(9.5, 7.5, 11, 14));
        // The back page is drawn first so the front page, 6 units right and 5 down, covers it. The
        // text lines fall only on the front page.
        textLines(p, QRectF(12, 12, 6, 6), 3);
        break;
    case Pic::Paste:
        p.setPen(QPen(QColor(0x8a, 0x5a, 0x2b), 1.2));
        p.setBrush(QColor(0xc8, 0x8f, 0x4f));
        p.drawRoundedRect(QRectF(3.5, 4.5, 14, 17), 2, 2);
        p.setBrush(QColor(0x9a, 0x9a, 0x9a));
        p.drawRect(QRectF(7.5, 2.5, 6, 4));
        page(p, QRectF(10.5, 9.5, 10, 12));
        break;
    case Pic::Delete:
        p.setPen(QPen(kRed, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case Pic::Transpose: glyph(p, all, QStringLiteral("\u266F\u266D"), kInk, 13); break;
    case Pic::Up: arrow(p, QPointF(12, 20), QPointF(12, 4), kGreen); break;
    case Pic::Down: arrow(p, QPointF(12, 4), QPointF(12, 20), kRed); break;
    case Pic::Chords: chordGrid(p); break;
    // Each tooth is a 3.6 by 5 bar reaching from 10 to 5 units above the centre, turned about (12,
    // 12) in 45-degree steps. save() and restore() undo each translate and rotate, so every tooth
    // starts from the untransformed painter. The disc of radius 7 then covers the inner ends of
    // the teeth, and the paper-coloured hole goes last.
    case Pic::Settings: {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(12, 12);
            p.rotate(i * 45);
            p.drawRect(QRectF(-1.8, -10, 3.6, 5));
            p.restore();
        }
        p.drawEllipse(QPointF(12, 12), 7, 7);
        p.setBrush(kPaper);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        break;
    }
    case Pic::Words:
        page(p, QRectF(4.5, 2.5, 15, 19));
        textLines(p, QRectF(7, 7, 10, 11), 5, kInk);
        break;
    case Pic::Print:
    // The two printer pictures differ only in PrintPreview's added lens and handle over the lower
    // right. The lens has a white fill with alpha 200 of 255, so the printer still shows through
    // it.
    case Pic::PrintPreview:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 2.5, 11, 8));
        p.setBrush(QColor(0x9a, 0xa3, 0xb0));
        p.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 2, 2);
        p.setBrush(kPaper);
        p.drawRect(QRectF(6.5, 14.5, 11, 7));
        if (pic == Pic::PrintPreview) {
            p.setPen(QPen(kBlue, 2));
            p.setBrush(QColor(255, 255, 255, 200));
            p.drawEllipse(QRectF(11, 11, 8, 8));
            p.drawLine(QPointF(18, 18), QPointF(22, 22));
        }
        break;
    case Pic::FontColor:
        // The letter's box is moved 3 units up so that the colour bar from y = 18 to 22 stays
        // clear of the letter.
        glyph(p, QRectF(0, -3, 24, 22), QStringLiteral("A"), kInk, 16);
        p.fillRect(QRectF(3, 18, 18, 4), kRed);
        break;
    case Pic::FontBack:
        // The highlight is filled before the text so the letters are drawn on top of it.
        p.fillRect(QRectF(2, 2, 20, 17), QColor(0xff, 0xe8, 0x6b));
        glyph(p, QRectF(0, -1, 24, 22), QStringLiteral("ab"), kInk, 12);
        p.fillRect(QRectF(3, 19, 18, 3), kAmber);
        break;
    case Pic::Grow:
        glyph(p, QRectF(0, 2, 18, 22), QStringLiteral("A"), kInk, 16);
        glyph(p, QRectF(12, 0, 12, 12), QStringLiteral("+"), kGreen, 12);
        break;
    case Pic::Shrink:
        glyph(p, QRectF(0, 4, 16, 20), QStringLiteral("A"), kInk, 12);
        glyph(p, QRectF(12, 0, 12, 12), QStringLiteral("\u2212"), kRed, 12);
        break;
    case Pic::FontSelect: glyph(p, all, QStringLiteral("F"), kBlue, 17, true, true); break;
    case Pic::Bold: glyph(p, all, QStringLiteral("B"), kInk, 16, true); break;
    case Pic::Italic: glyph(p, all, QStringLiteral("I"), kInk, 16, false, true); break;
    case Pic::Underline: glyph(p, all, QStringLiteral("U"), kInk, 15, false, false, true); break;
    case Pic::AlignLeft:
    case Pic::AlignCenter:
    case Pic::AlignRight: {
        p.setPen(QPen(kInk, 2));
        // Four lines of widths 16, 10, 16 and 8, placed 4.5 apart from y = 5. Only the start x
        // depends on the case: 4 for left, centred on 12, or ending at 20 for right. Example:
        // width 10 centred gives x = 12 - 5 = 7, and the line runs to 17.
        const qreal widths[] = {16, 10, 16, 8};
        for (int i = 0; i < 4; ++i) {
            const qreal w = widths[i];
            qreal x = 4;
            if (pic == Pic::AlignCenter)
                x = 12 - w / 2;
            else if (pic == Pic::AlignRight)
                x = 20 - w;
            p.drawLine(QPointF(x, 5 + i * 4.5), QPointF(x + w, 5 + i * 4.5));
        }
        break;
    }
    case Pic::Fakebook:
        p.setPen(QPen(QColor(0x6b, 0x2e, 0x1e), 1.2));
        p.setBrush(QColor(0xa9, 0x4a, 0x2f));
        p.drawRoundedRect(QRectF(4.5, 2.5, 15, 19), 1.5, 1.5);
        glyph(p, all, QStringLiteral("\u266B"), kPaper, 12, false);
        break;
    case Pic::Exit:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(QColor(0xe8, 0xe8, 0xe8));
        p.drawRect(QRectF(3.5, 3.5, 10, 17));
        arrow(p, QPointF(10, 12), QPointF(21, 12), kRed);
        break;
    case Pic::Help:
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(2, 2, 20, 20));
        glyph(p, all, QStringLiteral("?"), Qt::white, 15);
        break;
    case Pic::Web:
        p.setPen(QPen(kBlue, 1.4));
        p.setBrush(QColor(0xdd, 0xee, 0xff));
        p.drawEllipse(QRectF(3, 3, 18, 18));
        p.drawEllipse(QRectF(8, 3, 8, 18));
        p.drawLine(QPointF(3, 12), QPointF(21, 12));
        break;
    case Pic::Mail:
        p.setPen(QPen(kInk, 1.2));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2.5, 5.5, 19, 13));
        p.drawLine(QPointF(2.5, 5.5), QPointF(12, 13));
        p.drawLine(QPointF(21.5, 5.5), QPointF(12, 13));
        break;
    case Pic::Styles: {
        const QColor sw[] = {kRed, kAmber, kGreen, kBlue};
        for (int i = 0; i < 4; ++i) {
            p.setPen(Qt::NoPen);
            p.setBrush(sw[i]);
            // i % 2 picks the right column and i / 2 the lower row, each 4.5 from (12, 12).
            // Neighbouring centres are therefore 9 apart, and discs of radius 4.5 just touch.
            // Example: i = 3 gives the centre (16.5, 16.5).
            p.drawEllipse(QPointF(12 + (i % 2 ? 4.5 : -4.5), 12 + (i / 2 ? 4.5 : -4.5)), 4.5, 4.5);
        }
        break;
    }
    case Pic::Tags: glyph(p, all, QStringLiteral("{ }"), kBlue, 13); break;
    case Pic::ChordNames: glyph(p, all, QStringLiteral("[C]"), kBlue, 11); break;
    case Pic::PageBreak:
        page(p, QRectF(4.5, 1.5, 15, 8));
        page(p, QRectF(4.5, 14.5, 15, 8));
        // The dashed line across the full width at y = 12 runs through the gap between the two
        // half-height pages.
        p.setPen(QPen(kRed, 1.5, Qt::DashLine));
        p.drawLine(QPointF(1, 12), QPointF(23, 12));
        break;
    }
    // Ends painting before pm is returned. The returned copy is made before the painter's
    // destructor would end it.
    p.end();
    return pm;
}

// The cache is local to this function and keyed by the enum's int value. The first request for a
// pic stores what deferredIcon returns for a kPictureSide square and a lambda that calls
// draw(pic). Every later request returns that stored QIcon. draw() is reached only through that
// lambda, never directly from here.
QIcon ToolbarIcons::icon(Pic pic) {
    static QHash<int, QIcon> cache;
    auto it = cache.find(static_cast<int>(pic));
    if (it == cache.end())
        it = cache.insert(static_cast<int>(pic), deferredIcon(QSize(kPictureSide, kPictureSide),
                                                              [pic] { return draw(pic); }));
    return *it;
}

}  // namespace tavrel::app
