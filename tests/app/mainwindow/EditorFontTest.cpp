/*
 * Checks how the editor font is built from three settings-file values (the font name, the editor
 * point size and the bold flag) on top of a starting font, under both rules for a name that is
 * empty or stored as "0", and that applyEditorFont puts the result on a plain-text editor. Each
 * case writes a whole settings file through the fixture and reopens it before reading.
 */
#include "app/mainwindow/EditorFont.h"
#include "app/settingsdialog/SettingsFixture.h"

#include <QPlainTextEdit>

namespace tavrel::test {
namespace {

class EditorFontTest : public SettingsTest {
protected:
    // Writes the given bytes as the settings file and then calls openSettingsFile, so the reads
    // that follow go through exactly this contents.
    void store(const QByteArray &contents) {
        TestEnv::writeFile(settingsPath(), contents);
        ini.openSettingsFile();
    }
};

// The editor starts in the design font; each row is what the settings file
// holds and what either rule makes of it.
TEST_F(EditorFontTest, ReadsNameSizeAndBoldUnderEitherFamilyRule) {
    struct Case {
        const char *what;
        QByteArray name, size, bold;
        QString familyApplied, familyKept;
        int points;
        bool isBold;
    };
    const QString design = "Bitstream Vera Sans Mono";
    // Sizes that are not a positive number fall back to the starting 10 points, and a size above
    // the cap is held at 500, so "900" gives 500. An empty name or "0" becomes the family under
    // Apply, but KeepCurrent keeps the design font. Only "1" turns bold on, so "0" and "yes" give
    // a plain font even though the start is bold.
    const Case cases[] = {
        {"all three stored", "DejaVu Sans Mono", "14", "0", "DejaVu Sans Mono", "DejaVu Sans Mono", 14, false},
        {"size above the cap", "DejaVu Sans", "900", "1", "DejaVu Sans", "DejaVu Sans", 500, true},
        {"size no number", "DejaVu Sans", "big", "1", "DejaVu Sans", "DejaVu Sans", 10, true},
        {"size zero", "DejaVu Sans", "0", "1", "DejaVu Sans", "DejaVu Sans", 10, true},
        {"size negative", "DejaVu Sans", "-3", "1", "DejaVu Sans", "DejaVu Sans", 10, true},
        {"size empty", "DejaVu Sans", "", "1", "DejaVu Sans", "DejaVu Sans", 10, true},
        {"name empty", "", "12", "1", "", design, 12, true},
        {"name never stored", "0", "12", "1", "0", design, 12, true},
        {"bold other than 1", "DejaVu Sans", "12", "yes", "DejaVu Sans", "DejaVu Sans", 12, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The three values live in three different sections, and the lines end in CRLF.
        store("[ChordLyrics]\r\nFontName=" + c.name + "\r\n[Editor]\r\nFontSize=" + c.size + "\r\n[CrdLL]\r\nFontBold=" +
              c.bold + "\r\n");
        // The start is a bold 10-point font, so every row shows which parts came from the file and
        // which were kept.
        QFont start(design);
        start.setPointSize(10);
        start.setBold(true);
        const QFont applied = app::editorFont(start, ini, app::UnnamedFamily::Apply);
        const QFont kept = app::editorFont(start, ini, app::UnnamedFamily::KeepCurrent);
        EXPECT_EQ(applied.family(), c.familyApplied);
        EXPECT_EQ(kept.family(), c.familyKept);
        for (const QFont &f : {applied, kept}) {
            EXPECT_EQ(f.pointSize(), c.points);
            EXPECT_EQ(f.bold(), c.isBold);
        }
    }
}

// applyEditorFont reads the same three values and sets the resulting font on the editor itself.
TEST_F(EditorFontTest, SetsTheFontOnTheEditor) {
    store("[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=16\r\n[CrdLL]\r\nFontBold=1\r\n");
    QPlainTextEdit editor;
    app::applyEditorFont(&editor, ini, app::UnnamedFamily::KeepCurrent);
    EXPECT_EQ(editor.font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(editor.font().pointSize(), 16);
    EXPECT_TRUE(editor.font().bold());
}

}  // namespace
}  // namespace tavrel::test
