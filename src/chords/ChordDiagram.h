#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavrel::chords {

// Which of the library window's two pictures a drawing goes to: the one shown
// in the window, or the off-screen one whose copies go onto the page.
enum class DiagramTarget { Window, Page };

// Draws one chord line as a diagram: grid, capo bar, one symbol per string,
// name, capo and fret numbers, string values. Pixels follow GDI's rules (a
// line leaves out its end point, a rectangle covers x1..x2-1, y1..y2-1) and
// nothing is antialiased, so the picture is the same wherever it is drawn.
// Holds the drawing state of the last chord drawn.
class ChordDiagram {
public:
    // Geometry of the picture inside its panel, by family and target.
    static QRect imageGeometry(const QString &family, DiagramTarget target);
    // A white picture of that size.
    static QImage createImage(const QString &family, DiagramTarget target);

    // The window's selected line (six strings for "6str", else four) for the
    // capo's fret, 0 for none. Throws a conversion error for a value or
    // highFret that is not a number; what was drawn before stays.
    void drawLine(QImage &Image1, const QString &family, const QString &line, int capo);
    // The drawing state drawLine leaves (labels, fields, capo, base fret,
    // values) without drawing, failing with the error it would fail with: a
    // window that is not shown can read its chord now and draw it when the
    // picture is asked for.
    void readLine(const QString &family, const QString &line, int capo);
    // One page diagram on the off-screen picture.
    void drawPageLine(QImage &pagePicture, const QString &family, const QString &line, int capo);

    // Building blocks, public for the windows that draw an empty grid.
    static void clearImage(QImage &image);
    static void drawGrid(QImage &image);
    static void drawCapoGrid(QImage &image);
    static void drawFourStringGrid(QImage &image);
    static void drawFourStringCapoGrid(QImage &image);
    void drawGridForCapo(QImage &image, int capo);
    void drawFourStringGridForCapo(QImage &image, int capo);
    static void drawMuted(int x, int y, QImage &image);
    static void drawOpen(int x, int y, QImage &image);
    static void drawFretted(int x, int y, QImage &image);
    void drawName(QImage &image) const;
    void drawBaseFret(QImage &image, bool sixStrings) const;
    void drawValues(QImage &image, int strings) const;
    void findBaseFret();
    void drawColumn(int column, QImage &image) const;
    // Top row of a fretted string's dot, 0 for a fret outside the four spaces.
    static int symbolRow(int fret, int highFret);

    // Drawing state.
    QStringList columnValues = QStringList(6);
    QString highFret;
    int baseFret = 1;
    int drawnCapo = 0;
    QString tabText;
    QString Name;     // the window's chord name field
    QString EditTab;  // the window's values field
    QString VarLabel;
    QString PreferLabel;

private:
    void takeLine(const QString &line, int strings);
    void capoGrid(QImage &image, int capo, bool sixStrings);
};

}  // namespace tavrel::chords
