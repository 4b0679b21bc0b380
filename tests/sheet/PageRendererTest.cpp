#include "sheet/PrintPdfReader.h"
#include "support/TestEnv.h"

#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageRenderer.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "songtext/ChordPlacement.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <set>

using namespace tavrel;
using namespace tavrel::sheet;
using namespace tavrel::app;
using tavrel::test::kPointsPerMm;
using tavrel::test::PdfDoc;
using tavrel::test::PdfWord;
using tavrel::test::TestEnv;

namespace {

// One paragraph per text; a page break before the paragraphs whose index is listed.
std::unique_ptr<QTextDocument> makeDoc(const QStringList &paragraphs, const std::set<int> &breaksBefore = {}) {
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    doc->setDefaultFont(font);
    QTextCursor cursor(doc.get());
    for (int i = 0; i < paragraphs.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat fmt;
            if (breaksBefore.count(i))
                fmt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(fmt);
        }
        cursor.insertText(paragraphs[i]);
    }
    return doc;
}

QStringList numbered(const QString &stem, int n) {
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << stem + QString::number(i).rightJustified(3, QLatin1Char('0'));
    return out;
}

struct Settings {
    settings::SettingsStore ini;
    Settings() {
        ini.setProgramName(QStringLiteral("Tavrelpad"));
        ini.setSettingsFileName(QStringLiteral("Settings.ini"));
        QDir().mkpath(TestEnv::dataHome() + QStringLiteral("/Tavrelpad"));
        ini.openSettingsFile();
    }
};

class PageRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tavrel::test::havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        pdf = TestEnv::home() + QStringLiteral("/out.pdf");
    }

    // Lays the document out for a 600 dpi A4 PDF printer and prints every page.
    PdfDoc print(const QTextDocument &doc, const PageRenderer::Options &options, int resolution = 600,
                 int *pageCount = nullptr) {
        PdfPrintService service(pdf, resolution);
        PageRenderer renderer(doc, options);
        renderer.layout(service.printer());
        if (pageCount)
            *pageCount = renderer.pageCount();
        sendToPrinter(renderer, service.printer(), QStringLiteral("Tavrel"), 1, renderer.pageCount());
        return tavrel::test::readPdf(pdf);
    }

    static PageRenderer::Options oneColumn(MarginsMm margins, bool footer = false, const QString &name = {}) {
        PageRenderer::Options o;
        o.margins = margins;
        o.footer = footer;
        o.documentName = name;
        return o;
    }

    QString pdf;
};

constexpr double kA4Width = 210 * kPointsPerMm;
constexpr double kA4Height = 297 * kPointsPerMm;

TEST(PageGeometry, MillimetresColumnsAndUnprintableEdges) {
    EXPECT_EQ(mmToDevice(20, 600), 472);
    EXPECT_EQ(mmToDevice(5, 600), 118);
    EXPECT_EQ(mmToDevice(10, 1200), 472);
    EXPECT_EQ(mmToDevice(0, 600), 0);

    // A 4400 pixel print area: columns 2000 wide, the second 2400 right of the first.
    EXPECT_EQ(twoColumnWidth(4400), 2000);
    EXPECT_EQ(twoColumnWidth(4401), 2000);

    struct Case {
        QMargins unprintable;
        MarginsMm margins;
        QRect expected;
    };
    const Case cases[] = {
        // Margins wider than the edges: only the margins count.
        {QMargins(50, 50, 50, 50), {5, 10, 5, 10}, QRect(118, 236, 4961 - 236, 7016 - 472)},
        // An unprintable left edge wider than the 5 mm margin: the margin cuts nothing more.
        {QMargins(200, 0, 0, 0), {5, 10, 5, 10}, QRect(200, 236, 4961 - 318, 7016 - 472)},
        // Zero margins leave the whole paper to a borderless printer.
        {QMargins(), {0, 0, 0, 0}, QRect(0, 0, 4961, 7016)},
    };
    for (const Case &c : cases) {
        DeviceGeometry g;
        g.paper = QSize(4961, 7016);
        g.unprintable = c.unprintable;
        EXPECT_EQ(g.printArea(c.margins), c.expected);
    }
}

