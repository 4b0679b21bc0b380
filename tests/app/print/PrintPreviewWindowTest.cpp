#include "app/AppFixture.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/print/PrintPreviewWindow.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintService.h"
#include "sheet/ChordPairs.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include "app/print/PagePreview.h"
#include <QTabWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFrame>
#include <QPageSize>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QTest>
#include <QStyle>

using namespace tavrel;
using app::PrintChoice;
using test::kPointsPerMm;
using test::PdfDoc;
using test::AppTest;
using test::settle;
using test::TestEnv;

namespace {

PrintChoice choice(PrintChoice::Range range, int from = 1, int to = 1) {
    PrintChoice c;
    c.range = range;
    c.fromPage = from;
    c.toPage = to;
    return c;
}

// The main window with its print commands over a PDF printer, and a print
// preview window of the test's own in place of the program's.
class PrintPreviewWindowTest : public test::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!test::havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        pdfPath = TestEnv::home() + "/job.pdf";
        writeSettings(test::kPlainSettings + "[AllowLS]\r\nNoFoot=1\r\n"
                                       "[RVEPrint]\r\nTop=10\r\nBottom=15\r\nLeft=0\r\nRight=0\r\n"
                                       "[RVE]\r\nTop=6\r\nBottom=7\r\nLeft=8\r\nRight=9\r\n"
                                       "[PrintPreview]\r\nLeft=120\r\nTop=80\r\nWidth=900\r\nHeight=640\r\n");
        pdf = std::make_unique<app::PdfPrintService>(pdfPath, 300);
        main = makeMain();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        printingOf(*main).setPrintService(pdf.get());
        preview = std::make_unique<app::PrintPreviewWindow>(settingsOf(*main), dialogs);
        printingOf(*main).setPreviewWindow(preview.get());
        previewFileOf(*main).setName("Amazing Grace");
    }

    // Each text on a page of its own, in the Preview document.
    void fillPreview(const QStringList &pages) {
        QTextDocument *doc = widgetsOf(*main).previewEditor->document();
        doc->clear();
        QFont font("DejaVu Sans");
        font.setPointSize(12);
        doc->setDefaultFont(font);
        QTextCursor cursor(doc);
        for (int i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                QTextBlockFormat fmt;
                fmt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.insertBlock(fmt);
            }
            cursor.insertText(pages[i]);
        }
        // As Process or Open leave a page: unmodified, with no history.
        doc->clearUndoRedoStacks();
        doc->setModified(false);
    }
    void showTab(int index) { widgetsOf(*main).tabs->setCurrentIndex(index); }

    // A sheet of `verses` verses as Process makes them: a label kept with
    // its verse, short chord/lyric pairs and one pair three times as wide as
    // the page, which the print cuts into pairs that fit.
    void fillLongSheet(int verses) {
        QTextDocument *doc = widgetsOf(*main).previewEditor->document();
        doc->clear();
        QFont font("DejaVu Sans");
        font.setPointSize(12);
        doc->setDefaultFont(font);
        QTextCharFormat chords;
        chords.setFontWeight(QFont::Bold);
        QTextCharFormat words;
        QTextBlockFormat label;
        label.setProperty(sheet::kKeepWithNextProperty, true);
        QTextCursor c(doc);
        c.beginEditBlock();  // one edit: the editor lays it out once
        auto pair = [&](int verse, int line, int count) {
            QString top, bottom;
            for (int w = 1; w <= count; ++w) {
                const QString word = QStringLiteral("v%1l%2w%3 ").arg(verse).arg(line).arg(w);
                top += (w % 3 == 1 ? QStringLiteral("G") : QString()).leftJustified(int(word.size()));
                bottom += word;
            }
            c.insertBlock(QTextBlockFormat(), chords);
            c.insertText(top, chords);
            c.insertBlock(QTextBlockFormat(), words);
            c.insertText(bottom, words);
            sheet::markChordPair(c.block().previous());
        };
        for (int v = 1; v <= verses; ++v) {
            if (v > 1)
                c.insertBlock(label, words);
            else
                c.setBlockFormat(label);
            c.insertText(QStringLiteral("Verse %1:").arg(v), words);
            for (int l = 1; l <= 4; ++l)
                pair(v, l, l == 2 ? 36 : 5);
        }
        c.endEditBlock();
        settle();  // the page takes its styles as typed text does
        // As Process or Open leave a page: unmodified, with no history.
        doc->clearUndoRedoStacks();
        doc->setModified(false);
    }

    QToolButton *previewButton(const char *name) const {
        auto *b = preview->findChild<QToolButton *>(QLatin1String(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    QString counter() const { return preview->panel()->counter()->text(); }

    QString pdfPath;
    std::unique_ptr<app::PdfPrintService> pdf; // outlives the windows that print through it
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::PrintPreviewWindow> preview;
};

const QString kNothingToPrint = "There is nothing to print on the\r\nPreview tab or you are on the\r\n"
                                "Editor tab. Go to the Preview tab\r\nand make sure you have content.";
const QString kNoDocument = "You must load a document into the Preview window.";

TEST_F(PrintPreviewWindowTest, CommandsRefuseOnTheEditorTabOrWithAnEmptyPreview) {
    struct Case {
        const char *what;
        int tab;
        bool content;
        std::function<void(app::MainWindow &)> run;
        QString message; // empty: the command goes ahead
    };
    auto click = [](QToolButton *app::MainWindow::Ui::*b) { return [b](app::MainWindow &m) { (widgetsOf(m).*b)->click(); }; };
    auto trigger = [](QAction *app::MainWindow::Ui::*a) { return [a](app::MainWindow &m) { (widgetsOf(m).*a)->trigger(); }; };
    const Case cases[] = {
        {"Print button, Editor tab", 0, true, click(&app::MainWindow::Ui::printButton), kNothingToPrint},
        {"Print menu, Editor tab", 0, true, trigger(&app::MainWindow::Ui::printAction), kNothingToPrint},
        {"Print menu, empty Preview", 1, false, trigger(&app::MainWindow::Ui::printAction), kNothingToPrint},
        {"Two columns, Editor tab", 0, true, trigger(&app::MainWindow::Ui::twoColumnPrintAction), kNothingToPrint},
        {"Two columns, empty Preview", 1, false, trigger(&app::MainWindow::Ui::twoColumnPrintAction), kNothingToPrint},
        {"Preview button, empty Preview", 1, false, click(&app::MainWindow::Ui::printPreviewButton), kNoDocument},
        {"Preview menu, empty, Editor tab", 0, false, trigger(&app::MainWindow::Ui::printPreviewAction), kNoDocument},
        // The preview does not care which tab shows.
        {"Preview menu, Editor tab", 0, true, trigger(&app::MainWindow::Ui::printPreviewAction), QString()},
        {"Print button, Preview tab", 1, true, click(&app::MainWindow::Ui::printButton), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.content)
            fillPreview({"Verse one", "Verse two"});
        else
            widgetsOf(*main).previewEditor->document()->clear();
        showTab(c.tab);
        preview->hide();
        dialogs.messages.clear();
        pdf->requests.clear();
        c.run(*main);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_TRUE(preview->isVisible() || pdf->requests.size() == 1u);
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.message);
            EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
            EXPECT_EQ(dialogs.messages[0].buttons, platform::mbOK);
            EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(main->dialogPos()));
            EXPECT_FALSE(preview->isVisible());
            EXPECT_TRUE(pdf->requests.empty());
        }
    }
    EXPECT_FALSE(QFile::exists(pdfPath)); // the one dialog that opened was cancelled
}

