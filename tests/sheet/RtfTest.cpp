/*
 * Tests RTF reading and writing for RichDoc. Pages are built in memory or loaded from fixture
 * files, written with RtfWriter and read back with RtfReader. They are then compared field by
 * field (shown), as paragraph text (rawText) or as a one-line summary of each paragraph's looks
 * (looks). Each test uses its own RichDoc, so tests share only the files they write under
 * TestEnv::home(). Bad input must throw tavrel::Error with a fixed message and leave the target
 * document unchanged. Tests that drive LibreOffice, or read PDFs with poppler, skip themselves
 * unless TAVREL_LIBREOFFICE is 1 and the tools are installed.
 */
#include "sheet/PrintPdfReader.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageRenderer.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QDir>
#include <QPrinter>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace tavrel::sheet;
using namespace tavrel::app;
using tavrel::test::TestEnv;

namespace {

// Encodes a w by h image of one colour, with one black pixel at (1,1), into the named format
// ("JPEG" or "PNG" here). The bytes are returned as they would appear in a file. Every caller
// passes at least 5 by 5, so the black pixel always lies inside the image.
QByteArray encodeImage(int w, int h, QColor color, const char *format) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    img.setPixelColor(1, 1, Qt::black);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// Everything a paragraph and its runs show, with styles compared by look so that
// a document read into a different style table still compares.
struct Shown {
    // The item's text. For a picture item this is whatever text the item holds; it is not used to
    // tell pictures apart.
    QString text;
    bool picture;
    // Set only for pictures. For text items they stay empty, because the struct is
    // value-initialised in shown().
    QByteArray pictureBytes;
    QSize pictureSize;
    // Text style fields, copied from the run's TextStyle. For picture items they stay zero, so two
    // pictures compare by bytes, size and paragraph alone.
    QString font;
    int size;
    int color, back;
    bool b, i, u;
    bool half, strike;
    int script;
    // Paragraph style fields in ParaStyle's own units (pixels for lengths). border holds the
    // bitmask of bordered sides.
    int align, left, right, border;
    int first, before, after;
    // Item flags: whether the item opens a new paragraph, and whether a page break comes before
    // it.
    bool startsPara, pageBreak;
    // The defaulted comparison checks every field. EXPECT_EQ on vectors of Shown relies on it.
    bool operator==(const Shown &) const = default;
};

// GoogleTest calls this to print a Shown when an expectation fails. Picture bytes and size are not
// printed, so two pictures that differ only there print alike even though they compare unequal.
void PrintTo(const Shown &s, std::ostream *os) {
    *os << "{'" << s.text.toStdString() << "' pic=" << s.picture << " font=" << s.font.toStdString()
        << " " << s.size << " c=" << s.color << " bg=" << s.back << " b" << s.b << "i" << s.i << "u"
        << s.u << " half=" << s.half << " st=" << s.strike << " sc=" << s.script << " al=" << s.align
        << " li=" << s.left << " ri=" << s.right << " fi=" << s.first << " sb=" << s.before << " sa=" << s.after
        << " bd=" << s.border
        << " new=" << s.startsPara << " pb=" << s.pageBreak << "}";
}

// Flattens the document into one Shown per item, looking each style up by its index. Items are
// therefore compared by what their styles say, not by the style numbers. A document whose style
// table was filled in a different order still compares equal.
std::vector<Shown> shown(const RichDoc &doc) {
    std::vector<Shown> out;
    for (const DocItem &it : doc.items()) {
        // Value-initialised, so fields a picture item never sets are zero on both sides of a
        // comparison.
        Shown s{};
        s.text = it.text;
        s.picture = it.isPicture;
        if (it.isPicture) {
            // A picture item's bytes come from the document's picture store through its pictureId.
            s.pictureBytes = doc.picture(it.pictureId)->bytes;
            s.pictureSize = it.pictureSize;
        } else {
            // Only text items have a text style. Pictures take just the paragraph fields below.
            const TextStyle &t = doc.textStyle(it.styleNo);
            s.font = t.fontName;
            s.size = t.size;
            s.color = t.color;
            s.back = t.backColor;
            s.b = t.bold;
            s.i = t.italic;
            s.u = t.underline;
            s.half = t.halfPoint;
            s.strike = t.strike;
            s.script = int(t.script);
        }
        // Every item, text or picture, takes its paragraph's style.
        const ParaStyle &p = doc.paraStyle(it.paraNo);
        // The alignment enum is held as an int so the struct stays printable in PrintTo.
        s.align = int(p.align);
        s.left = p.leftIndent;
        s.right = p.rightIndent;
        s.border = p.borderSides;
        s.first = p.firstIndent;
        s.before = p.spaceBefore;
        s.after = p.spaceAfter;
        s.startsPara = it.startsPara;
        s.pageBreak = it.pageBreakBefore;
        out.push_back(s);
    }
    return out;
}

// The paragraphs' text as stored (no-break spaces and line breaks kept).
QString rawText(const RichDoc &doc) {
    // Walks every QTextBlock in document order, including blocks inside table cells and those
    // holding note and box text. Expected strings elsewhere therefore show, for example, an empty
    // first line before a table that opens the document.
    QStringList paras;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
        paras << b.text();
    return paras.join('\n');
}

// A page like the builder makes: header, solid line, coloured blocks, a page
// break, indents, the diagram row.
void buildPage(RichDoc &doc, const std::vector<QByteArray> &pictures) {
    // Each style is added once and its returned index is used for the lines below. The title is 18
    // pt, bold, colour 0x0000FF, centred.
    TextStyle title;
    title.fontName = "Liberation Serif";
    title.size = 18;
    title.bold = true;
    title.color = 0x0000FF;
    const int tTitle = doc.addTextStyle(title);
    ParaStyle centred;
    centred.align = ParaAlign::Center;
    const int pCentred = doc.addParaStyle(centred);

    // A chord style: 11 pt, italic, coloured text on a coloured background.
    TextStyle chord;
    chord.size = 11;
    chord.color = 0xFF0000;
    chord.backColor = 0xC0FFFF;
    chord.italic = true;
    const int tChord = doc.addTextStyle(chord);
    // The lyric starts as a copy of the chord style. It keeps size and background and differs only
    // in italic, underline and colour.
    TextStyle lyric = chord;
    lyric.italic = false;
    lyric.underline = true;
    lyric.color = 0x000000;
    const int tLyric = doc.addTextStyle(lyric);
    ParaStyle indented;
    // Indents are in pixels. At 15 twips per pixel, 20 px is 300 twips.
    indented.leftIndent = 20;
    indented.rightIndent = 7;
    const int pIndented = doc.addParaStyle(indented);
    ParaStyle right;
    right.align = ParaAlign::Right;
    right.leftIndent = 3;
    const int pRight = doc.addParaStyle(right);
    ParaStyle justified;
    justified.align = ParaAlign::Justify;
    const int pJust = doc.addParaStyle(justified);

    // Lines mix the style indices just added with fixed indices such as 7, 4, 3, 1 and 6. The page
    // therefore uses styles both from this function and from the document's existing table.
    doc.addLine("Amazing Grace", tTitle, pCentred);
    doc.addLine("", 7, 4);
    doc.addLine(" ", 0, 0);
    doc.addLine("G        D", tChord, pIndented);
    doc.addLine(QString::fromUtf8("Amazing grace {how} sweet \\ the caf\xC3\xA9 \xCE\xB1\xCE\xB2 \xE2\x80\x94 \xF0\x9F\x8E\xB8"),
              tLyric, pIndented);
    // lastBlock() is the lyric just added, so previous() is the chord line above it. That chord
    // line's block is the one passed.
    markChordPair(doc.document()->lastBlock().previous());  // as the page builder pairs them
    doc.addLine("Copyright line", 3, pRight);
    doc.setPageBreakBeforeItem(doc.itemCount() - 1);
    doc.addLine("justified words", 0, pJust);
    // What pages from other programs bring along.
    ParaStyle hanging;
    // At 15 twips per pixel, a first indent of -24 px and spacing of 12 and 6 px are written as
    // \fi-360, \sb180 and \sa90. The round-trip test looks for exactly that string.
    hanging.leftIndent = 48;
    hanging.firstIndent = -24;
    hanging.spaceBefore = 12;
    hanging.spaceAfter = 6;
    TextStyle small;
    // A size of 10 with halfPoint set is 21 half points, written \fs21. Strike follows it in the
    // file.
    small.size = 10;
    small.halfPoint = true;
    small.strike = true;
    TextStyle raised;
    raised.script = TextStyle::Script::Super;
    TextStyle lowered = raised;
    lowered.script = TextStyle::Script::Sub;
    doc.addLine("E=mc", doc.addTextStyle(small), doc.addParaStyle(hanging));
    // A cursor appends runs to the end of the last paragraph. That one paragraph then holds
    // several text styles: a superscript 2, a subscript 2 and plain runs in style 0 between them.
    QTextCursor end(doc.document());
    end.movePosition(QTextCursor::End);
    end.insertText("2", doc.charFormat(doc.addTextStyle(raised)));
    end.insertText(" H", doc.charFormat(0));
    end.insertText("2", doc.charFormat(doc.addTextStyle(lowered)));
    end.insertText("O", doc.charFormat(0));
    doc.addLine("Framed", 1, 3);
    doc.addLine("    Chords used in this song:", 6, 0);
    doc.addLine("", 0, 0);
    // Each picture becomes its own item after the empty line.
    for (const QByteArray &p : pictures)
        doc.addPicture(p);
    doc.addLine("", 0, 0);  // an empty last paragraph must survive too
}

}  // namespace