TEST_F(PageRendererTest, BodyStandsInsideTheMarginsOnEveryPage) {
    const MarginsMm cases[] = {{25, 20, 25, 20}, {5, 0, 5, 0}, {40, 30, 10, 15}};
    // Long lines wrap at the right margin; many lines run over several pages.
    QStringList paras;
    for (int i = 1; i <= 60; ++i)
        paras << QStringLiteral("Para%1 amazing grace how sweet the sound that saved a wretch like me "
                                "I once was lost but now am found").arg(i);
    const auto doc = makeDoc(paras);
    for (const MarginsMm &m : cases) {
        SCOPED_TRACE(QStringLiteral("margins %1 %2 %3 %4").arg(m.left).arg(m.top).arg(m.right).arg(m.bottom).toStdString());
        int pages = 0;
        const PdfDoc out = print(*doc, oneColumn(m), 600, &pages);
        ASSERT_GT(pages, 1);
        EXPECT_EQ(out.pages(), pages);
        const double left = m.left * kPointsPerMm, top = m.top * kPointsPerMm;
        const double right = kA4Width - m.right * kPointsPerMm, bottom = kA4Height - m.bottom * kPointsPerMm;
        // The first line starts at the top-left corner of the print area.
        const auto *first = out.find(1, QStringLiteral("Para1"));
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->xMin, left, 1.5);
        EXPECT_NEAR(first->yMin, top, 3.0);
        // Everything on paper lies wholly inside the print area: a line cut by
        // the area's edge would show its centre inside and its box outside.
        const QRectF area(QPointF(left, top), QPointF(right, bottom));
        double widest = 0;
        std::set<QString> seen;
        for (int p = 1; p <= pages; ++p) {
            for (const auto &w : out.visible(p, {area})) {
                EXPECT_GE(w.xMin, left - 1.0) << w.text.toStdString();
                EXPECT_LE(w.xMax, right + 1.0) << w.text.toStdString();
                EXPECT_GE(w.yMin, top - 1.0) << w.text.toStdString();
                EXPECT_LE(w.yMax, bottom + 1.0) << w.text.toStdString();
                widest = std::max(widest, w.xMax);
                if (w.text.startsWith(QLatin1String("Para"))) {
                    EXPECT_TRUE(seen.insert(w.text).second) << "printed twice: " << w.text.toStdString();
                }
            }
        }
        // Every page is filled from its top: a paragraph running on from the
        // previous page continues on the first line.
        for (int p = 2; p <= pages; ++p) {
            double topmost = 1e9;
            for (const auto &w : out.visible(p, {area}))
                topmost = std::min(topmost, w.yMin);
            EXPECT_NEAR(topmost, top, 3.0) << "page " << p;
        }
        // Nor does the file hold hidden copies of lines cut off by the clip.
        std::multiset<QString> all;
        for (const auto &w : out.words)
            if (w.text.startsWith(QLatin1String("Para")))
                all.insert(w.text);
        EXPECT_EQ(all.size(), 60u);
        // Text fills the line up to near the right margin, so the width came from the margins.
        EXPECT_GT(widest, right - 40);
        EXPECT_EQ(seen.size(), 60u) << "a paragraph was lost at a page boundary";
    }
}

TEST_F(PageRendererTest, PageBreaksStartNewPages) {
    const auto doc = makeDoc({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                              QStringLiteral("Four")},
                             {1, 3});
    int pages = 0;
    const PdfDoc out = print(*doc, oneColumn({25, 20, 25, 20}), 600, &pages);
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(out.pages(), 3);
    EXPECT_EQ(out.pageText(1), QStringLiteral("One"));
    EXPECT_EQ(out.pageText(2), QStringLiteral("Two Three"));
    EXPECT_EQ(out.pageText(3), QStringLiteral("Four"));
    // Each page's first line starts at the top margin, not where the last page ended.
    for (int p = 1; p <= 3; ++p)
        EXPECT_NEAR(out.onPage(p).front().yMin, 20 * kPointsPerMm, 3.0);
}

TEST_F(PageRendererTest, LayoutFollowsThePrinterResolution) {
    const auto doc = makeDoc(numbered(QStringLiteral("Line"), 120));
    std::vector<PdfDoc> outs;
    std::vector<int> counts;
    for (int dpi : {300, 600, 1200}) {
        int pages = 0;
        outs.push_back(print(*doc, oneColumn({25, 20, 25, 20}), dpi, &pages));
        counts.push_back(pages);
    }
    EXPECT_GT(counts[0], 1);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[1], counts[2]);
    // A 12 point line is 12 points tall on paper and lands at the same place,
    // whatever the resolution (font metrics round to whole device pixels, so
    // only nearby lines are compared).
    for (const PdfDoc &out : outs) {
        const auto *second = out.find(1, QStringLiteral("Line002"));
        ASSERT_NE(second, nullptr);
        EXPECT_NEAR(second->yMax - second->yMin, 14.0, 1.5);
        EXPECT_NEAR(second->yMin, outs[2].find(1, QStringLiteral("Line002"))->yMin, 1.0);
    }
}

TEST_F(PageRendererTest, FooterTextsAndPlaceOnEveryPage) {
    const auto doc = makeDoc({QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}, {1, 2});
    const PdfDoc out = print(*doc, oneColumn({25, 20, 25, 20}, true, QStringLiteral("Amazing Grace")));
    ASSERT_EQ(out.pages(), 3);
    const double left = 25 * kPointsPerMm, right = kA4Width - 25 * kPointsPerMm;
    const double bottom = kA4Height - 20 * kPointsPerMm;
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        EXPECT_TRUE(out.pageText(p).endsWith(QStringLiteral("Amazing Grace - %1 of 3 Tavrel").arg(p)))
            << out.pageText(p).toStdString();
        const auto *name = out.find(p, QStringLiteral("Amazing"));
        const auto *brand = out.find(p, QStringLiteral("Tavrel"));
        ASSERT_TRUE(name && brand);
        EXPECT_NEAR(name->xMin, left, 1.5);
        EXPECT_NEAR(brand->xMax, right, 1.5);
        // Below the print area by 32 device pixels (at 600 dpi, 3.84 pt), inside the bottom margin.
        EXPECT_NEAR(name->yMin, bottom + 32 * 72.0 / 600, 2.0);
        EXPECT_NEAR(brand->yMin, name->yMin, 0.5);
    }
}

TEST_F(PageRendererTest, FooterFollowsTheNoFootSetting) {
    struct Case {
        const char *value; // nullptr: key missing
        bool footer;
    };
    const Case cases[] = {{nullptr, false}, {"0", false}, {"1", true}, {"yes", true}};
    const auto doc = makeDoc({QStringLiteral("Body")});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        Settings s;
        if (c.value)
            s.ini.setValue(QStringLiteral("AllowLS"), QStringLiteral("NoFoot"), QLatin1String(c.value));
        const auto options = PageRenderer::oneColumn(s.ini, {20, 20, 20, 20}, QStringLiteral("Song"));
        EXPECT_EQ(options.footer, c.footer);
        const PdfDoc out = print(*doc, options);
        EXPECT_EQ(out.pageText(1), c.footer ? QStringLiteral("Body Song - 1 of 1 Tavrel") : QStringLiteral("Body"));
        QFile::remove(TestEnv::dataHome() + QStringLiteral("/Tavrelpad/Settings.ini"));
    }
}