TEST_F(PrintPreviewWindowTest, PrintWritesThePagesWithTheirFooterAsTavrel) {
    fillPreview({"Amazing grace how sweet", "Through many dangers toils", "When we've been there"});
    showTab(1);
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    widgetsOf(*main).printButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_EQ(pdf->requests.size(), 1u);
    EXPECT_EQ(pdf->requests[0].minPage, 1);
    EXPECT_EQ(pdf->requests[0].maxPage, 3);
    EXPECT_EQ(pdf->requests[0].toPage, 3);

    const PdfDoc out = test::readPdf(pdfPath);
    ASSERT_EQ(out.pages(), 3);
    EXPECT_EQ(out.title(), "Tavrel");
    EXPECT_TRUE(out.pageText(2).startsWith("Through many dangers toils")) << out.pageText(2).toStdString();
    // The footer: the name from the status bar and the page, "Tavrel" at the right, below the body.
    EXPECT_TRUE(out.pageText(2).contains("Amazing Grace - 2 of 3")) << out.pageText(2).toStdString();
    const test::PdfWord *name = out.find(2, "Amazing");
    const test::PdfWord *right = out.find(2, "Tavrel");
    const test::PdfWord *body = out.find(2, "Through");
    ASSERT_TRUE(name && right && body);
    EXPECT_GT(name->yMin, out.pageHeight - 20 * kPointsPerMm); // below a 20 mm bottom margin's edge
    EXPECT_NEAR(right->yMin, name->yMin, 1.0);
    EXPECT_GT(right->xMin, out.pageWidth / 2);
    // Print alone reads no margin settings: 20 mm until Print Preview has read them.
    EXPECT_NEAR(body->xMin, 20 * kPointsPerMm, 2.0);
    EXPECT_NEAR(name->xMin, 20 * kPointsPerMm, 2.0);

    // Print Preview reads [RVEPrint] (Left 0 is 5 mm at the sides) and the
    // screen margins; the next Print, from the menu, prints pages 2 to 3 with them.
    widgetsOf(*main).printPreviewAction->trigger();
    const QTextFrameFormat screen = widgetsOf(*main).previewEditor->document()->rootFrame()->frameFormat();
    EXPECT_EQ(QList<qreal>({screen.topMargin(), screen.bottomMargin(), screen.leftMargin(), screen.rightMargin()}),
              QList<qreal>({6, 7, 8, 9}));
    EXPECT_FALSE(widgetsOf(*main).previewEditor->document()->isModified());
    pdf->answers.push_back(choice(PrintChoice::Range::Pages, 2, 3));
    widgetsOf(*main).printAction->trigger();
    const PdfDoc again = test::readPdf(pdfPath);
    ASSERT_EQ(again.pages(), 2);
    EXPECT_TRUE(again.pageText(1).contains("Amazing Grace - 2 of 3")) << again.pageText(1).toStdString();
    const test::PdfWord *moved = again.find(1, "Through");
    ASSERT_NE(moved, nullptr);
    EXPECT_NEAR(moved->xMin, 5 * kPointsPerMm, 2.0);
    EXPECT_NEAR(moved->yMin, 10 * kPointsPerMm, 3.0);

    // Cancel prints nothing.
    QFile::remove(pdfPath);
    widgetsOf(*main).printButton->click();
    EXPECT_FALSE(QFile::exists(pdfPath));
    EXPECT_EQ(pdf->requests.size(), 3u);
}