TEST(Rtf, RoundTripKeepsEverythingTheSheetShows) {
    RichDoc doc;
    // Two JPEGs go through buildPage and a PNG is inserted at the end through insertPicture. The
    // file must therefore hold both picture kinds.
    const std::vector<QByteArray> pics{encodeImage(40, 60, Qt::red, "JPEG"),
                                       encodeImage(41, 61, Qt::blue, "JPEG"),
                                       encodeImage(12, 12, Qt::green, "PNG")};
    buildPage(doc, {pics[0], pics[1]});
    QTextCursor c(doc.document());
    c.movePosition(QTextCursor::End);
    doc.insertPicture(c, pics[2], /*png=*/true);
    // The snapshot taken before saving is the reference for both reads below.
    const std::vector<Shown> before = shown(doc);

    const QString path = TestEnv::home() + "/Amazing Grace.rtf";
    // Writing the same document twice must give identical bytes, so the output depends only on the
    // document's content.
    RtfWriter::save(doc, path);
    const QByteArray first = TestEnv::readFile(path);
    RtfWriter::save(doc, path);
    EXPECT_EQ(TestEnv::readFile(path), first) << "saving twice must give identical files";

    // The style counts are taken before clearing. The checks after loading show that reading into
    // the cleared document reuses the style entries it still has, instead of appending duplicates.
    const int textStyles = doc.textStyleCount();
    const int paraStyles = doc.paraStyleCount();
    doc.clear();  // New
    RtfReader::loadFile(doc, path);
    EXPECT_EQ(shown(doc), before);
    // Every look already had a style: reading appends none.
    EXPECT_EQ(doc.textStyleCount(), textStyles);
    EXPECT_EQ(doc.paraStyleCount(), paraStyles);
    // Writing the reloaded document gives the first file's bytes again, so reading then writing
    // reaches a fixed point.
    EXPECT_EQ(RtfWriter::toRtf(doc), first);

    // A fresh session's table gets the looks appended once each.
    RichDoc other;
    // A new RichDoc gets its styles appended in the order the file names them. Because shown()
    // compares looks rather than indices, the result still matches.
    RtfReader::load(other, first);
    EXPECT_EQ(shown(other), before);
    EXPECT_EQ(RtfWriter::toRtf(other), first);
    // Markers the file must contain: both picture kinds, a Unicode escape, a code-page escape, a
    // bottom border, the page break, and the hanging indent and half-point size worked out in
    // buildPage.
    EXPECT_TRUE(first.contains("\\jpegblip"));
    EXPECT_TRUE(first.contains("\\pngblip"));
    EXPECT_TRUE(first.contains("\\u945?"));
    EXPECT_TRUE(first.contains("\\'e9"));
    EXPECT_TRUE(first.contains("\\brdrb\\brdrs"));
    EXPECT_TRUE(first.contains("\\pagebb"));
    EXPECT_TRUE(first.contains("\\fi-360\\sb180\\sa90"));
    EXPECT_TRUE(first.contains("\\fs21\\strike"));
}

TEST(Rtf, TablesRoundTrip) {
    RichDoc doc;
    doc.addLine("Words", 1, 0);
    // A 3 by 2 table in text style 0 and paragraph style 1. The second cell of row 2 is empty and
    // must stay an empty cell, not vanish.
    doc.addTable({{"Verse 1", "Verse 2"}, {"Chorus", ""}, {"Bridge", "End"}}, 0, 1);
    doc.addLine("after", 0, 0);
    const QByteArray rtf = RtfWriter::toRtf(doc);
    RichDoc back;
    RtfReader::load(back, rtf);
    QTextTable *table = nullptr;
    // Keeps the first QTextTable among the root frame's child frames: once table is set, the
    // conditional keeps it.
    for (QTextFrame *f : back.document()->rootFrame()->childFrames())
        table = table ? table : qobject_cast<QTextTable *>(f);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    // Selects from the start of cell (2,1) to the end of its block, which reads that cell's text.
    QTextCursor cell = table->cellAt(2, 1).firstCursorPosition();
    cell.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    EXPECT_EQ(cell.selectedText(), "End");
    EXPECT_EQ(back.document()->lastBlock().text(), "after");
    // The table document also reaches a fixed point after one read and write.
    EXPECT_EQ(RtfWriter::toRtf(back), rtf);

    // Column widths and cell borders come and go with the file.
    const QByteArray ruled = "{\\rtf1\\trowd\\trleft-108\\clbrdrt\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw30"
                             "\\cellx2000\\clbrdrt\\brdrnone\\cellx2900\\pard\\intbl a\\cell b\\cell\\row\\pard x\\par}";
    RichDoc doc2;
    RtfReader::load(doc2, ruled);
    RichDoc again;
    RtfReader::load(again, RtfWriter::toRtf(doc2));
    // The same checks run on the file as read and on a copy after our writer and reader. Widths
    // and border must therefore also survive what we write.
    for (RichDoc *d : {&doc2, &again}) {
        QTextTable *t = nullptr;
        for (QTextFrame *f : d->document()->rootFrame()->childFrames())
            t = t ? t : qobject_cast<QTextTable *>(f);
        ASSERT_NE(t, nullptr);
        const QList<QTextLength> widths = t->format().columnWidthConstraints();
        ASSERT_EQ(widths.size(), 2);
        // Widths are held in pixels, so multiplying by 15 gives twips back: 2108 / 15 and 900 / 15
        // pixels.
        EXPECT_DOUBLE_EQ(widths[0].rawValue() * 15, 2108);
        EXPECT_DOUBLE_EQ(widths[1].rawValue() * 15, 900);
        // The table keeps one border width. The test expects 30 twips, the widest given, which is
        // 2 px.
        EXPECT_DOUBLE_EQ(t->format().border() * 15, 30);
    }
    // A table without borders stays without.
    RichDoc plain;
    // A row with no cell border words must give a file with no border words at all.
    RtfReader::load(plain, "{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row}");
    EXPECT_FALSE(RtfWriter::toRtf(plain).contains("brdr"));
}

TEST(Rtf, AppendModeAddsAfterTheDocument) {
    RichDoc one;
    one.addLine("first sheet", 1, 0);
    RichDoc two;
    two.addLine("second sheet", 2, 1);
    two.addLine("more", 0, 0);
    const QByteArray rtf = RtfWriter::toRtf(two);

    // Append mode adds the read items after the existing ones instead of replacing the document.
    // The first appended item is expected to have paragraph style 1 and text style 2, as in the
    // source.
    RtfReader::load(one, rtf, RtfReader::Mode::Append);
    QStringList texts;
    for (const DocItem &it : one.items())
        texts << it.text;
    EXPECT_EQ(texts, (QStringList{"first sheet", "second sheet", "more"}));
    EXPECT_EQ(one.item(1).paraNo, 1);
    EXPECT_EQ(one.item(1).styleNo, 2);

    RichDoc empty;
    // Appending into a document with no items gives exactly the two read items. The document's
    // initial empty paragraph is not left in front of them.
    RtfReader::load(empty, rtf, RtfReader::Mode::Append);
    EXPECT_EQ(empty.itemCount(), 2);  // no stray empty paragraph in front
}