TEST_F(PageRendererTest, NothingToPrintStartsNoJob) {
    QTextDocument empty;
    PdfPrintService service(pdf);
    for (auto columns : {PageRenderer::Columns::One, PageRenderer::Columns::Two}) {
        PageRenderer::Options o;
        o.columns = columns;
        o.footer = true;
        PageRenderer renderer(empty, o);
        renderer.layout(service.printer());
        EXPECT_TRUE(renderer.documentEmpty());
        EXPECT_EQ(renderer.pageCount(), 0);
        EXPECT_EQ(renderer.displayCount(), 1);
        EXPECT_EQ(sendToPrinter(renderer, service.printer(), QStringLiteral("Tavrel"), 1, 1), 0);
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(PageRendererTest, TwoColumnsPutTwoPagesOnEachSheet) {
    struct Case {
        int columnPages;
        int sheets;
    };
    const Case cases[] = {{1, 1}, {2, 1}, {5, 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.columnPages);
        QStringList paras;
        std::set<int> breaks;
        for (int i = 0; i < c.columnPages; ++i) {
            paras << QStringLiteral("Col%1").arg(i + 1);
            if (i > 0)
                breaks.insert(i);
        }
        const auto doc = makeDoc(paras, breaks);
        PageRenderer::Options o;
        o.columns = PageRenderer::Columns::Two;
        o.margins = PageRenderer::twoColumnMargins();
        int sheets = 0;
        const PdfDoc out = print(*doc, o, 600, &sheets);
        EXPECT_EQ(sheets, c.sheets);
        ASSERT_EQ(out.pages(), c.sheets);
        // Print area 210 - 2 * 5 mm wide; the second column ends at its right edge.
        const double areaLeft = 5 * kPointsPerMm;
        const int areaPx = 4961 - 2 * 118;
        const double secondLeft = (118 + areaPx - twoColumnWidth(areaPx)) * 72.0 / 600;
        const double columnPt = twoColumnWidth(areaPx) * 72.0 / 600;
        const double top = 10 * kPointsPerMm, bottom = kA4Height - 10 * kPointsPerMm;
        const QRectF leftColumn(areaLeft, top, columnPt, bottom - top);
        const QRectF rightColumn(secondLeft, top, columnPt, bottom - top);
        for (int sheet = 1; sheet <= c.sheets; ++sheet) {
            const int k = 2 * sheet - 1;
            EXPECT_EQ(out.visibleText(sheet, {leftColumn}), QStringLiteral("Col%1").arg(k));
            // An odd last page leaves the right half of the last sheet empty.
            EXPECT_EQ(out.visibleText(sheet, {rightColumn}),
                      k + 1 <= c.columnPages ? QStringLiteral("Col%1").arg(k + 1) : QString());
            for (const auto &w : out.visible(sheet, {leftColumn, rightColumn})) {
                EXPECT_NEAR(w.xMin, w.xMin < kA4Width / 2 ? areaLeft : secondLeft, 1.5);
                EXPECT_NEAR(w.yMin, top, 3.0);
            }
        }
        // Nothing lies in the gap between the columns.
        EXPECT_EQ(out.visibleText(1, {QRectF(areaLeft + columnPt + 1, 0, secondLeft - areaLeft - columnPt - 2,
                                             kA4Height)}),
                  QString());
    }
}

TEST_F(PageRendererTest, TwoColumnFooterOnlyWhenAskedFor) {
    const auto doc = makeDoc({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                              QStringLiteral("E")},
                             {1, 2, 3, 4});
    struct Case {
        const char *noFoot;
        bool footer;
    };
    // Unlike one column, only "1" gives two-column sheets a footer.
    const Case cases[] = {{"1", true}, {"yes", false}, {"0", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.noFoot);
        Settings s;
        s.ini.setValue(QStringLiteral("AllowLS"), QStringLiteral("NoFoot"), QLatin1String(c.noFoot));
        const PdfDoc out = print(*doc, PageRenderer::twoColumnsWithFooter(s.ini, QStringLiteral("Song")));
        ASSERT_EQ(out.pages(), 3);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            // The footer stands in the bottom margin.
            const QRectF band(0, kA4Height - 10 * kPointsPerMm, kA4Width, 10 * kPointsPerMm);
            const QString text = out.visibleText(sheet, {band});
            EXPECT_EQ(text, c.footer ? QStringLiteral("Song - Pg No: %1 of 3 Tavrel").arg(sheet) : QString());
            if (c.footer) {
                const auto *name = out.find(sheet, QStringLiteral("Song"));
                ASSERT_NE(name, nullptr);
                EXPECT_NEAR(name->yMin, kA4Height - 10 * kPointsPerMm + 64 * 72.0 / 600, 2.0);
                EXPECT_NEAR(name->xMin, 5 * kPointsPerMm, 1.5);
            }
        }
        QFile::remove(TestEnv::dataHome() + QStringLiteral("/Tavrelpad/Settings.ini"));
    }
}

TEST_F(PageRendererTest, WordSheetHeaderIsCentredAndStaysPut) {
    Settings s;
    s.ini.setValue(QStringLiteral("WordSheets"), QStringLiteral("Header"), QStringLiteral("Sunday Songs"));
    s.ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("14"));
    s.ini.setValue(QStringLiteral("AllowLS"), QStringLiteral("NoFoot"), QStringLiteral("1"));
    const auto options = PageRenderer::twoColumnsWithHeader(s.ini);
    const auto doc = makeDoc({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, {1, 2});
    const PdfDoc out = print(*doc, options);
    ASSERT_EQ(out.pages(), 2);
    const auto *first = out.find(1, QStringLiteral("Sunday"));
    ASSERT_NE(first, nullptr);
    for (int sheet = 1; sheet <= 2; ++sheet) {
        const auto *a = out.find(sheet, QStringLiteral("Sunday"));
        const auto *b = out.find(sheet, QStringLiteral("Songs"));
        ASSERT_TRUE(a && b);
        EXPECT_NEAR((a->xMin + b->xMax) / 2, kA4Width / 2, 1.5);
        // Just above the columns, in the top margin, on every sheet alike.
        EXPECT_LT(a->yMax, 10 * kPointsPerMm + 3);
        EXPECT_GT(a->yMin, 0);
        EXPECT_DOUBLE_EQ(a->yMin, first->yMin);
        // Word sheets never carry the footer.
        EXPECT_FALSE(out.pageText(sheet).contains(QStringLiteral("Pg No")));
    }

    // Whatever the painter drew before (a big font, a thin pen), the header
    // comes out the same: on the preview and on every sheet of a job.
    DeviceGeometry g;
    g.dpiX = g.dpiY = 100;
    g.paper = QSize(827, 1169);
    PageRenderer renderer(*doc, options);
    QImage probe(g.paper, QImage::Format_RGB32);
    probe.setDotsPerMeterX(3937);
    probe.setDotsPerMeterY(3937);
    renderer.layout(&probe, g);
    auto paint = [&](bool dirty) {
        QImage img(g.paper, QImage::Format_RGB32);
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
        img.fill(Qt::white);
        QPainter p(&img);
        if (dirty) {
            QFont big(QStringLiteral("DejaVu Serif"));
            big.setPointSize(40);
            p.setFont(big);
            p.setPen(QPen(Qt::red, 1));
            renderer.paintPage(p, 1); // an earlier sheet of the same job
            img.fill(Qt::white);
        }
        renderer.paintPage(p, 2);
        p.end();
        return img;
    };
    const QImage clean = paint(false);
    const QImage dirty = paint(true);
    EXPECT_TRUE(clean == dirty);
}

TEST(PageRendererSettings, BadHeaderFontSizeIsReportedBeforeLayout) {
    Settings s;
    s.ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("12pt"));
    try {
        PageRenderer::twoColumnsWithHeader(s.ini);
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12pt' is not a valid integer value"));
    }
    s.ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("16"));
    EXPECT_EQ(PageRenderer::twoColumnsWithHeader(s.ini).headerPointSize, 16);
}

}  // namespace

