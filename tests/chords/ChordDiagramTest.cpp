#include "chords/ChordDiagram.h"
#include "chords/DiagramBatch.h"
#include "chords/DiagramPicture.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QPainter>
#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace tavrel::chords;
using tavrel::chords::test::draw;
using tavrel::Error;
using tavrel::test::TestEnv;

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

const char *const kDot[7] = {"WWBBBWW", "WBBBBBW", "BBBBBBB", "BBBBBBB", "BBBBBBB", "WBBBBBW", "WWBBBWW"};
const char *const kRing[7] = {"WWBBBWW", "WBWWWBW", "BWWWWWB", "BWWWWWB", "BWWWWWB", "WBWWWBW", "WWBBBWW"};
const char *const kCross[7] = {"BWWWWWB", "WBWWWBW", "WWBWBWW", "WWWBWWW", "WWBWBWW", "WBWWWBW", "BWWWWWB"};

// True when the 7 x 7 block at (x, y) is exactly the symbol.
::testing::AssertionResult symbolAt(const QImage &img, int x, int y, const char *const rows[7]) {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) {
            const QRgb want = rows[r][c] == 'B' ? kBlack : kWhite;
            if (img.pixel(x + c, y + r) != want)
                return ::testing::AssertionFailure()
                       << "pixel (" << x + c << ", " << y + r << ") differs from the symbol at (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

bool allWhite(const QImage &img, const QRect &r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.pixel(x, y) != kWhite)
                return false;
    return true;
}

int blackCount(const QImage &img, const QRect &r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += img.pixel(x, y) == kBlack;
    return n;
}

// The fret-number label i (0..3) of a picture, as a strip of pixels.
QImage fretLabel(const QImage &img, int x, int i) { return img.copy(x, 19 + 12 * i, img.width() - x, 12); }

}  // namespace

TEST(ChordDiagram, PictureSizesByFamilyAndTarget) {
    EXPECT_EQ(ChordDiagram::imageGeometry("6str", DiagramTarget::Window), QRect(1, 4, 100, 82));
    EXPECT_EQ(ChordDiagram::imageGeometry("6str", DiagramTarget::Page), QRect(4, 4, 100, 82));
    EXPECT_EQ(ChordDiagram::imageGeometry("4str", DiagramTarget::Window), QRect(15, 4, 72, 82));
    EXPECT_EQ(ChordDiagram::imageGeometry("4str", DiagramTarget::Page), QRect(4, 4, 72, 82));
}

