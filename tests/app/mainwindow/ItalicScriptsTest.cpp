#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/print/PrintService.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QGlyphRun>
#include <QTextLayout>
#include <algorithm>

using namespace tavrel;

namespace tavrel::test {

namespace {

const QString kLabel = QString::fromUtf8("\u0627\u0644\u0645\u0642\u0637\u0639 \u0627\u0644\u0623\u0648\u0644");
const QString kComment = QString::fromUtf8(
    "\u0628\u0628\u0637\u0621 \u0641\u064A \u0627\u0644\u0645\u0631\u0629 \u0627\u0644\u0623\u062E\u064A\u0631\u0629");
const QString kTitle = QString::fromUtf8("\u0623\u063A\u0646\u064A\u0629 \u0627\u0644\u0637\u0631\u064A\u0642");

// The Arabic letters of a text in their base forms, sorted: what a reader
// finds whatever order and joining forms poppler gives them in.
std::string arabicLetters(const QString &text) {
    QString out;
    for (QChar c : text.normalized(QString::NormalizationForm_KC))
        if (c.script() == QChar::Script_Arabic && c.isLetter())
            out += c;
    std::sort(out.begin(), out.end());
    return out.toStdString();
}

// Glyphs for which the layout found no face: drawn as empty boxes.
int missingGlyphs(const QTextDocument &doc) {
    doc.documentLayout()->documentSize();  // lays all of it out
    int missing = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
            for (const QGlyphRun &run : b.layout()->lineAt(i).glyphRuns())
                for (quint32 glyph : run.glyphIndexes())
                    missing += glyph == 0 ? 1 : 0;
    return missing;
}

class ItalicScriptsTest : public PreviewPrintTest {
protected:
    std::unique_ptr<app::PrintPreviewWindow> preview;

    void TearDown() override {
        preview.reset();
        PreviewPrintTest::TearDown();
    }
};

}  // namespace

// A section label and a comment (the italic label style) and a title in the
// footer (bold italic) written in Arabic: no face of the chosen italic fonts
// has the script, yet every letter reads, on the Preview tab and on paper in
// one column and in two.
TEST_F(ItalicScriptsTest, ArabicInItalicStylesReadsOnScreenAndOnPaper) {
    app::MainWindow &m = ready();
    settingsOf(m).setValue("AllowLS", "NoFoot", "1");
    preview = std::make_unique<app::PrintPreviewWindow>(settingsOf(m), dialogs);
    printingOf(m).setPreviewWindow(preview.get());
    process({"{c:Verse 1: " + kLabel + "}", "[Am]Over the [C]hills", "{comment:" + kComment + "}"}, kTitle);
    ASSERT_EQ(widgetsOf(m).previewPanels[2]->text(), kTitle);

    EXPECT_EQ(missingGlyphs(*widgetsOf(m).previewEditor->document()), 0) << "boxes on the Preview tab";

    // The title stands on the page and again in the footer.
    const QString body = kLabel + kComment + kTitle;
    pdf->answers.push_back(app::PrintChoice{});
    widgetsOf(m).printButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    {
        SCOPED_TRACE("one column");
        const PdfDoc printed = readPdf(pdfPath);
        ASSERT_EQ(printed.pages(), 1);
        EXPECT_EQ(arabicLetters(footerLine(printed)), arabicLetters(kTitle)) << footerLine(printed).toStdString();
        EXPECT_EQ(arabicLetters(printed.pageText(1)), arabicLetters(body + kTitle))
            << printed.pageText(1).toStdString();
    }

    QFile::remove(pdfPath);
    widgetsOf(m).twoColumnPrintAction->trigger();
    pump();
    ASSERT_TRUE(preview->isVisible());
    pdf->answers.push_back(app::PrintChoice{});
    auto *print = preview->findChild<QToolButton *>(QStringLiteral("btnPrint"));
    ASSERT_NE(print, nullptr);
    print->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    {
        SCOPED_TRACE("two columns");
        const PdfDoc printed = readPdf(pdfPath);
        ASSERT_EQ(printed.pages(), 1);
        EXPECT_EQ(arabicLetters(footerLine(printed)), arabicLetters(kTitle)) << footerLine(printed).toStdString();
        EXPECT_EQ(arabicLetters(printed.pageText(1)), arabicLetters(body + kTitle))
            << printed.pageText(1).toStdString();
    }
}

}  // namespace tavrel::test
