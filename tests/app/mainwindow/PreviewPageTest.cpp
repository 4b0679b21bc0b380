#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/MainPreviewPage.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/sheets/SetListWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/print/PrintService.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextFrame>
#include <functional>

using namespace tavrel;

namespace tavrel::test {

namespace {

// The Preview tab with a print preview window and a PDF printer of the
// test's own, so that Print and Print Preview run as a user's clicks do.
class PreviewPageTest : public PreviewPrintTest {
protected:
    void TearDown() override {
        preview.reset();
        PreviewPrintTest::TearDown();
    }

    // Printing, with the print preview window joined.
    app::MainWindow &ready() {
        app::MainWindow &m = PreviewPrintTest::ready();
        preview = std::make_unique<app::PrintPreviewWindow>(settingsOf(m), dialogs);
        printingOf(m).setPreviewWindow(preview.get());
        return m;
    }

    void saveAs(const QString &path) {
        dialogs.fileAnswers.push_back(path);
        widgetsOf(*main).previewSaveAsButton->click();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    }
    void open(const QString &path) {
        dialogs.fileAnswers.push_back(path);
        widgetsOf(*main).previewOpenButton->click();
        pump();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        ASSERT_EQ(previewFileOf(*main).fileName(), path);
    }
    void printPreviewAndExit() {
        widgetsOf(*main).printPreviewButton->click();
        pump();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        ASSERT_TRUE(preview->isVisible());
        auto *exit = preview->findChild<QToolButton *>(QStringLiteral("btnClose"));
        ASSERT_NE(exit, nullptr);
        exit->click();
        pump();
        ASSERT_FALSE(preview->isVisible());
    }
    QList<qreal> screenMargins() const {
        const QTextFrameFormat f = main->previewDoc().document()->rootFrame()->frameFormat();
        return {f.topMargin(), f.bottomMargin(), f.leftMargin(), f.rightMargin()};
    }
    void setScreenMargins(const char *top, const char *bottom, const char *left, const char *right) {
        setting("RVE", "Top", top);
        setting("RVE", "Bottom", bottom);
        setting("RVE", "Left", left);
        setting("RVE", "Right", right);
    }

    std::unique_ptr<app::PrintPreviewWindow> preview;
};

const QStringList kSong{"{c:Verse 1:}",      "[G]Amazing [C]grace how [D]sweet", "{solb}",
                        "first block line",  "second block line",               "{eolb}",
                        "{c:;line}",         "{c:Verse 2:}",                    "[G]Through many [D]dangers"};

}  // namespace

// The margins the Preview tab shows a page with are the screen's, not part of
// the page: showing a saved sheet in the print preview leaves it unmodified,
// with nothing to undo, and neither Close nor Process asks to save it.
TEST_F(PreviewPageTest, PrintPreviewLeavesAnOpenedSheetAsItWas) {
    app::MainWindow &m = ready();
    process(kSong);
    const QString sheet = lyricDir + "/Amazing Grace.rtf";
    saveAs(sheet);
    const QByteArray saved = TestEnv::readFile(sheet);
    widgetsOf(m).previewNewButton->click();
    // Margins other than those the page was last shown with, as after a
    // change in the settings or at a fresh start.
    setScreenMargins("6", "7", "8", "9");
    setting("Send", "Save", "1");  // Process asks to save a modified page
    processOf(m).pageOrder().load(settingsOf(m));

    struct Then {
        const char *what;
        std::function<bool()> run;  // false: the command was stopped
    };
    const Then thens[] = {
        {"close the window", [&] { return m.maybeClose(); }},
        {"Process", [&] {
             widgetsOf(m).tabs->setCurrentIndex(0);
             widgetsOf(m).processButton->click();
             pump();
             return widgetsOf(m).tabs->currentIndex() == 1;
         }},
    };
    for (const Then &then : thens) {
        SCOPED_TRACE(then.what);
        open(sheet);
        printPreviewAndExit();
        EXPECT_EQ(screenMargins(), QList<qreal>({6, 7, 8, 9})) << "shown with the screen's margins";
        EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "");
        EXPECT_FALSE(previewFileOf(m).isModified());
        EXPECT_FALSE(m.previewDoc().document()->isModified());
        EXPECT_FALSE(widgetsOf(m).previewUndoButton->isEnabled());
        EXPECT_FALSE(m.previewDoc().document()->isUndoAvailable());

        dialogs.answers.push_back(platform::ModalResult::Cancel);  // if asked, the command stops
        EXPECT_TRUE(then.run());
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        dialogs.answers.clear();
        EXPECT_EQ(TestEnv::readFile(sheet), saved);
    }
}

