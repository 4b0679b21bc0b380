// One song from its file to paper, the way a user takes it: Open through the
// main window's file dialog, Process, Print to a PDF file. The program runs as
// it starts (all its windows, the chord library switching to the song's
// database) on the offscreen platform with a HOME of its own. The baseline,
// measured in the same run, is chordii turning the same song, written in
// ChordPro form, into PostScript, and ps2pdf turning that into a PDF: what a
// chordii user runs to get the same page. A command-line formatter has no
// windows to start, so it is timed as whole child processes.
//
// Rows:
//  - Tavrel, in process: the three commands in an already running program,
//    which is what a user waits for after clicking. Counters split the time
//    into the three commands.
//  - chordii then ps2pdf, whole processes: fork/exec to exit, PDF written.
//    Left out, with a note, where either is not installed.
//  - Tavrel, whole process with start-up: this binary as a child that starts
//    the program, takes the song to paper and leaves without tearing down.
//
// Every iteration checks its result (no message shown, a print job requested,
// an output file written), so a road that fails part-way is reported as an
// error rather than as a fast time.
#include "BenchSupport.h"

#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/PrintActions.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "songtext/SongFile.h"
#include "songtext/SongHeader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

using namespace tavrel;

namespace {

// ---- the song -----------------------------------------------------------------------
// The same song twice: the body in our notation (it goes under the eight
// header lines of a song file) and the whole song in ChordPro form. Both carry
// the same lyrics, the same chords on the same syllables, the same comment and
// a label for every section (our verse, chorus and bridge blocks label
// themselves; ChordPro has no such blocks, so its labels are comments), and
// both set it on two pages with a diagram for each of its twelve chords.

const songtext::SongHeader kHeader = [] {
    songtext::SongHeader h;
    h.title = QStringLiteral("Lantern on the Ridge");
    h.author = QStringLiteral("Mara Quill");
    h.copyright = QStringLiteral("(c) 2026 Mara Quill");
    h.key = QStringLiteral("G");
    h.tempo = QStringLiteral("84");
    h.capo = 0;
    return h;
}();

const char *const kBody = R"({c:Intro: G Cadd9 G D}

{sov}
[G]Down the gravel road the [Cadd9]lantern swings
[G]Moths are circling where the [D]porch bell rings
[Em]Mother's humming [C]drifts across the [G]pines
And the [Am]creek keeps counting [D]all the [G]times
{eov}

{sov}
[G]Father's boots are standing [Cadd9]by the door
[G]Full of river sand and [D]nothing more
[Em]Every window [C]holds a little [G]flame
And the [Am]wind goes calling [D]out his [G]name
{eov}

{soc}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{eoc}

{sov}
[G]Snow came early [Cadd9]in the fall
[G]Left a ribbon [D]on the wall
[Em]Still the porch light [C]burns till [G]three
And the [Am]old road [D]waits for [G]me
{eov}

{soc}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{eoc}

{sob}
[Em]Miles of [Bm]frozen [C]fence line
[Em]Stars like [Bm]nails in [C]tin
[Am7]Every [D]mile I [Em7]walk it
[Am]Brings the [Dsus4]ridge back [D]in
{eob}

{comment:Last chorus, half time on the final line}
{soc}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{eoc}

{c:Outro: G Cadd9 G})";

// chordii knows no key directive and no D/F# of its own: the key goes into a
// subtitle and the chord gets the fingering our guitar database gives it, so
// both pages carry a diagram for every chord.
const char *const kChordPro = R"({title:Lantern on the Ridge}
{subtitle:Mara Quill}
{subtitle:Key: G   Bpm: 84   (c) 2026 Mara Quill}
{define: D/F# base-fret 1 frets 2 0 0 2 3 2}
{comment:Intro: [G] [Cadd9] [G] [D]}

{comment:Verse 1}
[G]Down the gravel road the [Cadd9]lantern swings
[G]Moths are circling where the [D]porch bell rings
[Em]Mother's humming [C]drifts across the [G]pines
And the [Am]creek keeps counting [D]all the [G]times

{comment:Verse 2}
[G]Father's boots are standing [Cadd9]by the door
[G]Full of river sand and [D]nothing more
[Em]Every window [C]holds a little [G]flame
And the [Am]wind goes calling [D]out his [G]name

{comment:Chorus}
{start_of_chorus}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{end_of_chorus}

{comment:Verse 3}
[G]Snow came early [Cadd9]in the fall
[G]Left a ribbon [D]on the wall
[Em]Still the porch light [C]burns till [G]three
And the [Am]old road [D]waits for [G]me

{comment:Chorus}
{start_of_chorus}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{end_of_chorus}

{comment:Bridge}
[Em]Miles of [Bm]frozen [C]fence line
[Em]Stars like [Bm]nails in [C]tin
[Am7]Every [D]mile I [Em7]walk it
[Am]Brings the [Dsus4]ridge back [D]in

{comment:Last chorus, half time on the final line}
{comment:Chorus}
{start_of_chorus}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{end_of_chorus}

{comment:Outro: [G] [Cadd9] [G]}
)";

