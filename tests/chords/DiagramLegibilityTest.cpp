#include "chords/ChordDiagram.h"
#include "chords/DiagramPicture.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using namespace tavrel::chords;
using tavrel::chords::test::draw;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);

// The black ink of a strip of a picture: its bounding box and the runs of
// inked columns that stand apart by at least `apart` blank columns.
struct Ink {
    QRect box;
    QList<QPair<int, int>> groups;  // first and last column of each
};

Ink inkOf(const QImage &img, const QRect &strip, int apart) {
    Ink ink;
    QList<bool> column;
    for (int x = strip.left(); x <= strip.right(); ++x) {
        bool any = false;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            if (img.pixel(x, y) != kBlack)
                continue;
            any = true;
            ink.box |= QRect(x, y, 1, 1);
        }
        column << any;
    }
    int blank = apart;
    for (int i = 0; i < column.size(); ++i) {
        const int x = strip.left() + i;
        if (!column.at(i)) {
            ++blank;
            continue;
        }
        if (blank >= apart || ink.groups.isEmpty())
            ink.groups.append({x, x});
        else
            ink.groups.last().second = x;
        blank = 0;
    }
    return ink;
}

// Legible: digits at least this many pixels tall (what the labels' own type
// gives; the squeezed type of old read "12" as "1" and a blot).
constexpr int kLegibleHeight = 7;

// Strings stand 10 pixels apart and their dots are 7 wide: 3 blank columns
// lie between the dots of neighbouring strings. A fret number keeps twice
// that from the dots beside it, or it reads as touching them.
constexpr int kClearOfDots = 2 * (10 - 7);

// The blank columns between neighbouring ink groups.
QList<int> gapsBetween(const Ink &ink) {
    QList<int> gaps;
    for (qsizetype i = 1; i < ink.groups.size(); ++i)
        gaps << ink.groups.at(i).first - ink.groups.at(i - 1).second - 1;
    return gaps;
}

// The values under the grid of a picture, grouped by value: the digits of
// one value stand one column apart, two values at least three.
Ink valuesOf(const QImage &img) { return inkOf(img, QRect(0, 68, img.width(), img.height() - 68), 3); }

}  // namespace

// Two-digit fret numbers beside a four-string grid: each number whole, in
// type of the labels' own height, clear of the 1st string's dots (which end
// at x 47) by twice the room between the dots of neighbouring strings, and
// inside the picture, its two digits apart.
TEST(DiagramLegibility, FourStringFretNumbersStandClearAndReadable) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (int capo : {0, 2, 10}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + std::to_string(capo));
            // Frets 10 to 13 on the 1st string's side: a dot in every space.
            for (const char *line : {"13:10,11,12,13<W>11", "13:13,12,11,10<W>11", "24:21,22,23,24<W>11"}) {
                SCOPED_TRACE(line);
                const QImage img = draw("4str", line, capo, target);
                for (int i = 0; i < 4; ++i) {
                    SCOPED_TRACE(i);
                    const QRect band(48, 19 + 12 * i, img.width() - 48, 12);
                    const Ink ink = inkOf(img, band, 1);
                    ASSERT_FALSE(ink.box.isEmpty());
                    EXPECT_GE(ink.box.left(), 47 + 1 + kClearOfDots) << "crowds the dots";
                    EXPECT_LE(ink.box.right(), img.width() - 3) << "no room to the right neighbour";
                    EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
                    EXPECT_EQ(ink.groups.size(), 2) << "the two digits run together";
                }
            }
        }
    }
}

// The values under a four-string grid: each value apart from the next, in
// type of a readable height, and a margin at both sides so that diagrams
// standing side by side on the page never run their values together.
TEST(DiagramLegibility, FourStringValuesStandApartFromTheNeighboursValues) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (const char *line : {"13:10,12,12,13<W>11", "24:21,22,23,24<W>11", "3:0,0,0,3<C>11"}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + line);
            const QImage img = draw("4str", line, 0, target);
            const Ink ink = inkOf(img, QRect(0, 68, img.width(), img.height() - 68), 3);
            ASSERT_FALSE(ink.box.isEmpty());
            EXPECT_GE(ink.box.left(), 2) << "no room to the left neighbour";
            EXPECT_LE(ink.box.right(), img.width() - 3) << "no room to the right neighbour";
            EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
            EXPECT_EQ(ink.groups.size(), 4) << "values run together";
        }
    }
}

// The same beside a six-string grid, whose 1st string's dots end at x 67.
TEST(DiagramLegibility, SixStringFretNumbersStandClearAndReadable) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (int capo : {0, 2, 10}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + std::to_string(capo));
            for (const char *line : {"13:X,X,13,12,11,10<W>11", "13:X,X,10,11,12,13<W>11", "24:X,X,21,22,23,24<W>11",
                                     "13:10,12,12,13,11,10<W>11"}) {
                SCOPED_TRACE(line);
                const QImage img = draw("6str", line, capo, target);
                for (int i = 0; i < 4; ++i) {
                    SCOPED_TRACE(i);
                    const QRect band(68, 19 + 12 * i, img.width() - 68, 12);
                    const Ink ink = inkOf(img, band, 1);
                    ASSERT_FALSE(ink.box.isEmpty());
                    EXPECT_GE(ink.box.left(), 67 + 1 + kClearOfDots) << "crowds the dots";
                    EXPECT_LE(ink.box.right(), img.width() - 3) << "no room to the right neighbour";
                    EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
                    EXPECT_EQ(ink.groups.size(), 2) << "the two digits run together";
                }
            }
        }
    }
}

