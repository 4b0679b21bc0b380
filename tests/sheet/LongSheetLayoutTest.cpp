// A long sheet on paper: the work of keeping its pairs together grows with
// its length, not with the square of it, and a sheet laid out a part at a
// time comes out whole.

#include "sheet/PairSheets.h"
#include "sheet/ChordPairs.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QPageSize>
#include <QSet>

using namespace tavrel;
using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

constexpr int kCounted = QTextFormat::UserObject + 11;

// An object of no size that the layout asks for its size each time it lays
// out the paragraph holding it: the count of those questions is the count of
// times the paragraph was laid out.
class LayoutCounter : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    int asked = 0;
    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override {
        ++asked;
        return QSizeF(0, 1);
    }
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}
};

// A character format as the page shows it: which table or frame object it
// belongs to is numbered per document.
QTextCharFormat chars(QTextCharFormat f) {
    f.clearProperty(QTextFormat::ObjectIndex);
    return f;
}

struct LaidOut {
    int labels = 0;     // paragraphs counted
    int layouts = 0;    // times they were laid out, all together
    int pages = 0;
};

// Processes a song of `verses` verses of wide pairs, keeps its pairs together
// on A4 at 600 dpi (the print's pages), and counts how often the layout went
// over each section label.
LaidOut keepTogether(int verses) {
    const auto ini = shippedSettings();
    RichDoc built;
    buildSheet(built, *ini, wideSong(verses));
    std::unique_ptr<QTextDocument> doc(built.document()->clone());
    doc->setDocumentMargin(0);
    LaidOut out;
    QTextCharFormat counted;
    counted.setObjectType(kCounted);
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        if (!keepsWithNext(b))
            continue;
        QTextCursor end(b);
        end.movePosition(QTextCursor::EndOfBlock);
        end.insertText(QString(QChar::ObjectReplacementCharacter), counted);
        ++out.labels;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A4));
    LayoutCounter counter;
    doc->documentLayout()->registerHandler(kCounted, &counter);
    doc->documentLayout()->setPaintDevice(&printer);
    const QRect area = DeviceGeometry::of(printer).printArea(kPrintMargins);
    doc->setPageSize(QSizeF(area.size()));
    {
        ChordPairKeeper keeper(*doc);
        keeper.settleAll();
        EXPECT_TRUE(keeper.done());
    }
    out.pages = doc->pageCount();
    out.layouts = counter.asked;
    return out;
}

TEST(LongSheetLayout, EachParagraphIsLaidOutAFewTimesHoweverLongTheSheet) {
    const LaidOut shorter = keepTogether(40);
    const LaidOut longer = keepTogether(160);
    ASSERT_EQ(shorter.labels, 40);
    ASSERT_EQ(longer.labels, 160);
    // Every verse's wide pair was cut: four times the song, four times the pages.
    EXPECT_GE(shorter.pages, 10);
    EXPECT_NEAR(double(longer.pages) / shorter.pages, 4.0, 0.3);
    const double perLabelShorter = double(shorter.layouts) / shorter.labels;
    const double perLabelLonger = double(longer.layouts) / longer.labels;
    // A paragraph is laid out again for the cuts and breaks on its own page
    // and the one before it, not for every cut that comes after it.
    EXPECT_LT(perLabelLonger, 30) << perLabelLonger;
    EXPECT_LT(perLabelLonger, 1.25 * perLabelShorter) << perLabelShorter << " then " << perLabelLonger;
}

