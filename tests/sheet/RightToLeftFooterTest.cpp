/*
 * Prints a one-line document named with a Hebrew title to PDF, in one column and then in two. It
 * reads the footer back and checks that the page count follows the name instead of being moved to
 * the front of the line. Each case writes the file inside its own block and then parses it.
 */
#include "sheet/PairSheets.h"

using namespace tavrel::sheet;
using namespace tavrel::test;

// A document named in Hebrew: the footer of one column and of two-column
// sheets reads "<name> - 1 of 1", "<name> - Pg No: 1 of 1", left to right.
TEST(RightToLeftFooter, ANameInAHebrewScriptKeepsThePageCountInOrder) {
    // The footer is read back from the PDF with poppler's tools, so without them there is nothing
    // to check.
    if (!havepoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("one line"));
    const QString name = kHebrewTitle;
    struct Case {
        const char *what;
        PageRenderer::Columns columns;
        QString tail;
    };
    const Case cases[] = {{"one column", PageRenderer::Columns::One, "- 1 of 1 Tavrel"},
                          {"two columns", PageRenderer::Columns::Two, "- Pg No: 1 of 1 Tavrel"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        PageRenderer::Options o = printOptions(c.columns);
        o.footer = true;
        o.documentName = name;
        const QString path = TestEnv::home() + "/footer.pdf";
        {
            tavrel::app::PdfPrintService service(path);
            PageRenderer renderer(doc, o);
            renderer.layout(service.printer());
            ASSERT_EQ(tavrel::app::sendToPrinter(renderer, service.printer(), "Tavrel", 1, renderer.pageCount()), 1);
        }
        const PdfDoc printed = readPdf(path);
        const QString line = footerLine(printed);
        EXPECT_TRUE(line.endsWith(c.tail)) << line.toStdString();
        // A line starting with "of" or "Pg" would mean the count had been moved ahead of the name.
        EXPECT_FALSE(line.startsWith("of") || line.startsWith("Pg")) << line.toStdString();
    }
}
