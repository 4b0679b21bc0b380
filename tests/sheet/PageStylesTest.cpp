/*
 * Tests PageStyles, which reads one section of a SettingsStore and appends a text style and a
 * paragraph style to a RichDoc, leaving their indices in curStyleNo and curParaNo. Before each
 * test the fixture writes kSettings into the data home and opens it, so every test starts from the
 * same values. Tests then change single keys with setValue, or rewrite the file with
 * writeSettings. The cases check each element's appended pair, that calls never reuse a pair, the
 * errors raised by bad values, the clamping of extreme numbers, and the colour buttons acting on a
 * cursor selection.
 */
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/PageStyles.h"
#include "sheet/RichDoc.h"
#include "support/TestEnv.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tavrel::sheet;
using tavrel::settings::SettingsStore;
using tavrel::test::TestEnv;

namespace {

// Expected backgrounds use clNone to mean that no background is set.
constexpr TColor clNone = tavrel::platform::clNone;

// A settings file as the settings dialog writes it (note "FontUnderLine": key
// names ignore letter case).
const char *kSettings =
    "[Title]\r\nFontName=Liberation Serif\r\nFontSize=20\r\nColor=clRed\r\nFontBold=1\r\n"
    "FontItalics=0\r\nFontUnderLine=1\r\nPosition=1\r\nIndent=5\r\n"
    "[Author]\r\nFontName=Arial\r\nFontSize=11\r\nColor=$00008000\r\nFontBold=0\r\nFontItalics=1\r\n"
    "Position=2\r\n"
    "[Key]\r\nFontName=Arial\r\nFontSize=10\r\nColor=255\r\nPosition=3\r\n"
    "[Tags]\r\nFontName=DejaVu Sans\r\nFontSize=12\r\nFontBold=1\r\nPosition=0\r\nIndent=20\r\n"
    "[TagColors]\r\nChorus=clBlue\r\nVerse=clGreen\r\nBridge=clMaroon\r\nPreChorus=clPurple\r\n"
    "Pre-Chorus=clAqua\r\nComment=clGray\r\nSOC=clYellow\r\nSOV=clSilver\r\nSOB=$00E0E0E0\r\n"
    "[Tab]\r\nFontName=Liberation Mono\r\nFontSize=9\r\nTab=clTeal\r\nBack=clCream\r\nFontBold=0\r\n"
    "[ChordLyrics]\r\nFontName=Arial\r\nFontSize=11\r\nIndent=8\r\n"
    "[Chords]\r\nColor=clRed\r\nFontBold=1\r\n"
    "[Lyrics]\r\nColor=clBlack\r\nFontItalics=1\r\n";

class PageStylesTest : public ::testing::Test {
protected:
    // The folder must exist before the file is written, and the file must be in place before
    // openSettingsFile. The program name and file name are set first so that the store opens
    // dataHome()/Tavrelpad/Settings.ini.
    void SetUp() override {
        QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
        writeSettings(kSettings);
        settings.setProgramName("Tavrelpad");
        settings.setSettingsFileName("Settings.ini");
        settings.openSettingsFile();
    }
    // Overwrites the file the store has already opened; tests rely on later style calls reading
    // this new text.
    void writeSettings(const QByteArray &text) {
        TestEnv::writeFile(TestEnv::dataHome() + "/Tavrelpad/Settings.ini", text);
    }

    // Declared in this order so doc and settings are constructed before styles is initialised from
    // them.
    SettingsStore settings;
    RichDoc doc;
    PageStyles styles{doc, settings};
};

// One row per element: a label, a call that should append exactly one pair, and the look that pair
// must have.
struct Expect {
    const char *what;
    std::function<void(PageStyles &)> call;
    QString font;
    int size;
    TColor color, back;
    bool b, i, u;
    ParaAlign align;
    int indent;
};

}  // namespace

