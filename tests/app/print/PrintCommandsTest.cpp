/*
 * Tests the print commands end to end by sending every job to a PDF-writing print service and
 * reading the file back with the poppler tools, skipping when those tools are missing. The fixture
 * joins a settings store, scripted dialogs, a PdfPrintService writing to job.pdf and a
 * PrintCommands over all three. The service records each dialog request and hands out queued
 * answers, so a test queues an answer, runs a command, then checks the requests and the PDF's page
 * count, title, text and text positions. The cases cover ranges, copies and collation, a paper
 * change in the dialog, margins read from settings, refusals, two-column word sheets and when the
 * dialog is skipped.
 */
#include "sheet/PrintPdfReader.h"
#include "support/TestEnv.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintService.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace tavrel;
using namespace tavrel::sheet;
using namespace tavrel::app;
using tavrel::test::kPointsPerMm;
using tavrel::test::PdfDoc;
using tavrel::test::TestEnv;

namespace {

// Each text on a page of its own.
std::unique_ptr<QTextDocument> pagesDoc(const QStringList &pages) {
    // Every text after the first starts a block that always breaks before it, so three texts give
    // exactly three pages; the fixed font keeps the layout from depending on the machine's default
    // font.
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    doc->setDefaultFont(font);
    QTextCursor cursor(doc.get());
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            QTextBlockFormat fmt;
            fmt.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(fmt);
        }
        cursor.insertText(pages[i]);
    }
    return doc;
}

class PrintCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The PDF checks need pdfinfo and pdftotext, so without them every test in the fixture is
        // skipped rather than failed.
        if (!tavrel::test::havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        ini.setProgramName(QStringLiteral("Tavrelpad"));
        ini.setSettingsFileName(QStringLiteral("Settings.ini"));
        // The settings folder is made under the test data home before the settings file is opened
        // in it.
        QDir().mkpath(TestEnv::dataHome() + QStringLiteral("/Tavrelpad"));
        ini.openSettingsFile();
        ini.setValue(QStringLiteral("AllowLS"), QStringLiteral("NoFoot"), QStringLiteral("1"));
        // Every job in the fixture writes to this one path, so tests delete it to tell "no job"
        // from a stale file.
        pdf = TestEnv::home() + QStringLiteral("/job.pdf");
        service = std::make_unique<PdfPrintService>(pdf);
        // PrintCommands holds the settings, dialogs and service by reference; since members are
        // destroyed in reverse order, commands goes before the service and store it uses.
        commands = std::make_unique<PrintCommands>(ini, dialogs, *service);
    }

    // The body line of each printed page, with its footer.
    QStringList printedPages() const {
        // Page numbers run from 1, and each entry is that page's body text followed by its footer.
        const PdfDoc out = tavrel::test::readPdf(pdf);
        QStringList pages;
        for (int p = 1; p <= out.pages(); ++p)
            pages << out.pageText(p);
        return pages;
    }

    settings::SettingsStore ini;
    platform::ScriptedDialogs dialogs;
    QString pdf;
    std::unique_ptr<PdfPrintService> service;
    std::unique_ptr<PrintCommands> commands;
};

// Builds the answer the scripted dialog will return for one print.
PrintChoice choice(PrintChoice::Range range, int from, int to, int copies, bool collate) {
    PrintChoice c;
    c.range = range;
    c.fromPage = from;
    c.toPage = to;
    c.copies = copies;
    c.collate = collate;
    return c;
}