QStringList bodyLines() { return QString::fromUtf8(kBody).split(QLatin1Char('\n')); }

struct Paths {
    QString song;     // .dbt
    QString chordPro; // .cho
    QString pdf;      // Tavrel's print job
    QString ps;       // chordii's output
    QString peerPdf;  // ps2pdf's output
    QString childPdf; // the start-up row's print job
    QString self;
};
Paths g_paths;

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

qint64 fileSize(const QString &path) {
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

// ---- the road in the program ----------------------------------------------------------

// Editor tab, Open (the file dialog answers with the song), Process, Print
// (the print dialog answers "all pages"), each followed by the events a
// user's click leaves behind. Empty on success, else what went wrong.
struct RoadTimes {
    qint64 open = 0, process = 0, print = 0;  // nanoseconds
};

QString runRoad(app::MainWindow &main, platform::ScriptedDialogs &dialogs, app::PdfPrintService &pdf,
                const QString &song, RoadTimes *times = nullptr) {
    const std::size_t jobsBefore = pdf.requests.size();
    QElapsedTimer t;
    t.start();
    widgetsOf(main).tabs->setCurrentIndex(0);
    dialogs.fileAnswers.push_back(song);
    widgetsOf(main).openButton->click();
    settle();
    const qint64 opened = t.nsecsElapsed();
    widgetsOf(main).processButton->click();
    settle();
    const qint64 processed = t.nsecsElapsed();
    pdf.answers.push_back(app::PrintChoice{});
    widgetsOf(main).printButton->click();
    settle();
    const qint64 printed = t.nsecsElapsed();
    if (times) {
        times->open += opened;
        times->process += processed - opened;
        times->print += printed - processed;
    }
    if (!dialogs.messages.empty())
        return QStringLiteral("message shown: ") + dialogs.messages.front().text;  // the cause, not its echoes
    if (!dialogs.fileAnswers.empty())
        return QStringLiteral("Open did not ask for the file");
    if (pdf.requests.size() != jobsBefore + 1 || !pdf.answers.empty())
        return QStringLiteral("Print did not ask for the job");
    if (widgetsOf(main).tabs->currentIndex() != 1)
        return QStringLiteral("Process did not show the Preview");
    return QString();
}

struct Running {
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<app::PdfPrintService> pdf;  // outlives the windows printing through it
    std::unique_ptr<app::Program> program;
};
Running *g_running = nullptr;

void BM_Tavrel_OpenProcessPrint(benchmark::State &state) {
    Running &r = *g_running;
    app::MainWindow &main = *r.program->mainWindow();
    // open_ms includes the click back onto the Editor tab, where Open works.
    RoadTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(g_paths.pdf);
        // Every iteration starts where the user's next song would: the page
        // the last one processed and printed has nothing left to save, so
        // Process does not stop to ask about it.
        previewFileOf(main).setModified(false);
        state.ResumeTiming();
        QString failed = runRoad(main, r.dialogs, *r.pdf, g_paths.song, &times);
        state.PauseTiming();
        if (failed.isEmpty() && fileSize(g_paths.pdf) <= 0)
            failed = QStringLiteral("no PDF written");
        state.ResumeTiming();
        if (!failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            break;
        }
    }
    const double n = double(state.iterations() ? state.iterations() : 1);
    state.counters["open_ms"] = times.open / n / 1e6;
    state.counters["process_ms"] = times.process / n / 1e6;
    state.counters["print_ms"] = times.print / n / 1e6;
    int diagrams = 0;
    for (const sheet::DocItem &it : main.previewDoc().items())
        diagrams += it.isPicture;
    state.counters["diagrams"] = diagrams;
    state.counters["pages"] = r.pdf->requests.empty() ? 0 : r.pdf->requests.back().maxPage;
    state.counters["pdf_kB"] = fileSize(g_paths.pdf) / 1024.0;
}