namespace {

TEST_F(PageRendererTest, PicturesOfTheCopiedDocumentArePrintedAtTheirSize) {
    // A 96 x 48 pixel picture: one inch by half an inch on a 96 dpi screen.
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    auto doc = makeDoc({QStringLiteral("Above")});
    doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic://chord")), picture);
    QTextCursor cursor(doc.get());
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock();
    cursor.insertImage(QStringLiteral("pic://chord"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Below"));

    int pages = 0;
    const PdfDoc out = print(*doc, oneColumn({25, 20, 25, 20}), 600, &pages);
    ASSERT_EQ(pages, 1);
    const QString list = tavrel::test::runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    QStringList rows = list.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 3) << list.toStdString(); // two header lines, then one row per picture
    rows = rows.mid(2);
    EXPECT_EQ(rows.size(), 1) << list.toStdString();
    // The text below the picture is pushed down by half an inch.
    const auto *above = out.find(1, QStringLiteral("Above"));
    const auto *below = out.find(1, QStringLiteral("Below"));
    ASSERT_TRUE(above && below);
    EXPECT_NEAR(below->yMin - above->yMin, (above->yMax - above->yMin) + 36, 6.0);
}

}  // namespace

namespace {

// A song in two columns: chord lines (marked as the page builder marks them)
// over lyric lines, in a fixed-pitch font, each chord standing over the first
// letter of a word. Chord "Kn" belongs over lyric word "lyn".
struct ChordSong {
    std::unique_ptr<QTextDocument> doc = std::make_unique<QTextDocument>();
    QTextCursor cursor{doc.get()};
    int words = 0;
    bool first = true;

