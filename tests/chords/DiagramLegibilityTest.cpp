#include "chords/ChordDiagram.h"
#include "chords/DiagramPicture.h"

#include <QImage>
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

}  // namespace

// Two-digit fret numbers beside a four-string grid: each number whole, in
// type of the labels' own height, clear of the 4th string's dots (which end
// at x 47) and inside the picture, its two digits apart.
TEST(DiagramLegibility, FourStringFretNumbersStandClearAndReadable) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (const char *capo : {"Capo 0", "Capo 2", "Capo 10"}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + capo);
            // Frets 10 to 13 on the 4th string's side: a dot in every space.
            for (const char *line : {"13:10,11,12,13<W>11", "13:13,12,11,10<W>11", "24:21,22,23,24<W>11"}) {
                SCOPED_TRACE(line);
                const QImage img = draw("4str", line, capo, target);
                for (int i = 0; i < 4; ++i) {
                    SCOPED_TRACE(i);
                    const QRect band(48, 19 + 12 * i, img.width() - 48, 12);
                    const Ink ink = inkOf(img, band, 1);
                    ASSERT_FALSE(ink.box.isEmpty());
                    EXPECT_GE(ink.box.left(), 49) << "touches the dots";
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
            const QImage img = draw("4str", line, "Capo 0", target);
            const Ink ink = inkOf(img, QRect(0, 68, img.width(), img.height() - 68), 3);
            ASSERT_FALSE(ink.box.isEmpty());
            EXPECT_GE(ink.box.left(), 2) << "no room to the left neighbour";
            EXPECT_LE(ink.box.right(), img.width() - 3) << "no room to the right neighbour";
            EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
            EXPECT_EQ(ink.groups.size(), 4) << "values run together";
        }
    }
}

// The same beside a six-string grid, whose 6th string's dots end at x 67.
TEST(DiagramLegibility, SixStringFretNumbersStandClearAndReadable) {
    for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
        for (const char *capo : {"Capo 0", "Capo 2", "Capo 10"}) {
            SCOPED_TRACE(std::string(target == DiagramTarget::Window ? "window " : "page ") + capo);
            for (const char *line : {"13:X,X,13,12,11,10<W>11", "13:X,X,10,11,12,13<W>11", "24:X,X,21,22,23,24<W>11"}) {
                SCOPED_TRACE(line);
                const QImage img = draw("6str", line, capo, target);
                for (int i = 0; i < 4; ++i) {
                    SCOPED_TRACE(i);
                    const QRect band(68, 19 + 12 * i, img.width() - 68, 12);
                    const Ink ink = inkOf(img, band, 1);
                    ASSERT_FALSE(ink.box.isEmpty());
                    EXPECT_GE(ink.box.left(), 69) << "touches the dots";
                    EXPECT_LE(ink.box.right(), img.width() - 3) << "no room to the right neighbour";
                    EXPECT_GE(ink.box.height(), kLegibleHeight) << "type too small to read";
                    EXPECT_EQ(ink.groups.size(), 2) << "the two digits run together";
                }
            }
        }
    }
}