// Chord and lyric lines take their font, size and indent from ChordLyrics, and their colour and
// emphasis from Chords or Lyrics. Their background comes from the block's SOx colour. For example,
// a chord line in a chorus is Arial 11 with indent 8, red and bold, on the SOC yellow. In a plain
// tab block the lyric colour becomes the Tab colour instead.
TEST_F(PageStylesTest, EachChoiceAppendsOnePairFromItsSettings) {
    BlockFlags none;
    BlockFlags chorus{true, false, false, false};
    BlockFlags verseInTab{false, true, false, true};
    BlockFlags bridge{false, false, true, false};
    BlockFlags tab{false, false, false, true};
    const Expect cases[] = {
        {"title", [](PageStyles &s) { s.changeTags("Title"); },
         "Liberation Serif", 20, 0x0000FF, clNone, true, false, true, ParaAlign::Center, 5},
        {"author", [](PageStyles &s) { s.changeTags("Author"); },
         "Arial", 11, 0x008000, clNone, false, true, false, ParaAlign::Right, 0},
        {"position 3 stays left, missing keys read 0", [](PageStyles &s) { s.changeTags("Key"); },
         "Arial", 10, 0x0000FF, clNone, false, false, false, ParaAlign::Left, 0},
        {"section label", [](PageStyles &s) { s.changeElements("Verse"); },
         "DejaVu Sans", 12, 0x008000, clNone, true, false, false, ParaAlign::Left, 20},
        {"pre-chorus colour key", [](PageStyles &s) { s.changeElements("Pre-Chorus"); },
         "DejaVu Sans", 12, 0x800080, clNone, true, false, false, ParaAlign::Left, 20},
        {"start of chorus", [](PageStyles &s) { s.changeStartOf("SOC", "Chorus"); },
         "DejaVu Sans", 12, 0xFF0000, 0x00FFFF, true, false, false, ParaAlign::Left, 20},
        {"tab block", [](PageStyles &s) { s.changeTab("Tab"); },
         "Liberation Mono", 9, 0x808000, 0xF0FBFF, false, false, false, ParaAlign::Left, 8},
        {"comment", [](PageStyles &s) { s.changeComment(); },
         "DejaVu Sans", 12, 0x808080, clNone, true, false, false, ParaAlign::Left, 20},
        {"lyric line outside blocks", [none](PageStyles &s) { s.changeLyricLine(none); },
         "Arial", 11, 0x000000, clNone, false, true, false, ParaAlign::Left, 8},
        {"chord line in a chorus", [chorus](PageStyles &s) { s.changeChordLine(chorus); },
         "Arial", 11, 0x0000FF, 0x00FFFF, true, false, false, ParaAlign::Left, 8},
        {"lyric line in a chorus", [chorus](PageStyles &s) { s.changeLyricLine(chorus); },
         "Arial", 11, 0x000000, 0x00FFFF, false, true, false, ParaAlign::Left, 8},
        {"lyric line in a verse inside a tab keeps the lyric colour", [verseInTab](PageStyles &s) { s.changeLyricLine(verseInTab); },
         "Arial", 11, 0x000000, 0xC0C0C0, false, true, false, ParaAlign::Left, 8},
        {"chord line in a bridge", [bridge](PageStyles &s) { s.changeChordLine(bridge); },
         "Arial", 11, 0x0000FF, 0xE0E0E0, true, false, false, ParaAlign::Left, 8},
        {"lyric line in a plain tab block", [tab](PageStyles &s) { s.changeLyricLine(tab); },
         "Arial", 11, 0x808000, 0xF0FBFF, false, true, false, ParaAlign::Left, 8},
        {"chord line in a plain tab block", [tab](PageStyles &s) { s.changeChordLine(tab); },
         "Arial", 11, 0x808000, clNone, true, false, false, ParaAlign::Left, 8},
    };
    // Each pair is appended at the end, so the counts taken before a call are the indices the new
    // pair must get.
    for (const Expect &e : cases) {
        const int texts = doc.textStyleCount(), paras = doc.paraStyleCount();
        e.call(styles);
        ASSERT_EQ(doc.textStyleCount(), texts + 1) << e.what;
        ASSERT_EQ(doc.paraStyleCount(), paras + 1) << e.what;
        EXPECT_EQ(styles.curStyleNo, texts) << e.what;
        EXPECT_EQ(styles.curParaNo, paras) << e.what;
        const TextStyle &t = doc.textStyle(styles.curStyleNo);
        EXPECT_EQ(t.fontName, e.font) << e.what;
        EXPECT_EQ(t.size, e.size) << e.what;
        EXPECT_EQ(t.color, e.color) << e.what;
        EXPECT_EQ(t.backColor, e.back) << e.what;
        EXPECT_EQ(t.bold, e.b) << e.what;
        EXPECT_EQ(t.italic, e.i) << e.what;
        EXPECT_EQ(t.underline, e.u) << e.what;
        const ParaStyle &p = doc.paraStyle(styles.curParaNo);
        EXPECT_EQ(p.align, e.align) << e.what;
        EXPECT_EQ(p.leftIndent, e.indent) << e.what;
    }
}