    ChordSong() {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(12);
        doc->setDefaultFont(font);
    }
    void block(const QString &text, bool chord) {
        QTextBlockFormat f;
        if (chord)
            f.setProperty(kChordLineProperty, true);
        if (first)
            cursor.setBlockFormat(f);
        else
            cursor.insertBlock(f);
        first = false;
        QTextCharFormat c;
        c.setFontWeight(chord ? QFont::Bold : QFont::Normal);
        cursor.insertText(text, c);
    }
    void plain(const QString &text) { block(text, false); }
    // A pair of `n` words, each chord over its word.
    void pair(int n) {
        QString chords, lyric;
        for (int i = 0; i < n; ++i) {
            ++words;
            const QString word = QStringLiteral("ly%1").arg(words, 3, 10, QLatin1Char('0'));
            const QString chord = QStringLiteral("K%1").arg(words, 3, 10, QLatin1Char('0'));
            chords += chord.leftJustified(word.size() + 1, QLatin1Char(' '));
            lyric += word + QLatin1Char(' ');
        }
        block(chords.trimmed(), true);
        block(lyric.trimmed(), false);
    }
};

// The printed chord and word of pair word `n`; null where the PDF lacks one.
std::pair<const PdfWord *, const PdfWord *> chordAndWord(const PdfDoc &out, int n) {
    const QString chordText = QStringLiteral("K%1").arg(n, 3, 10, QLatin1Char('0'));
    const QString wordText = QStringLiteral("ly%1").arg(n, 3, 10, QLatin1Char('0'));
    const PdfWord *chord = nullptr, *word = nullptr;
    for (const PdfWord &w : out.words) {
        if (w.text == chordText)
            chord = &w;
        if (w.text == wordText)
            word = &w;
    }
    return {chord, word};
}

}  // namespace

TEST_F(PageRendererTest, ChordLinesStayOverTheirSyllablesOnOnePage) {
    using Columns = PageRenderer::Columns;
    struct Case {
        const char *what;
        Columns columns;
        bool title;      // one line before the pairs shifts where pages end
        int longPairs;   // pairs far wider than a page or column
        int shortPairs;  // enough to fill more than one page or column
    };
    // Pairs of equal height: with or without the title line, one of the
    // page ends falls between a chord line and its lyric line.
    const Case cases[] = {
        {"two columns, chord lines longer than the column", Columns::Two, false, 2, 0},
        {"two columns, pairs at a column's end, even", Columns::Two, false, 1, 70},
        {"two columns, pairs at a column's end, odd", Columns::Two, true, 1, 70},
        {"one column, chord lines longer than the page", Columns::One, false, 2, 0},
        {"one column, pairs at a page's foot, even", Columns::One, false, 0, 80},
        {"one column, pairs at a page's foot, odd", Columns::One, true, 0, 80},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChordSong song;
        if (c.title)
            song.plain(QStringLiteral("Title"));
        for (int i = 0; i < c.longPairs; ++i)
            song.pair(40);
        for (int i = 0; i < c.shortPairs; ++i)
            song.pair(2);
        PageRenderer::Options o;
        o.columns = c.columns;
        o.margins = c.columns == Columns::Two ? PageRenderer::twoColumnMargins() : MarginsMm{20, 20, 20, 20};
        const PdfDoc out = print(*song.doc, o);
        ASSERT_GE(out.pages(), c.shortPairs > 0 ? 2 : 1);
        const double middle = out.pageWidth / 2;
        for (int n = 1; n <= song.words; ++n) {
            const QString chordText = QStringLiteral("K%1").arg(n, 3, 10, QLatin1Char('0'));
            const auto [chord, word] = chordAndWord(out, n);
            ASSERT_TRUE(chord && word) << chordText.toStdString();
            SCOPED_TRACE(chordText.toStdString());
            // Same sheet, same column, straight above its word, on the line just above.
            EXPECT_EQ(chord->page, word->page);
            if (c.columns == Columns::Two) {
                EXPECT_EQ(chord->xMin < middle, word->xMin < middle);
            }
            EXPECT_NEAR(chord->xMin, word->xMin, 1.0);
            const double lineHeight = word->yMax - word->yMin;
            EXPECT_GT(word->yMin, chord->yMin);
            EXPECT_LT(word->yMin - chord->yMin, 2 * lineHeight);
        }
    }
}

// A Hebrew pair far wider than the page or column: its lines go on below,
// every letter printed inside the page or its column, none cut off at the edge.
TEST_F(PageRendererTest, ARightToLeftPairWiderThanThePagePrintsWhole) {
    using Columns = PageRenderer::Columns;
    const QString words = QString::fromUtf8("\u05D4\u05D1\u05D4 \u05E0\u05D2\u05D9\u05DC\u05D4 "
                                            "\u05D5\u05E0\u05E9\u05DE\u05D7\u05D4 ");
    QString lyric;
    for (int i = 0; i < 12; ++i)
        lyric += words;
    lyric = lyric.trimmed();
    QString chords;
    for (int i = 0; i < 12; ++i)
        chords += QStringLiteral("Dm   C#m7  D/F#     ");
    const auto hebrewLetters = [](const QString &text) {
        int n = 0;
        for (QChar c : text)
            n += c.unicode() >= 0x05D0 && c.unicode() <= 0x05EA;
        return n;
    };
    for (const Columns columns : {Columns::One, Columns::Two}) {
        SCOPED_TRACE(columns == Columns::One ? "one column" : "two columns");
        ChordSong song;
        song.block(tavrel::songtext::chordLineOver(lyric, chords.trimmed()), true);
        song.block(lyric, false);
        PageRenderer::Options o;
        o.columns = columns;
        o.margins = columns == Columns::Two ? PageRenderer::twoColumnMargins() : MarginsMm{20, 20, 20, 20};
        const PdfDoc out = print(*song.doc, o);
        ASSERT_GE(out.pages(), 1);
        const double middle = out.pageWidth / 2;
        int printed = 0;
        int printedChords = 0;
        for (const PdfWord &w : out.words) {
            printedChords += w.text == "Dm" || w.text == "C#m7" || w.text == "D/F#";
            const int letters = hebrewLetters(w.text);
            if (letters == 0)
                continue;
            printed += letters;
            EXPECT_GE(w.xMin, 0.0) << w.text.toStdString();
            EXPECT_LE(w.xMax, out.pageWidth) << w.text.toStdString();
            if (columns == Columns::Two) {
                EXPECT_EQ(w.xMin < middle, w.xMax < middle + 1) << w.text.toStdString() << " straddles the columns";
            }
        }
        EXPECT_EQ(printed, hebrewLetters(lyric));
        EXPECT_EQ(printedChords, 36);
    }
}

TEST_F(PageRendererTest, PrintAndPreviewOfOneColumnPaginateAlike) {
    // The preview lays the pages out once for its printer; a print after the
    // paper changed lays them out again. Each layout must be what a fresh
    // renderer makes for that paper, with nothing left from the other.
    ChordSong song;
    song.plain(QStringLiteral("Title"));
    for (int i = 0; i < 3; ++i)
        song.pair(24);
    for (int i = 0; i < 80; ++i)
        song.pair(2);
    PageRenderer::Options o;
    o.margins = MarginsMm{20, 20, 20, 20};
    PdfPrintService service(pdf, 600);
    auto pagesFor = [&](PageRenderer &renderer, QPageLayout::Orientation turn) {
        service.printer().setPageOrientation(turn);
        renderer.layout(service.printer());
        sendToPrinter(renderer, service.printer(), QStringLiteral("Tavrel"), 1, renderer.pageCount());
        return tavrel::test::readPdf(pdf);
    };
    auto sameText = [](const PdfDoc &a, const PdfDoc &b) {
        ASSERT_EQ(a.pages(), b.pages());
        for (int page = 1; page <= a.pages(); ++page)
            EXPECT_EQ(a.pageText(page), b.pageText(page)) << "page " << page;
    };
    PageRenderer again(*song.doc, o);
    const PdfDoc narrowFirst = pagesFor(again, QPageLayout::Portrait);
    const PdfDoc wideAfter = pagesFor(again, QPageLayout::Landscape);
    const PdfDoc narrowAgain = pagesFor(again, QPageLayout::Portrait);
    PageRenderer fresh(*song.doc, o);
    const PdfDoc wideFresh = pagesFor(fresh, QPageLayout::Landscape);
    sameText(wideAfter, wideFresh);
    sameText(narrowFirst, narrowAgain);
}

TEST_F(PageRendererTest, PagesSettledAStepAtATimeMatchAWholePrint) {
    // The preview paints its first page, then lays out the rest a step at a
    // time while pairs are kept together; the pages it ends with must be
    // those of a print that settles the whole document at once, every pair
    // still together.
    using Columns = PageRenderer::Columns;
    struct Case {
        const char *what;
        Columns columns;
        int step;  // characters laid out per step
    };
    const Case cases[] = {
        {"one column, small steps", Columns::One, 40},
        {"one column, steps of about a page", Columns::One, 1500},
        {"two columns, small steps", Columns::Two, 40},
    };
    ChordSong song;
    song.plain(QStringLiteral("Title"));
    for (int round = 0; round < 4; ++round) {
        song.pair(30);
        for (int i = 0; i < 45; ++i)
            song.pair(2);
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageRenderer::Options o;
        o.columns = c.columns;
        o.margins = c.columns == Columns::Two ? PageRenderer::twoColumnMargins() : MarginsMm{20, 20, 20, 20};
        int wholeCount = 0;
        const PdfDoc whole = print(*song.doc, o, 600, &wholeCount);

        PdfPrintService service(pdf, 600);
        PageRenderer stepped(*song.doc, o);
        stepped.layout(service.printer());
        QImage screen(200, 280, QImage::Format_RGB32);
        {
            QPainter painter(&screen);
            stepped.paintPage(painter, 1, false);
        }
        int steps = 0;
        while (!stepped.layoutFurther(c.step))
            ++steps;
        EXPECT_GT(steps, 2) << "the layout was not done in steps";
        ASSERT_TRUE(stepped.layoutComplete());
        ASSERT_EQ(stepped.pageCount(), wholeCount);
        sendToPrinter(stepped, service.printer(), QStringLiteral("Tavrel"), 1, stepped.pageCount());
        const PdfDoc out = tavrel::test::readPdf(pdf);
        ASSERT_EQ(out.pages(), whole.pages());
        for (int page = 1; page <= out.pages(); ++page)
            EXPECT_EQ(out.pageText(page), whole.pageText(page)) << "page " << page;
        for (int n = 1; n <= song.words; ++n) {
            const QString chordText = QStringLiteral("K%1").arg(n, 3, 10, QLatin1Char('0'));
            const auto [chord, word] = chordAndWord(out, n);
            ASSERT_TRUE(chord && word) << chordText.toStdString();
            EXPECT_EQ(chord->page, word->page) << chordText.toStdString();
            EXPECT_NEAR(chord->xMin, word->xMin, 1.0) << chordText.toStdString();
        }
    }
}

TEST_F(PageRendererTest, ALongLabelKeepsItsChordsOverItsWordsInTwoColumns) {
    // The page builder sets a label's chords in the chord font over the
    // label's words in the label font (here the shipped look: a bold italic
    // proportional label under bold fixed-pitch chords), and a label far
    // wider than a column is cut. Each chord must stand where it stands over
    // the label uncut.
    Settings settings;
    const char *const looks[][3] = {
        {"Tags", "FontName", "Liberation Sans"},       {"Tags", "FontSize", "11"},
        {"Tags", "FontBold", "1"},                     {"Tags", "FontItalics", "1"},
        {"ChordLyrics", "FontName", "DejaVu Sans Mono"}, {"ChordLyrics", "FontSize", "11"},
        {"Chords", "FontBold", "1"},
    };
    for (const auto &look : looks)
        settings.ini.setValue(QLatin1String(look[0]), QLatin1String(look[1]), QLatin1String(look[2]));
    struct Case {
        const char *what;
        const char *opening;       // the label's directive and first words
        const char *chordAndWord;  // %1: the number a chord shares with its word
        const char *closing;
    };
    const Case cases[] = {
        {"chords over a label's words", "{c:Intro: ", "[Q%1]wa%1 ", "}"},
        {"chords over a comment's words", "{comment:Slowly ", "[Q%1]wa%1 ", "}"},
        {"chords over a wrapped label's words", "{ll:{c:Strophe 2 ", "[Q%1]wa%1 ", "}}"},
    };
    constexpr int kWords = 30;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QString line = QLatin1String(c.opening);
        for (int n = 1; n <= kWords; ++n)
            line += QString::fromLatin1(c.chordAndWord).arg(n, 2, 10, QLatin1Char('0'));
        line = line.trimmed() + QLatin1String(c.closing);
        RichDoc page;
        PageBuilder builder(page, settings.ini);
        builder.build({QStringLiteral("{ll:Before}"), line, QStringLiteral("{ll:After}")},
                      tavrel::songtext::SongHeader{}, {PageBuilder::kSongBody});
        // Uncut: one column on paper wide enough for the whole label.
        PdfDoc wide;
        {
            PdfPrintService service(pdf, 600);
            service.printer().setPageSize(QPageSize(QSizeF(1000, 297), QPageSize::Millimeter));
            PageRenderer renderer(*page.document(), oneColumn({20, 20, 20, 20}));
            renderer.layout(service.printer());
            sendToPrinter(renderer, service.printer(), QStringLiteral("Tavrel"), 1, renderer.pageCount());
            wide = tavrel::test::readPdf(pdf);
        }
        PageRenderer::Options o;
        o.columns = PageRenderer::Columns::Two;
        o.margins = PageRenderer::twoColumnMargins();
        const PdfDoc narrow = print(*page.document(), o);
        ASSERT_EQ(narrow.pages(), 1);
        const PdfWord *firstWide = wide.find(1, QStringLiteral("wa01"));
        ASSERT_TRUE(firstWide);
        double columnRight = 0;
        std::set<double> rows;
        for (int n = 1; n <= kWords; ++n) {
            const QString chordText = QStringLiteral("Q%1").arg(n, 2, 10, QLatin1Char('0'));
            const QString wordText = QStringLiteral("wa%1").arg(n, 2, 10, QLatin1Char('0'));
            const PdfWord *chord = narrow.find(1, chordText), *word = narrow.find(1, wordText);
            const PdfWord *wideChord = wide.find(1, chordText), *wideWord = wide.find(1, wordText);
            ASSERT_TRUE(chord && word && wideChord && wideWord) << n;
            SCOPED_TRACE(n);
            ASSERT_EQ(wideWord->yMin, firstWide->yMin);  // the wide print cut nothing
            EXPECT_NEAR(chord->xMin - word->xMin, wideChord->xMin - wideWord->xMin, 1.0);
            EXPECT_GT(word->yMin, chord->yMin);
            EXPECT_LT(word->yMin - chord->yMin, 2 * (word->yMax - word->yMin));
            columnRight = std::max({columnRight, word->xMax, chord->xMax});
            rows.insert(word->yMin);
        }
        // The label was cut to the column, not printed past it.
        EXPECT_LT(columnRight, narrow.pageWidth / 2);
        EXPECT_GT(rows.size(), 2u);
    }
}

