/*
 * Tests of PageBuilder, which turns song lines, a SongHeader and an element order into paragraphs
 * of a RichDoc and appends a text-style and paragraph-style pair for each style call. The fixture
 * writes a fixed settings file, opens a SettingsStore on it, and binds one PageBuilder to the
 * fixture's RichDoc and store. Tests build, then read every block back through paragraphs() into
 * DocPara records and compare text, style ids, font, colours, alignment, indent, page breaks and
 * pictures with expected rows. Style growth is checked by reading textStyleCount before and after
 * a build, since each build only appends.
 */
#include "chords/ChordLibrary.h"
#include "platform/ColorNames.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "songtext/ChordPlacement.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageChords.h"
#include "sheet/RichDoc.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QAbstractTextDocumentLayout>
#include <QGlyphRun>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace tavrel::sheet;
using tavrel::platform::StringToColor;
using tavrel::settings::SettingsStore;
using tavrel::songtext::SongHeader;
using tavrel::test::TestEnv;

namespace {

// Local name for the "no colour" value; Para::back defaults to it and paragraphs() reports it when
// a paragraph has no background brush.
constexpr TColor clNone = tavrel::platform::clNone;

// Every element visible except the CCLI member number; long block labels.
const QByteArray kSettings =
    "[AllowLS]\r\nAuthor=1\r\nKey=1\r\nKey of (text)=1\r\nBpm=1\r\nBpm (text)=0\r\nCapo=1\r\n"
    "CCLISong=1\r\nCCLIMem=0\r\nUser Define=1\r\nCopyright=1\r\nHide start of=0\r\n"
    "Chords used (text)=1\r\nChord diagrams=1\r\nChord vars=1\r\n"
    "[Title]\r\nFontName=Liberation Serif\r\nFontSize=18\r\nColor=clNavy\r\nFontBold=1\r\nPosition=1\r\n"
    "AllCaps=1\r\n"
    "[Author]\r\nFontName=Liberation Sans\r\nFontSize=11\r\nColor=clGreen\r\nFontItalics=1\r\nPosition=2\r\n"
    "[Key]\r\nFontName=Liberation Sans\r\nFontSize=10\r\nColor=clMaroon\r\nPosition=0\r\nIndent=12\r\n"
    "[Capo]\r\nFontName=Liberation Sans\r\nFontSize=10\r\nColor=clPurple\r\nPosition=0\r\n"
    "[Bpm]\r\nFontName=Liberation Sans\r\nFontSize=9\r\nColor=clTeal\r\nPosition=2\r\n"
    "[CCLISong]\r\nFontName=Liberation Sans\r\nFontSize=8\r\nColor=clGray\r\nPosition=0\r\n"
    "[Copyright]\r\nFontName=Liberation Sans\r\nFontSize=8\r\nColor=clGray\r\nPosition=1\r\n"
    "[UserDefine]\r\nFontName=Liberation Sans\r\nFontSize=9\r\nColor=clOlive\r\nPosition=0\r\n"
    "Text=Arranged for choir\r\n"
    "[Tags]\r\nFontName=DejaVu Sans\r\nFontSize=12\r\nFontBold=1\r\nPosition=0\r\nIndent=20\r\n"
    "[TagColors]\r\nChorus=clBlue\r\nVerse=clGreen\r\nPreChorus=clPurple\r\nComment=clGray\r\n"
    "SOC=clYellow\r\nSOV=clSilver\r\nSOB=clAqua\r\n"
    "[Tab]\r\nFontName=Liberation Mono\r\nFontSize=9\r\nTab=clTeal\r\nBack=clCream\r\n"
    "[ChordLyrics]\r\nFontName=Liberation Mono\r\nFontSize=11\r\nIndent=8\r\n"
    "[Chords]\r\nColor=clRed\r\nFontBold=1\r\n"
    "[Lyrics]\r\nColor=clBlack\r\n"
    "[ExCrds]\r\nOn=0\r\n";

// One paragraph as the document shows it.
struct Para {
    // Whole text of the paragraph's text fragments, joined; image fragments add nothing here.
    QString text;
    // -1 only in the default; paragraphs() always overwrites both from the block and char formats,
    // and intProperty gives 0 when the property is missing.
    int textStyle = -1, paraStyle = -1;
    // First font family of the reported char format, empty when it lists none.
    QString font;
    int size = 0;
    // color defaults to 0 (black in TColor packing); back stays clNone unless a background brush
    // is set.
    TColor color = 0, back = clNone;
    bool bold = false;
    // Only the horizontal alignment bits are kept, so vertical flags never affect comparisons.
    Qt::Alignment align;
    // Left margin truncated to int.
    int indent = 0;
    // True only when the block format asks for a page break before it.
    bool pageBreak = false;
};

// The same with the pictures the paragraph holds.
struct DocPara : Para {
    // Stored picture bytes looked up by the image's id; an empty QByteArray stands in when the id
    // names no picture, so the list stays aligned with pictureSizes.
    QList<QByteArray> pictures;  // JPEG bytes of the pictures in it
    // Width and height from the image format, truncated to int.
    QList<QSize> pictureSizes;
};

// Packs red into the low byte, green into the next and blue into the third, the TColor layout
// StringToColor yields; e.g. QColor(0, 0, 128) packs to 128 << 16.
TColor tcolor(const QColor &c) { return TColor(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// Reads each block in document order: image fragments fill the picture lists, other fragments add
// their text, and the char format of the last text fragment (or the block's own char format when
// there is none) supplies style id, font, size, weight and colours.
std::vector<DocPara> paragraphs(const RichDoc &doc) {
    std::vector<DocPara> out;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next()) {
        DocPara p;
        const QTextBlockFormat bf = b.blockFormat();
        // Paragraph-style id the builder stores in the block format.
        p.paraStyle = bf.intProperty(RichDoc::kParaStyleProperty);
        p.align = bf.alignment() & Qt::AlignHorizontal_Mask;
        p.indent = int(bf.leftMargin());
        // The masked flag converts to bool, so any page-break-before policy reads as true.
        p.pageBreak = bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
        QTextCharFormat cf = b.charFormat();
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat()) {
                const QTextImageFormat imf = f.charFormat().toImageFormat();
                const Picture *pic = doc.picture(RichDoc::pictureIdOf(imf));
                p.pictures.append(pic ? pic->bytes : QByteArray());
                p.pictureSizes.append(QSize(int(imf.width()), int(imf.height())));
                continue;
            }
            p.text += f.text();
            // Later text fragments overwrite earlier ones, so a paragraph's reported format is
            // that of its last text.
            cf = f.charFormat();
        }
        // Text-style id the builder stores in the char format.
        p.textStyle = cf.intProperty(RichDoc::kTextStyleProperty);
        p.font = cf.fontFamilies().toStringList().value(0);
        // Point size truncated to int; a format with no point size reads as 0 or less.
        p.size = int(cf.fontPointSize());
        // Only exact QFont::Bold counts as bold; other heavy weights read false.
        p.bold = cf.fontWeight() == QFont::Bold;
        p.color = tcolor(cf.foreground().color());
        // Without a brush the background would read as a default colour, so NoBrush maps to clNone
        // to match expected rows.
        p.back = cf.background().style() == Qt::NoBrush ? clNone : tcolor(cf.background().color());
        out.push_back(p);
    }
    return out;
}