// ---- child processes --------------------------------------------------------------------

// Runs a program to its end with its output thrown away; its exit status, or
// -1 when it could not be started.
int runToEnd(const std::vector<std::string> &args) {
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int err = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

using Command = std::vector<std::string>;

// Runs `commands` one after the other, each to its end; the last one writes `output`.
void timeChildren(benchmark::State &state, const std::vector<Command> &commands, const QString &output) {
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(output);
        state.ResumeTiming();
        int rc = 0;
        std::string failedCommand;
        for (const Command &args : commands) {
            rc = runToEnd(args);
            if (rc != 0) {
                failedCommand = args[0];
                break;
            }
        }
        state.PauseTiming();
        const qint64 written = fileSize(output);
        state.ResumeTiming();
        if (rc != 0) {
            const std::string what = (rc < 0 ? "could not start " : "failed: ") + failedCommand;
            state.SkipWithError(what.c_str());
            break;
        }
        if (written <= 0) {
            state.SkipWithError("child wrote no output");
            break;
        }
    }
    state.counters["out_kB"] = fileSize(output) / 1024.0;
}

void BM_ChordiiPs2pdf_WholeProcesses(benchmark::State &state) {
    timeChildren(state,
                 {{"chordii", "-o", g_paths.ps.toStdString(), g_paths.chordPro.toStdString()},
                  {"ps2pdf", g_paths.ps.toStdString(), g_paths.peerPdf.toStdString()}},
                 g_paths.peerPdf);
}

void BM_Tavrel_WholeProcess_StartupIncluded(benchmark::State &state) {
    timeChildren(state,
                 {{g_paths.self.toStdString(), "--child-road", g_paths.song.toStdString(),
                   g_paths.childPdf.toStdString()}},
                 g_paths.childPdf);
}

bool onPath(const char *program) { return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty(); }

// The program as main() starts it, then the road; leaves at once, so the
// timed child ends where the user has the page.
int childRoad(int argc, char **argv) {
    const QString song = QString::fromLocal8Bit(argv[2]);
    const QString pdfPath = QString::fromLocal8Bit(argv[3]);
    app::TavrelApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    platform::ScriptedDialogs dialogs;
    application.setDialogs(&dialogs);
    app::PdfPrintService pdf(pdfPath);
    app::Program program(dialogs);
    program.provision();
    program.createWindows();
    app::MainWindow *main = program.mainWindow();
    if (!main)
        std::_Exit(3);
    program.showMain();
    settle();
    printingOf(*main).setPrintService(&pdf);
    const QString failed = runRoad(*main, dialogs, pdf, song);
    if (!failed.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(failed));
    std::fflush(nullptr);
    std::_Exit(failed.isEmpty() ? 0 : 4);
}

// ---- the ratio ----------------------------------------------------------------------------

