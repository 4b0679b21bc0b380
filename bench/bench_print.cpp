// Print to PDF and Print Preview of a processed page of 5, 50 and 500 pages:
// the page built by Process from a long song (chord lines over lyric lines,
// coloured blocks), printed through the print dialog's "all pages" into a
// PDF file at the printer's resolution, and shown in the print preview up to
// its first page. The baseline in the same run is Qt printing the same
// document by itself (QTextDocument::print), which lays it out and paints
// every page with none of our footers or page logic.
//
// The WidePairs rows take a song of 50, 200 and 500 pages whose every verse
// holds a chord/lyric pair three times as wide as the page, so the print cuts
// it into pairs that fit: the main window processes the song (not timed; its
// time is the process_ms counter), then the user's command is timed to its
// end: Print (dialog answered "all pages") until the PDF is written, Print
// Preview and Print two column until the preview shows the whole count, and
// Print again of the sheet just printed.
#include "BenchSupport.h"

#include "app/mainwindow/ProcessActions.h"
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/Dialogs.h"
#include "sheet/PageBuilder.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "support/MainWindowWidgets.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTabWidget>
#include <QToolButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <map>
#include <memory>

using namespace tavrel;

namespace {

struct Fixture {
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> main;  // for its settings, as Process uses them
    QString pdf;
    std::unique_ptr<sheet::RichDoc> built;                 // five pages, as Process makes them
    std::map<int, std::unique_ptr<QTextDocument>> pages;  // by page count asked for
    // The wide-pair rows print through the main window, into this file.
    QString widePdf;
    std::unique_ptr<app::PdfPrintService> wideService;
    std::unique_ptr<app::PrintPreviewWindow> preview;
};
Fixture *g = nullptr;

// About this many song lines fill one page; the document made is measured,
// and its real page count is reported with every row.
constexpr int kLinesPerPage = 38;
constexpr int kBuiltPages = 5;

// Five pages built by Process's page builder, then copied one after the
// other up to the size asked for: a songbook's worth of processed pages
// without waiting for the builder on a song of thousands of lines.
const QTextDocument &documentOf(int pages) {
    if (!g->built) {
        g->built = std::make_unique<sheet::RichDoc>();
        sheet::PageBuilder builder(*g->built, settingsOf(*g->main));
        songtext::SongHeader header;
        header.capo = std::nullopt;  // no capo item chosen
        header.title = QStringLiteral("Long Road");
        builder.build(bench::longSong(kBuiltPages * kLinesPerPage).split(u'\n'), header,
                      processOf(*g->main).pageOrder().order);
    }
    auto &doc = g->pages[pages];
    if (!doc) {
        doc.reset(g->built->document()->clone());
        const QTextDocumentFragment all(g->built->document());
        QTextCursor end(doc.get());
        end.movePosition(QTextCursor::End);
        for (int copy = kBuiltPages; copy < pages; copy += kBuiltPages)
            end.insertFragment(all);
    }
    return *doc;
}

void reportPages(benchmark::State &state, int pages) {
    state.counters["pages"] = pages;
    if (pages <= 0)
        state.SkipWithError("nothing was printed");
}

void BM_PrintToPdf(benchmark::State &state) {
    const QTextDocument &doc = documentOf(int(state.range(0)));
    app::PdfPrintService service(g->pdf);
    int sent = 0;
    for (auto _ : state) {
        // Commands of their own: the pages they keep from the last print
        // would spare this one its layout.
        app::PrintCommands commands(settingsOf(*g->main), g->dialogs, service);
        service.answers.push_back(app::PrintChoice{});
        sent = commands.printDocument(doc, QStringLiteral("Long Road"), nullptr);
        if (sent <= 0 || !g->dialogs.messages.empty())
            break;
    }
    if (!g->dialogs.messages.empty())
        state.SkipWithError(qPrintable(g->dialogs.messages.front().text));
    else
        reportPages(state, sent);
    state.counters["pdf_kB"] = QFileInfo(g->pdf).size() / 1024.0;
}

void BM_QtPrintBaseline(benchmark::State &state) {
    const QTextDocument &doc = documentOf(int(state.range(0)));
    app::PdfPrintService service(g->pdf);
    for (auto _ : state)
        doc.print(&service.printer());
    if (QFileInfo(g->pdf).size() <= 0)
        state.SkipWithError("nothing was printed");
}

// From the command to the preview's first page ready to be seen
// (`wholeCount` 0), or on to the page count filled in (1), which a long
// document gets in the turns of the event loop that follow.
void BM_PrintPreviewFirstPage(benchmark::State &state, int wholeCount) {
    const QTextDocument &doc = documentOf(int(state.range(0)));
    app::PdfPrintService service(g->pdf);
    app::PrintPreviewPanel panel(service, g->dialogs);
    panel.resize(900, 700);
    panel.show();
    app::ScreenMargins screen;
    for (auto _ : state) {
        // Commands of their own: the pages they keep from the last preview
        // would spare this one its layout.
        app::PrintCommands commands(settingsOf(*g->main), g->dialogs, service);
        commands.previewOneColumn(doc, QStringLiteral("Long Road"), screen, QPoint(), panel);
        benchmark::DoNotOptimize(panel.preview()->viewport()->grab());
        const bool painted = panel.preview()->pagesPainted() >= 1;
        if (wholeCount) {
            while (panel.pageCountPending())
                QCoreApplication::processEvents();
        } else {
            state.PauseTiming();
        }
        if (!painted) {
            state.SkipWithError("the first page was not painted");
            break;
        }
        panel.finishLayout();
        QCoreApplication::processEvents();
        if (!wholeCount)
            state.ResumeTiming();
    }
    if (!g->dialogs.messages.empty())
        state.SkipWithError(qPrintable(g->dialogs.messages.front().text));
    else
        reportPages(state, panel.pageCount());
}

// ---- songs of wide pairs, through the main window ------------------------------------

// About this many verses fill one page of A4 with 20 mm margins.
constexpr double kWideVersesPerPage = 3.08;

// A verse under its label: short pairs and one of 8 chords over 30 words,
// about three times as wide as the page.
QStringList wideSong(int pages) {
    static const char *const chords[] = {"G", "C", "D", "Em", "Am", "F", "Bm", "D7"};
    const int verses = std::max(1, int(pages * kWideVersesPerPage + 0.5));
    QStringList song;
    for (int v = 1; v <= verses; ++v) {
        song << QStringLiteral("{c:Verse %1:}").arg(v);
        for (int l = 1; l <= 5; ++l) {
            const int words = l == 3 ? 30 : 6;
            QString line;
            for (int w = 1; w <= words; ++w) {
                if (l == 3 ? w % 4 == 1 : (w == 1 || w == 4))
                    line += QStringLiteral("[%1]").arg(QLatin1String(chords[(v + l + w) % 8]));
                line += QStringLiteral("wander%1 ").arg(w);
            }
            song << line.trimmed();
        }
        song << QString();
    }
    return song;
}

void settleEvents() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Process of the song, as the user clicks it; empty on success.
QString processWide(const QStringList &song) {
    app::MainWindow &main = *g->main;
    const app::MainWindowUi &ui = app::widgetsOf(main);
    ui.tabs->setCurrentIndex(0);
    ui.titleEdit->setText(QStringLiteral("Wide Road"));
    app::MainSongHost::putLines(ui.songEditor, song);
    // The last iteration's page has nothing left to save.
    previewFileOf(main).setModified(false);
    g->dialogs.messages.clear();
    ui.processButton->click();
    settleEvents();
    if (!g->dialogs.messages.empty())
        return QStringLiteral("Process: ") + g->dialogs.messages.front().text;
    if (ui.tabs->currentIndex() != 1)
        return QStringLiteral("Process did not show the Preview");
    return {};
}

enum class WideCommand { PrintToPdf, PrintPreview, TwoColumns, PrintAgain };

// Runs the command to its end: the PDF written, or the preview's count known.
// Returns the pages (sheets in two columns) it came to, or 0 on a failure,
// with `failed` saying why.
int runWide(WideCommand command, QString &failed) {
    app::MainWindow &main = *g->main;
    const app::MainWindowUi &ui = app::widgetsOf(main);
    app::PdfPrintService &pdf = *g->wideService;
    switch (command) {
    case WideCommand::PrintAgain:
    case WideCommand::PrintToPdf: {
        const std::size_t asked = pdf.requests.size();
        pdf.answers.push_back(app::PrintChoice{});
        ui.printButton->click();
        settleEvents();
        if (pdf.requests.size() != asked + 1 || !pdf.answers.empty()) {
            failed = QStringLiteral("Print did not ask for the job");
            return 0;
        }
        if (QFileInfo(g->widePdf).size() <= 0) {
            failed = QStringLiteral("no PDF written");
            return 0;
        }
        return pdf.requests.back().maxPage;
    }
    case WideCommand::PrintPreview:
    case WideCommand::TwoColumns: {
        if (command == WideCommand::PrintPreview)
            ui.printPreviewButton->click();
        else
            ui.twoColumnPrintAction->trigger();
        app::PrintPreviewPanel *panel = g->preview->panel();
        while (panel && panel->pageCountPending())
            QCoreApplication::processEvents();
        settleEvents();
        if (!g->preview->isVisible() || !panel) {
            failed = QStringLiteral("the preview was not shown");
            return 0;
        }
        if (panel->twoColumns() != (command == WideCommand::TwoColumns)) {
            failed = QStringLiteral("the preview shows the wrong mode");
            return 0;
        }
        const int count = panel->pageCount();
        if (panel->counterText() != QStringLiteral("1 of %1").arg(count)) {
            failed = QStringLiteral("the counter reads ") + panel->counterText();
            return 0;
        }
        return count;
    }
    }
    return 0;
}

void BM_WidePairs(benchmark::State &state, WideCommand command) {
    const QStringList song = wideSong(int(state.range(0)));
    int pages = 0;
    QString failed;
    qint64 processNs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g->widePdf);
        QElapsedTimer processing;
        processing.start();
        failed = processWide(song);
        processNs += processing.nsecsElapsed();
        if (failed.isEmpty() && command == WideCommand::PrintAgain) {
            runWide(WideCommand::PrintToPdf, failed);
            QFile::remove(g->widePdf);
        }
        state.ResumeTiming();
        if (failed.isEmpty())
            pages = runWide(command, failed);
        state.PauseTiming();
        if (failed.isEmpty() && !g->dialogs.messages.empty())
            failed = g->dialogs.messages.front().text;
        g->preview->hide();
        state.ResumeTiming();
        if (!failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            return;
        }
    }
    state.counters["process_ms"] = processNs / 1e6 / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    reportPages(state, pages);
}

}  // namespace