// Fixture: settings, document and builder are rebuilt for each test, so style counts start from a
// fresh RichDoc every time.
class PageBuilderTest : public ::testing::Test {
protected:
    // The settings file is written before the store is named and opened, so opening finds
    // kSettings already in place.
    void SetUp() override {
        QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
        writeSettings(kSettings);
        settings.setProgramName("Tavrelpad");
        settings.setSettingsFileName("Settings.ini");
        settings.openSettingsFile();
    }
    // Writes to the same file SetUp opens; HeaderElementsFollowTheirSwitches calls it again before
    // each case.
    static void writeSettings(const QByteArray &text) {
        TestEnv::writeFile(TestEnv::dataHome() + "/Tavrelpad/Settings.ini", text);
    }
    // Changes a value through the shared store, which the builder reads when it next builds.
    void set(const QString &section, const QString &key, const QString &value) {
        settings.setValue(section, key, value);
    }

    // The chord library over the shipped guitar database, drawing for capo 2.
    void withDiagrams(const QStringList &songChords) {
        // Copies the shipped guitar chord files into a folder of the test home, so the library
        // loads from a writable copy.
        const QString folder = TestEnv::home() + "/library/";
        for (const char *file : {"Chord.dat", "Chord.note"})
            TestEnv::writeFile(folder + "6str/" + file, TestEnv::readFile(TestEnv::shippedData(QString("6str/") + file)));
        // The library lives until the fixture ends; build() passes it to every later build of the
        // test.
        library = std::make_unique<tavrel::chords::ChordLibrary>(folder);
        library->load("6str", "Chord.dat");
        library->setSongChordNames(songChords);
        // Capo 2 goes to every build after this; without withDiagrams capo stays 0 and the library
        // pointer is null.
        capo = 2;
    }

    // A build of the page with the library and capo of the test, if any.
    void build(const QStringList &song, const SongHeader &header, const QStringList &order) {
        // Keeps the extra-chord list this build returns, which drawnByTheLibrary then passes on.
        extraChords = builder.build(song, header, order, capo, library.get());
    }

    // The pictures a diagram batch of its own draws of what the library
    // holds, for the settings and the variations of the song just built.
    QList<QImage> drawnByTheLibrary() {
        // Needs withDiagrams first, since it dereferences the library.
        QList<QImage> drawn;
        // The callback appends a deep copy of each image it is given, so the test keeps what the
        // batch produced.
        queue.insertDiagram = [&](const QImage &img) { drawn.append(img.copy()); };
        // Uses the same diagram switches, song chord names, extra chords and "6str" database with
        // capo 2 as the build, so the images should equal those the build embedded.
        queue.insertChords(settings.value("AllowLS", "Chord diagrams"), settings.value("AllowLS", "Chord vars"),
                              library->songChordNames(), extraChords, library->database().chordLines(),
                              "6str", 2);
        // Returned in the order the batch produced them, which the caller compares index by index
        // with the paragraph's pictures.
        return drawn;
    }

    // Builds only the song body with an empty header and returns every paragraph the document then
    // holds.
    std::vector<DocPara> bodyOnly(const QStringList &song) {
        build(song, SongHeader{}, {"Song Body"});
        return paragraphs(doc);
    }

    // Declared before doc and builder: members are initialised in declaration order, and
    // builder{doc, settings} needs both to exist already.
    SettingsStore settings;
    RichDoc doc;
    PageBuilder builder{doc, settings};
    std::unique_ptr<tavrel::chords::ChordLibrary> library;
    int capo = 0;
    // Empty until the first build().
    QStringList extraChords;  // as the last build gave them
    // Diagram batch drawnByTheLibrary reuses, replacing its insertDiagram callback each time.
    tavrel::chords::DiagramBatch queue;
};