namespace {

struct Band {
    double top = 0, bottom = 0; // points from the page's top
};

// The horizontal rules on every page of a printed file, within the strip
// [fromY, toY] (points): runs of rows of the rendered strip that are dark
// across most of [fromX, toX]. Text never darkens a whole row; a rule does.
std::vector<std::vector<Band>> rulesOnPages(const QString &pdf, int pages, const QRectF &strip) {
    constexpr int kDpi = 288; // four pixels to the point
    const double scale = kDpi / 72.0;
    const QString dir = TestEnv::home() + QStringLiteral("/rules");
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    const int x = int(strip.left() * scale), y = int(strip.top() * scale);
    tavrel::test::runTool(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-gray"), QStringLiteral("-png"), QStringLiteral("-r"), QString::number(kDpi),
                           QStringLiteral("-x"), QString::number(x), QStringLiteral("-y"), QString::number(y),
                           QStringLiteral("-W"), QString::number(int(strip.width() * scale)), QStringLiteral("-H"),
                           QString::number(int(strip.height() * scale)), pdf, dir + QStringLiteral("/p")});
    const QStringList files = QDir(dir).entryList({QStringLiteral("p-*.png")}, QDir::Files, QDir::Name);
    std::vector<std::vector<Band>> out;
    for (const QString &file : files) {
        const QImage image = QImage(dir + QLatin1Char('/') + file).convertToFormat(QImage::Format_Grayscale8);
        std::vector<Band> bands;
        bool inRule = false;
        for (int row = 0; row < image.height(); ++row) {
            const uchar *line = image.constScanLine(row);
            int dark = 0;
            for (int col = 0; col < image.width(); ++col)
                dark += line[col] < 128;
            const bool rule = dark > 0.9 * image.width();
            if (rule && !inRule)
                bands.push_back({(y + row) / scale, 0});
            if (rule)
                bands.back().bottom = (y + row + 1) / scale;
            inRule = rule;
        }
        out.push_back(bands);
    }
    if (int(out.size()) != pages)
        out.clear();
    return out;
}

