#include "chords/ChordDiagram.h"

#include "chords/ChordDatabase.h"
#include "chords/ChordLine.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace tavrel::chords {

namespace {

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kCapoBlue(0, 0, 255);

// The three string symbols, 7 x 7, B = black.
const char *const kDot[7] = {"WWBBBWW", "WBBBBBW", "BBBBBBB", "BBBBBBB", "BBBBBBB", "WBBBBBW", "WWBBBWW"};
const char *const kRing[7] = {"WWBBBWW", "WBWWWBW", "BWWWWWB", "BWWWWWB", "BWWWWWB", "WBWWWBW", "WWBBBWW"};
const char *const kCross[7] = {"BWWWWWB", "WBWWWBW", "WWBWBWW", "WWWBWWW", "WWBWBWW", "WBWWWBW", "BWWWWWB"};

QImage symbol(const char *const rows[7]) {
    QImage img(7, 7, QImage::Format_RGB32);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            img.setPixel(x, y, rows[y][x] == 'B' ? kBlack.rgb() : kWhite.rgb());
    return img;
}

const QImage &dotImage() {
    static const QImage img = symbol(kDot);
    return img;
}
const QImage &ringImage() {
    static const QImage img = symbol(kRing);
    return img;
}
const QImage &crossImage() {
    static const QImage img = symbol(kCross);
    return img;
}

// 8 point at 96 dots per inch is an 11 pixel em. Liberation Sans stands in
// for Arial with the same widths; DejaVu Sans for Lucida Sans, which Linux
// does not ship. Antialiasing off keeps labels pure black on white.
QFont labelFont(const char *family) {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(11);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}
const QFont &nameFont() {
    static const QFont f = labelFont("Liberation Sans");
    return f;
}
const QFont &numberFont() {
    static const QFont f = labelFont("DejaVu Sans");
    return f;
}

class Canvas {
public:
    explicit Canvas(QImage &image) : m_p(&image) { m_p.setRenderHint(QPainter::Antialiasing, false); }

    // A line from (x1, y) to (x2, y) leaving out its end point.
    void hline(int x1, int x2, int y, const QColor &c = kBlack) {
        if (x2 > x1)
            m_p.fillRect(x1, y, x2 - x1, 1, c);
    }
    void vline(int x, int y1, int y2) {
        if (y2 > y1)
            m_p.fillRect(x, y1, 1, y2 - y1, kBlack);
    }
    // Outline on x1..x2-1, y1..y2-1, white inside.
    void rectangle(int x1, int y1, int x2, int y2) {
        m_p.fillRect(x1, y1, x2 - x1, y2 - y1, kWhite);
        hline(x1, x2, y1);
        hline(x1, x2, y2 - 1);
        vline(x1, y1, y2);
        vline(x2 - 1, y1, y2);
    }
    void image(int x, int y, const QImage &img) { m_p.drawImage(x, y, img); }
    // `width` black pixels from (x, y) to the right.
    void dot(int x, int y, int width) { m_p.fillRect(x, y, width, 1, kBlack); }
    // Text with its cell's top-left at (x, y) on a white background.
    void text(int x, int y, const QString &s, const QFont &font) {
        if (s.isEmpty())
            return;
        const QFontMetrics fm(font);
        m_p.fillRect(x, y, fm.horizontalAdvance(s), fm.height(), kWhite);
        m_p.setFont(font);
        m_p.setPen(kBlack);
        m_p.drawText(x, y + fm.ascent(), s);
    }

private:
    QPainter m_p;
};

// The grid both families share; `right` is the last string's x + 1.
void grid(QImage &image, int right, bool capo) {
    Canvas c(image);
    c.rectangle(14, 22, right, 62);
    if (!capo)
        c.hline(14, right, 23);
    for (const int y : {32, 42, 52})
        c.hline(14, right, y);
    for (int x = 24; x < right - 1; x += 10)
        c.vline(x, 22, 62);
    // Last, so the strings do not cut through the bar.
    if (capo) {
        c.hline(11, right + 3, 22, kCapoBlue);
        c.hline(11, right + 3, 23, kCapoBlue);
    }
}

}  // namespace