// Every call appends a pair even when an equal pair exists, and reads the
// settings file as it is now.
TEST_F(PageStylesTest, NothingIsCachedOrReused) {
    styles.changeTags("Title");
    const int first = styles.curStyleNo;
    // An identical second call still appends, so its index is one past the first, while its look
    // is equal.
    styles.changeTags("Title");
    EXPECT_EQ(styles.curStyleNo, first + 1);
    EXPECT_TRUE(doc.textStyle(first).sameLook(doc.textStyle(first + 1)));

    // setValue takes effect on the very next call, so the size of 30 and clNavy show up without
    // reopening the store.
    settings.setValue("Title", "FontSize", "30");
    settings.setValue("Title", "Color", "none");
    // A failing call must not stop the store from being reused for the following good value.
    EXPECT_THROW(styles.changeTags("Title"), tavrel::Error);  // "none" is no colour for text
    settings.setValue("Title", "Color", "clNavy");
    styles.changeTags("Title");
    EXPECT_EQ(doc.textStyle(styles.curStyleNo).size, 30);
    EXPECT_EQ(doc.textStyle(styles.curStyleNo).color, 0x800000);
}

// The first style call of a build on an empty document makes the empty first
// paragraph; later calls only change the paragraph at the caret, which is that one.
TEST_F(PageStylesTest, FirstCallMakesTheEmptyFirstParagraph) {
    // On an empty document the first call creates item 0 and gives it the new pair.
    styles.changeTags("Title");
    ASSERT_EQ(doc.itemCount(), 1);
    EXPECT_EQ(doc.item(0).styleNo, styles.curStyleNo);
    EXPECT_EQ(doc.item(0).paraNo, styles.curParaNo);
    // After a second paragraph exists, the next call restyles only item 0 and leaves item 1 on its
    // old paragraph style.
    doc.addLine("Amazing Grace", styles.curStyleNo, styles.curParaNo);
    styles.changeTags("Author");
    EXPECT_EQ(doc.item(0).paraNo, styles.curParaNo);
    EXPECT_NE(doc.item(1).paraNo, styles.curParaNo);
    // Deleting the first paragraph leaves the added line as the only item.
    doc.deleteParas(0, 0);
    ASSERT_EQ(doc.itemCount(), 1);
    EXPECT_EQ(doc.item(0).text, "Amazing Grace");
}