BENCHMARK_CAPTURE(BM_WidePairs, PrintToPdf, WideCommand::PrintToPdf)->Arg(50)->Arg(200)->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WidePairs, PrintPreview, WideCommand::PrintPreview)->Arg(50)->Arg(200)->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WidePairs, TwoColumns, WideCommand::TwoColumns)->Arg(50)->Arg(200)->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WidePairs, PrintAgain, WideCommand::PrintAgain)->Arg(50)->Arg(200)->Arg(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrintToPdf)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPrintBaseline)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintPreviewFirstPage, first_page, 0)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintPreviewFirstPage, page_count, 1)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarksWith<Fixture>(argc, argv, g, [](Fixture &f, const QString &home, const QString &) {
        f.main = app::Program::makeMainWindow(f.dialogs);
        f.dialogs.messages.clear();
        f.pdf = home + "/print.pdf";
        f.widePdf = home + "/wide.pdf";
        f.wideService = std::make_unique<app::PdfPrintService>(f.widePdf);
        printingOf(*f.main).setPrintService(f.wideService.get());
        f.preview = std::make_unique<app::PrintPreviewWindow>(settingsOf(*f.main), f.dialogs);
        printingOf(*f.main).setPreviewWindow(f.preview.get());
        previewFileOf(*f.main).setName(QStringLiteral("Wide Road"));
        f.main->show();
    });
}
