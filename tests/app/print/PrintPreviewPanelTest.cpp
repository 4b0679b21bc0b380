/*
 * Tests the print preview panel on its own: parsing the zoom list and the fit modes, page and
 * sheet navigation with the counter, printing in one-column mode, and painting and laying out long
 * documents as they are needed. The fixture gives the panel a PdfPrintService, scripted dialogs
 * that record every message, and a fixed size and position. Each test builds a paged document,
 * shows it through showDocument with options from columns(), then presses the panel's buttons and
 * checks the preview's page count, current page, painted pages and screen pixels.
 */
#include "support/TestEnv.h"

#include "platform/Dialogs.h"
#include "app/print/PagePreview.h"
#include "sheet/PageRenderer.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintService.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::sheet;
using namespace tavrel::app;
using tavrel::test::TestEnv;

namespace {

// `filler` words after each page's name make a long document of few pages.
std::unique_ptr<QTextDocument> pagesDoc(int pages, int filler = 0) {
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    for (int i = 0; i < pages; ++i) {
        if (i > 0) {
            QTextBlockFormat fmt;
            fmt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(fmt);
        }
        // Each " word" is five characters, so a filler of 300 adds 1,500 characters to a page.
        cursor.insertText(QStringLiteral("Page %1").arg(i + 1) + QStringLiteral(" word").repeated(filler));
    }
    return doc;
}

PageRenderer::Options columns(PageRenderer::Columns c) {
    PageRenderer::Options o;
    o.columns = c;
    // Two columns use the renderer's own two-column margins; one column uses default margins. Both
    // keep the footer so the counter can be seen on the page.
    o.margins = c == PageRenderer::Columns::Two ? PageRenderer::twoColumnMargins() : MarginsMm{};
    o.footer = true;
    o.documentName = QStringLiteral("Song");
    return o;
}

class PrintPreviewPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        service = std::make_unique<PdfPrintService>(TestEnv::home() + QStringLiteral("/preview.pdf"), 300);
        panel = std::make_unique<PrintPreviewPanel>(*service, dialogs);
        // A fixed size and place keep the viewport, and the message position taken from the
        // window, the same on every run.
        panel->resize(800, 600);
        panel->move(90, 30);
    }

    std::unique_ptr<PdfPrintService> service;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<PrintPreviewPanel> panel;
};