QRect ChordDiagram::imageGeometry(const QString &family, DiagramTarget target) {
    // Each wide enough for six (or four) two-digit values under the grid in
    // readable type with room between them, for two-digit fret numbers well
    // clear of the outer string's dots, and for a margin at both sides, so
    // that diagrams standing side by side on the page keep apart.
    if (family == QLatin1String("6str"))
        return {target == DiagramTarget::Window ? 1 : 4, 4, 100, 82};
    if (target == DiagramTarget::Window)
        return {15, 4, 72, 82};
    return {4, 4, 72, 82};
}

QImage ChordDiagram::createImage(const QString &family, DiagramTarget target) {
    QImage img(imageGeometry(family, target).size(), QImage::Format_RGB32);
    img.fill(kWhite);
    return img;
}

void ChordDiagram::clearImage(QImage &image) { image.fill(kWhite); }
void ChordDiagram::drawGrid(QImage &image) { grid(image, 65, false); }
void ChordDiagram::drawCapoGrid(QImage &image) { grid(image, 65, true); }
void ChordDiagram::drawFourStringGrid(QImage &image) { grid(image, 45, false); }
void ChordDiagram::drawFourStringCapoGrid(QImage &image) { grid(image, 45, true); }

void ChordDiagram::capoGrid(QImage &image, int capo, bool sixStrings) {
    clearImage(image);
    if (capo == 0) {
        drawnCapo = 0;
        sixStrings ? drawGrid(image) : drawFourStringGrid(image);
        return;
    }
    sixStrings ? drawCapoGrid(image) : drawFourStringCapoGrid(image);
    drawnCapo = capo;
}

void ChordDiagram::drawGridForCapo(QImage &image, int capo) { capoGrid(image, capo, true); }
void ChordDiagram::drawFourStringGridForCapo(QImage &image, int capo) { capoGrid(image, capo, false); }

void ChordDiagram::drawMuted(int x, int y, QImage &image) { Canvas(image).image(x, y, crossImage()); }
void ChordDiagram::drawOpen(int x, int y, QImage &image) { Canvas(image).image(x, y, ringImage()); }
void ChordDiagram::drawFretted(int x, int y, QImage &image) { Canvas(image).image(x, y, dotImage()); }

namespace {

// Blank columns at each side of the labels under and above the grid: two
// diagrams side by side on the page keep twice this between them, more than
// lies between two values of one diagram.
constexpr int kMargin = 4;
// The smallest type the labels shrink to: digits and capitals 7 pixels tall.
constexpr int kSmallestType = 9;
// The fret numbers keep twice the room that lies between the dots of two
// neighbouring strings (10 apart, 7 wide) from the outer string's dots.
constexpr int kNumbersFromDots = 2 * (10 - 7);

// The ink of a text drawn in a label's way, relative to the top-left of
// its cell: what the eye sees, which the font's own boxes only approach.
QRect inkOf(const QFont &font, const QString &text) {
    const QFontMetrics fm(font);
    constexpr int kPad = 4;
    QImage scratch(fm.horizontalAdvance(text) + 2 * kPad + fm.height(), fm.height() + 2 * kPad, QImage::Format_RGB32);
    scratch.fill(kWhite);
    {
        QPainter p(&scratch);
        p.setFont(font);
        p.setPen(kBlack);
        p.drawText(kPad, kPad + fm.ascent(), text);
    }
    QRect ink;
    for (int y = 0; y < scratch.height(); ++y)
        for (int x = 0; x < scratch.width(); ++x)
            if (scratch.pixel(x, y) == kBlack.rgb())
                ink |= QRect(x - kPad, y - kPad, 1, 1);
    return ink;
}

// A muted string's value: a cross of two straight strokes from corner to
// corner, as tall as a digit. The bold "X" of small type draws its strokes
// upright through the middle rows and reads as an "I" with bars.
void drawCross(Canvas &canvas, int x, int top, int width, int height) {
    for (int row = 0; row < height; ++row) {
        const int left = height > 1 ? (row * (width - 1) + (height - 1) / 2) / (height - 1) : 0;
        canvas.dot(x + left, top + row, 1);
        canvas.dot(x + width - 1 - left, top + row, 1);
    }
}

}  // namespace