// Encodes the image as JPEG with the writer's default settings, the bytes a test expects the
// builder to have stored; a failed write is reported and the bytes come back empty.
QByteArray defaultJpeg(const QImage &image) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    QImageWriter writer(&buf, "jpeg");
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

}  // namespace

// A full build with every header element, a chorus block, a page break, a variation block and
// chord diagrams, checked paragraph by paragraph.
TEST_F(PageBuilderTest, SmallSongGivesEveryParagraphInOrder) {
    const QStringList song{
        "{c:verse 1}",       "[G]Amazing [C]grace", "{soc}",           "[D]How sweet the [G]sound",
        "{eoc}",             "{np}",                "{comment:slowly}", "the chorus of angels",
        "{scv}",             "cv:G 3 2 0 0 0 3",    "{ecv}",
    };
    SongHeader h;
    h.title = "amazing grace";
    h.author = "John Newton";
    h.capo = 2;
    h.key = "G";
    h.tempo = "90";
    h.copyright = "Public domain";
    const QStringList order{"Title", "Author", "Key", "Capo", "Bpm", "Solid Line", "Song Body", "Blank Line",
                            "Diagrams", "Copyright", "User Define", "CCLI Song#"};
    // Called before the build so it runs with the library and capo 2.
    withDiagrams({"G", "C", "D"});
    const int t0 = doc.textStyleCount();
    const int p0 = doc.paraStyleCount();
    // A fresh RichDoc already holds 8 text styles and 5 paragraph styles; expected rows with ids
    // 0, 4, 6 or 7 refer to these fixed ones, not to pairs the build appends.
    ASSERT_EQ(t0, 8);
    ASSERT_EQ(p0, 5);

    build(song, h, order);

    // black and window are both 0; window rows are never colour-checked (see the loop), so their
    // value only fills the field.
    const TColor navy = StringToColor("clNavy"), green = StringToColor("clGreen"),
                 maroon = StringToColor("clMaroon"), purple = StringToColor("clPurple"),
                 teal = StringToColor("clTeal"), red = StringToColor("clRed"), black = 0,
                 yellow = StringToColor("clYellow"), blue = StringToColor("clBlue"),
                 gray = StringToColor("clGray"), window = 0;
    const auto L = Qt::AlignLeft, C = Qt::AlignHCenter, R = Qt::AlignRight;
    // k = the how-many-th style call of the build.
    auto t = [&](int k) { return t0 + k; };
    auto p = [&](int k) { return p0 + k; };
    const QString chordFont = "Liberation Mono", tagFont = "DejaVu Sans", sans = "Liberation Sans";
    // Rows follow the order list; Solid Line yields the empty bold row on fixed styles 7/4, Blank
    // Line the single blank on 0/0, and Diagrams yields an empty row, the caption on fixed text
    // style 6, and the picture paragraph.
    const std::vector<Para> expected{
        {"AMAZING GRACE", t(0), p(0), "Liberation Serif", 18, navy, clNone, true, C, 0},
        {"John Newton", t(1), p(1), sans, 11, green, clNone, false, R, 0},
        {"Key of: G", t(2), p(2), sans, 10, maroon, clNone, false, L, 12},
        {"Capo 2", t(3), p(3), sans, 10, purple, clNone, false, L, 0},
        {"90", t(4), p(4), sans, 9, teal, clNone, false, R, 0},
        {"", 7, 4, "Arial", 10, window, clNone, true, C, 0},
        {" ", 0, 0, "Arial", 10, window, clNone, false, L, 0},
        {"Verse 1", t(5), p(5), tagFont, 12, green, clNone, true, L, 20},
        {"G       C", t(6), p(6), chordFont, 11, red, clNone, true, L, 8},
        {"Amazing grace", t(7), p(7), chordFont, 11, black, clNone, false, L, 8},
        {"Start of Chorus", t(8), p(8), tagFont, 12, blue, yellow, true, L, 20},
        {"D             G", t(9), p(9), chordFont, 11, red, yellow, true, L, 8},
        {"How sweet the sound", t(10), p(10), chordFont, 11, black, yellow, false, L, 8},
        {"End of Chorus", t(11), p(11), tagFont, 12, blue, yellow, true, L, 20},
        // The page breaks before what follows the directive.
        {"slowly", t(12), p(12), tagFont, 12, gray, clNone, true, L, 20, true},
        {"the chorus of angels", t(12), p(12), tagFont, 12, gray, clNone, true, L, 20},
        {"Extra Chords", t(13), p(13), chordFont, 11, black, clNone, false, L, 8},
        {"G 3 2 0 0 0 3", t(14), p(14), chordFont, 11, black, clNone, false, L, 8},
        {"", 0, 0, "Arial", 10, window, clNone, false, L, 0},
        {"    Chords used in this song:", 6, 0, "Arial", 10, blue, clNone, false, L, 0},
        {"", 0, 0, "Arial", 10, window, clNone, false, L, 0},
        {"Public domain", t(15), p(15), sans, 8, gray, clNone, false, C, 0},
        {"Arranged for choir", t(16), p(16), sans, 9, StringToColor("clOlive"), clNone, false, L, 0},
    };
    // Fails at once on a count mismatch, since the loop indexes both vectors in step.
    const std::vector<DocPara> got = paragraphs(doc);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const DocPara &g = got[i];
        const Para &e = expected[i];
        // Names the paragraph by index and expected text in any failure message.
        SCOPED_TRACE(testing::Message() << "paragraph " << i << " '" << e.text.toStdString() << "'");
        EXPECT_EQ(g.text, e.text);
        EXPECT_EQ(g.textStyle, e.textStyle);
        EXPECT_EQ(g.paraStyle, e.paraStyle);
        EXPECT_EQ(g.font, e.font);
        EXPECT_EQ(g.size, e.size);
        // Paragraphs on fixed styles 0 and 7 take the window's text colour, which depends on the
        // platform, so their colour is skipped.
        if (e.textStyle != 0 && e.textStyle != 7) {  // else the window's text colour
            EXPECT_EQ(g.color, e.color);
        }
        EXPECT_EQ(g.back, e.back);
        EXPECT_EQ(g.bold, e.bold);
        EXPECT_EQ(g.align, e.align);
        EXPECT_EQ(g.indent, e.indent);
        EXPECT_EQ(g.pageBreak, e.pageBreak);
        // Index 20 is the empty row after the caption, the only paragraph meant to hold pictures.
        if (i != 20) {
            EXPECT_TRUE(g.pictures.isEmpty());
        }
    }
    // Song chords G, C, D, then the variation of G: four diagrams side by side
    // in the paragraph after the caption, each the encoder's default JPEG of
    // the picture the chord library drew.
    const DocPara &diagrams = got[20];
    // Drawn after the build so the extra chords it returned (the G variation) are included: three
    // song chords plus one variation give four images.
    const QList<QImage> drawn = drawnByTheLibrary();
    ASSERT_EQ(drawn.size(), 4);
    ASSERT_EQ(diagrams.pictures.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(diagrams.pictures[i].startsWith("\xFF\xD8\xFF"));
        // Byte-for-byte equality shows the builder stored the default JPEG encoding of exactly the
        // image the library drew.
        EXPECT_EQ(diagrams.pictures[i], defaultJpeg(drawn[i]));
        // The image format's size is the drawn image's size, unscaled.
        EXPECT_EQ(diagrams.pictureSizes[i], drawn[i].size());
        EXPECT_EQ(QImage::fromData(diagrams.pictures[i], "JPEG").size(), drawn[i].size());
    }
    // The cv line "G 3 2 0 0 0 3" comes back as fret numbers joined by commas followed by the name
    // in angle brackets.
    EXPECT_EQ(extraChords, QStringList{"3,2,0,0,0,3<G>"});
    // Every body line of this song found a place on the page.
    EXPECT_TRUE(builder.unplacedLines().isEmpty());
    // One pair per header element (the empty CCLI number included) and per
    // body style call: 5 + 10 + 3 = 18.
    EXPECT_EQ(doc.textStyleCount(), t0 + 18);
    EXPECT_EQ(doc.paraStyleCount(), p0 + 18);
    // The build leaves no undo history on the document.
    EXPECT_FALSE(doc.document()->isUndoAvailable());
}