TEST_F(PrintCommandsTest, RangesCopiesAndCollation) {
    using R = PrintChoice::Range;
    // Each printed page reads as its body word, then the footer: document name, page number of the
    // total, and the title. With two collated copies the whole set repeats (a b c a b c);
    // uncollated, each page repeats in place (a a b b c c).
    const QString a = QStringLiteral("Alpha Song - 1 of 3 Tavrel");
    const QString b = QStringLiteral("Bravo Song - 2 of 3 Tavrel");
    const QString c = QStringLiteral("Charlie Song - 3 of 3 Tavrel");
    struct Case {
        const char *name;
        std::optional<PrintChoice> answer;
        // Selection and a cancelled dialog both end with no file and a return of 0.
        QStringList expected; // empty: no job at all
    };
    const Case cases[] = {
        {"all", choice(R::All, 1, 3, 1, true), {a, b, c}},
        {"all, two collated", choice(R::All, 1, 3, 2, true), {a, b, c, a, b, c}},
        {"all, two uncollated", choice(R::All, 1, 3, 2, false), {a, a, b, b, c, c}},
        {"pages 2-3", choice(R::Pages, 2, 3, 1, true), {b, c}},
        {"pages 2-99 held to the count", choice(R::Pages, 2, 99, 1, true), {b, c}},
        {"page 3, three uncollated", choice(R::Pages, 3, 3, 3, false), {c, c, c}},
        {"pages 1-2, two collated", choice(R::Pages, 1, 2, 2, true), {a, b, a, b}},
        {"selection prints nothing", choice(R::Selection, 1, 3, 1, true), {}},
        {"cancelled", std::nullopt, {}},
    };
    const auto doc = pagesDoc({QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")});
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Removing the file first means a missing file afterwards proves this case wrote no job.
        QFile::remove(pdf);
        service->requests.clear();
        // Exactly one answer per case, so each print consumes its own answer.
        service->answers.push_back(k.answer);
        const int sent = commands->printDocument(*doc, QStringLiteral("Song"), nullptr);
        // printDocument returns the number of pages sent, counting copies: two collated copies of
        // three pages give 6.
        EXPECT_EQ(sent, k.expected.size());
        ASSERT_EQ(service->requests.size(), 1u);
        const PrintDialogRequest &r = service->requests.front();
        // Whatever was chosen last time, the dialog is offered the whole document, pages 1 to 3.
        EXPECT_EQ(r.minPage, 1);
        EXPECT_EQ(r.maxPage, 3);
        EXPECT_EQ(r.fromPage, 1);
        EXPECT_EQ(r.toPage, 3);
        if (k.expected.isEmpty()) {
            EXPECT_FALSE(QFile::exists(pdf));
            continue;
        }
        // The PDF title is the print title, not the document name.
        EXPECT_EQ(tavrel::test::readPdf(pdf).title(), QStringLiteral("Tavrel"));
        EXPECT_EQ(printedPages(), k.expected);
    }
}

TEST_F(PrintCommandsTest, DialogOffersTheCurrentDocumentAndPrintingFollowsTheChosenPaper) {
    using R = PrintChoice::Range;
    // A second print of a longer document offers the new page count, not the last layout's.
    const auto shorter = pagesDoc({QStringLiteral("One"), QStringLiteral("Two")});
    // A cancelled answer still records the request, which is all this half of the test needs.
    service->answers.push_back(std::nullopt);
    commands->printDocument(*shorter, QStringLiteral("Song"), nullptr);
    const auto longer = pagesDoc({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three"),
                                  QStringLiteral("Four")});
    service->answers.push_back(std::nullopt);
    commands->printDocument(*longer, QStringLiteral("Song"), nullptr);
    ASSERT_EQ(service->requests.size(), 2u);
    // The offered maximum follows each document's own page count: 2, then 4.
    EXPECT_EQ(service->requests[0].maxPage, 2);
    EXPECT_EQ(service->requests[1].maxPage, 4);

    // Sixty lines fit two A4 pages; the user picks A6 in the dialog: the pages
    // printed come from a layout for A6, and a range up to the old count plus
    // more is held to the new count.
    QStringList lines;
    // Sixty one-line paragraphs, which fill two A4 pages.
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("Line%1").arg(i);
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(12);
    doc->setDefaultFont(font);
    doc->setPlainText(lines.join(QLatin1Char('\n')));
    service->requests.clear();
    // The hook runs while the dialog is up and switches the printer to A6, after the range was
    // already offered for the A4 layout.
    service->onDialog = [](QPrinter &p) { p.setPageSize(QPageSize(QPageSize::A6)); };
    // Pages 1 to 50 is more than the old count of 2; it is held to however many A6 pages the new
    // layout gives.
    service->answers.push_back(choice(R::Pages, 1, 50, 1, true));
    const int sent = commands->printDocument(*doc, QStringLiteral("Song"), nullptr);
    ASSERT_EQ(service->requests.size(), 1u);
    // The request still shows the A4 count, since it was built before the paper changed.
    EXPECT_EQ(service->requests[0].maxPage, 2);
    const PdfDoc out = tavrel::test::readPdf(pdf);
    // A smaller sheet holds fewer lines, so the same text needs more than two pages.
    EXPECT_GT(sent, 2);
    EXPECT_EQ(out.pages(), sent);
    // A6 is 105 mm wide; the tolerance of one point allows for rounding in the PDF.
    EXPECT_NEAR(out.pageWidth, 105 * kPointsPerMm, 1.0);
    // The last page's footer counts the A6 total, e.g. "Song - 5 of 5 Tavrel" for five pages.
    EXPECT_TRUE(out.pageText(sent).endsWith(QStringLiteral("Song - %1 of %1 Tavrel").arg(sent)));
}

TEST_F(PrintCommandsTest, MarginsComeFromTheSettingsWhenRead) {
    // Before any settings are read, every side is 20 mm.
    EXPECT_EQ(commands->printMargins(), (MarginsMm{20, 20, 20, 20}));
    const auto doc = pagesDoc({QStringLiteral("Body")});
    // Prints the one-page document and returns the top-left corner, in points, of the word "Body",
    // or (-1, -1) when the word is not found.
    auto bodyLeft = [&] {
        service->answers.push_back(choice(PrintChoice::Range::All, 1, 1, 1, true));
        commands->printDocument(*doc, QStringLiteral("Song"), nullptr);
        const PdfDoc out = tavrel::test::readPdf(pdf);
        const auto *w = out.find(1, QStringLiteral("Body"));
        return w ? std::pair(w->xMin, w->yMin) : std::pair(-1.0, -1.0);
    };
    // Until the settings are read, 20 mm all round.
    auto [x0, y0] = bodyLeft();
    EXPECT_NEAR(x0, 20 * kPointsPerMm, 1.5);
    // The vertical check allows more slack than the horizontal one.
    EXPECT_NEAR(y0, 20 * kPointsPerMm, 3.0);

    struct Case {
        QStringList print; // Top, Bottom, Left, Right
        MarginsMm expected;
    };
    const Case cases[] = {
        {{"0", "0", "0", "0"}, {5, 0, 5, 0}},
        {{"15", "10", "30", "20"}, {35, 15, 25, 10}},
    };
    const QStringList sides = {QStringLiteral("Top"), QStringLiteral("Bottom"), QStringLiteral("Left"),
                               QStringLiteral("Right")};
    for (const Case &c : cases) {
        for (int i = 0; i < 4; ++i) {
            ini.setValue(QStringLiteral("RVEPrint"), sides[i], c.print[i]);
            // The screen values are 10 to 13 in side order, so each one shows which key it was
            // read from.
            ini.setValue(QStringLiteral("RVE"), sides[i], QString::number(10 + i));
        }
        ScreenMargins screen;
        // One call reads both groups: the print margins into the commands and the screen margins
        // into the struct passed in.
        commands->readMargins(screen);
        EXPECT_EQ(commands->printMargins(), c.expected);
        EXPECT_EQ(screen.top, 10);
        EXPECT_EQ(screen.bottom, 11);
        EXPECT_EQ(screen.left, 12);
        EXPECT_EQ(screen.right, 13);
        auto [x, y] = bodyLeft();
        // The printed body moves to the new left and top margins, e.g. 35 mm across in the second
        // case.
        EXPECT_NEAR(x, c.expected.left * kPointsPerMm, 1.5);
        EXPECT_NEAR(y, c.expected.top * kPointsPerMm, 3.0);
    }

    // A bad value stops the update there; the sides before it keep their new values.
    ini.setValue(QStringLiteral("RVEPrint"), QStringLiteral("Top"), QStringLiteral("7"));
    // Top is changed to a good value and Left to a non-integer one, so the read stops partway.
    ini.setValue(QStringLiteral("RVEPrint"), QStringLiteral("Left"), QStringLiteral("1cm"));
    ScreenMargins screen;
    try {
        commands->readMargins(screen);
        // Reaching this line means no error was thrown.
        FAIL() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'1cm' is not a valid integer value"));
    }
    // Top took the new 7 before the bad Left value stopped the read; left, right and bottom keep
    // the previous case's 35, 25 and 10.
    EXPECT_EQ(commands->printMargins(), (MarginsMm{35, 7, 25, 10}));
    EXPECT_EQ(screen.left, 12); // read just before the bad print value
    // A fresh ScreenMargins starts at 0, and Right is never reached once reading stops at the bad
    // Left value.
    EXPECT_EQ(screen.right, 0);
}

TEST_F(PrintCommandsTest, RefusesWithNothingToPrint) {
    PrintPreviewPanel panel(*service, dialogs);
    const auto full = pagesDoc({QStringLiteral("Body")});
    QTextDocument empty;
    const QPoint pos(300, 200);
    struct Case {
        const char *name;
        bool editorShowing;
        const QTextDocument *doc;
    };
    // Both ways to refuse: the editor tab is showing, or the document is empty.
    const Case cases[] = {{"editor tab", true, full.get()}, {"empty document", false, &empty}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.messages.clear();
        // Each refusal shows one OK-only message at the given position, so two commands give two
        // messages.
        EXPECT_FALSE(commands->print(c.editorShowing, *c.doc, QStringLiteral("Song"), pos, nullptr));
        EXPECT_FALSE(commands->previewTwoColumns(c.editorShowing, *c.doc, QStringLiteral("Song"), pos, panel));
        ASSERT_EQ(dialogs.messages.size(), 2u);
        for (const auto &m : dialogs.messages) {
            EXPECT_EQ(m.text, PrintCommands::kNothingToPrint);
            EXPECT_EQ(m.type, platform::MsgType::Custom);
            EXPECT_EQ(m.buttons, unsigned(platform::mbOK));
            EXPECT_EQ(m.pos, std::optional<QPoint>(pos));
        }
    }
    // The message breaks its lines with carriage return and line feed.
    EXPECT_EQ(PrintCommands::kNothingToPrint,
              QStringLiteral("There is nothing to print on the\r\nPreview tab or you are on the\r\nEditor tab. "
                             "Go to the Preview tab\r\nand make sure you have content."));
    // A refusal opens no dialog, writes no file and leaves the preview panel empty.
    EXPECT_TRUE(service->requests.empty());
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(panel.pageCount(), 0);

    // Print Preview refuses an empty document from either tab, but reads the margins first.
    dialogs.messages.clear();
    // Left print margin 0 becomes 5 once read, which shows the margins were read even though the
    // preview was refused.
    ini.setValue(QStringLiteral("RVEPrint"), QStringLiteral("Left"), QStringLiteral("0"));
    ScreenMargins screen;
    EXPECT_FALSE(commands->previewOneColumn(empty, QStringLiteral("Song"), screen, pos, panel));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, QStringLiteral("You must load a document into the Preview window."));
    EXPECT_EQ(commands->printMargins().left, 5);
    // ...and shows a document with content whatever tab is showing.
    EXPECT_TRUE(commands->previewOneColumn(*full, QStringLiteral("Song"), screen, pos, panel));
    EXPECT_FALSE(panel.twoColumns());
    EXPECT_EQ(panel.counterText(), QStringLiteral("1 of 1"));
}