TEST_F(PageStylesTest, BadSettingsRaiseTheConversionErrorAndAppendNothing) {
    struct Bad { const char *key, *value, *message; };
    const Bad cases[] = {
        {"FontSize", "12pt", "'12pt' is not a valid integer value"},
        {"Indent", "1.5", "'1.5' is not a valid integer value"},
        {"Color", "reddish", nullptr},
    };
    for (const Bad &c : cases) {
        // Restoring kSettings each time makes every case differ from a good file in exactly one
        // key.
        writeSettings(kSettings);
        settings.setValue("Title", c.key, c.value);
        const int texts = doc.textStyleCount(), paras = doc.paraStyleCount();
        try {
            styles.changeTags("Title");
            // Reached only when the bad value raises no error.
            ADD_FAILURE() << c.key;
        } catch (const tavrel::Error &e) {
            // The colour case has no fixed message, so it is only required to be non-empty.
            if (c.message) {
                EXPECT_EQ(e.message(), c.message);
            }
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Unchanged counts show that a failed conversion appends neither style.
        EXPECT_EQ(doc.textStyleCount(), texts) << c.key;
        EXPECT_EQ(doc.paraStyleCount(), paras) << c.key;
    }
    // Missing keys read "0": size 0, black, a black block background.
    writeSettings("[Tags]\r\nFontName=Arial\r\n");
    // With only FontName present, every other key reads as 0, including the SOC background.
    styles.changeStartOf("SOC", "Chorus");
    EXPECT_EQ(doc.textStyle(styles.curStyleNo).size, 0);
    EXPECT_EQ(doc.textStyle(styles.curStyleNo).color, 0x000000);
    EXPECT_EQ(doc.textStyle(styles.curStyleNo).backColor, 0x000000);
}

// A hand-edited size or indent of any whole number is brought into what a
// sheet can use, so neither the page nor its RTF computes with it unchecked.
TEST_F(PageStylesTest, WildSizesAndIndentsAreBroughtIntoRange) {
    // The rows show the size held between 0 and 500 and the indent between -1000 and 1000 at the
    // two integer extremes. A value already in range is kept as it is.
    struct Case { const char *size, *indent; int sizeKept, indentKept; };
    const Case cases[] = {
        {"2147483647", "2147483647", 500, 1000},
        {"-2147483648", "-2147483648", 0, -1000},
        {"12", "40", 12, 40},
    };
    for (const Case &c : cases) {
        settings.setValue("Title", "FontSize", c.size);
        settings.setValue("Title", "Indent", c.indent);
        styles.changeTags("Title");
        EXPECT_EQ(doc.textStyle(styles.curStyleNo).size, c.sizeKept) << c.size;
        EXPECT_EQ(doc.paraStyle(styles.curParaNo).leftIndent, c.indentKept) << c.indent;
    }
}

TEST_F(PageStylesTest, ColourButtonsApplyThePendingColours) {
    // A single line of text on style 0 and paragraph 0. The cursor then selects its first four
    // characters.
    doc.addLine("some words", 0, 0);
    QTextCursor c(doc.document());
    c.setPosition(0);
    c.setPosition(4, QTextCursor::KeepAnchor);
    bool font = true, back = false;
    // The two flags are the pending requests: only the set one is applied, and it is cleared
    // afterwards.
    styles.changeTextColor(c, 0x0000FF, font, back);
    EXPECT_FALSE(font);
    EXPECT_EQ(doc.textStyle(doc.item(0).styleNo).color, 0x0000FF);
    EXPECT_EQ(doc.textStyle(doc.item(0).styleNo).backColor, clNone);
    back = true;
    // The background now changes while the font colour set by the previous call stays.
    styles.changeTextColor(c, 0x00FFFF, font, back);
    EXPECT_FALSE(back);
    EXPECT_EQ(doc.textStyle(doc.item(0).styleNo).color, 0x0000FF);
    EXPECT_EQ(doc.textStyle(doc.item(0).styleNo).backColor, 0x00FFFF);
    // Item 1 keeps kWindowTextColor, which shows that only the selected text was recoloured.
    EXPECT_EQ(doc.textStyle(doc.item(1).styleNo).color, kWindowTextColor);
}