// Two identical builds give the same paragraph texts, but every id in the second is 6 higher: each
// build appends its own 6 pairs rather than reusing the first build's.
TEST_F(PageBuilderTest, EveryBuildAppendsItsOwnSetOfPairs) {
    const QStringList song{"{c:Chorus}", "[G]la [C]la", "{ll:hum}"};
    const QStringList order{"Title", "Key", "Song Body"};
    SongHeader h;
    h.title = "T";
    build(song, h, order);
    const int t1 = doc.textStyleCount(), p1 = doc.paraStyleCount();
    // Key is empty and adds no paragraph but still appends its pair.
    EXPECT_EQ(t1, 8 + 6);  // title, key (empty, not shown), label, chord, lyric, ll
    EXPECT_EQ(p1, 5 + 6);
    const std::vector<DocPara> first = paragraphs(doc);
    build(song, h, order);
    EXPECT_EQ(doc.textStyleCount(), t1 + 6);
    EXPECT_EQ(doc.paraStyleCount(), p1 + 6);
    const std::vector<DocPara> second = paragraphs(doc);
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(second[i].text, first[i].text);
        EXPECT_EQ(second[i].textStyle, first[i].textStyle + 6) << i;
        EXPECT_EQ(second[i].paraStyle, first[i].paraStyle + 6) << i;
    }
}

