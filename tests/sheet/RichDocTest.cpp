/*
 * Tests of RichDoc, a rich text document whose runs and paragraphs carry indices into a text style
 * table and a paragraph style table. They cover the predefined tables, the builder calls that add
 * lines, pictures and tables, paragraph deletion, the empty rule, and conversions that reuse an
 * equal style or append one. They also cover page breaks and the indices given to typed or pasted
 * text. view() flattens items into ItemView records so a whole document compares in one
 * expectation; makeJpeg supplies picture bytes. Tests that attach a QTextEdit pump events so the
 * document can react to the editor's changes.
 */
#include "platform/Error.h"
#include "sheet/RichDoc.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <functional>

using namespace tavrel::sheet;
using tavrel::platform::clNone;

namespace {

// Encodes a solid w×h image as JPEG in memory; the decoded picture keeps that size, as the 30×40
// check further down relies on.
QByteArray makeJpeg(int w, int h, QColor color) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

// The DocItem fields the tests compare, with a defaulted == so vectors of them compare directly.
struct ItemView {
    QString text;
    int styleNo;
    int paraNo;
    bool startsPara;
    bool pageBreak;
    bool operator==(const ItemView &) const = default;
};

// Pictures show as "<pic>" so a list compares by kind rather than by the picture's empty text.
std::vector<ItemView> view(const RichDoc &doc) {
    std::vector<ItemView> out;
    for (const DocItem &it : doc.items())
        out.push_back({it.isPicture ? QStringLiteral("<pic>") : it.text, it.styleNo, it.paraNo,
                       it.startsPara, it.pageBreakBefore});
    return out;
}

// gtest finds this by argument-dependent lookup beside ItemView and prints a failing item as e.g.
// {line two t8 p0 new break} instead of raw bytes.
void PrintTo(const ItemView &v, std::ostream *os) {
    *os << "{" << v.text.toStdString() << " t" << v.styleNo << " p" << v.paraNo
        << (v.startsPara ? " new" : "") << (v.pageBreak ? " break" : "") << "}";
}

}  // namespace