// Constructs other writers use, each with what it must give.
TEST(Rtf, ReadsWhatOtherWritersWrite) {
    // Images used further down, after the text cases, in the picture check.
    const QByteArray png = encodeImage(5, 7, Qt::yellow, "PNG");
    const QByteArray jpeg = encodeImage(9, 3, Qt::cyan, "JPEG");
    // Each case pairs an input with the text rawText must give. "what" names the case in failure
    // messages.
    struct Case {
        const char *what;
        QByteArray rtf;
        QString text;
    };
    const Case cases[] = {
        {"unknown destinations are skipped",
         "{\\rtf1{\\*\\unknowndest secret {\\nested words}}{\\info{\\title T}}{\\stylesheet{\\s1 Heading;}}"
         "{\\header head}Body\\par}", "Body"},
        {"a field shows its result, not its instruction",
         "{\\rtf1 See {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt here}} now\\par}", "See here now"},
        {"binary data is skipped by its length",
         QByteArray("{\\rtf1 a{\\*\\blob\\bin5 }}{{x}b\\par}"), "ab"},
        {"unicode with two fallback characters",
         "{\\rtf1\\uc2 x\\u945 ab\\u946\\'3f\\'3fy\\par}", QString::fromUtf8("x\xCE\xB1\xCE\xB2y")},
        {"surrogate pairs join",
         "{\\rtf1\\uc1 \\u-10180?\\u-8264?\\par}", QString::fromUtf8("\xF0\x9F\x8E\xB8")},
        {"code page bytes and symbols",
         "{\\rtf1\\ansi caf\\'e9 \\'80 \\emdash\\~\\{\\}\\\\\\lquote\\rquote\\par}",
         QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC \xE2\x80\x94\xC2\xA0{}\\\xE2\x80\x98\xE2\x80\x99")},
        {"tabs and line breaks stay in the paragraph",
         "{\\rtf1 a\\tab b\\line c\\par}", QString("a\tb") + QChar::LineSeparator + "c"},
        // Bytes are read in the code page of their font's character set, or
        // else of the document, as WordPad and Word write other languages.
        {"a Cyrillic font in a Cyrillic document",
         "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Calibri;}}"
         "\\f0 \\'ca\\'e0\\'f2\\'fe\\'f8\\'e0\\par}",
         QString::fromUtf8("\xD0\x9A\xD0\xB0\xD1\x82\xD1\x8E\xD1\x88\xD0\xB0")},
        {"a Greek font in a Western document, then a Western font",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset161 Arial Greek;}}"
         "\\f1 \\'ca\\'e1\\'eb\\'de\\f0  caf\\'e9\\par}",
         QString::fromUtf8("\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xAE caf\xC3\xA9")},
        {"the document's code page where the font names none",
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\f0 za\\'bf\\'f3\\'b3\\'e6\\par}",
         QString::fromUtf8("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87")},
        {"two-byte characters of a Japanese font",
         "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fnil\\fcharset128 MS Mincho;}}"
         "\\f0 \\'82\\'a0\\'93\\'fa\\'96\\'7b\\par}",
         QString::fromUtf8("\xE3\x81\x82\xE6\x97\xA5\xE6\x9C\xAC")},
        {"a fallback byte after a Unicode character is not read twice",
         "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\uc1 \\u1050\\'ca\\'e0\\par}",
         QString::fromUtf8("\xD0\x9A\xD0\xB0")},
    };
    // Each case loads into a fresh document, so no font table or code page carries over between
    // cases.
    for (const Case &c : cases) {
        RichDoc doc;
        RtfReader::load(doc, c.rtf);
        EXPECT_EQ(rawText(doc), c.text) << c.what;
    }

    // Pictures: PNG kept as PNG, a shape's picture taken and its fill picture
    // ignored, a metafile twin skipped.
    const QByteArray rtf = "{\\rtf1 A{\\pict\\pngblip\\picwgoal150\\pichgoal105 " + png.toHex() +
                           "}B{\\shp{\\*\\shpinst{\\sp{\\sn fillBlip}{\\sv{\\pict\\pngblip " + png.toHex() +
                           "}}}{\\sp{\\sn pib}{\\sv{\\pict\\jpegblip " + jpeg.toHex() +
                           "}}}}}{\\nonshppict{\\pict\\wmetafile8 0102}}C\\par}";
    RichDoc doc;
    RtfReader::load(doc, rtf);
    const auto items = doc.items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[1].isPicture);
    EXPECT_EQ(items[1].pictureSize, QSize(10, 7));
    EXPECT_EQ(doc.picture(items[1].pictureId)->bytes, png);
    // The PNG is stored as PNG bytes and flagged as such; the JPEG is not flagged.
    EXPECT_TRUE(doc.picture(items[1].pictureId)->png);
    EXPECT_TRUE(items[3].isPicture);
    EXPECT_EQ(doc.picture(items[3].pictureId)->bytes, jpeg);
    EXPECT_FALSE(doc.picture(items[3].pictureId)->png);
    EXPECT_EQ(items[4].text, "C");
}

TEST(Rtf, FormattingOfForeignFiles) {
    RichDoc doc;
    // \deff1 makes Arial the default font, so "Big" is Arial without any \f. The \falt alternative
    // does not join the name. \fs28 is 28 half points, size 14. " red" sets \f0, \cf1 (table entry
    // 1, red 255) and \highlight2 (entry 2, all zero), and keeps the default 12 pt.
    RtfReader::load(doc, "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial{\\*\\falt Helvetica};}}"
                         "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue0;}"
                         "\\pard\\qc\\li300\\ri150\\box\\brdrs\\brsp20 {\\b\\fs28 Big}{\\i\\f0\\cf1\\highlight2  red}\\par"
                         "\\pard\\page x\\sect\\pard\\qj\\brdrb\\brdrs y\\par}");
    const auto items = doc.items();
    ASSERT_EQ(items.size(), 4u);
    const TextStyle &big = doc.textStyle(items[0].styleNo);
    EXPECT_EQ(big.fontName, "Arial");
    EXPECT_EQ(big.size, 14);
    EXPECT_TRUE(big.bold);
    const TextStyle &red = doc.textStyle(items[1].styleNo);
    EXPECT_EQ(red.fontName, "Times");
    EXPECT_EQ(red.size, 12);
    // Colours are held with red in the low byte, so red 255 with green and blue 0 becomes
    // 0x0000FF.
    EXPECT_EQ(red.color, 0x0000FF);
    EXPECT_EQ(red.backColor, 0x000000);
    EXPECT_TRUE(red.italic && !red.bold);
    const ParaStyle &p = doc.paraStyle(items[0].paraNo);
    EXPECT_EQ(p.align, ParaAlign::Center);
    // Indents are pixels at 15 twips each: \li300 gives 20 and \ri150 gives 10.
    EXPECT_EQ(p.leftIndent, 20);
    EXPECT_EQ(p.rightIndent, 10);
    // \box gives a border on all four sides.
    EXPECT_EQ(p.borderSides, BorderLeft | BorderTop | BorderRight | BorderBottom);
    // \page before x makes x start a new page. \sect then ends x's paragraph.
    EXPECT_TRUE(items[2].pageBreakBefore);
    EXPECT_EQ(items[2].text, "x");
    // The new \pard before y clears the first paragraph's box, so only \brdrb's bottom side
    // remains.
    EXPECT_EQ(doc.paraStyle(items[3].paraNo).borderSides, BorderBottom);
    EXPECT_EQ(doc.paraStyle(items[3].paraNo).align, ParaAlign::Justify);
}