TEST_F(PrintCommandsTest, TwoColumnsPrintStraightToThePrinterAsWordSheets) {
    // Files of the user's that happen to bear the names once used for handing
    // the document over stay untouched: the document goes over in memory.
    const QString oldCwd = QDir::currentPath();
    // With the working directory set to the home folder, a bare file name there would land next to
    // the user's file.
    QDir::setCurrent(TestEnv::home());
    const QString rvf = TestEnv::writeFile(TestEnv::home() + QStringLiteral("/WTT.rvf"), "mine");
    const QString rtf = TestEnv::writeFile(ini.appDataFolder() + QStringLiteral("WTT.rtf"), "mine too");
    // Puts the working directory back on every exit, including an early return from a failed
    // ASSERT.
    struct Restore {
        QString dir;
        ~Restore() { QDir::setCurrent(dir); }
    } restore{oldCwd};

    PrintPreviewPanel panel(*service, dialogs);
    const auto doc = pagesDoc({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                               QStringLiteral("P4"), QStringLiteral("P5")});
    // Five pages, two per sheet, make three sheets; the third holds only the fifth page.
    ASSERT_TRUE(commands->previewTwoColumns(false, *doc, QStringLiteral("Song"), {}, panel));
    EXPECT_TRUE(panel.twoColumns());
    EXPECT_EQ(panel.pageCount(), 3);
    EXPECT_EQ(panel.counterText(), QStringLiteral("1 of 3"));
    panel.showNextPage();
    EXPECT_EQ(panel.currentPage(), 2);

    // The printer is a file: the print button asks first (every sheet
    // offered), then prints them all and leaves the sheet shown alone.
    service->answers.push_back(choice(PrintChoice::Range::All, 1, 3, 1, true));
    // A file printer always asks; the answer covers every sheet, and printing leaves the panel on
    // sheet 2.
    panel.print();
    ASSERT_EQ(service->requests.size(), 1u);
    EXPECT_EQ(service->requests[0].maxPage, 3);
    EXPECT_EQ(panel.currentPage(), 2);
    const PdfDoc out = tavrel::test::readPdf(pdf);
    EXPECT_EQ(out.title(), QStringLiteral("Word Sheets"));
    ASSERT_EQ(out.pages(), 3);
    const double half = out.pageWidth / 2;
    // Columns are judged only between 10 mm from the top and 10 mm from the bottom; the strip
    // below holds the footer.
    const double top = 10 * kPointsPerMm, bottom = out.pageHeight - 10 * kPointsPerMm;
    const QRectF leftHalf(0, top, half, bottom - top), rightHalf(half, top, half, bottom - top);
    EXPECT_EQ(out.visibleText(1, {leftHalf}), QStringLiteral("P1"));
    EXPECT_EQ(out.visibleText(1, {rightHalf}), QStringLiteral("P2"));
    EXPECT_EQ(out.visibleText(3, {leftHalf}), QStringLiteral("P5"));
    // The right half of the last sheet is blank, since five pages leave one over.
    EXPECT_EQ(out.visibleText(3, {rightHalf}), QString());
    EXPECT_EQ(out.visibleText(2, {QRectF(0, bottom, out.pageWidth, out.pageHeight - bottom)}),
              QStringLiteral("Song - Pg No: 2 of 3 Tavrel"));

    // A valid font size lets previewWordSheet lay out without throwing.
    ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("12"));
    commands->previewWordSheet(*doc, panel);
    panel.printTwoColumns();
    // The user's files with the old hand-over names keep their contents byte for byte.
    EXPECT_EQ(TestEnv::readFile(rvf), QByteArray("mine"));
    EXPECT_EQ(TestEnv::readFile(rtf), QByteArray("mine too"));
}

