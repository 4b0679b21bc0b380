#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QCheckBox;
class QLabel;

namespace tavrel::app {

class ColorSwatch;

// What the font lists ask of the system's fonts. The real answers come from
// QFontDatabase; tests hand in a made-up font collection.
struct FontQuery {
    std::function<QStringList()> families;
    // The faces of a family; empty when the system has no such family.
    std::function<QStringList(const QString &family)> styles;
    std::function<bool(const QString &family, const QString &style)> isFixedPitch;
    // Outline fonts scale to every size; bitmap fonts offer few.
    std::function<bool(const QString &family, const QString &style)> isScalable;

    static FontQuery system();
};

namespace FontChoices {

inline const QString kSampleText = QStringLiteral("AaBbYyZz");

// The sizes offered for an outline font and for every other font.
const QStringList &trueTypeSizes();
const QStringList &otherSizes();

// Whether the family is an outline font, judged by its first face. A name no
// family has leaves the answer of the previous test in force.
bool isTrueTypeFont(const QString &family, const FontQuery &query = FontQuery::system());
// Forgets the last answer (test isolation only; the program never resets it).
void resetTrueTypeAnswer();

// Replaces the size list's items with the sizes for that font; nothing selected.
void fillFontSizes(const QString &family, QComboBox *sizes, const FontQuery &query = FontQuery::system());

// Families whose faces are all fixed-pitch, in the system's order; "Terminal"
// is never among them.
QStringList fixedPitchFamilies(const FontQuery &query = FontQuery::system());
// Whether `family` is one fixedPitchFamilies lists.
bool isFixedPitchFamily(const QString &family, const FontQuery &query = FontQuery::system());

// A sample panel's own sheet: the text in `ink` on white, whatever the
// interface style says.
QString samplePanelSheet(const QColor &ink);

// The sample panel shows "AaBbYyZz" in the chosen font, size (10 without a
// chosen size), style and the swatch's colour, centred.
void showFontSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const ColorSwatch *color,
                    const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline);
// The same in a fixed ink, for a sample whose colour is no setting.
void showFontSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const QColor &ink,
                    const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline);
// As showFontSample, in capitals while ALL CAPS is checked.
void showTitleSample(QLabel *panel, const QComboBox *fn, const QComboBox *fs, const ColorSwatch *color,
                     const QCheckBox *bold, const QCheckBox *italics, const QCheckBox *underline,
                     const QCheckBox *allCaps);

}  // namespace FontChoices
}  // namespace tavrel::app