// Each case builds a body alone and checks its paragraph texts and how many text-style pairs it
// appended.
TEST_F(PageBuilderTest, BodyLinesBecomeTheirParagraphs) {
    struct Case {
        const char *what;
        QStringList song;
        QStringList texts;
        int styleCalls;
        // Both switches default to "0"; only the short-label case and the hidden-variation case
        // change them.
        const char *hideStartOf = "0";
        const char *hideExtra = "0";
    };
    const Case cases[] = {
        {"inline chords: chord line over lyric line", {"[G]Amazing [D]grace"}, {"G       D", "Amazing grace"}, 2},
        {"a lyric-only line holding chords is a chord/lyric pair", {"{ll:[G]la [C]la}"}, {"G  C", "la la"}, 2},
        {"section label", {"{c:Verse 2}"}, {"Verse 2"}, 1},
        {"lower-case directive reaches the label rule capitalised", {"{c:chorus}"}, {"Chorus"}, 1},
        {"pre-chorus in any spelling", {"{c:pre-chorus}"}, {"Pre-Chorus"}, 1},
        {"lyrics keep their words", {"{ll:x}", "the chorus of angels", "universe"},
         {"x", "the chorus of angels", "universe"}, 1},
        {"comment", {"{comment:slowly}"}, {"slowly"}, 1},
        {"a comment written as ChordPro writes it, with a blank", {"{comment: slowly}", "{c: Coda}"},
         {"slowly", "Coda"}, 2},
        {"lyric-only line", {"{ll:la la}"}, {"la la"}, 1},
        {"chord-only line", {"{cl:G C}"}, {"G C"}, 1},
        {"long block labels", {"{soc}", "{eoc}", "{sot}", "e|--0--|", "{eot}"},
         {"Start of Chorus", "End of Chorus", "Start of Tab", "e|--0--|", "End of Tab"}, 4},
        {"short block labels leave the end label empty", {"{sov}", "{eov}", "{sob}", "{eob}"},
         {"Verse", "", "Bridge", ""}, 4, "1"},
        {"only the marker is replaced", {"x {soc} y"}, {"x Start of Chorus y"}, 1},
        {"lyric block markers add nothing", {"{solb}", "words", "{eolb}"}, {"words"}, 2},
        {"variation block shown", {"{scv}", "cv:G 3 2 0 0 0 3", "{ecv}"}, {"Extra Chords", "G 3 2 0 0 0 3"}, 2},
        {"variation block hidden", {"{ll:a}", "{scv}", "cv:G 3 2 0 0 0 3", "{ecv}"}, {"a"}, 1, "0", "1"},
        {"a first line without a style call goes with the first paragraph", {"plain", "{ll:b}"}, {"b"}, 1},
        {"empty line is an empty paragraph", {"{ll:a}", ""}, {"a", ""}, 1},
        {"an unclosed bracket is lyric text with no chord line over it",
         {"{ll:A lyric with [Am}", "Hello [world"}, {"A lyric with [Am", "Hello [world"}, 2},
        {"section words in lyrics stay as written, wrapped or not",
         {"{ll:a diverse crowd in chorus}", "[G]a diverse crowd", "{ll:{c:verse 3}}"},
         {"a diverse crowd in chorus", "G", "a diverse crowd", "Verse 3"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        set("AllowLS", "Hide start of", c.hideStartOf);
        set("ExCrds", "On", c.hideExtra);
        // Counted before the build, since the document's style count keeps growing across cases.
        const int before = doc.textStyleCount();
        const std::vector<DocPara> got = bodyOnly(c.song);
        QStringList texts;
        for (const DocPara &p : got)
            texts << p.text;
        EXPECT_EQ(texts, c.texts);
        // Example: "inline chords" appends 2 pairs, one for the chord line and one for the lyric
        // line under it.
        EXPECT_EQ(doc.textStyleCount() - before, c.styleCalls);
    }
}

// Chord positions are checked by measured width, not by character index, in a proportional lyric
// font.
TEST_F(PageBuilderTest, ChordsStandOverTheirSyllablesInTheLyricFont) {
    // A proportional lyric font: counting characters would put the chords off.
    set("ChordLyrics", "FontName", "Liberation Sans");
    set("Chords", "FontBold", "0");
    // Bold is switched off so the chord line and lyric line share the metrics measured below.
    const std::vector<DocPara> got = bodyOnly({"[G]Wide wonderful [Em]words in [C]music"});
    ASSERT_EQ(got.size(), 2u);
    // The chord line is marked as one, so narrow pages keep it with its lyrics.
    const QTextBlock first = doc.document()->begin();
    // Only the chord line carries the chord-line mark; the lyric paragraph after it does not.
    EXPECT_TRUE(tavrel::sheet::isChordLine(first));
    EXPECT_FALSE(tavrel::sheet::isChordLine(first.next()));
    QFont font("Liberation Sans");
    font.setPointSize(11);
    const QFontMetricsF fm(font);
    // Tolerance is one space width: padding with spaces can only land a chord to within a space.
    const double space = fm.horizontalAdvance(' ');
    for (const auto &[chord, syllable] : {std::pair{"Em", "words"}, std::pair{"C", "music"}}) {
        // Width of the chord-line text before the chord name, measured in the same font as the
        // lyric text before its syllable; the two should match.
        const double chordX = fm.horizontalAdvance(got[0].text.left(got[0].text.indexOf(chord)));
        const double syllableX = fm.horizontalAdvance(got[1].text.left(got[1].text.indexOf(syllable)));
        EXPECT_NEAR(chordX, syllableX, space) << chord;
    }
}

// A label holding inline chords gets a chord line over it, with no braces, in the section's or
// comment's colour.
TEST_F(PageBuilderTest, ALabelHoldingChordsShowsThemOverItsWordsWithoutBraces) {
    struct Case {
        const char *line;
        const char *label;
        const char *color;
        std::vector<std::pair<const char *, const char *>> chordOver;  // chord, the word under it
    };
    const Case cases[] = {
        {"{c:Intro: [G]one [C]two}", "Intro: one two", "clBlue", {{"G", "one"}, {"C", "two"}}},
        {"{comment:Slowly, [Em]here [Am7]now}", "Slowly, here now", "clGray", {{"Em", "here"}, {"Am7", "now"}}},
        {"{ll:{c:Estribillo [D]fuerte}}", "Estribillo fuerte", "clGray", {{"D", "fuerte"}}},
    };
    set("TagColors", "Intro", "clBlue");
    set("Chords", "FontBold", "0");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // "{ll:x}" comes first so the label line is not the song's first line.
        const std::vector<DocPara> got = bodyOnly({"{ll:x}", c.line});
        ASSERT_EQ(got.size(), 3u);
        const DocPara &chords = got[1], &label = got[2];
        EXPECT_EQ(label.text, c.label);
        EXPECT_EQ(label.color, StringToColor(c.color));
        EXPECT_EQ(label.font, "DejaVu Sans");
        EXPECT_EQ(chords.color, StringToColor("clRed"));
        // Chord line and label share an indent, so widths measured from their starts are
        // comparable.
        EXPECT_EQ(chords.indent, label.indent);
        QFont labelFont(label.font);
        labelFont.setPointSize(label.size);
        labelFont.setBold(label.bold);
        QFont chordFont(chords.font);
        chordFont.setPointSize(chords.size);
        const QFontMetricsF lm(labelFont), cm(chordFont);
        for (const auto &[chord, word] : c.chordOver) {
            // Finds the chord as a whole word, at the start or after a blank; the match starts at
            // that blank unless it is at index 0, e.g. in "G  C" the C match starts at 2 and the
            // name at 3.
            const qsizetype at = chords.text.indexOf(QRegularExpression(QStringLiteral("(^| )%1( |$)").arg(chord)));
            ASSERT_GE(at, 0) << chords.text.toStdString();
            // Skips the matched blank so chordX measures up to the chord name itself.
            const double chordX = cm.horizontalAdvance(chords.text.left(at == 0 ? 0 : at + 1));
            // Word position measured in the label's bold tag font, the font the label is drawn in.
            const double wordX = lm.horizontalAdvance(label.text.left(label.text.indexOf(word)));
            EXPECT_NEAR(chordX, wordX, cm.horizontalAdvance(' ')) << chord;
        }
    }
}

namespace {

// Where the laid-out document draws characters [from, from + length) of a
// paragraph: left and right edge, in document coordinates.
std::pair<double, double> drawnSpan(const QTextBlock &block, int from, int length) {
    // Needs the block to be laid out already, or there are no glyph runs to read.
    const QTextLayout *layout = block.layout();
    QRectF span;
    // Unites every glyph run of the range, so a range split into several runs (as in
    // mixed-direction text) still gives one span; an empty range leaves both edges at 0.
    for (const QGlyphRun &run : layout->glyphRuns(from, length))
        span = span.united(run.boundingRect());
    // Glyph runs are in the layout's coordinates; adding the layout's x gives document
    // coordinates, so spans from two paragraphs compare.
    const double x = layout->position().x();
    return {x + span.left(), x + span.right()};
}

}  // namespace

// Chord placement over right-to-left lyrics (Hebrew and Arabic, including a label) and one
// left-to-right control line, measured from the laid-out glyphs.
TEST_F(PageBuilderTest, ChordsStandOverTheirSyllablesInRightToLeftLyrics) {
    // Words wider than the chords over them, so no chord has to give way to
    // the one before it.
    const char *const lines[] = {
        "[Dm]\u05D4\u05D1\u05D4 \u05E0\u05D2\u05D9\u05DC\u05D4 [C#m7]\u05D5\u05E0\u05E9\u05DE\u05D7\u05D4 "
        "\u05D4\u05D1\u05D4 [D/F#]\u05E0\u05E8\u05E0\u05E0\u05D4",
        "\u064A\u0627 \u0644\u064A\u0644 [Am]\u064A\u0627 \u0639\u064A\u0646 [(E7)]\u064A\u0627 \u0644\u064A\u0644",
        "{c:\u05E4\u05D6\u05DE\u05D5\u05DF [G]\u05D5\u05E0\u05E9\u05DE\u05D7\u05D4 [Bb]\u05E0\u05E8\u05E0\u05E0\u05D4}",
        // Left-to-right lyrics keep their chord lines as they were.
        "[G]Wide [C#m7]wonderful [D/F#]words",
    };
    set("ChordLyrics", "FontName", "DejaVu Sans");
    set("Chords", "FontBold", "0");
    for (const char *text : lines) {
        const QString line = QString::fromUtf8(text);
        SCOPED_TRACE(line.toStdString());
        bodyOnly({line});
        // A fixed text width lets the document lay out so glyph positions exist.
        doc.document()->setTextWidth(600);
        const QTextBlock chords = doc.document()->begin();
        const QTextBlock lyric = chords.next();
        ASSERT_TRUE(tavrel::sheet::isChordLine(chords));
        ASSERT_TRUE(lyric.isValid());
        // Asking for the lyric's bounding rect makes the layout reach it, so drawnSpan finds glyph
        // runs.
        doc.document()->documentLayout()->blockBoundingRect(lyric);
        const bool rightToLeft = lyric.text().isRightToLeft();
        // line[1] is the first character after the opening bracket or brace: only the
        // left-to-right sample has 'G' there.
        EXPECT_EQ(rightToLeft, line[1] != u'G');
        // What the reader sees of the chord line is its names and blanks.
        QString seen = chords.text();
        // Directional marks (U+200E, U+200F) are invisible, so they are removed before comparing
        // with the chord names.
        seen.remove(QChar(0x200E)).remove(QChar(0x200F));
        const tavrel::songtext::SplitChordLine split = tavrel::songtext::splitChords(line);
        // Chord mark positions count from the split lyric, which for a label still begins with the
        // directive; the offset moves them into the lyric paragraph's own indices.
        const qsizetype offset = split.lyric.indexOf(lyric.text());  // a label's text starts after "{c:"
        ASSERT_GE(offset, 0) << lyric.text().toStdString();
        const double space = QFontMetricsF(chords.charFormat().font()).horizontalAdvance(u' ');
        QStringList names;
        // Each search starts after the previous name, so a name that also occurs inside an earlier
        // chord is matched in order.
        qsizetype from = 0;
        for (const tavrel::songtext::ChordMark &mark : split.chords) {
            names << mark.name;
            const qsizetype at = chords.text().indexOf(mark.name, from);
            ASSERT_GE(at, 0) << mark.name.toStdString() << " in " << chords.text().toStdString();
            from = at + mark.name.size();
            const auto [chordLeft, chordRight] = drawnSpan(chords, int(at), int(mark.name.size()));
            // One character at the chord's position stands for the syllable it belongs to.
            const auto [wordLeft, wordRight] = drawnSpan(lyric, int(mark.position - offset), 1);
            // The chord starts where its syllable does: at the syllable's
            // right edge when the lyric runs right to left.
            if (rightToLeft)
                EXPECT_NEAR(chordRight, wordRight, space) << mark.name.toStdString();
            else
                EXPECT_NEAR(chordLeft, wordLeft, space) << mark.name.toStdString();
            // The name itself still reads left to right.
            if (mark.name.size() > 1) {
                // First character drawn left of the last: the chord name is not mirrored inside
                // right-to-left text.
                EXPECT_LT(drawnSpan(chords, int(at), 1).first,
                          drawnSpan(chords, int(at + mark.name.size() - 1), 1).first)
                    << mark.name.toStdString();
            }
        }
        // After removing marks, the chord line holds only the names joined by blanks, in the
        // song's order.
        EXPECT_EQ(seen.simplified(), names.join(u' '));
    }
}

// Labels in any language stay labels in the tag font; only recognised sections take their own
// colour, the rest the comment colour.
TEST_F(PageBuilderTest, EveryLabelShowsAsALabelWhateverItsLanguage) {
    struct Case {
        const char *line;
        const char *text;
        const char *color;  // the section's colour, or the comment colour for other labels
    };
    const Case cases[] = {
        {"{ll:{c:Strophe 2}}", "Strophe 2", "clGray"},   {"{c:coda}", "coda", "clGray"},
        {"{ll:{c:Estribillo}}", "Estribillo", "clGray"}, {"{c:CHORUS}", "CHORUS", "clGray"},
        {"{ll:{c:Estrofe 1}}", "Estrofe 1", "clGray"},   {"{ll:{c:chorus 2}}", "Chorus 2", "clBlue"},
        {"{c:Verse 1}", "Verse 1", "clGreen"},           {"{ll:{c:pre-chorus}}", "Pre-Chorus", "clPurple"},
        {"{ll:{C:Coda}}", "Coda", "clGray"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<DocPara> got = bodyOnly({"{ll:x}", c.line});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1].text, c.text);
        // Example: "{ll:{c:chorus 2}}" is capitalised to "Chorus 2" and takes the chorus colour,
        // while "{c:CHORUS}" stays as written in gray.
        EXPECT_EQ(got[1].color, StringToColor(c.color));
        EXPECT_EQ(got[1].font, "DejaVu Sans");  // the label font, not the lyric's
        EXPECT_FALSE(got[1].text.contains('{') || got[1].text.contains('}'));
    }
}