// The console table, and the medians kept for the ratio printed at the end.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}
    std::map<std::string, double> medians;  // function name -> ms

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            const std::string &name = run.run_name.function_name;
            // A row run once (a smoke run) has no median: its one time stands in.
            if (run.error_occurred)
                continue;
            if (run.aggregate_name == "median")
                medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration && runs.size() == 1)
                medians[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

BENCHMARK(BM_Tavrel_OpenProcessPrint)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(tavrel::bench::minTime(0.5))
    ->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_Tavrel_WholeProcess_StartupIncluded)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(tavrel::bench::count(5))->Repetitions(tavrel::bench::count(5))->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && std::strcmp(argv[1], "--child-road") == 0)
        return childRoad(argc, argv);

    // The children inherit this environment: the same HOME, data folder and song.
    QTemporaryDir home;
    tavrel::bench::useHome(home.path());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());

    app::TavrelApplication application(argc, argv);
    // Declared after the application: the windows go before it does.
    Running running;
    application.setQuitOnLastWindowClosed(false);
    application.setDialogs(&running.dialogs);

    const QString songs = home.path() + "/songs";
    QDir().mkpath(songs);
    g_paths.song = songs + "/Lantern on the Ridge.dbt";
    g_paths.chordPro = songs + "/Lantern on the Ridge.cho";
    g_paths.pdf = home.path() + "/road.pdf";
    g_paths.ps = home.path() + "/road.ps";
    g_paths.peerPdf = home.path() + "/road-peer.pdf";
    g_paths.childPdf = home.path() + "/child-road.pdf";
    g_paths.self = QCoreApplication::applicationFilePath();
    songtext::SongFile::write(g_paths.song, kHeader, QStringLiteral("Chord.dat"), QStringLiteral("6str"),
                              bodyLines());
    {
        QFile cho(g_paths.chordPro);
        if (!cho.open(QIODevice::WriteOnly) || cho.write(kChordPro) < 0) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(g_paths.chordPro));
            return 1;
        }
    }

    // A user's later start: the first one has provisioned the data folder.
    running.pdf = std::make_unique<app::PdfPrintService>(g_paths.pdf);
    running.program = std::make_unique<app::Program>(running.dialogs);
    running.program->provision();
    running.program->createWindows();
    if (!running.program->mainWindow()) {
        std::fprintf(stderr, "the main window was not created\n");
        return 1;
    }
    running.program->showMain();
    settle();
    printingOf(*running.program->mainWindow()).setPrintService(running.pdf.get());
    if (!running.dialogs.messages.empty()) {
        std::fprintf(stderr, "start-up showed: %s\n", qPrintable(running.dialogs.messages.back().text));
        return 1;
    }
    g_running = &running;

    // One road before the timing: it shows the song arrived whole, and the
    // timed runs then measure a warm program, as a user's second song would.
    if (const QString failed = runRoad(*running.program->mainWindow(), running.dialogs, *running.pdf, g_paths.song);
        !failed.isEmpty()) {
        std::fprintf(stderr, "the road failed: %s\n", qPrintable(failed));
        return 1;
    }
    const QStringList body = bodyLines();
    if (app::MainSongHost::linesOf(widgetsOf(*running.program->mainWindow()).songEditor) != body ||
        widgetsOf(*running.program->mainWindow()).titleEdit->text() != kHeader.title) {
        std::fprintf(stderr, "Open did not put the song into the editor\n");
        return 1;
    }
    std::printf("song: %lld lines in the .dbt (%lld in the body), %lld lines of ChordPro\n",
                static_cast<long long>(body.size() + 8), static_cast<long long>(body.size()),
                static_cast<long long>(QString::fromUtf8(kChordPro).count(QLatin1Char('\n'))));

    if (onPath("chordii") && onPath("ps2pdf"))
        benchmark::RegisterBenchmark("BM_ChordiiPs2pdf_WholeProcesses", BM_ChordiiPs2pdf_WholeProcesses)
            ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(tavrel::bench::minTime(0.5))
            ->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
    else
        std::printf("note: chordii or ps2pdf (Debian's chordii and ghostscript) is not installed: "
                    "the peer row and the ratios are left out\n");

    MedianReporter reporter;
    const int rc = tavrel::bench::runBenchmarks(argc, argv, &reporter);
    const auto ratio = [&](const char *top, const char *bottom) {
        const auto a = reporter.medians.find(top), b = reporter.medians.find(bottom);
        if (a != reporter.medians.end() && b != reporter.medians.end() && b->second > 0)
            std::printf("median %s / median %s = %.3f / %.3f ms = %.2f\n", top, bottom, a->second,
                        b->second, a->second / b->second);
    };
    ratio("BM_Tavrel_OpenProcessPrint", "BM_ChordiiPs2pdf_WholeProcesses");
    ratio("BM_Tavrel_WholeProcess_StartupIncluded", "BM_ChordiiPs2pdf_WholeProcesses");

    g_running = nullptr;
    running.program->shutdown();
    return rc;
}