void ChordDiagram::drawName(QImage &image) const {
    // A name too wide for the picture in the label's type is drawn smaller,
    // and only then cut short at its end, so that it always reads from its
    // start and never runs off either edge.
    QFont font = nameFont();
    // Names may come nearer the edges than the values do: only the longest
    // fill the picture, and a name is read as one word, not as a list.
    constexpr int kNameMargin = 2;
    const int room = image.width() - 2 * kNameMargin;
    while (QFontMetrics(font).horizontalAdvance(Name) > room && font.pixelSize() > kSmallestType)
        font.setPixelSize(font.pixelSize() - 1);
    const QFontMetrics fm(font);
    const QString shown = fm.horizontalAdvance(Name) > room ? fm.elidedText(Name, Qt::ElideRight, room) : Name;
    const int width = fm.horizontalAdvance(shown);
    Canvas(image).text(std::max(kNameMargin, (image.width() - width - 3) / 2), 0, shown, font);
}

void ChordDiagram::drawBaseFret(QImage &image, bool sixStrings) const {
    Canvas c(image);
    c.text(0, 17, drawnCapo == 0 ? QString() : QString::number(drawnCapo), numberFont());
    // The outer string's dots end at its x + 3.
    const int inkFrom = (sixStrings ? 64 : 44) + 4 + kNumbersFromDots;
    for (int i = 0; i < 4; ++i) {
        // A number too wide for the room right of the grid (one that only a
        // file can hold) is drawn smaller rather than closer to the dots.
        const QString number = QString::number(qint64(baseFret) + drawnCapo + i);
        QFont font = numberFont();
        while (inkFrom + inkOf(font, number).width() > image.width() - 2 && font.pixelSize() > 7)
            font.setPixelSize(font.pixelSize() - 1);
        c.text(inkFrom - inkOf(font, number).left(), 19 + 12 * i, number, font);
    }
}

void ChordDiagram::drawValues(QImage &image, int strings) const {
    if (EditTab.isEmpty() || EditTab == QLatin1String(" "))
        return;
    QStringList fields;
    for (int k = 0; k < strings; ++k)
        fields.append(commaField(EditTab, k));
    // Each value is set by its ink, a fixed gap after the one before: the
    // widest type that fits with a gap of four blank columns, else three;
    // never smaller than readable type, however wide the values.
    const int room = image.width() - 2 * kMargin;
    QFont font = numberFont();
    QList<QRect> inks;
    int gap = 4;
    const auto measure = [&] {
        inks.clear();
        // A muted string's cross takes a digit's place; an odd width
        // crosses its strokes in one column.
        for (const QString &f : fields) {
            inks << inkOf(font, f == QLatin1String("X") ? QStringLiteral("0") : f);
            if (f == QLatin1String("X"))
                inks.last().setWidth(inks.last().width() | 1);
        }
        int total = gap * (static_cast<int>(fields.size()) - 1);
        for (const QRect &r : inks)
            total += r.width();
        return total;
    };
    int total = 0;
    bool fits = false;
    for (int px = font.pixelSize(); px >= kSmallestType && !fits; --px) {
        font.setPixelSize(px);
        for (const int g : {4, 3}) {
            gap = g;
            total = measure();
            if ((fits = total <= room))
                break;
        }
    }
    constexpr int kTop = 69;
    Canvas canvas(image);
    int x = std::max(0, (image.width() - total) / 2);
    for (int k = 0; k < fields.size(); ++k) {
        const QRect &ink = inks.at(k);
        if (fields.at(k) == QLatin1String("X"))
            drawCross(canvas, x, kTop + ink.top(), ink.width(), ink.height());
        else
            canvas.text(x - ink.left(), kTop, fields.at(k), font);
        x += ink.width() + gap;
    }
}

