#include "app/mainwindow/PreviewFixture.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintService.h"

using namespace tavrel;

namespace tavrel::test {

namespace {

class RightToLeftFooterTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        if (!havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        pdfPath = TestEnv::home() + "/job.pdf";
        pdf = std::make_unique<app::PdfPrintService>(pdfPath, 300);
    }

    QString pdfPath;
    std::unique_ptr<app::PdfPrintService> pdf;
};

}  // namespace

// A song with a Hebrew title prints its footer as any other: the title, then
// " - 1 of 1" after it, left to right, not "of 1 1 - <title>".
TEST_F(RightToLeftFooterTest, TheTitleDoesNotTurnThePageCountRound) {
    app::MainWindow &m = window();
    m.printing().setPrintService(pdf.get());
    const QString title = QString::fromUtf8("\u05E9\u05D9\u05E8 \u05D4\u05D3\u05E8\u05DA");
    process({QString::fromUtf8("[Am]\u05D1\u05D3\u05E8\u05DA [C]\u05D0\u05E8\u05D5\u05DB\u05D4")}, title);
    ASSERT_EQ(m.ui().previewPanels[2]->text(), title);
    pdf->answers.push_back(app::PrintChoice{});
    m.ui().printButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    const PdfDoc printed = readPdf(pdfPath);
    ASSERT_EQ(printed.pages(), 1);
    // The footer is the page's lowest line.
    double bottom = 0;
    for (const PdfWord &w : printed.words)
        bottom = std::max(bottom, w.yMin);
    std::vector<PdfWord> footer;
    for (const PdfWord &w : printed.words)
        if (w.yMin > bottom - 2)
            footer.push_back(w);
    std::sort(footer.begin(), footer.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    QStringList leftToRight;
    for (const PdfWord &w : footer)
        leftToRight << w.text;
    // poppler gives a Hebrew word letter by letter or whole; what follows it is ours.
    const QString line = leftToRight.join(' ');
    EXPECT_TRUE(line.endsWith("- 1 of 1 Tavrel")) << line.toStdString();
    EXPECT_FALSE(line.startsWith("of")) << line.toStdString();
}

}  // namespace tavrel::test