// A page-break directive ends the page where it stands: the new page starts
// with whatever comes after it, never with a line of the section above.
TEST_F(PageBuilderTest, PageBreaksGoBeforeWhatFollowsTheDirective) {
    // Each case lists, trimmed, the texts of the paragraphs carrying a page break before them.
    struct Case {
        const char *what;
        QStringList song;
        QStringList broken;  // the paragraphs a page break comes before
    };
    const Case cases[] = {
        {"a lyric block, then a new section",
         {"{solb}", "first block line", "second block line", "{eolb}", "{c:;line}", "{c:Verse 2:}", "[G]sing"},
         {"Verse 2:"}},
        {"every spelling of the directive",
         {"{ll:one}", "two", "{np}", "three", "{c:np}", "{c:line}", "four"},
         {"three", "four"}},
        {"two directives in a row break once",
         {"{ll:one}", "{np}", "{c:np}", "two"},
         {"two"}},
        {"a pair after the break keeps its chord line on the new page",
         {"[G]one", "{np}", "[C]two", "{ll:three}"},
         {"C"}},
        {"a pair above the break stays on the old page",
         {"[G]one", "{c:;line}", "{ll:two}"},
         {"two"}},
        {"nothing above it: no break",
         {"{np}", "{ll:first}", "second"},
         {}},
        {"nothing after it: no break",
         {"{ll:one}", "two", "{np}"},
         {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared per case so no paragraph of the previous case is read back.
        doc.clear();
        QStringList broken;
        for (const DocPara &p : bodyOnly(c.song))
            if (p.pageBreak)
                broken << p.text.trimmed();
        EXPECT_EQ(broken, c.broken);
    }
}

// Header elements follow their AllowLS switches and header values; each case also checks how many
// style pairs the build appended.
TEST_F(PageBuilderTest, HeaderElementsFollowTheirSwitches) {
    struct Case {
        const char *what;
        std::vector<std::pair<const char *, const char *>> allow;
        SongHeader header;
        QStringList order;
        QStringList texts;
    };
    SongHeader g;
    g.key = "G";
    SongHeader capo0;
    capo0.capo = 0;
    SongHeader noCapo;
    // No capo selected at all, as opposed to capo 0.
    noCapo.capo = std::nullopt;  // no item selected
    SongHeader bpm;
    bpm.tempo = "120";
    const Case cases[] = {
        {"key without prefix", {{"Key", "1"}, {"Key of (text)", "0"}}, g, {"Key"}, {"G"}},
        {"key with prefix", {{"Key", "1"}, {"Key of (text)", "1"}}, g, {"Key"}, {"Key of: G"}},
        {"empty key adds nothing", {{"Key", "1"}}, SongHeader{}, {"Key"}, {}},
        {"key switched off", {{"Key", "0"}}, g, {"Key"}, {}},
        {"capo 0 never shows", {{"Capo", "1"}}, capo0, {"Capo"}, {}},
        {"no capo chosen gives an empty paragraph", {{"Capo", "1"}}, noCapo, {"Title", "Capo"}, {"", ""}},
        {"bpm with prefix", {{"Bpm", "1"}, {"Bpm (text)", "1"}}, bpm, {"Bpm"}, {"Bpm: 120"}},
        {"empty title still gives its paragraph", {}, SongHeader{}, {"Title"}, {""}},
        {"member number from the settings", {{"CCLIMem", "1"}}, SongHeader{}, {"CCLI Member#"},
         {"CCLI Member #: 0"}},
        {"unknown names add nothing", {}, SongHeader{}, {"title", "Nonsense", "Key"}, {}},
        {"solid line first is lost with the first paragraph", {}, SongHeader{}, {"Solid Line", "Blank Line"},
         {" ", ""}},
        {"body named twice is added once", {}, SongHeader{}, {"Song Body", "Song Body"}, {"a"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rewrites the file with kSettings before applying the case's switches through the store.
        writeSettings(kSettings);
        for (const auto &[key, value] : c.allow)
            set("AllowLS", key, value);
        const int before = doc.textStyleCount();
        build({"{ll:a}"}, c.header, c.order);
        QStringList texts;
        for (const DocPara &p : paragraphs(doc))
            texts << p.text;
        if (c.texts.isEmpty())
            EXPECT_TRUE(doc.isEmpty()) << texts.join('|').toStdString();
        else
            EXPECT_EQ(texts, c.texts);
        // A header element's style pair is appended whether it shows or not.
        const int headerCalls = int(std::count_if(c.order.begin(), c.order.end(), [](const QString &n) {
            return QStringList{"Title", "Key", "Capo", "Bpm", "CCLI Member#"}.contains(n);
        }));
        // Song Body counts once however often it is named.
        const int bodyCalls = int(c.order.count("Song Body") ? 1 : 0);
        EXPECT_EQ(doc.textStyleCount() - before, headerCalls + bodyCalls);
    }
}

// Block colours from one build do not leak into the next.
TEST_F(PageBuilderTest, BlockColoursStartClearedForEveryBuild) {
    // The first song never closes its chorus.
    std::vector<DocPara> got = bodyOnly({"{soc}", "[G]la"});
    ASSERT_EQ(got.size(), 3u);
    // The lyric inside the unclosed chorus keeps the chorus background.
    EXPECT_EQ(got[2].back, StringToColor("clYellow"));
    got = bodyOnly({"[G]la"});
    ASSERT_EQ(got.size(), 2u);
    // A later build without a block starts with no background on either paragraph.
    EXPECT_EQ(got[0].back, clNone);
    EXPECT_EQ(got[1].back, clNone);
}

// A build reads each setting once, but every build reads them afresh.
TEST_F(PageBuilderTest, EveryBuildReadsTheSettingsAsTheyStandWhenItStarts) {
    // Each size is set before its build, and all four paragraphs of that build must show it.
    for (const char *size : {"12", "20", "9"}) {
        SCOPED_TRACE(size);
        set("ChordLyrics", "FontSize", size);
        const std::vector<DocPara> got = bodyOnly({"{ll:one}", "[G]two", "{ll:three}"});
        ASSERT_EQ(got.size(), 4u);
        for (const DocPara &p : got)
            EXPECT_EQ(p.size, QByteArray(size).toInt()) << p.text.toStdString();
    }
}

// A malformed integer setting throws tavrel::Error with the message checked below, and the build
// stops there.
TEST_F(PageBuilderTest, BadSettingStopsTheBuildAndKeepsWhatWasAdded) {
    set("Tags", "FontSize", "12pt");
    try {
        build({"{ll:first}", "{c:Verse 1}", "{ll:never}"}, SongHeader{}, {"Song Body"});
        FAIL() << "no error";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.message(), "'12pt' is not a valid integer value");
    }
    QStringList texts;
    for (const DocPara &p : paragraphs(doc))
        texts << p.text;
    // Paragraphs added before the bad setting was read remain; the line after the failing label
    // never appears.
    EXPECT_TRUE(texts.contains("first"));
    EXPECT_FALSE(texts.contains("never"));
}

TEST_F(PageBuilderTest, ReplaceFirstAndHideStartOf) {
    // Only the first occurrence is replaced; matching is case-sensitive; an empty pattern leaves
    // the text unchanged.
    EXPECT_EQ(PageBuilder::replaceFirst("a{x}b{x}", "{x}", "-"), "a-b{x}");
    EXPECT_EQ(PageBuilder::replaceFirst("Chorus", "chorus", "X"), "Chorus");
    EXPECT_EQ(PageBuilder::replaceFirst("abc", "", "X"), "abc");
    set("AllowLS", "Hide start of", "0");
    // With "Hide start of" at "0" the long label replaces the marker; with "yes" the short one
    // does, and the text after the marker stays.
    EXPECT_EQ(builder.startLabel("{soc} x", "{soc}", "Start of Chorus", "Chorus"), "Start of Chorus x");
    set("AllowLS", "Hide start of", "yes");
    EXPECT_EQ(builder.startLabel("{soc} x", "{soc}", "Start of Chorus", "Chorus"), "Chorus x");
}