// Six values of two digits and muted strings under a six-string grid: every
// value its own group of readable type, three columns or more from the next;
// a muted string's "X" a cross, its arms apart at the top and the bottom
// (small bold type drew an hourglass that read as "I").
TEST(DiagramLegibility, SixStringValuesReadOneByOne) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (const char *line : {"12:X,10,12,12,11,X<W>11", "12:10,12,12,11,10,10<W>11", "24:24,24,24,21,22,23<W>11",
                                 "3:X,3,2,0,1,0<C>11"}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + line);
            const QImage img = draw("6str", line, 0, target);
            const QStringList values = QString(line).section(':', 1).section('<', 0, 0).split(',');
            const Ink ink = valuesOf(img);
            ASSERT_EQ(ink.groups.size(), values.size()) << "values run together";
            for (qsizetype k = 0; k < values.size(); ++k) {
                SCOPED_TRACE(values.at(k).toStdString());
                const Ink one = inkOf(img, QRect(ink.groups.at(k).first, 68, ink.groups.at(k).second - ink.groups.at(k).first + 1,
                                                 img.height() - 68),
                                      1);
                EXPECT_GE(one.box.height(), kLegibleHeight) << "type too small to read";
                if (values.at(k) != "X")
                    continue;
                // From the top and from the foot to the middle, the two
                // strokes draw nearer row by row, as straight strokes do.
                const int rows = (one.box.height() - 1) / 2;
                for (const int step : {1, -1}) {
                    int gap = one.box.width();
                    for (int i = 0; i < rows; ++i) {
                        const int y = step > 0 ? one.box.top() + i : one.box.bottom() - i;
                        const Ink row = inkOf(img, QRect(one.box.left(), y, one.box.width(), 1), 1);
                        ASSERT_EQ(row.groups.size(), 2) << "no two strokes in row " << y;
                        const int now = row.groups.at(1).first - row.groups.at(0).second - 1;
                        EXPECT_LT(now, gap) << "the strokes stand upright at row " << y << ": not a cross";
                        gap = now;
                    }
                }
            }
        }
    }
}

// Diagrams stand side by side on the page, picture against picture: the
// values of two neighbours stand at least twice as far apart as two values
// of one diagram, so that a row of diagrams never reads as one list.
TEST(DiagramLegibility, NeighboursValuesStandApartFromEachOther) {
    for (const char *family : {"4str", "6str"}) {
        const QStringList lines = QString(family) == "4str"
                                      ? QStringList{"13:10,10,10,13<A>11", "12:12,12,10,11<B>11", "3:0,0,0,3<C>11"}
                                      : QStringList{"12:10,12,12,11,10,10<A>11", "12:X,10,12,12,11,X<B>11", "3:X,3,2,0,1,0<C>11"};
        for (const QString &first : lines) {
            for (const QString &second : lines) {
                SCOPED_TRACE(std::string(family) + " " + first.toStdString() + " then " + second.toStdString());
                const QImage a = draw(family, first, 0, DiagramTarget::Page);
                const QImage b = draw(family, second, 0, DiagramTarget::Page);
                QImage row(a.width() + b.width(), a.height(), QImage::Format_RGB32);
                {
                    QPainter p(&row);
                    p.drawImage(0, 0, a);
                    p.drawImage(a.width(), 0, b);
                }
                const int inA = static_cast<int>(valuesOf(a).groups.size());
                const Ink both = valuesOf(row);
                ASSERT_EQ(both.groups.size(), inA + valuesOf(b).groups.size()) << "values run together";
                const QList<int> gaps = gapsBetween(both);
                int widestInside = 0;
                for (qsizetype i = 0; i < gaps.size(); ++i)
                    if (i != inA - 1)
                        widestInside = std::max(widestInside, gaps.at(i));
                EXPECT_GE(gaps.at(inA - 1), 2 * widestInside) << "the two diagrams' values read as one list";
            }
        }
    }
}

// A name the dialogs accept (twenty characters at most) reads on every
// diagram from its start, in readable type, never cut at either edge: a
// different first letter shows.
TEST(DiagramLegibility, TheLongestNamesReadFromTheirStart) {
    const QString tail = "cdefghijklmnopqrstu";  // twenty characters with the first
    const QString wide(19, QLatin1Char('W'));
    for (const char *family : {"4str", "6str"}) {
        const QString values = QString(family) == "4str" ? "3:0,0,0,3" : "3:X,3,2,0,1,0";
        for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
            for (const QString &rest : {tail, wide, QString("m7")}) {
                SCOPED_TRACE(std::string(family) + (target == DiagramTarget::Window ? " window " : " page ") +
                             rest.toStdString());
                // "B" and "R" are as wide as each other in the name's type.
                const QImage b = draw(family, values + "<B" + rest + ">11", 0, target);
                const QImage r = draw(family, values + "<R" + rest + ">11", 0, target);
                const QRect band(0, 0, b.width(), 14);
                const Ink ink = inkOf(b, band, 1);
                ASSERT_FALSE(ink.box.isEmpty());
                EXPECT_GE(ink.box.left(), 1) << "cut at the left edge";
                EXPECT_LE(ink.box.right(), b.width() - 2) << "cut at the right edge";
                EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
                EXPECT_NE(b.copy(band), r.copy(band)) << "the name's first letter does not show";
            }
        }
    }
}