// A document whose first pair is wider than the page, and whose other pairs
// fit, laid out on one tall page: from the cut on the keeper holds the rest
// aside, and it comes back paragraph for paragraph, with its formats, its
// table and its picture.
TEST(LongSheetLayout, ASheetLaidOutAPartAtATimeComesOutWhole) {
    QTextDocument doc;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(11);
    doc.setDefaultFont(font);
    QImage dot(8, 8, QImage::Format_RGB32);
    dot.fill(Qt::red);
    doc.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("dot.png")), dot);
    QTextCursor c(&doc);
    for (int i = 0; i < 600; ++i) {
        QTextBlockFormat block;
        block.setAlignment(i % 3 == 0 ? Qt::AlignLeft : i % 3 == 1 ? Qt::AlignHCenter : Qt::AlignRight);
        block.setLeftMargin(i % 5);
        block.setProperty(QTextFormat::UserProperty + 40, i);
        QTextCharFormat chars;
        chars.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
        chars.setForeground(QColor::fromHsv(i % 360, 200, 200));
        if (i > 0)
            c.insertBlock(block, chars);
        else {
            c.setBlockFormat(block);
            c.setBlockCharFormat(chars);
        }
        if (i % 4 == 0) {
            QTextCharFormat chord = chars;
            chord.setFontItalic(true);
            c.insertText(QStringLiteral("G  C  "), chord);
        }
        if (i % 4 == 1)
            markChordPair(c.block().previous());
        c.insertText(QStringLiteral("line %1 of the sheet ").arg(i), chars);
        if (i == 1)
            c.insertText(QStringLiteral("wide ").repeated(6000), chars);
        if (i % 50 == 7) {
            QTextImageFormat image;
            image.setName(QStringLiteral("dot.png"));
            c.insertImage(image);
        }
        if (i % 100 == 20) {
            QTextTable *table = c.insertTable(2, 2);
            table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell %1").arg(i));
            c.movePosition(QTextCursor::End);
        }
    }
    ASSERT_GT(doc.characterCount(), 10000);  // many parts

    // The print lays out a copy; that copy is what must come out.
    const std::unique_ptr<QTextDocument> copy(doc.clone());
    std::unique_ptr<QTextDocument> laid(doc.clone());
    laid->setDocumentMargin(0);  // as a print copy has it
    QImage device(10, 10, QImage::Format_RGB32);
    laid->documentLayout()->setPaintDevice(&device);
    laid->setPageSize(QSizeF(100000, 1e9));
    ChordPairKeeper keeper(*laid);
    keeper.settleAbove(1);
    EXPECT_FALSE(keeper.done());
    EXPECT_LT(laid->characterCount(), doc.characterCount());
    keeper.settleAll();
    ASSERT_TRUE(keeper.done());

    // The first pair, cut into pairs that fit; after it, the sheet as it was.
    ASSERT_GT(laid->blockCount(), copy->blockCount());
    EXPECT_EQ(laid->toPlainText().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')),
              copy->toPlainText().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
    for (QTextBlock a = copy->lastBlock(), b = laid->lastBlock(); a.blockNumber() >= 2; a = a.previous(), b = b.previous()) {
        SCOPED_TRACE(a.text().toStdString());
        ASSERT_TRUE(b.isValid());
        EXPECT_EQ(b.text(), a.text());
        EXPECT_EQ(b.blockFormat(), a.blockFormat());
        EXPECT_EQ(chars(b.charFormat()), chars(a.charFormat()));
        const QTextFrame *frameA = copy->frameAt(a.position());
        const QTextFrame *frameB = laid->frameAt(b.position());
        EXPECT_EQ(frameB == laid->rootFrame(), frameA == copy->rootFrame());
        if (frameA != copy->rootFrame()) {  // a table's cell
            EXPECT_EQ(frameB->frameFormat(), frameA->frameFormat());
        }
        auto fa = a.begin(), fb = b.begin();
        for (; !fa.atEnd() && !fb.atEnd(); ++fa, ++fb) {
            EXPECT_EQ(fb.fragment().text(), fa.fragment().text());
            EXPECT_EQ(chars(fb.fragment().charFormat()), chars(fa.fragment().charFormat()));
        }
        EXPECT_TRUE(fa.atEnd() && fb.atEnd());
    }
    EXPECT_EQ(laid->rootFrame()->childFrames().size(), copy->rootFrame()->childFrames().size());
}

// Laid out for other paper part-way through, a long sheet comes back whole:
// what the first layout still held aside is there for the second.
TEST(LongSheetLayout, OtherPaperPartWayThroughLaysOutTheWholeSheet) {
    const auto ini = shippedSettings();
    RichDoc built;
    buildSheet(built, *ini, wideSong(60));
    PageRenderer::Options options;
    options.margins = kPrintMargins;
    auto pagesOn = [&](QPageSize::PageSizeId paper, int resolution) {
        app::PdfPrintService service(TestEnv::home() + QStringLiteral("/fresh.pdf"), resolution);
        service.printer().setPageSize(QPageSize(paper));
        PageRenderer fresh(*built.document(), options);
        fresh.layout(service.printer());
        return fresh.pageCount();
    };
    const int a4 = pagesOn(QPageSize::A4, 600);
    const int a5 = pagesOn(QPageSize::A5, 300);
    ASSERT_GT(a5, a4);

    app::PdfPrintService service(TestEnv::home() + QStringLiteral("/relaid.pdf"), 600);
    PageRenderer renderer(*built.document(), options);
    renderer.layout(service.printer());
    EXPECT_FALSE(renderer.layoutFurther(3000));
    service.printer().setPageSize(QPageSize(QPageSize::A5));
    service.printer().setResolution(300);
    renderer.layout(service.printer());
    EXPECT_EQ(renderer.pageCount(), a5);
    service.printer().setPageSize(QPageSize(QPageSize::A4));
    service.printer().setResolution(600);
    renderer.layout(service.printer());
    EXPECT_EQ(renderer.pageCount(), a4);
    EXPECT_EQ(app::sendToPrinter(renderer, service.printer(), QStringLiteral("Tavrel"), 1, a4), a4);
    // The end of every verse's wide pair and the verse itself are on paper.
    QSet<QString> printed;
    for (const PdfWord &w : readPdf(TestEnv::home() + QStringLiteral("/relaid.pdf")).words)
        printed.insert(w.text);
    for (int v = 1; v <= 60; ++v)
        for (const QString &last : {QStringLiteral("v%1l3w30"), QStringLiteral("v%1l5w6")})
            EXPECT_TRUE(printed.contains(last.arg(v))) << last.arg(v).toStdString();
}

}  // namespace

#include "LongSheetLayoutTest.moc"
