// Start-up of the program to its shown main window, against a bare
// QMainWindow, both measured in the same run on the offscreen platform with a
// HOME of their own (the first start provisions the data folder; the timed
// ones are a user's later starts).
//
// Two views of the same thing:
//  - whole process: this binary runs itself as a child that creates the
//    application, shows its window and quits; what a user waits for.
//  - in process: the windows alone, with the application already running.
#include "BenchSupport.h"

#include "app/Program.h"
#include "app/frmMain.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString g_self;

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// ---- child processes -----------------------------------------------------------

int runChild(const char *mode, int argc, char **argv) {
    QApplication app(argc, argv);
    int rc = 0;
    if (std::strcmp(mode, "bare") == 0 || std::strcmp(mode, "label") == 0) {
        QMainWindow w;
        if (std::strcmp(mode, "label") == 0)
            w.setCentralWidget(new QLabel(QStringLiteral("Tavrel for Windows")));
        w.setWindowTitle(QStringLiteral("Tavrel for Windows"));
        w.resize(1062, 645);
        w.show();
        settle();
        rc = w.isVisible() ? 0 : 1;
        // Timed to the shown window: leave without tearing anything down.
        std::fflush(nullptr);
        std::_Exit(rc);
    } else {
        tavrel::platform::ScriptedDialogs dialogs;
        tavrel::app::Program program(dialogs);
        program.provision();
        program.createWindows();
        program.showMain();
        settle();
        rc = tavrel::app::Main && tavrel::app::Main->isVisible() && dialogs.messages.empty() ? 0 : 1;
        std::fflush(nullptr);
        std::_Exit(rc);
    }
    return rc;
}

void runProcess(benchmark::State &state, const char *mode) {
    for (auto _ : state) {
        QProcess p;
        p.start(g_self, {QStringLiteral("--child=%1").arg(QLatin1String(mode))});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            state.SkipWithError("child failed");
            break;
        }
    }
}

void BM_Process_BareMainWindow(benchmark::State &state) { runProcess(state, "bare"); }
void BM_Process_TavrelStartup(benchmark::State &state) { runProcess(state, "tavrel"); }
// For scale: the same bare window with one line of text, which is what first
// wakes the font system up.
void BM_Process_BareWindowWithLabel(benchmark::State &state) { runProcess(state, "label"); }

// ---- in process --------------------------------------------------------------------

void BM_InProcess_BareMainWindow(benchmark::State &state) {
    for (auto _ : state) {
        QMainWindow w;
        w.setWindowTitle(QStringLiteral("Tavrel for Windows"));
        w.resize(1062, 645);
        w.show();
        settle();
        benchmark::DoNotOptimize(w.isVisible());
    }
}

void BM_InProcess_TavrelStartup(benchmark::State &state) {
    tavrel::platform::ScriptedDialogs dialogs;
    for (auto _ : state) {
        tavrel::app::Program program(dialogs);
        program.provision();
        program.createWindows();
        program.showMain();
        settle();
        benchmark::DoNotOptimize(tavrel::app::Main->isVisible());
        state.PauseTiming();
        program.shutdown();
        qApp->setStyleSheet(QString());
        state.ResumeTiming();
    }
    if (!dialogs.messages.empty())
        state.SkipWithError(qPrintable(dialogs.messages.front().text));
}

BENCHMARK(BM_Process_BareMainWindow)->Unit(benchmark::kMillisecond)->Iterations(tavrel::bench::count(10))->Repetitions(tavrel::bench::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Process_TavrelStartup)->Unit(benchmark::kMillisecond)->Iterations(tavrel::bench::count(10))->Repetitions(tavrel::bench::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Process_BareWindowWithLabel)->Unit(benchmark::kMillisecond)->Iterations(tavrel::bench::count(10))->Repetitions(tavrel::bench::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_BareMainWindow)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(7))->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_TavrelStartup)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(7))->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--child=", 8) == 0)
            return runChild(argv[i] + 8, argc, argv);

    QTemporaryDir home;
    tavrel::bench::useHome(home.path());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    g_self = QCoreApplication::applicationFilePath();
    {
        // Fonts and the platform are set up once per process; the in-process
        // runs should not pay for that, the whole-process runs do anyway.
        QMainWindow warm;
        warm.show();
        settle();
    }
    return tavrel::bench::runBenchmarks(argc, argv);
}