// Notes, boxes and list labels as Word and LibreOffice write them.
TEST(Rtf, NotesBoxesAndLabels) {
    // Each case's expected text counts table cells and note text as their own paragraphs, as
    // rawText returns them.
    struct Case {
        const char *what;
        QByteArray rtf;
        QString text;  // paragraphs joined by newlines, table cells included
    };
    // Footnote words become paragraphs after the paragraph holding the mark, labelled [n] with n
    // counting notes in order. A note in a table cell waits until the table ends. A text box's
    // words follow its paragraph, and \shprslt is dropped. List labels keep their text, with a
    // space in place of the tab.
    const Case cases[] = {
        {"Word's footnote: its mark in the text, its words after the paragraph",
         "{\\rtf1 Sung{\\cs16\\super\\chftn}{\\footnote\\pard\\plain{\\cs16\\super\\chftn} Slowly.} here\\par next\\par}",
         "Sung1 here\n[1] Slowly.\nnext"},
        {"two notes in one paragraph, numbered in order",
         "{\\rtf1 a\\chftn{\\*\\footnote\\chftn one}b\\chftn{\\*\\footnote\\chftn\\tab two\\par more}c\\par}",
         "a1b2c\n[1] one\n[2] two\nmore"},
        {"a note at the very end, without a paragraph mark",
         "{\\rtf1 end\\chftn{\\footnote\\chftn note}}", "end1\n[1] note"},
        {"a note in a table cell waits until the table has ended",
         "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\chftn{\\footnote\\pard\\plain\\chftn x}\\cell b\\cell\\row"
         "\\pard after\\par}",
         "\na1\nb\nafter\n[1] x"},
        {"a text box keeps its words, the shape's other properties do not show",
         "{\\rtf1 Before{\\shp{\\*\\shpinst\\shpleft0\\shpright100{\\sp{\\sn wzName}{\\sv box1}}"
         "{\\shptxt In the box\\par second line\\par}}{\\shprslt old copy}} after\\par}",
         "Before after\nIn the box\nsecond line"},
        {"a note inside a text box is not doubled",
         "{\\rtf1 x{\\shp{\\*\\shpinst{\\shptxt box\\chftn{\\footnote inner}\\par}}}\\par}", "x\nbox"},
        {"an empty label before a heading adds nothing",
         "{\\rtf1{\\listtext\\pard\\plain \\tab}\\ls1 Heading\\par}", "Heading"},
        {"bullets and numbers keep their label without the tab",
         "{\\rtf1{\\listtext\\pard\\plain  \\u8226\\'95\\tab}One\\par{\\listtext 2.\\tab}Two\\par"
         "{\\pntext\\f0 iii)\\tab}Three\\par}",
         QString::fromUtf8("\xE2\x80\xA2 One\n2. Two\niii) Three")},
        {"Word's bullets from symbol fonts",
         "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\ftech Symbol;}{\\f9 Wingdings;}}"
         "{\\listtext\\pard\\plain\\f3\\'b7\\tab}One\\par{\\listtext\\f9\\'a7\\tab}Two\\par}",
         QString::fromUtf8("\xE2\x80\xA2 One\n\xE2\x96\xAA Two")},
    };
    // Both sides are compared as std::string, so a failure prints readable text.
    for (const Case &c : cases) {
        RichDoc doc;
        RtfReader::load(doc, c.rtf);
        EXPECT_EQ(rawText(doc).toStdString(), c.text.toStdString()) << c.what;
    }

    // A picture written as a shape takes the shape's size; an explicit goal
    // size wins; scaling applies to either.
    const QByteArray png = encodeImage(30, 20, Qt::green, "PNG");
    struct Size {
        QByteArray rtf;
        QSize shown;
    };
    // In the first shape, the rectangle 100..1450 by -1600..-100 twips is 1350 by 1500, which is
    // 90 by 100 px and wins over \picw and \pich. In the second, the 600 by 300 twip goal gives 40
    // by 20 px despite the shape. The scaled case gives 30 * 1.43 = 42.9, rounded to 43, and 20 *
    // 0.5 = 10. With nothing given, the image's own 30 by 20 is used.
    const Size sizes[] = {
        {"{\\rtf1{\\shp{\\*\\shpinst\\shpleft100\\shptop-1600\\shpright1450\\shpbottom-100{\\sp{\\sn pib}{\\sv "
         "{\\pict\\pngblip\\picw1588\\pich2117 " + png.toHex() + "}}}}}\\par}",
         QSize(90, 100)},
        {"{\\rtf1{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright1500\\shpbottom1500{\\sp{\\sn pib}{\\sv "
         "{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + png.toHex() + "}}}}}\\par}",
         QSize(40, 20)},
        {"{\\rtf1{\\pict\\pngblip\\picscalex143\\picscaley50 " + png.toHex() + "}\\par}", QSize(43, 10)},
        {"{\\rtf1{\\pict\\pngblip " + png.toHex() + "}\\par}", QSize(30, 20)},
    };
    for (const Size &c : sizes) {
        RichDoc doc;
        RtfReader::load(doc, c.rtf);
        ASSERT_EQ(doc.itemCount(), 1);
        // The case's first 80 characters identify it on failure.
        EXPECT_EQ(doc.item(0).pictureSize, c.shown) << c.rtf.left(80).toStdString();
    }
}

// Files LibreOffice Writer saved from documents made for these tests (their
// sources are the .fodt files beside them).
TEST(Rtf, OpensFilesLibreOfficeWrote) {
    {
        RichDoc doc;
        RtfReader::loadFile(doc, TestEnv::fixture("rtf-libreoffice/formatting.rtf"));
        // The plain text splits into one string per paragraph.
        const QStringList paras = doc.document()->toPlainText().split('\n');
        EXPECT_EQ(paras, (QStringList{"Amazing Grace",
                                      "Plain words then bold words and italic words and underlined.",
                                      "red text blue on yellow",
                                      QString::fromUtf8("Indented caf\xC3\xA9 \xCE\xB1\xCE\xB2\xCE\xB3 \xE2\x80\x94 end"),
                                      "Second page"}));
        // Returns the style of the first item whose text equals the run exactly. If there is none,
        // it records a failure and returns style 0, so the remaining checks still run.
        auto styleOf = [&](const QString &text) -> const TextStyle & {
            for (const DocItem &it : doc.items())
                if (it.text == text)
                    return doc.textStyle(it.styleNo);
            ADD_FAILURE() << "no run " << text.toStdString();
            return doc.textStyle(0);
        };
        EXPECT_TRUE(styleOf("bold words").bold);
        EXPECT_EQ(styleOf("bold words").fontName, "Liberation Sans");
        EXPECT_EQ(styleOf("bold words").size, 14);
        EXPECT_TRUE(styleOf("italic words").italic);
        EXPECT_EQ(styleOf("italic words").fontName, "DejaVu Serif");
        EXPECT_TRUE(styleOf("underlined").underline);
        EXPECT_EQ(styleOf("red text").color, 0x0000FF);
        // With red in the low byte, 0xFF0000 is blue and a background of 0x00FFFF is red plus
        // green.
        EXPECT_EQ(styleOf("blue on yellow").color, 0xFF0000);
        EXPECT_EQ(styleOf("blue on yellow").backColor, 0x00FFFF);
        const auto items = doc.items();
        EXPECT_EQ(doc.paraStyle(items.front().paraNo).align, ParaAlign::Center);
        EXPECT_TRUE(items.back().pageBreakBefore);
        // sawRight proves the "red text" run was found, so the alignment checks inside the loop
        // cannot be skipped silently.
        bool sawRight = false;
        for (const DocItem &it : items)
            if (it.text == "red text") {
                sawRight = true;
                EXPECT_EQ(doc.paraStyle(it.paraNo).align, ParaAlign::Right);
                EXPECT_EQ(doc.paraStyle(it.paraNo).leftIndent, 48);  // half an inch
            }
        EXPECT_TRUE(sawRight);
    }
    {
        RichDoc doc;
        // The sizes checked here are the decoded images' own sizes, not their shown sizes. Text
        // around inline pictures keeps its spaces.
        RtfReader::loadFile(doc, TestEnv::fixture("rtf-libreoffice/picture.rtf"));
        std::vector<QSize> sizes;
        QStringList texts;
        for (const DocItem &it : doc.items()) {
            if (it.isPicture)
                sizes.push_back(doc.picture(it.pictureId)->image.size());
            else
                texts << it.text;
        }
        EXPECT_EQ(texts, (QStringList{"Chords used:", "Before ", " middle ", " after"}));
        EXPECT_EQ(sizes, (std::vector<QSize>{QSize(60, 80), QSize(16, 16)}));
    }
    {
        RichDoc doc;
        RtfReader::loadFile(doc, TestEnv::fixture("rtf-libreoffice/table.rtf"));
        QTextTable *table = nullptr;
        for (QTextFrame *f : doc.document()->rootFrame()->childFrames())
            table = qobject_cast<QTextTable *>(f);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->rows(), 2);
        EXPECT_EQ(table->columns(), 2);
        QStringList texts;
        for (const DocItem &it : doc.items())
            texts << it.text;
        // Cell items come row by row, between the text before and after the table.
        EXPECT_EQ(texts, (QStringList{"Words in a table:", "Verse one", "Verse two", "Chorus", "Bridge",
                                      "After the table"}));
    }
}