// A page the user has edited keeps its history whole: the print preview adds
// no step of its own, and one Undo takes back the user's edit, no more.
TEST_F(PreviewPageTest, PrintPreviewAddsNoStepToTheHistoryOfAnEditedPage) {
    app::MainWindow &m = ready();
    process(kSong);
    const QString sheet = lyricDir + "/Edited.rtf";
    saveAs(sheet);
    open(sheet);
    const QStringList before = paragraphs();
    setScreenMargins("6", "7", "8", "9");
    caretAt(0);
    widgetsOf(m).previewEditor->insertPlainText("x");
    pump();
    ASSERT_EQ(m.previewDoc().document()->availableUndoSteps(), 1);

    printPreviewAndExit();
    EXPECT_EQ(m.previewDoc().document()->availableUndoSteps(), 1);
    widgetsOf(m).previewUndoButton->click();
    pump();
    EXPECT_EQ(paragraphs(), before);
    EXPECT_FALSE(widgetsOf(m).previewUndoButton->isEnabled());
    // The screen's margins come in with the next page.
    widgetsOf(m).previewNewButton->click();
    EXPECT_EQ(screenMargins(), QList<qreal>({6, 7, 8, 9}));
}

// A page made in one go, by Process, Open or Create Set List, is one step:
// there is nothing in it to undo piece by piece, and the status bar's line
// count stays the page's.
TEST_F(PreviewPageTest, AWholePageBuildLeavesNothingToUndo) {
    app::MainWindow &m = ready();
    QStringList sheets;
    for (const char *name : {"A", "B", "C"}) {
        process(kSong, name);
        sheets << lyricDir + "/" + name + ".rtf";
        saveAs(sheets.last());
    }
    app::SetListWindow lyrics(settingsOf(m), dialogs);
    lyrics.setPreviewPage(&previewPageOf(m));

    struct Build {
        const char *what;
        std::function<void()> run;
        int pages;
    };
    const Build builds[] = {
        {"Process", [&] { process(kSong); }, 2},
        {"Open", [&] {
             dialogs.answers.push_back(platform::ModalResult::No);  // the page Process made is given up
             dialogs.fileAnswers.push_back(sheets[0]);
             widgetsOf(m).previewOpenButton->click();
             pump();
             dialogs.messages.clear();
             ASSERT_EQ(previewFileOf(m).fileName(), sheets[0]);
         }, 2},
        {"Create Set List", [&] {
             previewFileOf(m).setModified(false);
             lyrics.show();
             dialogs.filesAnswers.push_back(sheets);
             lyrics.addButton()->click();
             lyrics.createButton()->click();
             pump();
         }, 6},
    };
    for (const Build &b : builds) {
        SCOPED_TRACE(b.what);
        b.run();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        const QStringList built = paragraphs();
        const QString lines = widgetsOf(m).previewPanels[0]->text();
        EXPECT_EQ(lines, "Lines in file: " + QString::number(doc().lineCount()));
        EXPECT_FALSE(widgetsOf(m).previewUndoButton->isEnabled());
        EXPECT_FALSE(m.previewDoc().document()->isUndoAvailable());
        widgetsOf(m).previewEditor->setFocus();
        widgetsOf(m).previewEditor->undo();  // as Ctrl+Z would
        pump();
        EXPECT_EQ(paragraphs(), built);

        pdf->answers.push_back(app::PrintChoice{});
        widgetsOf(m).printButton->click();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        EXPECT_EQ(readPdf(pdfPath).pages(), b.pages);
    }
}

// A page-break directive ends the page where it stands: the next page starts
// with the section after it, in our print and in the saved RTF.
TEST_F(PreviewPageTest, APageBreakDirectiveStartsThePageWithWhatFollowsIt) {
    app::MainWindow &m = ready();
    process(kSong);
    pdf->answers.push_back(app::PrintChoice{});
    widgetsOf(m).printButton->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    const PdfDoc out = readPdf(pdfPath);
    ASSERT_EQ(out.pages(), 2);
    EXPECT_TRUE(out.pageText(1).contains("second block line")) << out.pageText(1).toStdString();
    EXPECT_TRUE(out.pageText(2).startsWith("Verse 2:")) << out.pageText(2).toStdString();

    const QString path = lyricDir + "/Break.rtf";
    saveAs(path);
    const QString rtf = QString::fromLatin1(TestEnv::readFile(path));
    ASSERT_EQ(rtf.count("\\pagebb"), 1);
    const qsizetype at = rtf.indexOf("\\pagebb");
    const QString broken = rtf.mid(at, rtf.indexOf("\\par", at + 7) - at);
    EXPECT_TRUE(broken.contains("Verse 2:")) << broken.toStdString();

    // A word processor starts its second page there too.
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (qgetenv("TAVREL_LIBREOFFICE") != "1" || soffice.isEmpty())
        return;
    const QString dir = TestEnv::home() + "/lo";
    QDir().mkpath(dir);
    QProcess lo;
    lo.start(soffice, {"--headless", "--convert-to", "pdf", "--outdir", dir, path});
    ASSERT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
    ASSERT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    const PdfDoc theirs = readPdf(dir + "/Break.pdf");
    ASSERT_EQ(theirs.pages(), 2);
    EXPECT_TRUE(theirs.pageText(2).startsWith("Verse 2:")) << theirs.pageText(2).toStdString();
}

}  // namespace tavrel::test
