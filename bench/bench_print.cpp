// Print to PDF and Print Preview of a processed page of 5, 50 and 500 pages:
// the page built by Process from a long song (chord lines over lyric lines,
// coloured blocks), printed through the print dialog's "all pages" into a
// PDF file at the printer's resolution, and shown in the print preview up to
// its first page. The baseline in the same run is Qt printing the same
// document by itself (QTextDocument::print), which lays it out and paints
// every page with none of our footers or page logic.
#include "BenchSupport.h"

#include "app/mainwindow/ProcessActions.h"
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/Dialogs.h"
#include "sheet/PageBuilder.h"
#include "app/print/PrintCommands.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"

#include <QFileInfo>
#include <QPrinter>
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
        sheet::PageBuilder builder(*g->built, g->main->settingsStore());
        songtext::SongHeader header;
        header.capo.clear();  // no capo item chosen
        header.title = QStringLiteral("Long Road");
        builder.build(bench::longSong(kBuiltPages * kLinesPerPage).split(u'\n'), header,
                      g->main->process().pageOrder().order);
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
    app::PrintCommands commands(g->main->settingsStore(), g->dialogs, service);
    int sent = 0;
    for (auto _ : state) {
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
    app::PrintCommands commands(g->main->settingsStore(), g->dialogs, service);
    app::PrintPreviewPanel panel(service, g->dialogs);
    panel.resize(900, 700);
    panel.show();
    app::ScreenMargins screen;
    for (auto _ : state) {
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

}  // namespace

BENCHMARK(BM_PrintToPdf)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtPrintBaseline)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintPreviewFirstPage, first_page, 0)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrintPreviewFirstPage, page_count, 1)->Arg(5)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarksWith<Fixture>(argc, argv, g, [](Fixture &f, const QString &home, const QString &) {
        f.main = app::Program::makeMainWindow(f.dialogs);
        f.dialogs.messages.clear();
        f.pdf = home + "/print.pdf";
    });
}