// Broken and hostile files: each ends in a clear message, in reasonable time,
// and leaves the document as it was.
TEST(Rtf, HostileInputEndsInAClearMessage) {
    // The 4096 bytes come from a fixed seed, so this case is the same on every run.
    QByteArray random(4096, '\0');
    QRandomGenerator gen(42);
    for (char &c : random)
        c = char(gen.bounded(256));
    // Forcing the first byte to 'x' means the data cannot begin like an RTF group, so it must fail
    // as "not an RTF document".
    random[0] = 'x';
    QByteArray nested = "{\\rtf1 ";
    // 100,000 opening braces, each closed. The reader must give up with its nesting message.
    nested += QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + "}";
    QByteArray goodPage;
    {
        RichDoc doc;
        doc.addLine("text", 0, 0);
        doc.addPicture(encodeImage(8, 8, Qt::red, "JPEG"));
        // A valid page holding a JPEG, cut in half below, so the truncated case ends inside a
        // group.
        goodPage = RtfWriter::toRtf(doc);
    }
    struct Case {
        const char *what;
        QByteArray rtf;
        const char *message;
    };
    // Numbers too large for the reader, and a negative \bin length, give the out-of-range message.
    // A \bin length beyond the data gives its own incomplete message. Picture data is checked
    // against the kind its blip word names, so wrong or broken bytes fail.
    const Case cases[] = {
        {"empty", "", "The RTF file is empty."},
        {"only spaces", " \r\n ", "The RTF file is empty."},
        {"random bytes", random, "The file is not an RTF document."},
        {"plain text", "Amazing grace", "The file is not an RTF document."},
        {"truncated", goodPage.left(goodPage.size() / 2), "The RTF file is incomplete: it ends inside a group."},
        {"cut inside an escape", "{\\rtf1 caf\\'e", "The RTF file is incomplete: it ends inside a group."},
        {"unclosed", "{\\rtf1 {\\b bold}", "The RTF file is incomplete: it ends inside a group."},
        {"extra closing", "{\\rtf1 a}}}", "The RTF file has more closing braces than opening ones."},
        {"100,000 nested groups", nested, "The RTF file nests its groups too deeply."},
        {"absurd number", "{\\rtf1\\fs99999999999999999999 a}", "The RTF file holds a number that is out of range."},
        {"binary past the end", "{\\rtf1{\\pict\\jpegblip\\bin2000000000 ab}}",
         "The RTF file is incomplete: binary data runs past its end."},
        {"negative binary length", "{\\rtf1\\bin-5 a}", "The RTF file holds a number that is out of range."},
        {"jpegblip that is not JPEG", "{\\rtf1{\\pict\\jpegblip 89504e470d0a1a0a0000}}",
         "The RTF file holds a picture that is not a valid JPEG image."},
        {"JPEG header with garbage", "{\\rtf1{\\pict\\jpegblip ffd8ffe000104a46494600}}",
         "The RTF file holds a picture that is not a valid JPEG image."},
        {"pngblip that is not PNG", "{\\rtf1{\\pict\\pngblip 00112233}}",
         "The RTF file holds a picture that is not a valid PNG image."},
    };
    for (const Case &c : cases) {
        RichDoc doc;
        // Each document holds one line before the load. The checks after it show that a failed
        // load leaves that line as the only item.
        doc.addLine("keep me", 1, 0);
        QElapsedTimer timer;
        timer.start();
        try {
            RtfReader::load(doc, c.rtf);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const tavrel::Error &e) {
            EXPECT_EQ(e.message().toStdString(), c.message) << c.what;
        }
        EXPECT_LT(timer.elapsed(), 15000) << c.what; // a guard against hangs, not a speed figure
        ASSERT_EQ(doc.itemCount(), 1) << c.what;
        EXPECT_EQ(doc.item(0).text, "keep me") << c.what;
    }

    // Many notes, boxes and labels: each kept, in reasonable time.
    {
        // 20,000 copies of a word with a note, a text box and a list label, all in one paragraph.
        // The expected count is that paragraph plus one paragraph per note and one per box: 1 + 2
        // * 20,000.
        QByteArray many = "{\\rtf1 ";
        for (int i = 0; i < 20000; ++i)
            many += "w\\chftn{\\footnote n}{\\shp{\\*\\shpinst{\\shptxt b}}}{\\listtext -\\tab}";
        many += "\\par}";
        QElapsedTimer timer;
        timer.start();
        RichDoc doc;
        RtfReader::load(doc, many);
        EXPECT_LT(timer.elapsed(), 20000);
        EXPECT_EQ(doc.paragraphCount(), 1 + 2 * 20000);
        // The document ends with the text of the last box.
        EXPECT_EQ(doc.document()->lastBlock().text(), "b");
    }

    // Large but sane numbers are clamped, not trusted.
    RichDoc doc;
    RtfReader::load(doc, "{\\rtf1\\fs2000000000\\li2000000000\\fi-2000000000\\sb2000000000\\cf99999"
                         "\\uc99999\\u-999999 x\\par}");
    ASSERT_EQ(doc.itemCount(), 1);
    EXPECT_GE(doc.paraStyle(doc.item(0).paraNo).firstIndent, -20000);
    EXPECT_LE(doc.paraStyle(doc.item(0).paraNo).spaceBefore, 20000);
    EXPECT_LE(doc.textStyle(doc.item(0).styleNo).size, 1638);
    EXPECT_LE(doc.paraStyle(doc.item(0).paraNo).leftIndent, 20000);
    EXPECT_EQ(doc.textStyle(doc.item(0).styleNo).color, kWindowTextColor);

    // Loading a file that does not exist throws tavrel::Error.
    EXPECT_THROW(RtfReader::loadFile(doc, TestEnv::home() + "/missing.rtf"), tavrel::Error);
}

// Inputs the fuzzer found: each must load or fail cleanly, and what loads must
// write and read back to the same bytes.
TEST(Rtf, FuzzFindingsStayFixed) {
    const QDir dir(TestEnv::fixture("rtf-fuzz"));
    const QStringList files = dir.entryList(QDir::Files, QDir::Name);
    // An empty fixture folder fails here, so the loop cannot pass without checking anything.
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        RichDoc doc;
        try {
            RtfReader::load(doc, TestEnv::readFile(dir.filePath(name)));
        } catch (const tavrel::Error &e) {
            EXPECT_FALSE(e.message().isEmpty()) << name.toStdString();
            continue;
        }
        const QByteArray once = RtfWriter::toRtf(doc);
        RichDoc again;
        // The written bytes are read into a fresh document in Append mode. The append test shows
        // an empty target gains no extra paragraph this way, so writing again must give the same
        // bytes.
        RtfReader::load(again, once, RtfReader::Mode::Append);
        EXPECT_EQ(RtfWriter::toRtf(again), once) << name.toStdString();
    }
}