// Sixteen runs of lines, each filling a column and running over into the
// next, each starting one point lower than the one before: whatever the
// column's height, the last line of some column ends right at its bottom.
std::unique_ptr<QTextDocument> columnsFilledToTheBottom(int dpi) {
    auto doc = makeDoc({});
    QTextCursor cursor(doc.get());
    for (int run = 0; run < 16; ++run) {
        for (int line = 1; line <= 60; ++line) {
            QTextBlockFormat fmt;
            if (line == 1) {
                fmt.setTopMargin(run * dpi / 72.0);
                if (run > 0)
                    fmt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            }
            if (run == 0 && line == 1)
                cursor.setBlockFormat(fmt);
            else
                cursor.insertBlock(fmt);
            cursor.insertText(QStringLiteral("Line%1x%2").arg(run).arg(line));
        }
    }
    return doc;
}

}  // namespace

TEST_F(PageRendererTest, SheetRulesStayClearOfTheColumnsAtAnyResolution) {
    Settings s;
    s.ini.setValue(QStringLiteral("AllowLS"), QStringLiteral("NoFoot"), QStringLiteral("1"));
    s.ini.setValue(QStringLiteral("WordSheets"), QStringLiteral("Header"), QStringLiteral("Sunday Songs gypsy"));
    s.ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("16"));
    const double left = 5 * kPointsPerMm, right = kA4Width - 5 * kPointsPerMm;
    const double top = 10 * kPointsPerMm, bottom = kA4Height - 10 * kPointsPerMm;
    auto isBody = [](const PdfWord &w) { return w.text.startsWith(QLatin1String("Line")); };

    for (bool header : {false, true}) {
        SCOPED_TRACE(header ? "header" : "footer");
        const auto options = header ? PageRenderer::twoColumnsWithHeader(s.ini)
                                    : PageRenderer::twoColumnsWithFooter(s.ini, QStringLiteral("Song"));
        // Where the rule may be: along the top or the bottom of the print area.
        const QRectF strip(left, header ? 0 : bottom - 30, right - left, header ? top + 30 : kA4Height - bottom + 30);
        std::vector<double> textTops; // the header's or footer's, per resolution
        for (int dpi : {300, 600}) {
            SCOPED_TRACE(dpi);
            const auto doc = columnsFilledToTheBottom(dpi);
            const PdfDoc out = print(*doc, options, dpi);
            ASSERT_EQ(out.pages(), 16);
            const auto rules = rulesOnPages(pdf, out.pages(), strip);
            ASSERT_EQ(int(rules.size()), out.pages());
            for (int sheet = 1; sheet <= out.pages(); ++sheet) {
                SCOPED_TRACE(sheet);
                ASSERT_EQ(rules[sheet - 1].size(), 1u);
                const Band rule = rules[sheet - 1].front();
                EXPECT_NEAR(rule.bottom - rule.top, 1.0, 0.6);
                const auto *label = out.find(sheet, header ? QStringLiteral("Sunday") : QStringLiteral("Song"));
                ASSERT_NE(label, nullptr);
                if (sheet == 1)
                    textTops.push_back(label->yMin);
                double highest = 1e9, lowest = 0;
                for (const PdfWord &w : out.onPage(sheet)) {
                    if (!isBody(w))
                        continue;
                    highest = std::min(highest, w.yMin);
                    lowest = std::max(lowest, w.yMax);
                }
                if (header) {
                    // Rule along the top of the print area, the text wholly above it,
                    // descenders included, and the columns wholly below it.
                    EXPECT_NEAR(rule.top, top, 1.0);
                    EXPECT_LT(label->yMax, rule.top);
                    EXPECT_GT(label->yMin, 0);
                    EXPECT_GT(highest, rule.bottom);
                    EXPECT_LT(highest, rule.bottom + 4);
                } else {
                    // Rule just inside the print area's bottom, the columns above it,
                    // the footer's text below it and well inside the paper.
                    EXPECT_NEAR(rule.bottom, bottom, 2.0);
                    EXPECT_LT(lowest, rule.top);
                    EXPECT_GT(lowest, rule.top - 20); // the columns still run down to the rule
                    EXPECT_GT(label->yMin, rule.bottom);
                    EXPECT_LT(label->yMax, kA4Height - 2 * kPointsPerMm);
                    EXPECT_EQ(out.visibleText(sheet, {QRectF(0, bottom, kA4Width, kA4Height - bottom)}),
                              QStringLiteral("Song - Pg No: %1 of %2 Tavrel").arg(sheet).arg(out.pages()));
                }
            }
        }
        // The header and footer stand in the same place on paper at both resolutions.
        ASSERT_EQ(textTops.size(), 2u);
        EXPECT_NEAR(textTops[0], textTops[1], 1.0);
    }
}

