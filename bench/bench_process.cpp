// Process on songs of growing length: the whole command (chord list, page,
// eight diagrams, status panels) in a real main window beside the chord
// library, against the formatted view of the same song as a baseline.
#include "BenchSupport.h"

#include "app/Provision.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/SongActions.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"
#include "sheet/PageBuilder.h"
#include "sheet/RichDoc.h"
#include "songtext/FormattedView.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace tavrel;

namespace {

// Eight chords the shipped guitar database holds, so the page gets eight diagrams.
QStringList makeSong(int n) {
    // Thirteen pattern lines are cycled, so line i is pattern[i % 13]. A 200-line song is the
    // pattern 15 times over (195 lines) followed by its first 5 lines.
    static const QStringList pattern = {
        "{c:Verse:}",
        "{sov}",
        "[G]Amazing grace, how [C]sweet the [D]sound",
        "That [Em]saved a [Am]wretch like [F]me, oh [Bm]yes",
        "[A7]I once was lost, but [G]now am [C]found",
        "{ll:Was blind but now I see}",
        "{eov}",
        "{soc}",
        "[D]Sing it [Em]out",
        "{eoc}",
        "{c:Intro: G C D}",
        "{comment:Slowly}",
        "",
    };
    // Exactly n lines are appended, so reserving n avoids regrowth. An n of 0 yields an empty
    // song.
    QStringList song;
    song.reserve(n);
    for (int i = 0; i < n; ++i)
        song.append(pattern[i % pattern.size()]);
    return song;
}

// The dialogs member is declared first, so it is destroyed after both windows, which were handed
// it by reference when they were made.
struct Program {
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::ChordLibraryWindow> chords;
};
// Set by main just before runBenchmarks and cleared right after it. Every benchmark dereferences
// it, so they can only run from inside main's call to runBenchmarks.
Program *program = nullptr;

// Fills the shared main window's editor with a generated song of the requested length and sets a
// title. Each BM_Process size therefore starts from its own song and does not depend on what an
// earlier size left behind.
void load(int lines) {
    songsOf(*program->main).showUnformattedView();
    app::MainSongHost::putLines(widgetsOf(*program->main).songEditor, makeSong(lines));
    widgetsOf(*program->main).titleEdit->setText(QStringLiteral("Bench"));
}

void BM_Process(benchmark::State &state) {
    // The song is loaded once, outside the loop, so every iteration processes the same editor
    // content.
    load(int(state.range(0)));
    app::MainWindow &m = *program->main;
    for (auto _ : state) {
        // The page the last iteration made is not one to save: Process would
        // otherwise stop to ask about it.
        state.PauseTiming();
        // This step is untimed, so only processSong itself is measured.
        previewFileOf(m).setModified(false);
        state.ResumeTiming();
        processOf(m).processSong();
    }
    // The scripted dialogs record any message shown during the loop. The last one's text becomes
    // the skip reason, and the list is cleared so the next size is not failed by an old message.
    if (!program->dialogs.messages.empty()) {
        state.SkipWithError(program->dialogs.messages.back().text.toStdString().c_str());
        program->dialogs.messages.clear();
    }
    // Counts the picture items in the preview document left by the final iteration; each one
    // counts as one diagram.
    int pictures = 0;
    for (const sheet::DocItem &it : m.previewDoc().items())
        pictures += it.isPicture;
    state.counters["diagrams"] = pictures;
    state.counters["paragraphs"] = m.previewDoc().paragraphCount();
}

// The page alone, into a document no window shows.
void BM_PageBuild(benchmark::State &state) {
    // The song, RichDoc and builder are made once and reused by every iteration. The builder uses
    // the main window's settings and the page order from its process actions, so only the page
    // build is timed, with no window or status panels.
    const QStringList song = makeSong(int(state.range(0)));
    sheet::RichDoc doc;
    sheet::PageBuilder builder(doc, settingsOf(*program->main));
    songtext::SongHeader header;
    header.capo = std::nullopt;  // no capo item chosen
    header.title = QStringLiteral("Bench");
    const QStringList order = processOf(*program->main).pageOrder().order;
    for (auto _ : state)
        builder.build(song, header, order);
}

// This is the baseline: formatting the same song with the text width of the editor's font, with no
// page or diagrams built.
void BM_FormatBaseline(benchmark::State &state) {
    const QStringList song = makeSong(int(state.range(0)));
    songtext::FormattedView ft(songtext::fontTextWidth(widgetsOf(*program->main).songEditor->font()));
    for (auto _ : state)
        benchmark::DoNotOptimize(ft.formatFile(song));
}

}  // namespace

BENCHMARK(BM_Process)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageBuild)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatBaseline)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    QTemporaryDir home;
    tavrel::bench::useHome(home.path());
    tavrel::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    const QString data = home.path() + "/data/Tavrelpad/";
    QDir().mkpath(data);
    if (!app::provisionDataFolder(app::shippedRoot(), data).failed.isEmpty()) {
        std::fprintf(stderr, "could not provision the data folder\n");
        return 1;
    }
    Program p;
    p.main = app::Program::makeMainWindow(p.dialogs);
    p.chords = std::make_unique<app::ChordLibraryWindow>(settingsOf(*p.main), p.dialogs);
    app::Program::joinChordLibrary(*p.main, songModelOf(*p.main), *p.chords);
    app::Program::joinProcess(processOf(*p.main), p.chords.get());
    p.main->show();
    p.dialogs.messages.clear();
    program = &p;

    const int rc = tavrel::bench::runBenchmarks(argc, argv);
    program = nullptr;
    return rc;
}