// LibreOffice reads our pages: the text it gets out of a saved page has the
// same words in the same order. Runs only when asked for (TAVREL_LIBREOFFICE=1)
// and LibreOffice is installed, so the suite never depends on it.
TEST(Rtf, LibreOfficeReadsOurPagesWhenAvailable) {
    // soffice is looked up on PATH; an empty result means LibreOffice is not installed.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (qgetenv("TAVREL_LIBREOFFICE") != "1" || soffice.isEmpty())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui installed";
    RichDoc doc;
    // buildPage's page with two JPEGs, followed by a one-row table and a closing line.
    buildPage(doc, {encodeImage(40, 60, Qt::red, "JPEG"), encodeImage(20, 20, Qt::blue, "JPEG")});
    doc.addTable({{"cell one", "cell two"}}, 0, 0);
    doc.addLine("The end", 0, 0);
    const QString dir = TestEnv::home() + "/lo";
    QDir().mkpath(dir);
    RtfWriter::save(doc, dir + "/page.rtf");

    QProcess lo;
    lo.setWorkingDirectory(dir);
    // Converts to UTF-8 plain text, written as page.txt in the same folder.
    lo.start(soffice, {"--headless", "--convert-to", "txt:Text (encoded):UTF8", "--outdir", dir, dir + "/page.rtf"});
    // Waits up to 180 seconds for the conversion.
    ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    const QString got = QString::fromUtf8(TestEnv::readFile(dir + "/page.txt"));
    // Unicode properties let \w match non-Latin letters, so the lyric's other scripts count as
    // words.
    const QRegularExpression word("\\w+", QRegularExpression::UseUnicodePropertiesOption);
    auto words = [&](const QString &text) {
        QStringList out;
        for (auto it = word.globalMatch(text); it.hasNext();)
            out << it.next().captured();
        return out;
    };
    // The expected words come from rawText, so table cells and other blocks appear in block order.
    const QStringList expected = words(rawText(doc));
    // More than 20 words are required, so an empty or near-empty conversion cannot pass by
    // matching a short list.
    ASSERT_GT(expected.size(), 20);
    EXPECT_EQ(words(got), expected);
}

// Text pasted a moment ago, before it has its style index, is saved as it looks.
// Hebrew and Arabic paragraphs run from the page's right side: the file says
// so, naming that side as RTF does, and reads back with the sides it had.
TEST(Rtf, RightToLeftParagraphsKeepTheirSideBothWays) {
    const QString hebrew = QString::fromUtf8("\u05D4\u05D1\u05D4 \u05E0\u05D2\u05D9\u05DC\u05D4");
    const QString arabic = QString::fromUtf8("\u064A\u0627 \u0644\u064A\u0644");
    struct Case {
        QString text;
        int para;               // our paragraph style: left, right or centred
        const char *written;    // its direction and alignment words in the file
        ParaAlign expectedBack;
    };
    RichDoc doc;
    ParaStyle right;
    right.align = ParaAlign::Right;
    ParaStyle centre;
    centre.align = ParaAlign::Center;
    // findOrAddParaStyle returns the index of a matching style, adding it only if none matches.
    const int rightNo = doc.findOrAddParaStyle(right);
    const int centreNo = doc.findOrAddParaStyle(centre);
    // Style 0 must be Left for the first case's expectation to hold.
    ASSERT_EQ(doc.paraStyle(0).align, ParaAlign::Left);
    // For a right-to-left paragraph the side words swap: our Left is written \qr and our Right
    // \ql, and centred stays \qc. Left-to-right paragraphs keep \ql and \qr. Reading swaps them
    // back, so every case expects its own alignment again. The chord line counts as right to left
    // because it begins with a right-to-left mark.
    const Case cases[] = {
        {hebrew, 0, "\\rtlpar\\qr ", ParaAlign::Left},
        {arabic, rightNo, "\\rtlpar\\ql ", ParaAlign::Right},
        {hebrew, centreNo, "\\rtlpar\\qc ", ParaAlign::Center},
        // A chord line over such a lyric starts with a right-to-left mark.
        {QString(QChar(0x200F)) + "   " + QChar(0x200E) + "Dm" + QChar(0x200E) + QChar(0x200F), 0, "\\rtlpar\\qr ",
         ParaAlign::Left},
        {"Amazing grace", 0, "\\pard\\ql ", ParaAlign::Left},
        {"Amazing grace", rightNo, "\\pard\\qr ", ParaAlign::Right},
    };
    for (const Case &c : cases)
        doc.addLine(c.text, 0, c.para);
    const QByteArray rtf = RtfWriter::toRtf(doc);
    RichDoc back;
    RtfReader::load(back, rtf);
    // Six lines in, six items back.
    ASSERT_EQ(back.itemCount(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(back.item(i).text, c.text);
        EXPECT_EQ(back.paraStyle(back.item(i).paraNo).align, c.expectedBack);
    }
    // The words, in the file's order.
    qsizetype from = 0;
    // Each written word must be found after the previous match, so the file holds them in case
    // order. For example, if the first match is at 500, the search for the second starts at 501.
    for (const Case &c : cases) {
        const qsizetype at = rtf.indexOf(c.written, from);
        EXPECT_GE(at, 0) << c.written << " after " << from << " in " << rtf.toStdString();
        if (at >= 0)
            from = at + 1;
    }
    // A file whose right-to-left paragraph is put at the page's left side
    // ("\ql", as LibreOffice writes that side) shows it there.
    RichDoc other;
    RtfReader::load(other, "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\rtlpar\\ql \\u1492?\\u1489?\\u1492?\\par"
                           "\\pard\\rtlpar\\ql Latin first\\par}");
    ASSERT_EQ(other.itemCount(), 2);
    EXPECT_EQ(other.paraStyle(other.item(0).paraNo).align, ParaAlign::Right);
    // A paragraph laid out left to right here keeps its alignment word.
    EXPECT_EQ(other.paraStyle(other.item(1).paraNo).align, ParaAlign::Left);
}

TEST(Rtf, WritesUnindexedTextAsItLooks) {
    RichDoc doc;
    doc.addLine("indexed", 0, 0);
    QTextCursor c(doc.document());
    c.movePosition(QTextCursor::End);
    // A format built by hand rather than taken from the style table. The writer must describe it
    // from the format itself.
    QTextCharFormat f;
    f.setFontFamilies({"Courier New"});
    f.setFontPointSize(15);
    f.setFontWeight(QFont::Bold);
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignRight);
    // insertBlock starts a second, right-aligned paragraph. insertText then puts the run into it
    // with the same character format.
    c.insertBlock(bf, f);
    c.insertText("pasted", f);
    RichDoc back;
    RtfReader::load(back, RtfWriter::toRtf(doc));
    // Item 1 is the pasted run. Its style, as read back, must carry the font, size, weight and
    // alignment it had.
    const DocItem pasted = back.item(1);
    ASSERT_EQ(pasted.text, "pasted");
    EXPECT_EQ(back.textStyle(pasted.styleNo).fontName, "Courier New");
    EXPECT_EQ(back.textStyle(pasted.styleNo).size, 15);
    EXPECT_TRUE(back.textStyle(pasted.styleNo).bold);
    EXPECT_EQ(back.paraStyle(pasted.paraNo).align, ParaAlign::Right);
}

// ---- chord placement in LibreOffice -------------------------------------------

namespace {

struct ChordOnSyllable {
    QString chord, syllable;
};

// Where each chord stands relative to the start of its syllable, in points,
// as one PDF shows it. A chord is looked for on the line just above the
// syllable's line.
std::vector<double> chordOffsets(const tavrel::test::PdfDoc &pdf, const std::vector<ChordOnSyllable> &pairs,
                                 QStringList *problems) {
    std::vector<double> out;
    // Every word on page 1, searched below for the line above each syllable.
    const std::vector<tavrel::test::PdfWord> words = pdf.onPage(1);
    for (const ChordOnSyllable &p : pairs) {
        const tavrel::test::PdfWord *syl = pdf.find(1, p.syllable);
        if (!syl) {
            *problems << "no syllable " + p.syllable;
            // A large offset keeps one entry per pair, so the two result vectors stay aligned by
            // index; the problem is also reported.
            out.push_back(1e9);
            continue;
        }
        // The line above is the largest yMin still more than 2 points smaller than the syllable's.
        // A smaller yMin lies higher on the page. With the syllable at 300 and words at 286, 300
        // and 310, this gives 286.
        double lineAbove = -1e9;
        for (const auto &w : words)
            if (w.yMin < syl->yMin - 2 && w.yMin > lineAbove)
                lineAbove = w.yMin;
        const tavrel::test::PdfWord *best = nullptr;
        // Among words within 1 point of that line that carry the chord's text, the one whose left
        // edge is nearest the syllable's left edge wins. Repeated chords such as G therefore match
        // the right one.
        for (const auto &w : words)
            if (std::abs(w.yMin - lineAbove) < 1 && w.text == p.chord &&
                (!best || std::abs(w.xMin - syl->xMin) < std::abs(best->xMin - syl->xMin)))
                best = &w;
        if (!best) {
            *problems << "no chord " + p.chord + " over " + p.syllable;
            out.push_back(1e9);
            continue;
        }
        // Positive when the chord starts to the right of its syllable's start.
        out.push_back(best->xMin - syl->xMin);
    }
    return out;
}

}  // namespace