TEST_F(PrintPreviewPanelTest, ZoomListTakesPercentagesAndFitModes) {
    PagePreview *pv = panel->preview();
    // The list starts at 100% with nine fixed entries.
    EXPECT_EQ(panel->zoomList()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(panel->zoomList()->count(), 9);
    struct Case {
        QString text;
        std::optional<double> zoom; // empty: refused
    };
    // Accepted text is a whole number from 10 to 500 inclusive, with an optional single % sign and
    // surrounding spaces; 9, 501, letters, a doubled % and empty text are refused.
    const Case cases[] = {
        {QStringLiteral("75"), 0.75},       {QStringLiteral("75%"), 0.75},  {QStringLiteral("  150%  "), 1.5},
        {QStringLiteral("10"), 0.10},       {QStringLiteral("500%"), 5.0},  {QStringLiteral("9"), std::nullopt},
        {QStringLiteral("501"), std::nullopt}, {QStringLiteral("abc"), std::nullopt},
        {QStringLiteral("75%%"), std::nullopt}, {QString(), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each case starts from custom zoom at 2.0, so a refusal shows up as the factor staying at
        // 2.0.
        pv->setZoomMode(PagePreview::CustomZoom);
        pv->setZoomFactor(2.0);
        dialogs.messages.clear();
        panel->zoomList()->setEditText(c.text);
        panel->applyZoom();
        if (c.zoom) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(pv->zoomMode(), PagePreview::CustomZoom);
            EXPECT_NEAR(pv->zoomFactor(), *c.zoom, 1e-9);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("Please enter number from 10 to 500"));
            EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
            // The refusal message is placed from the panel's top-level window.
            EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(platform::thirdOf(panel->window())));
            EXPECT_NEAR(pv->zoomFactor(), 2.0, 1e-9);
        }
    }

    // The fit-mode names typed into the list switch the mode instead of setting a factor.
    panel->zoomList()->setEditText(QStringLiteral("Full page"));
    panel->applyZoom();
    EXPECT_EQ(pv->zoomMode(), PagePreview::FitInView);
    panel->zoomList()->setEditText(QStringLiteral("Page width"));
    panel->applyZoom();
    EXPECT_EQ(pv->zoomMode(), PagePreview::FitToWidth);

    // The buttons set the mode and show its name in the list.
    panel->fitFullPage();
    EXPECT_EQ(pv->zoomMode(), PagePreview::FitInView);
    EXPECT_EQ(panel->zoomList()->currentText(), QStringLiteral("Full page"));
    panel->fitPageWidth();
    EXPECT_EQ(pv->zoomMode(), PagePreview::FitToWidth);
    EXPECT_EQ(panel->zoomList()->currentText(), QStringLiteral("Page width"));
    // The lower-case name matches no entry, so the list is left with no current item.
    EXPECT_EQ(panel->selectZoomItem(QStringLiteral("page width")), 9); // letter case counts
    EXPECT_EQ(panel->zoomList()->currentIndex(), -1);

    // Enter in the list applies the typed text and goes no further.
    panel->zoomList()->setEditText(QStringLiteral("50"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The key goes to the combo's line edit, which is where typed text is handled.
    QApplication::sendEvent(panel->zoomList()->lineEdit(), &enter);
    EXPECT_EQ(pv->zoomMode(), PagePreview::CustomZoom);
    EXPECT_NEAR(pv->zoomFactor(), 0.5, 1e-9);
    // The event is accepted, so Enter goes no further than the list.
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(panel->zoomList()->count(), 9); // nothing typed is added to the list
}

TEST_F(PrintPreviewPanelTest, OneColumnNavigationAndCounter) {
    const auto doc = pagesDoc(3);
    panel->showDocument(*doc, columns(PageRenderer::Columns::One));
    EXPECT_FALSE(panel->twoColumns());
    EXPECT_EQ(panel->preview()->pageCount(), 3);
    EXPECT_EQ(panel->counterText(), QStringLiteral("1 of 3"));
    struct Step {
        void (PrintPreviewPanel::*button)();
        int page;
    };
    // Previous on the first page and Next on the last stay where they are, so the counter never
    // passes 1 or 3.
    const Step steps[] = {
        {&PrintPreviewPanel::showPreviousPage, 1}, {&PrintPreviewPanel::showNextPage, 2},
        {&PrintPreviewPanel::showNextPage, 3},     {&PrintPreviewPanel::showNextPage, 3},
        {&PrintPreviewPanel::showFirstPage, 1},    {&PrintPreviewPanel::showLastPage, 3},
        {&PrintPreviewPanel::showPreviousPage, 2},
    };
    for (const Step &s : steps) {
        (panel.get()->*s.button)();
        EXPECT_EQ(panel->preview()->currentPage(), s.page);
        EXPECT_EQ(panel->counterText(), QStringLiteral("%1 of 3").arg(s.page));
    }

    // Print in one-column mode is the main window's print, with its dialog.
    int asked = 0;
    // The signal counts one request, and the service records no dialog of its own.
    QObject::connect(panel.get(), &PrintPreviewPanel::printDocumentRequested, [&] { ++asked; });
    panel->print();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(service->requests.empty());
}

TEST_F(PrintPreviewPanelTest, TwoColumnNavigationStopsAtBothEnds) {
    const auto doc = pagesDoc(5);
    panel->showDocument(*doc, columns(PageRenderer::Columns::Two));
    EXPECT_TRUE(panel->twoColumns());
    // Five pages make three sheets, and the panel and its preview both count sheets.
    EXPECT_EQ(panel->pageCount(), 3);
    EXPECT_EQ(panel->preview()->pageCount(), 3);
    struct Step {
        void (PrintPreviewPanel::*button)();
        int sheet;
    };
    const Step steps[] = {
        {&PrintPreviewPanel::showPreviousPage, 1}, {&PrintPreviewPanel::showNextPage, 2},
        {&PrintPreviewPanel::showNextPage, 3},     {&PrintPreviewPanel::showNextPage, 3},
        {&PrintPreviewPanel::showFirstPage, 1},    {&PrintPreviewPanel::showLastPage, 3},
    };
    for (const Step &s : steps) {
        (panel.get()->*s.button)();
        EXPECT_EQ(panel->currentPage(), s.sheet);
        EXPECT_EQ(panel->preview()->currentPage(), s.sheet);
        EXPECT_EQ(panel->counterText(), QStringLiteral("%1 of 3").arg(s.sheet));
    }

    // Back to one column: the counter and the pages follow the new layout.
    panel->showDocument(*doc, columns(PageRenderer::Columns::One));
    EXPECT_FALSE(panel->twoColumns());
    EXPECT_EQ(panel->counterText(), QStringLiteral("1 of 5"));
    EXPECT_EQ(panel->preview()->pageCount(), 5);
}

}  // namespace

