/*
 * Fills the settings dialog's font lists and sample panels. FontQuery::system answers font
 * questions from QFontDatabase, and every helper takes a FontQuery so another collection can stand
 * in. fillFontSizes chooses its size list through isTrueTypeFont, whose last answer is kept in
 * g_trueType and carries over into later calls. All the sample functions end in showSample, which
 * reads the family list, the size list and the style boxes, then restyles the label.
 */
#include "app/settingsdialog/FontChoices.h"

#include "app/settingsdialog/ColorSwatch.h"
#include "platform/TextFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>

namespace tavrel::app {

FontQuery FontQuery::system() {
    FontQuery q;
    q.families = [] { return QFontDatabase::families(); };
    q.styles = [](const QString &family) {
        // An unknown family gets an empty list rather than whatever QFontDatabase::styles returns
        // for it.
        if (!QFontDatabase::families().contains(family))
            return QStringList();
        return QFontDatabase::styles(family);
    };
    q.isFixedPitch = [](const QString &family, const QString &style) {
        return QFontDatabase::isFixedPitch(family, style);
    };
    q.isScalable = [](const QString &family, const QString &style) {
        return QFontDatabase::isScalable(family, style);
    };
    return q;
}

namespace FontChoices {

QString samplePanelSheet(const QColor &ink) {
    return QStringLiteral("QLabel { color: %1; background-color: #ffffff; }").arg(ink.name());
}

namespace {
// The last outline-font answer; only isTrueTypeFont sets it and only resetTrueTypeAnswer clears
// it.
bool g_trueType = false;

QString selectedText(const QComboBox *cb) {
    const int i = cb->currentIndex();
    // With nothing selected, currentIndex is -1 and the text is empty.
    return i >= 0 ? cb->itemText(i) : QString();
}

QColor swatchInk(const ColorSwatch *color) { return platform::toQColor(color->brushColor(), Qt::black); }

void showSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const QColor &ink,
                const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline,
                const QString &caption) {
    QFont f = panel->font();
    f.setFamily(selectedText(fn));
    QString size = selectedText(fs);
    if (size.isEmpty())
        size = QStringLiteral("10");
    const int points = platform::toIntIn(size, 0, 500);
    // Only a positive result changes the point size, so a 0 from toIntIn keeps the panel's own
    // size.
    if (points > 0)
        f.setPointSize(points);
    f.setBold(bold->isChecked());
    f.setItalic(italics->isChecked());
    f.setUnderline(underline->isChecked());
    panel->setFont(f);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, ink);
    panel->setPalette(pal);
    // The panel's own sheet outranks any interface style's, which would
    // otherwise recolour the sample or its white ground.
    panel->setStyleSheet(samplePanelSheet(ink));
    panel->setAlignment(Qt::AlignCenter);
    panel->setText(caption);
}
}  // namespace

const QStringList &trueTypeSizes() {
    static const QStringList sizes{"7",  "8",  "9",  "10", "11", "12", "14", "16", "18",
                                   "20", "22", "24", "26", "28", "36", "48", "72"};
    return sizes;
}

const QStringList &otherSizes() {
    static const QStringList sizes{"7", "8", "9", "10", "12", "14", "16", "18", "20", "22", "24", "26", "28", "30"};
    return sizes;
}

bool isTrueTypeFont(const QString &family, const FontQuery &query) {
    const QStringList faces = query.styles(family);
    // Example: asking about an outline family and then about an unknown name returns true both
    // times.
    if (!faces.isEmpty())
        g_trueType = query.isScalable(family, faces.first());
    return g_trueType;
}

void resetTrueTypeAnswer() { g_trueType = false; }

void fillFontSizes(const QString &family, QComboBox *sizes, const FontQuery &query) {
    sizes->clear();
    sizes->addItems(isTrueTypeFont(family, query) ? trueTypeSizes() : otherSizes());
    // Index -1 leaves no size chosen, so later samples fall back to 10 points until one is picked.
    sizes->setCurrentIndex(-1);
}

bool isFixedPitchFamily(const QString &family, const FontQuery &query) {
    if (family == QLatin1String("Terminal"))
        return false;
    const QStringList faces = query.styles(family);
    // A family with no faces is not fixed-pitch, and a single proportional face is enough to
    // exclude a family.
    if (faces.isEmpty())
        return false;
    for (const QString &face : faces)
        if (!query.isFixedPitch(family, face))
            return false;
    return true;
}

QStringList fixedPitchFamilies(const FontQuery &query) {
    QStringList out;
    // Asks about every face of every family, so the cost grows with the whole font collection.
    for (const QString &family : query.families())
        if (isFixedPitchFamily(family, query))
            out << family;
    return out;
}

void showFontSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const ColorSwatch *color,
                    const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline) {
    // Turns the swatch's brush colour into the ink and hands over to the fixed-ink overload.
    showFontSample(panel, fn, fs, swatchInk(color), bold, italics, underline);
}

void showFontSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const QColor &ink,
                    const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline) {
    showSample(panel, fn, fs, ink, bold, italics, underline, kSampleText);
}

void showTitleSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const ColorSwatch *color,
                     const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline,
                     const QCheckBox *allCaps) {
    // Only the shown text is capitalised; the font itself gets no capitals setting.
    showSample(panel, fn, fs, swatchInk(color), bold, italics, underline,
               allCaps->isChecked() ? kSampleText.toUpper() : kSampleText);
}

}  // namespace FontChoices
}  // namespace tavrel::app