TEST(PageRendererBands, HeaderAndFooterStayInsideWhatThePrinterCanReach) {
    // A printer whose unprintable edges are wider than the sheet's 10 mm
    // margins: nothing is painted where it cannot print.
    struct Case {
        const char *what;
        bool header;
    };
    const Case cases[] = {{"footer", false}, {"header", true}};
    QStringList lines = numbered(QStringLiteral("Line"), 200);
    const auto doc = makeDoc(lines);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DeviceGeometry g;
        g.dpiX = g.dpiY = 100;
        g.paper = QSize(827, 1169);
        g.unprintable = QMargins(10, 60, 10, 60); // 15 mm at the top and bottom
        PageRenderer::Options o;
        o.columns = PageRenderer::Columns::Two;
        o.margins = PageRenderer::twoColumnMargins();
        o.header = c.header;
        o.footer = !c.header;
        o.headerText = QStringLiteral("Sunday Songs");
        o.headerPointSize = 16;
        o.documentName = QStringLiteral("Song");
        QImage img(g.paper, QImage::Format_RGB32);
        img.setDotsPerMeterX(3937);
        img.setDotsPerMeterY(3937);
        img.fill(Qt::white);
        PageRenderer renderer(*doc, o);
        renderer.layout(&img, g);
        {
            QPainter p(&img);
            renderer.paintPage(p, 1);
        }
        int inkTop = img.height(), inkBottom = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 200) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = y;
                    break;
                }
        ASSERT_GE(inkBottom, 0);
        EXPECT_GE(inkTop, 60);
        EXPECT_LT(inkBottom, 1169 - 60);
        // The header or footer is still there, near the printable edge.
        if (c.header)
            EXPECT_LT(inkTop, 60 + 10);
        else
            EXPECT_GT(inkBottom, 1169 - 60 - 10);
    }
}