TEST_F(PrintPreviewWindowTest, PreviewWindowShowsCountsNavigatesZoomsAndKeepsItsPlace) {
    fillPreview({"One", "Two", "Three"});
    widgetsOf(*main).printPreviewButton->click();
    settle();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_EQ(preview->windowTitle(), "Print Preview");
    EXPECT_EQ(preview->geometry().topLeft(), QPoint(120, 80));
    EXPECT_EQ(preview->size(), QSize(900, 640));
    EXPECT_FALSE(preview->twoColumns());
    EXPECT_EQ(preview->pageCount(), 3);
    EXPECT_EQ(counter(), "1 of 3");

    app::PagePreview *pages = preview->panel()->preview();
    const struct {
        const char *button;
        int page;
    } steps[] = {{"btnPrevious", 1}, {"btnNext", 2}, {"btnNext", 3}, {"btnNext", 3},
                 {"btnFirst", 1},    {"btnLast", 3}, {"btnPrevious", 2}};
    for (const auto &s : steps) {
        SCOPED_TRACE(s.button);
        previewButton(s.button)->click();
        EXPECT_EQ(pages->currentPage(), s.page);
        EXPECT_EQ(counter(), QString("%1 of 3").arg(s.page));
    }

    // Zoom: a typed percentage on Enter, the fit buttons, a refused value.
    QComboBox *zoom = preview->panel()->zoomList();
    zoom->setEditText("50");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(zoom->lineEdit(), &enter);
    EXPECT_EQ(pages->zoomMode(), app::PagePreview::CustomZoom);
    EXPECT_NEAR(pages->zoomFactor(), 0.5, 1e-9);
    previewButton("btnFullPage")->click();
    EXPECT_EQ(pages->zoomMode(), app::PagePreview::FitInView);
    EXPECT_EQ(zoom->currentText(), "Full page");
    zoom->setEditText("501");
    QApplication::sendEvent(zoom->lineEdit(), &enter);
    EXPECT_EQ(pages->zoomMode(), app::PagePreview::FitInView);
    EXPECT_EQ(messageTexts(), QStringList({"Please enter number from 10 to 500"}));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].pos, std::optional<QPoint>(platform::thirdOf(preview.get())));

    // Print in the preview is the main window's Print, dialog and all.
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    previewButton("btnPrint")->click();
    ASSERT_EQ(pdf->requests.size(), 1u);
    EXPECT_EQ(test::readPdf(pdfPath).pages(), 3);

    // Exit writes the place; showing again reads it and keeps the zoom.
    preview->setGeometry(140, 95, 760, 560);
    settle();
    previewButton("btnClose")->click();
    settle();
    EXPECT_FALSE(preview->isVisible());
    settings::SettingsStore &ini = settingsOf(*main);
    EXPECT_EQ(QStringList({ini.value("PrintPreview", "Left"), ini.value("PrintPreview", "Top"),
                           ini.value("PrintPreview", "Width"), ini.value("PrintPreview", "Height")}),
              QStringList({"140", "95", "760", "560"}));
    ini.setValue("PrintPreview", "Width", "700");
    widgetsOf(*main).printPreviewAction->trigger();
    settle();
    EXPECT_EQ(preview->geometry().topLeft(), QPoint(140, 95));
    EXPECT_EQ(preview->size(), QSize(700, 560));
    EXPECT_EQ(pages->zoomMode(), app::PagePreview::FitInView);
    EXPECT_EQ(counter(), "1 of 3");
}