TEST(Rtf, ChordsStayOverTheirSyllablesInLibreOffice) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    // Poppler is also needed here, to read words and their boxes from both PDFs.
    if (qgetenv("TAVREL_LIBREOFFICE") != "1" || soffice.isEmpty() || !tavrel::test::havepoppler())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    const QStringList song{
        "{c:verse 1}",
        "[G]Amazing [G7]grace, how [C]sweet the [G]sound",
        "That [G]saved a [Em]wretch like [D]me",
        "I [G]once was [G7]lost but [C]then am [G]found",
        "Was [Em]blind but [D]now I [G]see",
        // Tabs stop where ours do.
        "\tThe [C]Lord has [G]promised\tgood [D]to me",
        // A lyric written right to left runs from the page's right side, and so do its chords.
        "[Dm]\u05D4\u05D1\u05D4 \u05E0\u05D2\u05D9\u05DC\u05D4 [Gm]\u05D5\u05E0\u05E9\u05DE\u05D7\u05D4",
    };
    // Each pair names a chord and the word under it as the PDF text gives that word, punctuation
    // included.
    const std::vector<ChordOnSyllable> pairs{
        {"G", "Amazing"}, {"G7", "grace,"}, {"C", "sweet"}, {"G", "sound"},
        {"G", "saved"}, {"Em", "wretch"}, {"D", "me"},
        {"G", "once"}, {"G7", "lost"}, {"C", "then"}, {"G", "found"},
        {"Em", "blind"}, {"D", "now"}, {"G", "see"},
        {"C", "Lord"}, {"G", "promised"}, {"D", "to"},
    };
    // Over a right-to-left lyric each chord ends where its syllable starts,
    // at the syllable's right edge. (The PDF's text gives such a word in the
    // order it is drawn.)
    const std::vector<ChordOnSyllable> rightToLeft{
        {"Dm", "\u05D4\u05D1\u05D4"}, {"Gm", "\u05D4\u05D7\u05DE\u05E9\u05E0\u05D5"},
    };
    struct Case { const char *what; const char *font; };
    const Case cases[] = {{"monospaced", "Bitstream Vera Sans Mono"},
                          {"proportional", "Liberation Sans"},
                          {"proportional, with Hebrew letters", "DejaVu Sans"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case rewrites the settings file from the shipped copy before setting the font, so
        // one case's font does not carry into the next.
        QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
        TestEnv::writeFile(TestEnv::dataHome() + "/Tavrelpad/Settings.ini",
                           TestEnv::readFile(TestEnv::shippedData("Settings.ini")));
        tavrel::settings::SettingsStore ini;
        ini.setProgramName("Tavrelpad");
        ini.setSettingsFileName("Settings.ini");
        ini.openSettingsFile();
        // The chord and lyric lines are set in this case's font.
        ini.setValue("ChordLyrics", "FontName", c.font);
        RichDoc doc;
        PageBuilder builder(doc, ini);
        // PageBuilder turns the song lines into the document, as it does for printing.
        builder.build(song, tavrel::songtext::SongHeader{}, {"Song Body"});

        const QString dir = TestEnv::home() + "/chords-" + c.what;
        QDir().mkpath(dir);
        const MarginsMm margins{20, 15, 20, 15};
        RtfPage page;
        // A4 paper with the same margins as our own print below, so the two PDFs can be compared
        // position by position.
        page.paperMm = QSizeF(210, 297);
        page.margins = margins;
        RtfWriter::save(doc, dir + "/song.rtf", page);

        {
            // Our PDF of the same document. The inner scope ends the print service before the file
            // is read below.
            PdfPrintService service(dir + "/ours.pdf");
            PageRenderer::Options o;
            o.margins = margins;
            PageRenderer renderer(*doc.document(), o);
            renderer.layout(service.printer());
            // sendToPrinter is expected to return 1 for printing pages 1 to pageCount.
            ASSERT_EQ(sendToPrinter(renderer, service.printer(), "Tavrel", 1, renderer.pageCount()), 1);
        }
        QProcess lo;
        // LibreOffice writes song.pdf beside song.rtf.
        lo.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", dir, dir + "/song.rtf"});
        ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
        ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();

        const tavrel::test::PdfDoc ours = tavrel::test::readPdf(dir + "/ours.pdf");
        const tavrel::test::PdfDoc theirs = tavrel::test::readPdf(dir + "/song.pdf");
        // Both PDFs must have the same page size, within 1 point.
        EXPECT_NEAR(theirs.pageWidth, ours.pageWidth, 1);
        EXPECT_NEAR(theirs.pageHeight, ours.pageHeight, 1);
        // Same paper, same margins: the page starts where ours does.
        const tavrel::test::PdfWord *ourFirst = ours.find(1, "Amazing");
        const tavrel::test::PdfWord *theirFirst = theirs.find(1, "Amazing");
        ASSERT_TRUE(ourFirst && theirFirst);
        EXPECT_NEAR(theirFirst->xMin, ourFirst->xMin, 2);
        // The first lyric word must start within 2 points across and 14 points down of where ours
        // does.
        EXPECT_NEAR(theirFirst->yMin, ourFirst->yMin, 14);
        QStringList problems;
        const std::vector<double> want = chordOffsets(ours, pairs, &problems);
        const std::vector<double> got = chordOffsets(theirs, pairs, &problems);
        EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
        QFont font(c.font);
        font.setPointSize(11);
        // The average character width in points is pixels * 72 / the font's dpi. At 96 dpi, a 7 px
        // width is 5.25 pt. This one width is the tolerance for each chord offset.
        const double charWidth = QFontMetricsF(font).averageCharWidth() * 72.0 / QFontMetricsF(font).fontDpi();
        for (size_t i = 0; i < pairs.size(); ++i)
            EXPECT_NEAR(got[i], want[i], charWidth) << pairs[i].chord.toStdString() << " over "
                                                    << pairs[i].syllable.toStdString();
        // A font this machine lacks, or one without Hebrew letters, leaves
        // them to each program's own stand-in font, whose widths differ: then
        // only the first chord, at the line's start, can be held to its place.
        const bool hebrewInFont = QFontInfo(font).family() == c.font &&
                                  QRawFont::fromFont(font).supportsCharacter(QChar(0x05D4));
        const size_t heldRightToLeft = hebrewInFont ? rightToLeft.size() : 1;
        // Our PDF gives such a word letter by letter: the chord is held to
        // where our print puts it.
        for (size_t i = 0; i < heldRightToLeft; ++i) {
            const ChordOnSyllable &p = rightToLeft[i];
            const tavrel::test::PdfWord *syllable = theirs.find(1, p.syllable);
            const tavrel::test::PdfWord *chord = theirs.find(1, p.chord);
            const tavrel::test::PdfWord *ourChord = ours.find(1, p.chord);
            ASSERT_TRUE(syllable && chord && ourChord) << p.chord.toStdString();
            // The chord's right edge must be within two character widths of the syllable's right
            // edge, and within one of where our print puts it. It must also sit above the
            // syllable.
            EXPECT_NEAR(chord->xMax, syllable->xMax, 2 * charWidth) << p.chord.toStdString();
            EXPECT_NEAR(chord->xMax, ourChord->xMax, charWidth) << p.chord.toStdString();
            EXPECT_LT(chord->yMax, syllable->yMax);
        }
    }
}