TEST_F(PrintCommandsTest, TwoColumnsAskFirstUnlessADevicePrinterWasChosenInThisRun) {
    using R = PrintChoice::Range;
    struct Print {
        std::optional<PrintChoice> answer;  // what the dialog answers, if it shows
        bool asks;
        int sheets;                         // pages in the file afterwards; 0: no file
    };
    struct Case {
        const char *what;
        bool device;
        std::vector<Print> prints;
    };
    const Case cases[] = {
        {"a file printer asks every time; cancel prints nothing", false,
         {{std::nullopt, true, 0}, {choice(R::All, 1, 3, 1, true), true, 3}, {choice(R::Pages, 2, 3, 1, true), true, 2}}},
        {"a device asks until it is chosen, then prints straight away", true,
         {{std::nullopt, true, 0}, {choice(R::Pages, 3, 3, 1, true), true, 1}, {std::nullopt, false, 3}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A new service and commands for each case, so a device chosen in one case cannot carry
        // into the next.
        service = std::make_unique<PdfPrintService>(pdf);
        service->standsForDevice = c.device;
        commands = std::make_unique<PrintCommands>(ini, dialogs, *service);
        PrintPreviewPanel panel(*service, dialogs);
        const auto doc = pagesDoc({QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"),
                                   QStringLiteral("P4"), QStringLiteral("P5")});
        ASSERT_TRUE(commands->previewTwoColumns(false, *doc, QStringLiteral("Song"), {}, panel));
        for (size_t i = 0; i < c.prints.size(); ++i) {
            SCOPED_TRACE(i);
            const Print &p = c.prints[i];
            QFile::remove(pdf);
            service->requests.clear();
            // The queue is replaced, not appended, so an answer left unused by a print that skips
            // the dialog cannot leak into the next one.
            service->answers = {p.answer};
            panel.print();
            // In the device case, the third print does not ask and prints all three sheets; its
            // queued cancel is never read.
            EXPECT_EQ(service->requests.size(), p.asks ? 1u : 0u);
            if (p.sheets == 0) {
                EXPECT_FALSE(QFile::exists(pdf));
            } else {
                const PdfDoc out = tavrel::test::readPdf(pdf);
                EXPECT_EQ(out.pages(), p.sheets);
                EXPECT_EQ(out.title(), QStringLiteral("Word Sheets"));
            }
        }
    }
}

TEST_F(PrintCommandsTest, WordSheetsGetTheirHeaderAndABadSizeStopsBeforeLayout) {
    PrintPreviewPanel panel(*service, dialogs);
    const auto first = pagesDoc({QStringLiteral("Before")});
    // The temporary ScreenMargins lasts until the end of the full expression, long enough for the
    // call to fill it.
    commands->previewOneColumn(*first, QStringLiteral("Song"), *std::make_unique<ScreenMargins>(), {}, panel);
    ASSERT_FALSE(panel.twoColumns());

    ini.setValue(QStringLiteral("WordSheets"), QStringLiteral("Header"), QStringLiteral("Choir"));
    ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("big"));
    const auto sheet = pagesDoc({QStringLiteral("Verse"), QStringLiteral("Chorus"), QStringLiteral("Coda")});
    // A font size that is not an integer throws before any layout, so the panel keeps its
    // one-column view and renderer options.
    EXPECT_THROW(commands->previewWordSheet(*sheet, panel), Error);
    EXPECT_FALSE(panel.twoColumns());
    EXPECT_EQ(panel.renderer()->options().columns, PageRenderer::Columns::One);

    ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("16"));
    commands->previewWordSheet(*sheet, panel);
    EXPECT_TRUE(panel.twoColumns());
    // Three pages at two per sheet give two sheets.
    EXPECT_EQ(panel.counterText(), QStringLiteral("1 of 2"));
    service->answers.push_back(choice(PrintChoice::Range::All, 1, 2, 1, true));
    EXPECT_EQ(panel.printTwoColumns(), 2);
    const PdfDoc out = tavrel::test::readPdf(pdf);
    EXPECT_EQ(out.title(), QStringLiteral("Word Sheets"));
    ASSERT_EQ(out.pages(), 2);
    for (int s = 1; s <= 2; ++s) {
        const auto *h = out.find(s, QStringLiteral("Choir"));
        ASSERT_NE(h, nullptr);
        // The header sits within the top 10 mm, plus 3 points of slack.
        EXPECT_LT(h->yMax, 10 * kPointsPerMm + 3);
        // Text set at 16 points has a box about 1.17 times that size, about 18.7 points, so 3
        // points either way is allowed.
        EXPECT_NEAR(h->yMax - h->yMin, 16 * 1.17, 3.0); // 16 points tall, near enough
        // Word sheets carry the header instead of the footer, so the print title never shows on
        // them.
        EXPECT_FALSE(out.pageText(s).contains(QStringLiteral("Tavrel")));
    }
}

TEST_F(PrintCommandsTest, AnEmptyTwoColumnDocumentShowsOneSheetAndPrintsNothing) {
    PrintPreviewPanel panel(*service, dialogs);
    ini.setValue(QStringLiteral("WSFont"), QStringLiteral("FontSize"), QStringLiteral("12"));
    QTextDocument empty;
    commands->previewWordSheet(empty, panel);
    // An empty document still shows one blank sheet, so the counter reads "1 of 1" rather than "1
    // of 0".
    EXPECT_EQ(panel.pageCount(), 1);
    EXPECT_EQ(panel.counterText(), QStringLiteral("1 of 1"));
    // The sheet has nothing on it, so printing sends 0 pages and writes no file.
    EXPECT_EQ(panel.printTwoColumns(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
}

}  // namespace