TEST_F(PrintPreviewWindowTest, EscapeLeavesThePreviewAsExitDoesAndPageWidthHasAPictureOfItsOwn) {
    fillPreview({"One", "Two"});
    widgetsOf(*main).printPreviewButton->click();
    settle();
    ASSERT_TRUE(preview->isVisible());

    // Not the toolbar's overflow arrows, which mean something else.
    const QIcon pageWidth = previewButton("btnPageWidth")->icon();
    ASSERT_FALSE(pageWidth.isNull());
    const QIcon overflow = preview->style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    for (int side : {16, 24})
        EXPECT_NE(pageWidth.pixmap(side).toImage(), overflow.pixmap(side).toImage()) << side;

    // Escape with the focus in the zoom list: closed, and the place written.
    QApplication::setActiveWindow(preview.get());
    QComboBox *zoom = preview->panel()->zoomList();
    zoom->lineEdit()->setFocus();
    // The stored place is the window's inside, as every restore reads it.
    preview->setGeometry(QRect(QPoint(150, 96), preview->size()));
    settle();
    QTest::keyClick(zoom->lineEdit(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(preview->isVisible());
    EXPECT_EQ(settingsOf(*main).value("PrintPreview", "Left"), "150");
    EXPECT_EQ(settingsOf(*main).value("PrintPreview", "Top"), "96");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(PrintPreviewWindowTest, TwoColumnsShowSheetsAndAskOverThePreviewBeforePrintingToAFile) {
    fillPreview({"Alpha", "Bravo", "Charlie", "Delta", "Echo"});
    showTab(1);
    widgetsOf(*main).twoColumnPrintAction->trigger();
    settle();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->twoColumns());
    EXPECT_EQ(counter(), "1 of 3");
    for (const char *b : {"btnNext", "btnNext", "btnNext"})
        previewButton(b)->click();
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(preview->currentPage(), 3);

    // The printer is a PDF file: the dialog comes first, over the preview.
    pdf->answers.push_back(app::PrintChoice{});
    previewButton("btnPrint")->click();
    ASSERT_EQ(pdf->requests.size(), 1u);
    EXPECT_EQ(pdf->parents[0], static_cast<QWidget *>(preview.get()));
    EXPECT_EQ(preview->currentPage(), 3); // printing puts the sheet shown back
    const PdfDoc out = test::readPdf(pdfPath);
    ASSERT_EQ(out.pages(), 3);
    EXPECT_EQ(out.title(), "Word Sheets");
    // Sheet 3 holds page 5 in its left column; the right one is empty. The
    // footer stands below the 10 mm bottom margin's edge, outside both.
    const double bodyBottom = out.pageHeight - 10 * kPointsPerMm;
    const std::vector<QRectF> left = {QRectF(0, 0, out.pageWidth / 2, bodyBottom)};
    const std::vector<QRectF> right = {QRectF(out.pageWidth / 2, 0, out.pageWidth / 2, bodyBottom)};
    EXPECT_EQ(out.visibleText(1, left), "Alpha");
    EXPECT_EQ(out.visibleText(1, right), "Bravo");
    EXPECT_EQ(out.visibleText(3, left), "Echo");
    EXPECT_EQ(out.visibleText(3, right), "");
    EXPECT_TRUE(out.pageText(2).contains("Amazing Grace - Pg No: 2 of 3")) << out.pageText(2).toStdString();

    // Print Preview goes back to one column and its Print asks again, over the preview too.
    widgetsOf(*main).printPreviewButton->click();
    EXPECT_FALSE(preview->twoColumns());
    EXPECT_EQ(counter(), "1 of 5");
    previewButton("btnPrint")->click();
    ASSERT_EQ(pdf->requests.size(), 2u);
    EXPECT_EQ(pdf->parents[1], static_cast<QWidget *>(preview.get()));
}

// Print, Print Preview and Print two column of a sheet that has not changed
// take the pages laid out already; a change, or other paper, lays it out anew.
TEST_F(PrintPreviewWindowTest, AnUnchangedSheetIsLaidOutOnceForPreviewAndPrint) {
    fillPreview({"Amazing grace how sweet", "Through many dangers toils", "When we've been there"});
    showTab(1);
    settle();  // the page takes its styles as typed text does
    app::PrintCommands &commands = printingOf(*main).commands();
    widgetsOf(*main).printPreviewButton->click();
    settle();
    const sheet::PageRenderer *shown = preview->panel()->renderer();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(counter(), "1 of 3");
    widgetsOf(*main).printPreviewAction->trigger();
    settle();
    EXPECT_EQ(preview->panel()->renderer(), shown) << "the same sheet was laid out again";
    EXPECT_EQ(counter(), "1 of 3");

    // Print takes the preview's pages, and prints them all.
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    widgetsOf(*main).printButton->click();
    ASSERT_EQ(pdf->requests.size(), 1u);
    EXPECT_EQ(pdf->requests[0].maxPage, 3);
    EXPECT_EQ(test::readPdf(pdfPath).pages(), 3);
    EXPECT_EQ(commands.layoutsBegun(), 1);

    // Two columns are other pages, laid out once too.
    widgetsOf(*main).twoColumnPrintAction->trigger();
    const sheet::PageRenderer *sheets = preview->panel()->renderer();
    widgetsOf(*main).twoColumnPrintAction->trigger();
    EXPECT_EQ(preview->panel()->renderer(), sheets);
    EXPECT_EQ(counter(), "1 of 2");
    widgetsOf(*main).printPreviewButton->click();
    EXPECT_EQ(preview->panel()->renderer(), shown);
    EXPECT_EQ(commands.layoutsBegun(), 2);

    // An edit of the sheet is printed: its pages are laid out again.
    QTextCursor end(widgetsOf(*main).previewEditor->document());
    end.movePosition(QTextCursor::End);
    end.insertText(" again");
    settle();
    widgetsOf(*main).printPreviewButton->click();
    EXPECT_NE(preview->panel()->renderer(), shown);
    EXPECT_EQ(commands.layoutsBegun(), 3);
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    widgetsOf(*main).printAction->trigger();
    EXPECT_TRUE(test::readPdf(pdfPath).pageText(3).contains("been there again"))
        << test::readPdf(pdfPath).pageText(3).toStdString();
    EXPECT_EQ(commands.layoutsBegun(), 3);

    // Other paper chosen in the print dialog: the job follows it.
    pdf->onDialog = [](QPrinter &printer) { printer.setPageSize(QPageSize(QPageSize::A5)); };
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    widgetsOf(*main).printAction->trigger();
    EXPECT_EQ(commands.layoutsBegun(), 4);
    const PdfDoc a5 = test::readPdf(pdfPath);
    EXPECT_NEAR(a5.pageWidth, 148 * kPointsPerMm, 2.0);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// A print that takes long shows its progress, and Cancel there stops it with
// nothing printed, whether it is laying the sheet out or sending pages; the
// next print goes on from the layout so far.
TEST_F(PrintPreviewWindowTest, ALongPrintShowsItsProgressAndCancelStopsIt) {
    fillLongSheet(700);
    showTab(1);
    // Watches the windows as the user would, and clicks Cancel in the
    // progress dialog once it shows `cancelAt`.
    struct Watch {
        QString cancelAt;
        QStringList seen;  // the texts the dialog showed, in their first words
        QTimer timer;
        Watch() {
            timer.setInterval(20);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                for (QWidget *w : QApplication::topLevelWidgets()) {
                    auto *dialog = qobject_cast<QProgressDialog *>(w);
                    if (!dialog || !dialog->isVisible())
                        continue;
                    EXPECT_TRUE(dialog->isModal());
                    const QString what = dialog->labelText().section(' ', 0, 1);
                    if (seen.isEmpty() || seen.back() != what)
                        seen << what;
                    if (!cancelAt.isEmpty() && dialog->labelText().startsWith(cancelAt))
                        if (auto *cancel = dialog->findChild<QPushButton *>())
                            cancel->click();
                }
            });
            timer.start();
        }
    } watch;
    app::PrintCommands &commands = printingOf(*main).commands();

    // The preview shows its first page at once; going to the last waits for
    // the layout, and Cancel leaves it on the first page, the count to come.
    widgetsOf(*main).printPreviewButton->click();
    ASSERT_TRUE(preview->panel()->pageCountPending());
    EXPECT_EQ(counter(), "1 of ...");
    watch.cancelAt = "Laying out";
    previewButton("btnLast")->click();
    EXPECT_EQ(watch.seen, QStringList({"Laying out"}));
    EXPECT_TRUE(preview->panel()->pageCountPending());
    EXPECT_EQ(counter(), "1 of ...");
    EXPECT_EQ(preview->currentPage(), 1);

    // Print, cancelled while laying out: no print dialog, nothing printed.
    watch.seen.clear();
    widgetsOf(*main).printButton->click();
    EXPECT_EQ(watch.seen, QStringList({"Laying out"}));
    EXPECT_TRUE(pdf->requests.empty());
    EXPECT_FALSE(QFile::exists(pdfPath));

    // Cancelled while sending the pages: the half-written file is gone.
    watch.seen.clear();
    watch.cancelAt = "Printing page";
    PrintChoice many = choice(PrintChoice::Range::All);
    many.copies = 30;
    pdf->answers.push_back(many);
    widgetsOf(*main).printButton->click();
    ASSERT_EQ(pdf->requests.size(), 1u);
    const int pages = pdf->requests[0].maxPage;
    EXPECT_GT(pages, 100);
    EXPECT_TRUE(watch.seen.contains("Printing page")) << watch.seen.join(", ").toStdString();
    EXPECT_FALSE(QFile::exists(pdfPath));

    // Uncancelled: every page, from the one layout begun by the preview.
    watch.cancelAt.clear();
    pdf->answers.push_back(choice(PrintChoice::Range::All));
    widgetsOf(*main).printButton->click();
    EXPECT_EQ(test::readPdf(pdfPath).pages(), pages);
    EXPECT_EQ(commands.layoutsBegun(), 1);
    for (int turn = 0; turn < 100 && preview->panel()->pageCountPending(); ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(counter(), QString("1 of %1").arg(pages));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(PrintPreviewWindowTest, ABadMarginStopsThePreviewAndKeepsTheSidesAlreadyRead) {
    fillPreview({"One"});
    settingsOf(*main).setValue("RVE", "Left", "wide");
    widgetsOf(*main).printPreviewButton->click();
    EXPECT_EQ(messageTexts(), QStringList({"'wide' is not a valid integer value"}));
    EXPECT_FALSE(preview->isVisible());
    const QTextFrameFormat screen = widgetsOf(*main).previewEditor->document()->rootFrame()->frameFormat();
    EXPECT_EQ(screen.topMargin(), 6);
    EXPECT_EQ(screen.bottomMargin(), 7);
    EXPECT_FALSE(widgetsOf(*main).previewEditor->document()->isModified());
}

}  // namespace

namespace {

TEST_F(PrintPreviewWindowTest, WordSheetsGoToTheSamePreviewUnderTheirHeader) {
    QTextDocument sheet;
    QTextCursor(&sheet).insertText("Amazing grace how sweet the sound");
    settingsOf(*main).setValue("WordSheets", "Header", "Sunday Songs");

    // A header size that is no number stops before the preview changes.
    settingsOf(*main).setValue("WSFont", "FontSize", "12pt");
    EXPECT_THROW(printingOf(*main).previewWordSheet(sheet), Error);
    EXPECT_FALSE(preview->isVisible());

    settingsOf(*main).setValue("WSFont", "FontSize", "14");
    printingOf(*main).previewWordSheet(sheet);
    ASSERT_TRUE(preview->isVisible());
    EXPECT_TRUE(preview->twoColumns());
    EXPECT_EQ(counter(), "1 of 1");
    pdf->answers.push_back(app::PrintChoice{});
    previewButton("btnPrint")->click();
    EXPECT_EQ(pdf->requests.size(), 1u);
    const PdfDoc out = test::readPdf(pdfPath);
    ASSERT_EQ(out.pages(), 1);
    EXPECT_EQ(out.title(), "Word Sheets");
    const test::PdfWord *header = out.find(1, "Sunday");
    const test::PdfWord *body = out.find(1, "Amazing");
    ASSERT_TRUE(header && body);
    // Centred over the sheet, standing on the top of the print area.
    const test::PdfWord *headerEnd = out.find(1, "Songs");
    ASSERT_NE(headerEnd, nullptr);
    EXPECT_NEAR((header->xMin + headerEnd->xMax) / 2, out.pageWidth / 2, 2.0);
    EXPECT_LT(header->yMin, body->yMin - 5);
    EXPECT_EQ(out.find(1, "Tavrel"), nullptr); // word sheets carry no footer
}

}  // namespace

namespace {

TEST_F(AppTest, TheProgramsPreviewWindowIsTheOneItsCommandsShow) {
    if (!test::havepoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
    writeSettings(test::kPlainSettings + "[PrintPreview]\r\nLeft=30\r\nTop=40\r\nWidth=800\r\nHeight=600\r\n");
    app::PdfPrintService pdf(TestEnv::home() + "/program.pdf", 300);
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_TRUE(program.mainWindow() && program.printPreview());
    printingOf(*program.mainWindow()).setPrintService(&pdf);
    QTextCursor cursor(widgetsOf(*program.mainWindow()).previewEditor->document());
    cursor.insertText("First");
    QTextBlockFormat pageBreak;
    pageBreak.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.insertBlock(pageBreak);
    cursor.insertText("Second");
    widgetsOf(*program.mainWindow()).printPreviewAction->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(program.printPreview()->isVisible());
    EXPECT_EQ(program.printPreview()->size(), QSize(800, 600));
    EXPECT_EQ(program.printPreview()->panel()->counter()->text(), "1 of 2");
    program.shutdown();
    EXPECT_EQ(program.printPreview(), nullptr);
}

}  // namespace