namespace {

// What a reader sees of a document, one line per paragraph (table cells
// included): text, indents and spacing, then every run that differs from
// plain text, every picture's size, and every table's columns and border.
QStringList looks(const RichDoc &doc, bool pictureSizes = true) {
    QStringList out;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next()) {
        // The style is read from the block's format, not from a style index, so text that was
        // never indexed is described too.
        const ParaStyle p = doc.paraStyleFromFormat(b.blockFormat());
        // Object replacement characters show as '#', which marks where a picture sits in the
        // paragraph's text.
        QString line = QStringLiteral("%1 | li=%2 fi=%3 sb=%4 sa=%5 al=%6")
                           .arg(b.text().replace(QChar::ObjectReplacementCharacter, "#"))
                           .arg(p.leftIndent).arg(p.firstIndent).arg(p.spaceBefore).arg(p.spaceAfter)
                           .arg(int(p.align));
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().isImageFormat()) {
                const QTextImageFormat imf = f.charFormat().toImageFormat();
                // Picture sizes can be left out for comparisons where a scale kept in whole
                // percent may move a size by a pixel.
                line += pictureSizes ? QStringLiteral(" [picture %1x%2]").arg(imf.width()).arg(imf.height())
                                     : QStringLiteral(" [picture]");
                continue;
            }
            const TextStyle t = doc.textStyleFromFormat(f.charFormat());
            // Sizes are printed in half points: size 12 gives 24, and size 10 with halfPoint gives
            // 21. Every run is listed; only bold, italic, struck, super and sub are named, not
            // colour or font.
            line += QStringLiteral(" [%1 %2%3%4%5%6%7]")
                        .arg(f.text())
                        .arg(t.size * 2 + int(t.halfPoint))
                        .arg(t.bold ? " bold" : "", t.italic ? " italic" : "", t.strike ? " struck" : "",
                             t.script == TextStyle::Script::Super ? " super" : "",
                             t.script == TextStyle::Script::Sub ? " sub" : "");
        }
        // A table is described once, on the block at its first cell. Widths and border are turned
        // back into twips by multiplying by 15, so 288 px gives 4320.
        if (QTextTable *table = qobject_cast<QTextTable *>(QTextCursor(b).currentTable());
            table && table->cellAt(0, 0).firstPosition() == b.position()) {
            QStringList widths;
            for (const QTextLength &l : table->format().columnWidthConstraints())
                widths << QString::number(std::lround(l.rawValue() * 15));
            line += QStringLiteral(" {table %1x%2 widths=%3 border=%4}")
                        .arg(table->rows()).arg(table->columns()).arg(widths.join(','))
                        .arg(std::lround(table->format().border() * 15));
        }
        out << line;
    }
    return out;
}

}  // namespace

// A document LibreOffice wrote from one made for this test (structure.fodt
// beside it): headings, lists, indents, a text box, a footnote, a resized
// picture, a table with borders and column widths, super- and subscript.
// Sizes are in half points and lengths in pixels, table widths in twips.
TEST(Rtf, KeepsWhatLibreOfficeDocumentsHold) {
    RichDoc doc;
    RtfReader::loadFile(doc, TestEnv::fixture("rtf-libreoffice/structure.rtf"));
    // Lengths are pixels at 15 twips each: half an inch is 720 twips, 48 px. The picture's 0.9 by
    // 1.2 inches is 1296 by 1728 twips, 86.4 by 115.2 px, printed as 86x115. The footnote
    // paragraph's 23 px indent and 10 pt size come from the file.
    const QStringList expected{
        // Headings carry an empty list label: nothing of it stays.
        "Amazing Grace | li=0 fi=0 sb=0 sa=0 al=0 [Amazing Grace 36 bold]",
        "Verse one | li=0 fi=0 sb=0 sa=0 al=0 [Verse one 28 bold]",
        // Labels stay, a space in place of their tab; the hanging indent is kept.
        QString::fromUtf8("\xE2\x80\xA2 First bullet | li=48 fi=-24 sb=0 sa=0 al=0 [\xE2\x80\xA2 First bullet 24]"),
        QString::fromUtf8("\xE2\x80\xA2 Second bullet | li=48 fi=-24 sb=0 sa=0 al=0 [\xE2\x80\xA2 Second bullet 24]"),
        "1. Step one | li=48 fi=-24 sb=0 sa=0 al=0 [1. Step one 24]",
        "2. Step two | li=48 fi=-24 sb=0 sa=0 al=0 [2. Step two 24]",
        "First line indented half an inch. | li=0 fi=48 sb=0 sa=0 al=0 [First line indented half an inch. 24]",
        "Hanging indent of half an inch. | li=96 fi=-48 sb=0 sa=0 al=0 [Hanging indent of half an inch. 24]",
        "Space above and below. | li=0 fi=0 sb=24 sa=12 al=0 [Space above and below. 24]",
        "Energy E=mc2 and water H2O, struck out and small print. | li=0 fi=0 sb=0 sa=0 al=0 [Energy E=mc 24] "
        "[2 24 super] [ and water H 24] [2 24 sub] [O,  24] [struck out 24 struck] [ and  24] [small print 21] [. 24]",
        // The text box's words follow the paragraph holding the box.
        "Before the box. | li=0 fi=0 sb=0 sa=0 al=0 [Before the box. 24]",
        "Words in a text box | li=0 fi=0 sb=0 sa=0 al=0 [Words in a text box 24]",
        // The footnote's mark stays in the text, its words follow the paragraph.
        "Sung slowly1 to the end. | li=0 fi=0 sb=0 sa=0 al=0 [Sung slowly 24] [1 24 super] [ to the end. 24]",
        "[1] The footnote words | li=23 fi=-23 sb=0 sa=0 al=0 [[1] The footnote words 20]",
        // 0.9 by 1.2 inches, from the shape's rectangle.
        "Picture # resized. | li=0 fi=0 sb=0 sa=0 al=0 [Picture  24] [picture 86x115] [ resized. 24]",
        "Wide cell | li=0 fi=0 sb=0 sa=0 al=0 [Wide cell 24] {table 2x2 widths=4320,1440 border=10}",
        "Narrow | li=0 fi=0 sb=0 sa=0 al=0 [Narrow 24]",
        "Second row | li=0 fi=0 sb=0 sa=0 al=0 [Second row 24]",
        "End | li=0 fi=0 sb=0 sa=0 al=0 [End 24]",
        "After the table. | li=0 fi=0 sb=0 sa=0 al=0 [After the table. 24]",
    };
    // Both sides are joined into one string, so a failure shows the whole document side by side.
    EXPECT_EQ(looks(doc).join('\n').toStdString(), expected.join('\n').toStdString());
}

// LibreOffice -> here -> LibreOffice -> here: the second reading shows all
// the first one did, so our file told LibreOffice everything we kept.
TEST(Rtf, RoundTripThroughLibreOfficeLosesNothing) {
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (qgetenv("TAVREL_LIBREOFFICE") != "1" || soffice.isEmpty())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui installed";
    RichDoc first;
    RtfReader::loadFile(first, TestEnv::fixture("rtf-libreoffice/structure.rtf"));
    const QString dir = TestEnv::home() + "/round";
    QDir().mkpath(dir + "/out");
    // A default RtfPage is passed, with no paper or margins set here.
    RtfWriter::save(first, dir + "/ours.rtf", RtfPage{});

    // Through LibreOffice's own document format and back to RTF.
    for (const QStringList &args : {QStringList{"--convert-to", "odt", "--outdir", dir, dir + "/ours.rtf"},
                                    QStringList{"--convert-to", "rtf", "--outdir", dir + "/out", dir + "/ours.odt"}}) {
        // The two runs convert ours.rtf to ours.odt in dir, then ours.odt back to RTF in dir/out.
        // The separate folder keeps the new ours.rtf from overwriting ours.
        QProcess lo;
        lo.start(soffice, QStringList{"--headless"} + args);
        ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
        ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    }
    RichDoc second;
    RtfReader::loadFile(second, dir + "/out/ours.rtf");
    // Everything but picture sizes must match exactly; sizes get their own check below.
    EXPECT_EQ(looks(second, false).join('\n').toStdString(), looks(first, false).join('\n').toStdString());
    // LibreOffice keeps a picture's scale in whole percent: a pixel may go.
    auto sizes = [](const RichDoc &doc) {
        std::vector<QSize> out;
        for (const DocItem &it : doc.items())
            if (it.isPicture)
                out.push_back(it.pictureSize);
        return out;
    };
    const std::vector<QSize> before = sizes(first), after = sizes(second);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        // Each picture's width and height may differ by at most one pixel.
        EXPECT_NEAR(after[i].width(), before[i].width(), 1);
        EXPECT_NEAR(after[i].height(), before[i].height(), 1);
    }
}