TEST(ChordDiagram, GuitarGridAndSymbolsWithoutCapo) {
    const QImage img = draw("6str", "3:X,3,2,0,1,0<C>11", 0);
    EXPECT_TRUE(symbolAt(img, 11, 15, kCross));
    EXPECT_TRUE(symbolAt(img, 21, 44, kDot));
    EXPECT_TRUE(symbolAt(img, 31, 34, kDot));
    EXPECT_TRUE(symbolAt(img, 41, 15, kRing));
    EXPECT_TRUE(symbolAt(img, 51, 24, kDot));
    EXPECT_TRUE(symbolAt(img, 61, 15, kRing));

    // Frame (14,22)-(65,62) covers 14..64 and 22..61; lines leave out their end point.
    struct Probe {
        int x, y;
        QRgb colour;
    };
    const Probe probes[] = {
        {14, 22, kBlack}, {64, 22, kBlack}, {65, 22, kWhite}, {14, 61, kBlack}, {64, 61, kBlack},
        {14, 62, kWhite}, {13, 40, kWhite}, {40, 23, kBlack}, {64, 23, kBlack}, {40, 24, kWhite},
        {17, 32, kBlack}, {64, 52, kBlack}, {65, 42, kWhite}, {24, 27, kBlack}, {54, 61, kBlack},
        {54, 62, kWhite}, {19, 37, kWhite}, {59, 57, kWhite}, {44, 60, kBlack}, {34, 47, kBlack},
    };
    for (const Probe &p : probes)
        EXPECT_EQ(img.pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
    EXPECT_TRUE(allWhite(img, QRect(0, 15, 11, 16)));  // no capo number
    EXPECT_GT(blackCount(img, QRect(0, 0, 82, 13)), 0);  // the name
    EXPECT_GT(blackCount(img, QRect(0, 69, 82, 13)), 20);  // the values label
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(blackCount(img, QRect(71, 19 + 12 * i, 11, 12)), 0) << i;
}

TEST(ChordDiagram, CapoDrawsBlueBarRaisesFretNumbersAndKeepsSymbols) {
    const QString line = "3:X,3,2,0,1,0<C>11";
    const QImage plain = draw("6str", line, 0);
    const QImage capo = draw("6str", line, 2);
    for (int x = 11; x <= 67; ++x)
        for (const int y : {22, 23})
            EXPECT_EQ(capo.pixel(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(capo.pixel(10, 22), kWhite);
    EXPECT_EQ(capo.pixel(68, 23), kWhite);
    EXPECT_EQ(capo.pixel(14, 24), kBlack);  // the frame goes on below the bar
    EXPECT_EQ(capo.copy(11, 24, 57, 45), plain.copy(11, 24, 57, 45));  // grid body and dots
    for (const int x : {11, 41, 61})
        EXPECT_EQ(capo.copy(x, 15, 7, 7), plain.copy(x, 15, 7, 7));
    EXPECT_GT(blackCount(capo, QRect(0, 17, 11, 13)), 0);  // capo number 2

    // Without capo the labels read 1 2 3 4, with capo 2 they read 3 4 5 6.
    EXPECT_EQ(fretLabel(capo, 71, 0), fretLabel(plain, 71, 2));
    EXPECT_EQ(fretLabel(capo, 71, 1), fretLabel(plain, 71, 3));
    EXPECT_NE(fretLabel(capo, 71, 0), fretLabel(plain, 71, 0));
    // Capo 2 at base fret 1 labels the first space 3, as base fret 3 does without capo.
    const QImage base3 = draw("6str", "5:X,3,5,5,5,3<C>12", 0);
    EXPECT_NE(fretLabel(base3, 71, 0), fretLabel(plain, 71, 0));
    const QImage base2 = draw("6str", "5:X,2,4,4,4,5<Cx>12", 0);
    const QImage base1capo1 = draw("6str", "3:X,3,2,0,1,0<C>11", 1);
    EXPECT_EQ(fretLabel(base2, 71, 0), fretLabel(base1capo1, 71, 0));
}

TEST(ChordDiagram, TwoDigitFretNumbersKeepTheirLastDigit) {
    // Base fret 9 labels the spaces 9 10 11 12; a capo pushes the labels to
    // 16..19 and 13..16. Each label is whole: its ink stops short of the
    // picture's right edge, and the grid beside it stays as drawn.
    const struct {
        const char *family, *line;
        int capo;
        int gridRight;  // first column right of the grid
    } cases[] = {
        {"6str", "12:X,12,11,9,10,9<Gx>11", 0, 65},
        {"6str", "12:X,12,11,9,10,9<Gx>11", 7, 65},
        {"4str", "12:9,9,10,12<Gy>11", 4, 45},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.family) + " capo " + std::to_string(c.capo));
        const QImage img = draw(c.family, c.line, c.capo);
        const int edge = img.width() - 1;
        EXPECT_EQ(blackCount(img, QRect(c.gridRight - 1, 24, 1, 38)), 38) << "the grid's right side is whole";
        for (int i = 0; i < 4; ++i) {
            const int top = 19 + 12 * i;
            EXPECT_EQ(blackCount(img, QRect(edge, top, 1, 12)), 0) << "label " << i << " is cut";
            EXPECT_GT(blackCount(img, QRect(c.gridRight + 1, top, edge - c.gridRight - 1, 12)), 0)
                << "label " << i;
        }
    }
}

TEST(ChordDiagram, HighFretPlacesDotsInTheFourSpaces) {
    struct Case {
        int fret, high, top;
    };
    const Case cases[] = {{1, 3, 24}, {2, 3, 34}, {3, 3, 44}, {4, 4, 54}, {5, 8, 24}, {6, 8, 34},
                          {7, 8, 44}, {8, 8, 54}, {5, 3, 0},  {4, 8, 0},  {9, 8, 0},
                          // Whatever a hand-edited database holds.
                          {INT_MIN, 3, 0}, {INT_MIN, INT_MAX, 0}, {INT_MAX, 3, 0}, {INT_MAX, INT_MAX, 54},
                          {INT_MAX - 3, INT_MAX, 24}, {1, INT_MIN, 24}, {INT_MIN, INT_MIN, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(ChordDiagram::symbolRow(c.fret, c.high), c.top) << c.fret << " " << c.high;
    // Such lines draw, with their fret numbers, in both families and with a capo.
    for (const char *line : {"2147483647:X,2147483647,2147483644,0,1,0<Far>11", "-2147483648:X,-2147483648,2,0,1,0<Neg>11"})
        for (const char *family : {"6str", "4str"})
            for (int capo : {0, 2147483647, INT_MIN})
                EXPECT_FALSE(draw(family, line, capo).isNull()) << line << " " << family << " " << capo;

    const QImage img = draw("6str", "8:X,5,7,8,0,X<Hi>11", 0);
    EXPECT_TRUE(symbolAt(img, 21, 24, kDot));
    EXPECT_TRUE(symbolAt(img, 31, 44, kDot));
    EXPECT_TRUE(symbolAt(img, 41, 54, kDot));
    EXPECT_TRUE(symbolAt(img, 51, 15, kRing));
    EXPECT_TRUE(symbolAt(img, 61, 15, kCross));
    // Fret numbers 5 6 7 8 are the labels 5..8 of a base-fret-1 picture with capo 4.
    const QImage capo4 = draw("6str", "3:X,3,2,0,1,0<C>11", 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fretLabel(img, 71, i), fretLabel(capo4, 71, i)) << i;

    // A stored highFret of 3 with a fret 5 puts that dot at the picture's top.
    const QImage top = draw("6str", "3:X,5,2,0,1,0<C>11", 0);
    EXPECT_TRUE(symbolAt(top, 21, 0, kDot));
}

TEST(ChordDiagram, UkuleleGridWithAndWithoutCapo) {
    const QImage img = draw("4str", "3:0,0,0,3<C>11", 0);
    EXPECT_EQ(img.size(), QSize(72, 82));
    EXPECT_TRUE(symbolAt(img, 11, 15, kRing));
    EXPECT_TRUE(symbolAt(img, 21, 15, kRing));
    EXPECT_TRUE(symbolAt(img, 31, 15, kRing));
    EXPECT_TRUE(symbolAt(img, 41, 44, kDot));
    EXPECT_EQ(img.pixel(44, 30), kBlack);  // right side of the frame
    EXPECT_EQ(img.pixel(45, 30), kWhite);
    EXPECT_EQ(img.pixel(44, 23), kBlack);
    EXPECT_EQ(img.pixel(34, 50), kBlack);
    EXPECT_EQ(img.pixel(46, 40), kWhite);
    EXPECT_GT(blackCount(img, QRect(48, 19, 10, 12)), 0);  // fret number 1

    const QImage capo = draw("4str", "2:2,2,2,X<D>11", 3, DiagramTarget::Page);
    EXPECT_EQ(capo.size(), QSize(72, 82));
    for (int x = 11; x <= 47; ++x)
        EXPECT_EQ(capo.pixel(x, 22), kBlue) << x;
    EXPECT_EQ(capo.pixel(48, 22), kWhite);
    EXPECT_TRUE(symbolAt(capo, 11, 34, kDot));
    EXPECT_TRUE(symbolAt(capo, 41, 15, kCross));
    EXPECT_GT(blackCount(capo, QRect(0, 17, 11, 13)), 0);
}

TEST(ChordDiagram, LabelsAndDrawingState) {
    ChordDiagram d;
    QImage img = ChordDiagram::createImage("6str", DiagramTarget::Window);
    d.drawLine(img, "6str", "3:X,3,2,0,1,0<C>03", 0);
    EXPECT_EQ(d.VarLabel, "Variation: 3");
    EXPECT_EQ(d.PreferLabel, "Not Preferred");
    EXPECT_EQ(d.Name, "C");
    EXPECT_EQ(d.EditTab, "X,3,2,0,1,0");
    EXPECT_EQ(d.baseFret, 1);

    // A single space draws no values label; a real values text does.
    QImage blank = ChordDiagram::createImage("6str", DiagramTarget::Window);
    d.EditTab = " ";
    d.drawValues(blank, 6);
    EXPECT_TRUE(allWhite(blank, blank.rect()));
    d.EditTab = "X,3,2,0,1,0";
    d.drawValues(blank, 6);
    EXPECT_GT(blackCount(blank, blank.rect()), 0);

    // The name is centred; one wider than the picture starts left of it and is cut.
    QImage narrow = ChordDiagram::createImage("6str", DiagramTarget::Window);
    d.Name = "I";
    d.drawName(narrow);
    EXPECT_TRUE(allWhite(narrow, QRect(0, 0, 30, 13)));
    EXPECT_TRUE(allWhite(narrow, QRect(50, 0, 32, 13)));
    QImage wide = ChordDiagram::createImage("6str", DiagramTarget::Window);
    d.Name = "WWWWWWWWWWWWWWWW";
    d.drawName(wide);
    EXPECT_GT(blackCount(wide, QRect(0, 0, 3, 13)), 0);
    EXPECT_GT(blackCount(wide, QRect(79, 0, 3, 13)), 0);
}

TEST(ChordDiagram, BadValuesEndTheDrawingWithAConversionError) {
    ChordDiagram d;
    QImage img = ChordDiagram::createImage("6str", DiagramTarget::Window);
    // No capo chosen (a song's capo the list does not hold) reaches the
    // drawing as fret 0: drawn as without a capo, with no bar and no error.
    QImage zero = ChordDiagram::createImage("6str", DiagramTarget::Window);
    d.drawLine(zero, "6str", "3:X,3,2,0,1,0<C>11", 0);
    EXPECT_NO_THROW(d.drawLine(img, "6str", "3:X,3,2,0,1,0<C>11", 0));
    EXPECT_EQ(img, zero);
    EXPECT_NE(img.pixel(30, 22), kBlue);

    // A bad fourth value: the columns before it are drawn.
    try {
        d.drawLine(img, "6str", "3:X,3,2,q,1,0<C>11", 0);
        FAIL() << "drew a value that is not a number";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "'q' is not a valid integer value");
    }
    EXPECT_TRUE(symbolAt(img, 31, 34, kDot));
    EXPECT_FALSE(symbolAt(img, 51, 24, kDot));  // the column after it is not
    EXPECT_THROW(d.drawLine(img, "6str", "x:X,3,2,0,1,0<C>11", 0), Error);
}

// Reading a chord without drawing it leaves the state drawing leaves, and
// fails where drawing fails, with the same first error.
TEST(ChordDiagram, ReadingAChordAgreesWithDrawingIt) {
    struct Case {
        const char *what, *family, *line;
        int capo;
    };
    const Case cases[] = {
        {"six strings", "6str", "3:X,3,2,0,1,0<C>03", 0},
        {"four strings ignore the fifth value", "4str", "5:2,4,5,X,q<Bbmaj7>12", 0},
        {"high up the neck", "6str", "8:X,5,7,8,0,X<F#m7/C#>11", 3},
        {"no capo chosen", "6str", "3:X,3,2,0,1,0<C>11", 0},
        {"high fret that is no number", "6str", "x:X,3,2,0,1,0<C>11", 0},
        {"fourth value that is no number", "6str", "3:X,3,2,q,1,0<C>11", 2},
        {"high fret and a value both bad: the high fret is read first", "6str", "x:X,q,2,0,1,0<C>11", 0},
    };
    auto outcome = [](const std::function<void()> &f) {
        try {
            f();
            return QString();
        } catch (const Error &e) {
            return e.message();
        }
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChordDiagram drawn, read;
        // Both start from another chord, as the window's diagram does.
        QImage img = ChordDiagram::createImage(c.family, DiagramTarget::Window);
        drawn.drawLine(img, "6str", "5:X,0,2,2,2,5<A>02", 1);
        read = drawn;
        const QString drawError = outcome([&] { drawn.drawLine(img, c.family, c.line, c.capo); });
        const QString readError = outcome([&] { read.readLine(c.family, c.line, c.capo); });
        EXPECT_EQ(readError, drawError);
        EXPECT_EQ(read.Name, drawn.Name);
        EXPECT_EQ(read.EditTab, drawn.EditTab);
        EXPECT_EQ(read.VarLabel, drawn.VarLabel);
        EXPECT_EQ(read.PreferLabel, drawn.PreferLabel);
        EXPECT_EQ(read.highFret, drawn.highFret);
        EXPECT_EQ(read.baseFret, drawn.baseFret);
        EXPECT_EQ(read.drawnCapo, drawn.drawnCapo);
        EXPECT_EQ(read.columnValues, drawn.columnValues);
    }
}

// A strip of diagrams compared with the committed reference picture. Set
// TAVREL_UPDATE_FIXTURES=1 to rewrite the reference after a deliberate change.
TEST(ChordDiagram, MatchesReferencePicture) {
    struct Item {
        const char *family, *line;
        int capo;
        DiagramTarget target;
    };
    const Item items[] = {
        {"6str", "3:X,3,2,0,1,0<C>11", 0, DiagramTarget::Window},
        {"6str", "3:X,3,2,0,1,0<C>11", 2, DiagramTarget::Page},
        {"6str", "8:X,5,7,8,0,X<F#m7/C#>11", 0, DiagramTarget::Window},
        {"4str", "3:0,0,0,3<C>11", 0, DiagramTarget::Window},
        {"4str", "5:2,4,5,X<Bbmaj7>02", 5, DiagramTarget::Page},
    };
    QImage strip(5 * 100, 82, QImage::Format_RGB32);
    strip.fill(Qt::gray);
    {
        QPainter p(&strip);
        int x = 0;
        for (const Item &it : items) {
            p.drawImage(x, 0, draw(it.family, it.line, it.capo, it.target));
            x += 100;
        }
    }
    const QString ref = TestEnv::fixture("chords-diagrams.png");
    if (qEnvironmentVariableIntValue("TAVREL_UPDATE_FIXTURES") == 1) {
        ASSERT_TRUE(strip.save(ref));
    }
    QImage expected(ref);
    ASSERT_FALSE(expected.isNull()) << "missing " << ref.toStdString();
    expected = expected.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(expected.size(), strip.size());
    int differing = 0;
    for (int y = 0; y < strip.height(); ++y)
        for (int x = 0; x < strip.width(); ++x)
            differing += strip.pixel(x, y) != expected.pixel(x, y);
    EXPECT_EQ(differing, 0);
    if (differing)
        strip.save(QDir::tempPath() + "/chords-diagrams-actual.png");
}

// Six two-digit frets are wider than the picture in the label's own type:
// they are drawn closer or smaller, every one of them whole inside the
// picture, which keeps its size. Each value can be told by its pixels.
TEST(ChordDiagram, EveryStringValueShowsUnderTheGrid) {
    const struct {
        const char *family;
        QStringList values;
    } cases[] = {
        {"6str", {"10", "10", "12", "10", "11", "10"}},
        {"6str", {"X", "12", "14", "15", "13", "X"}},
        {"4str", {"10", "10", "12", "11"}},
    };
    for (const auto &c : cases) {
        for (const DiagramTarget target : {DiagramTarget::Window, DiagramTarget::Page}) {
            SCOPED_TRACE(c.values.join(",").toStdString() + (target == DiagramTarget::Window ? " window" : " page"));
            auto line = [](const QStringList &values) { return "15:" + values.join(",") + "<Q>11"; };
            const QImage img = draw(c.family, line(c.values), 0, target);
            EXPECT_EQ(img.size(), ChordDiagram::createImage(c.family, target).size());
            const QRect row(0, 68, img.width(), img.height() - 68);
            EXPECT_GT(blackCount(img, row), 0);
            EXPECT_EQ(blackCount(img, QRect(0, 68, 1, row.height())), 0) << "cut at the left";
            EXPECT_EQ(blackCount(img, QRect(img.width() - 1, 68, 1, row.height())), 0) << "cut at the right";
            for (int k = 0; k < c.values.size(); ++k) {
                QStringList other = c.values;
                other[k] = other[k] == "X" ? "0" : other[k].left(1) + "7";
                const QImage changed = draw(c.family, line(other), 0, target);
                EXPECT_NE(img.copy(row), changed.copy(row)) << "value " << k + 1 << " does not show";
            }
        }
    }
}
