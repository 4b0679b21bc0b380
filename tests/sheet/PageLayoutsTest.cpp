#include "support/TestEnv.h"

#include "app/print/PrintService.h"
#include "sheet/PageLayouts.h"

#include <QPageSize>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <functional>
#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::sheet;
using tavrel::test::TestEnv;

namespace {

PageRenderer::Options oneColumn() {
    PageRenderer::Options o;
    o.footer = true;
    o.documentName = QStringLiteral("Song");
    return o;
}

std::unique_ptr<QTextDocument> song() {
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor c(doc.get());
    for (int i = 0; i < 150; ++i) {
        if (i > 0)
            c.insertBlock();
        c.insertText(QStringLiteral("Down the long road walking, dust upon my shoes %1").arg(i));
    }
    return doc;
}

// The pages of a sheet are laid out once for as long as the sheet, the
// options and the paper stay as they were; any of them changed, the sheet is
// laid out anew, and the new pages show the change.
TEST(PageLayouts, KeepThePagesOfAnUnchangedSheetOnTheSamePaper) {
    app::PdfPrintService service(TestEnv::home() + QStringLiteral("/layouts.pdf"), 300);
    QPrinter &printer = service.printer();
    PageLayouts layouts;
    auto doc = song();
    const std::shared_ptr<PageRenderer> first = layouts.pagesFor(*doc, oneColumn(), printer);
    ASSERT_TRUE(first->isLaidOut());
    const int pages = first->pageCount();
    EXPECT_EQ(layouts.pagesFor(*doc, oneColumn(), printer), first);
    EXPECT_EQ(layouts.layoutsBegun(), 1);

    struct Case {
        const char *what;
        std::function<void(QTextDocument &, PageRenderer::Options &)> change;
    };
    const Case cases[] = {
        {"text typed", [](QTextDocument &d, PageRenderer::Options &) { QTextCursor(&d).insertText("Intro "); }},
        {"a format changed",
         [](QTextDocument &d, PageRenderer::Options &) {
             QTextCursor c(&d);
             c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
             QTextCharFormat bold;
             bold.setFontWeight(QFont::Bold);
             c.mergeCharFormat(bold);
         }},
        {"the document's font", [](QTextDocument &d, PageRenderer::Options &) {
             QFont f = d.defaultFont();
             f.setPointSizeF(f.pointSizeF() * 2);
             d.setDefaultFont(f);
         }},
        {"other margins", [](QTextDocument &, PageRenderer::Options &o) { o.margins.left += 10; }},
        {"two columns", [](QTextDocument &, PageRenderer::Options &o) {
             o.columns = PageRenderer::Columns::Two;
             o.margins = PageRenderer::twoColumnMargins();
         }},
    };
    std::shared_ptr<PageRenderer> last = first;
    int begun = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageRenderer::Options options = oneColumn();
        c.change(*doc, options);
        const std::shared_ptr<PageRenderer> now = layouts.pagesFor(*doc, options, printer);
        EXPECT_NE(now, last);
        EXPECT_EQ(layouts.layoutsBegun(), ++begun);
        EXPECT_EQ(layouts.pagesFor(*doc, options, printer), now) << "laid out twice";
        last = now;
    }
    // The new pages are those of the sheet as it is now: its bigger font.
    EXPECT_GT(layouts.pagesFor(*doc, oneColumn(), printer)->pageCount(), pages);

    // Other paper: laid out for it; the pages for the first stay as they were.
    const std::shared_ptr<PageRenderer> a4 = layouts.pagesFor(*doc, oneColumn(), printer);
    printer.setPageSize(QPageSize(QPageSize::A5));
    const std::shared_ptr<PageRenderer> a5 = layouts.pagesFor(*doc, oneColumn(), printer);
    EXPECT_NE(a5, a4);
    EXPECT_GT(a5->pageCount(), a4->pageCount());
    EXPECT_NE(a4->geometry(), a5->geometry());

    // Another document is never taken for one that went, wherever it lies.
    const int before = layouts.layoutsBegun();
    doc.reset();
    auto again = song();
    layouts.pagesFor(*again, oneColumn(), printer);
    EXPECT_EQ(layouts.layoutsBegun(), before + 1);
}

}  // namespace