void ChordDiagram::findBaseFret() {
    const int h = lineNumber(highFret);
    baseFret = h > 4 ? h - 3 : 1;
}

int ChordDiagram::symbolRow(int fret, int highFret) {
    // Frets come from files and may be any int: 64-bit keeps the sum exact.
    const qint64 first = highFret > 4 ? qint64(highFret) - 3 : 1;
    const qint64 space = fret - first;
    return space >= 0 && space <= 3 ? 24 + 10 * space : 0;
}

void ChordDiagram::drawColumn(int column, QImage &image) const {
    const int x = 11 + 10 * (column - 1);
    const QString &v = columnValues.at(column - 1);
    if (v == QLatin1String("X"))
        drawMuted(x, 15, image);
    else if (v == QLatin1String("0"))
        drawOpen(x, 15, image);
    else
        drawFretted(x, symbolRow(lineNumber(v), lineNumber(highFret)), image);
}

void ChordDiagram::takeLine(const QString &line, int strings) {
    const ChordLine c = ChordLine::readLast(line);
    Name = c.Name;
    EditTab = c.values;
    highFret = c.highFret;
    for (int k = 1; k <= 6; ++k)
        columnValues[k - 1] = k <= strings ? c.columnValue(k) : QString();
}

void ChordDiagram::drawLine(QImage &Image1, const QString &family, const QString &line, int capo) {
    const bool six = family == QLatin1String("6str");
    const int strings = six ? 6 : 4;
    capoGrid(Image1, capo, six);
    const ChordLine c = ChordLine::readLast(line);
    VarLabel = QStringLiteral("Variation: ") + c.variation;
    PreferLabel = c.Preferred == QLatin1String("1") ? QStringLiteral("Preferred") : QStringLiteral("Not Preferred");
    takeLine(line, strings);
    drawName(Image1);
    findBaseFret();
    drawBaseFret(Image1, six);
    drawValues(Image1, strings);
    for (int k = 1; k <= strings; ++k)
        drawColumn(k, Image1);
}

void ChordDiagram::readLine(const QString &family, const QString &line, int capo) {
    const int strings = family == QLatin1String("6str") ? 6 : 4;
    // The checks of the drawing, in its order, so the first error is the same.
    drawnCapo = capo;
    const ChordLine c = ChordLine::readLast(line);
    VarLabel = QStringLiteral("Variation: ") + c.variation;
    PreferLabel = c.Preferred == QLatin1String("1") ? QStringLiteral("Preferred") : QStringLiteral("Not Preferred");
    takeLine(line, strings);
    findBaseFret();
    for (int k = 1; k <= strings; ++k) {
        const QString &v = columnValues.at(k - 1);
        if (v != QLatin1String("X") && v != QLatin1String("0"))
            lineNumber(v);
    }
}

void ChordDiagram::drawPageLine(QImage &pagePicture, const QString &family, const QString &line, int capo) {
    const bool six = family == QLatin1String("6str");
    const int strings = six ? 6 : 4;
    capoGrid(pagePicture, capo, six);
    takeLine(line, strings);
    tabText = EditTab;
    drawName(pagePicture);
    findBaseFret();
    drawBaseFret(pagePicture, six);
    drawValues(pagePicture, strings);
    for (int k = 1; k <= strings; ++k)
        drawColumn(k, pagePicture);
}

}  // namespace tavrel::chords