TEST(RichDoc, StartsWithTheEightTextAndFiveParagraphStyles) {
    RichDoc doc;
    // The counts are asserted first so the index loop below cannot run past either table.
    ASSERT_EQ(doc.textStyleCount(), 8);
    ASSERT_EQ(doc.paraStyleCount(), 5);
    const QStringList textNames{"Normal text", "Heading", "Subheading", "Keywords",
                                "Jump 1", "Jump 2", "ChordsUsed", "SolidLine"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(doc.textStyle(i).name, textNames[i]);
    // Colours are stored with blue in the high byte, so blue is 0xFF0000 and maroon 0x000080.
    EXPECT_EQ(doc.textStyle(6).color, 0xFF0000);  // clBlue
    EXPECT_TRUE(doc.textStyle(6).italic);
    EXPECT_TRUE(doc.textStyle(7).bold);
    EXPECT_EQ(doc.textStyle(3).color, 0x000080);  // clMaroon
    EXPECT_TRUE(doc.textStyle(4).jump && doc.textStyle(4).underline);
    EXPECT_EQ(doc.textStyle(0).fontName, "Arial");
    EXPECT_EQ(doc.textStyle(0).size, 10);

    const ParaStyle &solid = doc.paraStyle(4);
    EXPECT_EQ(solid.name, "SolidLine");
    EXPECT_EQ(solid.align, ParaAlign::Center);
    EXPECT_EQ(solid.rightIndent, 4);
    EXPECT_EQ(solid.borderSides, BorderBottom);
    EXPECT_EQ(doc.paraStyle(3).borderSides, BorderLeft | BorderTop | BorderRight | BorderBottom);
    EXPECT_EQ(doc.paraStyle(3).borderLeftOffset, 20);
    EXPECT_EQ(doc.paraStyle(3).borderTopOffset, 5);
    // Index 8 is one past the eight predefined styles, and reading it throws instead of returning
    // a stray style.
    EXPECT_THROW(doc.textStyle(8), tavrel::Error);
}

// The page builder's sequence: a style call on the empty document makes one
// empty paragraph, the builder adds its paragraphs, then removes the first.
TEST(RichDoc, BuilderSequenceAndTheFirstParagraph) {
    RichDoc doc;
    EXPECT_TRUE(doc.hasNoItems());
    EXPECT_TRUE(doc.isEmpty());
    TextStyle t;
    t.size = 14;
    t.bold = true;
    const int ts = doc.addTextStyle(t);
    ParaStyle p;
    p.align = ParaAlign::Center;
    const int ps = doc.addParaStyle(p);
    doc.applyTextStyle(ts);
    doc.applyParaStyle(ps);
    // Styling the empty document makes one empty paragraph, so there is an item before any line is
    // added.
    EXPECT_EQ(doc.itemCount(), 1);  // the empty paragraph the style call made
    doc.addLine("Amazing Grace", ts, ps);
    doc.addLine("", 7, 4);
    doc.addLine(" ", 0, 0);
    doc.addLine("line two", ts, 0);
    ASSERT_TRUE(doc.setPageBreakBeforeItem(doc.itemCount() - 1));
    // -1 and itemCount() are both outside the item range, so they report false and mark nothing.
    EXPECT_FALSE(doc.setPageBreakBeforeItem(-1));
    EXPECT_FALSE(doc.setPageBreakBeforeItem(doc.itemCount()));
    // Removes the paragraph the style calls made, so the four builder lines start at index 0.
    doc.deleteParas(0, 0);

    const std::vector<ItemView> expected{
        {"Amazing Grace", ts, ps, true, false},
        {"", 7, 4, true, false},
        {" ", 0, 0, true, false},
        {"line two", ts, 0, true, true},
    };
    EXPECT_EQ(view(doc), expected);
    EXPECT_FALSE(doc.isEmpty());
    // The formats shown come from the table.
    const QTextBlock first = doc.document()->firstBlock();
    // The mask drops the vertical flags so only the horizontal alignment is compared.
    EXPECT_EQ(first.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(first.begin().fragment().charFormat().fontPointSize(), 14);
    // Paragraph style 4 has a bottom border, which appears in the block format as a trailing
    // horizontal ruler.
    EXPECT_TRUE(first.next().blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
    // The fourth block is "line two", whose page break shows as PageBreak_AlwaysBefore.
    EXPECT_EQ(first.next().next().next().blockFormat().pageBreakPolicy(),
              QTextFormat::PageBreak_AlwaysBefore);
}

TEST(RichDoc, DeleteParasKeepsTheNeighboursFormats) {
    RichDoc doc;
    doc.addLine("one", 1, 1);
    doc.addLine("two", 2, 2);
    doc.addLine("three", 3, 0);
    // The remaining paragraphs keep their own text and paragraph styles, not those of the deleted
    // one.
    doc.deleteParas(0, 0);
    EXPECT_EQ(view(doc), (std::vector<ItemView>{{"two", 2, 2, true, false}, {"three", 3, 0, true, false}}));
    doc.deleteParas(1, 1);  // the last paragraph
    EXPECT_EQ(view(doc), (std::vector<ItemView>{{"two", 2, 2, true, false}}));
    doc.deleteParas(0, 0);  // the only one
    EXPECT_TRUE(doc.hasNoItems());
    // Deleting from a document with no items changes nothing and does not throw.
    doc.deleteParas(0, 0);  // nothing there: nothing happens
    EXPECT_TRUE(doc.hasNoItems());
}

TEST(RichDoc, PicturesContinueTheLastParagraphAndKeepTheirBytes) {
    RichDoc doc;
    const QByteArray a = makeJpeg(30, 40, Qt::red);
    const QByteArray b = makeJpeg(20, 10, Qt::blue);
    // Text style 6 is the predefined "ChordsUsed".
    doc.addLine("    Chords used in this song:", 6, 0);
    doc.addLine("", 0, 0);
    // The returned id is what picture() and the print copy's resource URL use.
    const int ida = doc.addPicture(a);
    const int idb = doc.addPicture(b);
    // The pictures fill the empty paragraph: it holds them and no text item.
    ASSERT_EQ(doc.itemCount(), 3);
    const DocItem pa = doc.item(1), pb = doc.item(2);
    EXPECT_TRUE(pa.isPicture && pb.isPicture);
    EXPECT_TRUE(pa.startsPara);
    // The second picture continues the first one's paragraph, so only the first starts it.
    EXPECT_FALSE(pb.startsPara);
    EXPECT_EQ(pa.pictureSize, QSize(30, 40));
    EXPECT_EQ(doc.picture(ida)->bytes, a);
    EXPECT_EQ(doc.picture(idb)->bytes, b);
    EXPECT_EQ(doc.paragraphCount(), 2);

    // Bytes that do not decode as JPEG throw, and the item count stays at 3.
    EXPECT_THROW(doc.addPicture("GIF89a not a jpeg"), tavrel::Error);
    EXPECT_EQ(doc.itemCount(), 3);

    // The print copy draws the same pictures.
    auto copy = doc.cloneDocument();
    EXPECT_EQ(copy->toPlainText(), doc.document()->toPlainText());
    const QImage img = copy->resource(QTextDocument::ImageResource,
                                      QUrl(QStringLiteral("tavrel-picture:%1").arg(ida))).value<QImage>();
    EXPECT_EQ(img.size(), QSize(30, 40));
}

TEST(RichDoc, EmptyRule) {
    RichDoc doc;
    EXPECT_TRUE(doc.isEmpty());
    doc.addLine("", 0, 0);
    // A single empty text item still counts as empty; a second line or any picture does not.
    EXPECT_TRUE(doc.isEmpty());  // one empty text item
    doc.addLine("", 0, 0);
    EXPECT_FALSE(doc.isEmpty());
    doc.clear();
    EXPECT_TRUE(doc.isEmpty());
    doc.addLine("", 0, 0);
    doc.addPicture(makeJpeg(4, 4, Qt::green));
    EXPECT_FALSE(doc.isEmpty());
}

TEST(RichDoc, ClearKeepsTheStyleTable) {
    RichDoc doc;
    TextStyle t;
    t.fontName = "Courier New";
    // Appended after the eight predefined styles, so it gets index 8.
    doc.addTextStyle(t);
    doc.addLine("x", 8, 0);
    doc.clear();
    // clear() empties the text but the appended style stays, so the table still holds 9 styles.
    EXPECT_EQ(doc.textStyleCount(), 9);
    EXPECT_EQ(doc.textStyle(8).fontName, "Courier New");
}

TEST(RichDoc, ConversionsReuseAnEqualStyleOrAppendOne) {
    RichDoc doc;
    doc.addLine("hello world", 0, 0);
    QTextCursor c(doc.document());
    c.setPosition(0);
    // Selects "hello", positions 0 to 5, leaving " world" outside the conversion.
    c.setPosition(5, QTextCursor::KeepAnchor);
    const int before = doc.textStyleCount();
    doc.applyStyleConversion(c, [](TextStyle &s) { s.italic = true; });
    EXPECT_EQ(doc.textStyleCount(), before + 1);
    doc.applyStyleConversion(c, [](TextStyle &s) { s.italic = true; });
    EXPECT_EQ(doc.textStyleCount(), before + 1);  // pressing Italic again reuses it
    doc.applyStyleConversion(c, [](TextStyle &s) { s.italic = false; });
    // Turning italic off gives exactly the look of style 0, which is found again instead of being
    // appended.
    EXPECT_EQ(doc.textStyleCount(), before + 1);  // back to style 0
    EXPECT_EQ(doc.item(0).styleNo, 0);
    doc.applyStyleConversion(c, [](TextStyle &s) { s.bold = true; });
    // Bold Arial 10 equals style 7 in every field but its name, so that index is used.
    EXPECT_EQ(doc.item(0).styleNo, 7);  // looks exactly like the predefined "SolidLine"
    EXPECT_EQ(doc.textStyleCount(), before + 1);

    // Predefined styles are found by look, whatever their name.
    doc.applyStyleConversion(c, [](TextStyle &s) { s.color = 0xFF0000; s.bold = true; });
    EXPECT_EQ(doc.item(0).styleNo, 1);  // equal to the predefined "Heading"

    // Shrink, grow, colours, and the undo step.
    doc.applyStyleConversion(c, [](TextStyle &s) { s.size -= 1; s.backColor = 0x00FFFF; });
    const DocItem first = doc.item(0);
    EXPECT_EQ(doc.textStyle(first.styleNo).size, 9);
    EXPECT_EQ(doc.textStyle(first.styleNo).backColor, 0x00FFFF);
    EXPECT_EQ(doc.item(1).styleNo, 0);  // the rest of the line is untouched
    // The conversion is one undo step, so a single undo gives back style 1.
    doc.document()->undo();
    EXPECT_EQ(doc.item(0).styleNo, 1);

    // A cursor with no selection: the paragraph conversion applies to the paragraph at the caret.
    QTextCursor pc(doc.document());
    const int paraBefore = doc.paraStyleCount();
    doc.applyParaStyleConversion(pc, [](ParaStyle &p) { p.align = ParaAlign::Right; });
    EXPECT_EQ(doc.item(0).paraNo, 2);  // the predefined "Right"
    EXPECT_EQ(doc.paraStyleCount(), paraBefore);
    doc.applyParaStyleConversion(pc, [](ParaStyle &p) { p.align = ParaAlign::Justify; });
    EXPECT_EQ(doc.paraStyleCount(), paraBefore + 1);
    // Justify matches no predefined paragraph style, so one is appended and marked not standard.
    EXPECT_FALSE(doc.paraStyle(doc.item(0).paraNo).standard);
}

TEST(RichDoc, PageBreaksAtTheCaret) {
    RichDoc doc;
    doc.addLine("first", 0, 0);
    doc.addLine("second half", 0, 0);
    QTextCursor c(doc.document());
    // Block 1 starts at "second half"; six characters in is the caret just after "second".
    c.setPosition(doc.document()->findBlockByNumber(1).position() + 6);
    // The paragraph is split at the caret and the break goes on the second part, " half".
    doc.insertPageBreak(c);
    EXPECT_EQ(view(doc), (std::vector<ItemView>{{"first", 0, 0, true, false},
                                                {"second", 0, 0, true, false},
                                                {" half", 0, 0, true, true}}));
    doc.removeCurrentPageBreak(c);
    EXPECT_FALSE(doc.item(2).pageBreakBefore);
    c.setPosition(0);
    // At a paragraph start the break is set on that paragraph, so the item count stays 3.
    doc.insertPageBreak(c);  // at a paragraph start no split is needed
    EXPECT_EQ(doc.itemCount(), 3);
    EXPECT_TRUE(doc.item(0).pageBreakBefore);
}

// Text typed or pasted into the Preview gets an index of a style that looks
// like it; existing styles are reused.
TEST(RichDoc, TypedAndPastedTextGetStyleIndices) {
    RichDoc doc;
    QTextEdit edit;
    edit.setDocument(doc.document());
    doc.addLine("abc", 1, 0);
    QTextCursor c(doc.document());
    c.movePosition(QTextCursor::End);
    edit.setTextCursor(c);
    const int before = doc.textStyleCount();
    // Typed text continues the run's style 1, so no style is appended and the run stays one item.
    edit.insertPlainText("def");  // typing continues the run's style
    // Lets the document finish reacting to the editor's change before items are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.textStyleCount(), before);
    ASSERT_EQ(doc.itemCount(), 1);
    EXPECT_EQ(doc.item(0).text, "abcdef");
    EXPECT_EQ(doc.item(0).styleNo, 1);

    edit.insertHtml("<p><span style=\"font-family:'Courier New'; font-size:20pt; color:#ff0000\">"
                    "pasted</span></p><p style=\"text-align:right\"><b>bold</b></p>");
    QCoreApplication::processEvents();
    bool sawPasted = false, sawBold = false;
    for (const DocItem &it : doc.items()) {
        const TextStyle &s = doc.textStyle(it.styleNo);
        if (it.text == "pasted") {
            sawPasted = true;
            EXPECT_EQ(s.fontName, "Courier New");
            EXPECT_EQ(s.size, 20);
            // #ff0000 is red, stored with red in the low byte as 0x0000FF.
            EXPECT_EQ(s.color, 0x0000FF);
            // A look found nowhere in the table is appended as a non-standard style.
            EXPECT_FALSE(s.standard);
        }
        if (it.text == "bold") {
            sawBold = true;
            EXPECT_TRUE(s.bold);
            EXPECT_EQ(doc.paraStyle(it.paraNo).align, ParaAlign::Right);
        }
        // Every run's look is the one its index names.
        const QTextBlock b = doc.document()->findBlock(it.position);
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextCharFormat cf = f.fragment().charFormat();
            if (cf.isImageFormat())
                continue;
            // Each non-image fragment's format must equal the table's format for the index it
            // carries, so a look and its index never disagree.
            EXPECT_EQ(cf, doc.charFormat(cf.intProperty(RichDoc::kTextStyleProperty)));
        }
    }
    EXPECT_TRUE(sawPasted);
    EXPECT_TRUE(sawBold);
    const int grown = doc.textStyleCount();
    edit.insertHtml("<span style=\"font-family:'Courier New'; font-size:20pt; color:#ff0000\">again</span>");
    QCoreApplication::processEvents();
    // The same font, size and colour again finds the style appended for "pasted".
    EXPECT_EQ(doc.textStyleCount(), grown);  // the same look reuses the appended style
}

TEST(RichDoc, LineCountFollowsTheLayout) {
    RichDoc doc;
    // No paragraphs, no laid-out lines.
    EXPECT_EQ(doc.lineCount(), 0);
    doc.addLine("one", 0, 0);
    doc.addLine("", 0, 0);
    doc.addLine("three", 0, 0);
    EXPECT_EQ(doc.lineCount(), 3);
    doc.document()->setTextWidth(60);
    doc.addLine("a long line of lyrics that must wrap at sixty pixels", 0, 0);
    // The first three paragraphs take a line each; the long line wraps at 60 pixels into at least
    // three lines.
    EXPECT_GT(doc.lineCount(), 5);
}

TEST(RichDoc, TablesAreItemsOfTheirCells) {
    RichDoc doc;
    doc.addLine("title", 1, 1);
    doc.addTable({{"a", "b"}, {"c"}}, 0, 0);
    const auto all = doc.items();
    QStringList texts;
    for (const DocItem &it : all)
        texts << it.text;
    // Each cell gives an item in row order; the two last items are empty text items.
    EXPECT_EQ(texts, (QStringList{"title", "a", "b", "c", "", ""}));
}

// A style is found again only by a style that looks the same in every field,
// whatever its font name holds.
TEST(RichDoc, StylesAreFoundByEveryFieldOfTheirLook) {
    RichDoc doc;
    TextStyle base;
    base.fontName = "X10";
    base.size = 10;
    const int first = doc.addTextStyle(base);
    struct Case {
        const char *what;
        std::function<void(TextStyle &)> change;
        bool same;
    };
    const Case cases[] = {
        {"the same look", [](TextStyle &) {}, true},
        {"only the name differs", [](TextStyle &t) { t.name = "Other"; }, true},
        {"a font name with a place mark", [](TextStyle &t) { t.fontName = "X%2"; }, false},
        {"a font name with a bar", [](TextStyle &t) { t.fontName = "X10|10"; }, false},
        {"size", [](TextStyle &t) { t.size = 11; }, false},
        {"colour", [](TextStyle &t) { t.color = 0x123456; }, false},
        {"background", [](TextStyle &t) { t.backColor = 0x654321; }, false},
        {"bold", [](TextStyle &t) { t.bold = true; }, false},
        {"italic", [](TextStyle &t) { t.italic = true; }, false},
        {"underline", [](TextStyle &t) { t.underline = true; }, false},
        {"jump", [](TextStyle &t) { t.jump = true; }, false},
        {"half point", [](TextStyle &t) { t.halfPoint = true; }, false},
        {"strike", [](TextStyle &t) { t.strike = true; }, false},
        {"script", [](TextStyle &t) { t.script = TextStyle::Script::Sub; }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TextStyle t = base;
        c.change(t);
        // -1 means no style in the table has this look.
        EXPECT_EQ(doc.findTextStyle(t), c.same ? first : -1);
    }

    ParaStyle para;
    para.leftIndent = 12;
    const int firstPara = doc.addParaStyle(para);
    EXPECT_EQ(doc.findParaStyle(para), firstPara);
    // Fields that swap their values are not the same look.
    ParaStyle swapped = para;
    swapped.leftIndent = 0;
    swapped.rightIndent = 12;
    EXPECT_EQ(doc.findParaStyle(swapped), -1);
    ParaStyle spaced = para;
    spaced.spaceAfter = 4;
    EXPECT_EQ(doc.findParaStyle(spaced), -1);
}
