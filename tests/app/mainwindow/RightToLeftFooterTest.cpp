#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintService.h"

using namespace tavrel;

namespace tavrel::test {

namespace {

class RightToLeftFooterTest : public PreviewPrintTest {};

}  // namespace

// A song with a Hebrew title prints its footer as any other: the title, then
// " - 1 of 1" after it, left to right, not "of 1 1 - <title>".
TEST_F(RightToLeftFooterTest, TheTitleDoesNotTurnThePageCountRound) {
    app::MainWindow &m = ready();
    const QString title = QString::fromUtf8("\u05E9\u05D9\u05E8 \u05D4\u05D3\u05E8\u05DA");
    process({QString::fromUtf8("[Am]\u05D1\u05D3\u05E8\u05DA [C]\u05D0\u05E8\u05D5\u05DB\u05D4")}, title);
    ASSERT_EQ(widgetsOf(m).previewPanels[2]->text(), title);
    pdf->answers.push_back(app::PrintChoice{});
    widgetsOf(m).printButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    const PdfDoc printed = readPdf(pdfPath);
    ASSERT_EQ(printed.pages(), 1);
    // poppler gives a Hebrew word letter by letter or whole; what follows it is ours.
    const QString line = footerLine(printed);
    EXPECT_TRUE(line.endsWith("- 1 of 1 Tavrel")) << line.toStdString();
    EXPECT_FALSE(line.startsWith("of")) << line.toStdString();
}

}  // namespace tavrel::test