// However long the document, the preview paints the pages in view, when they
// come into view, and they carry what the paper will.
TEST_F(PrintPreviewPanelTest, PaintsThePagesInViewWhenTheyComeIntoView) {
    const auto doc = pagesDoc(40);
    panel->show();
    panel->showDocument(*doc, columns(PageRenderer::Columns::One));
    PagePreview *pv = panel->preview();
    EXPECT_EQ(pv->pageCount(), 40);
    // Showing a document paints nothing until the preview is drawn.
    EXPECT_EQ(pv->pagesPainted(), 0);  // nothing before it is seen

    // Counts near-black pixels in the viewport; grabbing it draws it, which paints the pages in
    // view.
    const auto darkPixels = [pv] {
        const QImage shot = pv->viewport()->grab().toImage();
        int dark = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += qGray(shot.pixel(x, y)) < 60;
        return dark;
    };
    EXPECT_GT(darkPixels(), 0) << "the first page shows no text";
    EXPECT_GE(pv->pagesPainted(), 1);
    // Only the pages inside the viewport, one or two, have been painted.
    EXPECT_LE(pv->pagesPainted(), 2);

    panel->showLastPage();
    EXPECT_EQ(pv->currentPage(), 40);
    EXPECT_EQ(panel->counterText(), QStringLiteral("40 of 40"));
    EXPECT_GT(darkPixels(), 0) << "the last page shows no text";
    // Jumping to the last of 40 pages paints just the pages now in view, not the 38 passed over.
    EXPECT_LE(pv->pagesPainted(), 4);
}

// A long document shows its first page before it is laid out to the end; the
// count fills in over the following turns of the event loop, and the page is
// painted again with the footer that shows it.
TEST_F(PrintPreviewPanelTest, LongDocumentShowsItsFirstPageBeforeItsCount) {
    const auto doc = pagesDoc(60, 300);  // 60 pages of 1,500 characters
    panel->show();
    // Fit in view shows the whole first page, footer and all.
    panel->fitFullPage();
    panel->showDocument(*doc, columns(PageRenderer::Columns::One));
    PagePreview *pv = panel->preview();
    ASSERT_TRUE(panel->pageCountPending());
    // Until the layout reaches the end, the counter shows "..." in place of the total, and the
    // preview holds only the first page.
    EXPECT_EQ(panel->counterText(), QStringLiteral("1 of ..."));
    EXPECT_EQ(pv->pageCount(), 1);
    EXPECT_FALSE(panel->renderer()->layoutComplete());

    // Counts pixels darker than light gray that differ from the top-left corner pixel, taken as
    // the background.
    const auto inkPixels = [pv] {
        const QImage shot = pv->viewport()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                ink += qGray(shot.pixel(x, y)) < 200 && shot.pixel(x, y) != shot.pixel(0, 0);
        return ink;
    };
    const int withoutFooter = inkPixels();
    EXPECT_GT(withoutFooter, 0) << "the first page shows no text";
    EXPECT_EQ(pv->pagesPainted(), 1);
    // Painting the first page lays out no further than that page.
    EXPECT_FALSE(panel->renderer()->layoutComplete()) << "painting the first page laid out the whole document";

    // Each turn of the event loop lays out more; the cap of 1000 turns stops a stalled layout from
    // hanging the test.
    for (int turn = 0; turn < 1000 && panel->pageCountPending(); ++turn)
        QCoreApplication::processEvents();
    ASSERT_FALSE(panel->pageCountPending());
    EXPECT_EQ(panel->counterText(), QStringLiteral("1 of 60"));
    EXPECT_EQ(pv->pageCount(), 60);
    EXPECT_EQ(pv->currentPage(), 1);
    // Once the count is known the first page is painted again with its footer, so it has more ink.
    EXPECT_GT(inkPixels(), withoutFooter) << "the footer did not come with the count";
    EXPECT_EQ(panel->pageCount(), 60);
}

// Before the count is known, whatever needs it completes the layout first
// and then acts on the true count.
TEST_F(PrintPreviewPanelTest, NavigationWaitsForTheCountOfALongDocument) {
    const auto doc = pagesDoc(60, 300);
    struct Case {
        PageRenderer::Columns columns;
        void (PrintPreviewPanel::*button)();
        QString counter;
        int howMany;
    };
    // In two columns, 60 pages make 30 sheets, so both the counter and the page counts follow the
    // sheet count.
    const Case cases[] = {
        {PageRenderer::Columns::One, &PrintPreviewPanel::showLastPage, QStringLiteral("60 of 60"), 60},
        {PageRenderer::Columns::One, &PrintPreviewPanel::showNextPage, QStringLiteral("2 of 60"), 60},
        {PageRenderer::Columns::Two, &PrintPreviewPanel::showLastPage, QStringLiteral("30 of 30"), 30},
        {PageRenderer::Columns::Two, &PrintPreviewPanel::showNextPage, QStringLiteral("2 of 30"), 30},
    };
    panel->show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.counter.toStdString());
        panel->showDocument(*doc, columns(c.columns));
        ASSERT_TRUE(panel->pageCountPending());
        (panel.get()->*c.button)();
        EXPECT_FALSE(panel->pageCountPending());
        EXPECT_EQ(panel->counterText(), c.counter);
        EXPECT_EQ(panel->preview()->pageCount(), c.howMany);
        EXPECT_EQ(panel->pageCount(), c.howMany);
    }
}
