#pragma once

// Set-up the benchmarks share. Every bench/*.cpp builds as its own
// executable, so what they share lives in this header alone.

#include "app/Program.h"
#include "app/Provision.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavrel::bench {

// Offscreen unless the caller chose a platform (to watch a run on screen).
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Windows read and write their settings: keep them out of the user's own by
// pointing HOME and the data and config folders into `home`.
inline void useHome(const QString &home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
}

// A song of `lines` lines in our notation, a short verse and chorus over and over.
inline QString longSong(int lines) {
    const QStringList verse = {
        QStringLiteral("{title: Long Road}"),
        QStringLiteral("[G]Down the long road [C]walking, [G]dust upon my [D]shoes"),
        QStringLiteral("[Em]Every mile a [C]story, [G]every town the [D]news"),
        QString(),
        QStringLiteral("{soc}"),
        QStringLiteral("[C]Sing it [G]loud, [D]sing it [Em]low"),
        QStringLiteral("{eoc}"),
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out.append(verse[i % verse.size()]);
    return out.join(u'\n');
}

// Types a letter into `target`, and every other time takes it back with
// Backspace, so that the line typed into stays a normal length however long
// the run: laying out an ever longer line would swamp what is measured.
inline void typeKeystroke(QWidget *target, bool &typed) {
    const bool erase = typed;
    const int key = erase ? Qt::Key_Backspace : Qt::Key_A;
    const QString text = erase ? QStringLiteral("\b") : QStringLiteral("a");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    typed = !typed;
}

// The test command runs every benchmark once as a smoke test, with
// TAVREL_BENCH_SMOKE set: a row that asks for many iterations, repetitions or
// a long minimum time of its own then runs once, as briefly as it can. Rows
// set these through the helpers below, e.g. ->Repetitions(bench::count(10)).
inline bool smokeRun() {
    static const bool on = !qEnvironmentVariableIsEmpty("TAVREL_BENCH_SMOKE");
    return on;
}
inline int count(int measured) { return smokeRun() ? 1 : measured; }
inline double minTime(double measured) { return smokeRun() ? 0.001 : measured; }

// Stands between the benchmark library and the reporter that prints, and
// counts the runs that reported an error, so that a run with a broken row
// exits non-zero instead of printing the error among good figures.
class ErrorCount : public benchmark::BenchmarkReporter {
public:
    explicit ErrorCount(benchmark::BenchmarkReporter &shown) : m_shown(shown) {}
    bool ReportContext(const Context &context) override { return m_shown.ReportContext(context); }
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.error_occurred) {
                ++errors;
                failed.push_back(run.benchmark_name() + ": " + run.error_message);
            }
        m_shown.ReportRuns(runs);
    }
    void Finalize() override { m_shown.Finalize(); }

    int errors = 0;
    std::vector<std::string> failed;

private:
    benchmark::BenchmarkReporter &m_shown;
};

// The reporter the library itself would print with, as far as the command
// line chooses it: --benchmark_format and --benchmark_counters_tabular.
inline std::unique_ptr<benchmark::BenchmarkReporter> defaultReporter(int argc, char **argv) {
    bool tabular = false;
    std::string format = "console";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--benchmark_format=", 0) == 0)
            format = arg.substr(19);
        else if (arg == "--benchmark_counters_tabular" || arg == "--benchmark_counters_tabular=true")
            tabular = true;
    }
    if (format == "json")
        return std::make_unique<benchmark::JSONReporter>();
    int options = isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color : benchmark::ConsoleReporter::OO_None;
    if (tabular)
        options |= benchmark::ConsoleReporter::OO_Tabular;
    return std::make_unique<benchmark::ConsoleReporter>(
        static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
}

// Google Benchmark's own main, once the application object exists, printing
// through `shown` when given. Returns what main() should: 1 when the command
// line was wrong or any run reported an error, 0 otherwise.
inline int runBenchmarks(int &argc, char **argv, benchmark::BenchmarkReporter *shown = nullptr) {
    std::unique_ptr<benchmark::BenchmarkReporter> own;
    if (!shown) {
        own = defaultReporter(argc, argv);
        shown = own.get();
    }
    // Qt took the C library's locale from the environment; the benchmark
    // library reads its flags (--benchmark_min_time=0.001) and writes its
    // numbers through it, and a decimal comma would refuse them.
    std::setlocale(LC_NUMERIC, "C");
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ErrorCount counted(*shown);
    benchmark::RunSpecifiedBenchmarks(&counted);
    benchmark::Shutdown();
    for (const std::string &line : counted.failed)
        std::fprintf(stderr, "failed: %s\n", line.c_str());
    return counted.errors == 0 ? 0 : 1;
}

// The data folder of a first start, made ready under a HOME set by useHome:
// its path with a trailing slash, or empty (and said on stderr) when the
// shipped files could not be copied.
inline QString provisionedDataFolder(const QString &home) {
    const QString data = home + QStringLiteral("/data/Tavrelpad/");
    QDir().mkpath(data);
    if (!app::provisionDataFolder(app::shippedRoot(), data).failed.isEmpty()) {
        std::fprintf(stderr, "could not provision the data folder\n");
        return {};
    }
    return data;
}

// main() for benchmarks over windows they make themselves: offscreen unless
// chosen, in a HOME of its own with the data folder of a first start. The
// benchmarks reach a Fixture through `global`, which `setUp` fills before
// the first one runs and which is gone (with the windows it holds) before
// the application is.
template <class Fixture>
int runBenchmarksWith(int &argc, char **argv, Fixture *&global,
                      const std::function<void(Fixture &, const QString &home, const QString &data)> &setUp) {
    offscreenUnlessChosen();
    QTemporaryDir home;
    useHome(home.path());
    QApplication app(argc, argv);
    const QString data = provisionedDataFolder(home.path());
    if (data.isEmpty())
        return 1;
    Fixture fixture;
    setUp(fixture, home.path(), data);
    global = &fixture;
    const int rc = runBenchmarks(argc, argv);
    global = nullptr;
    return rc;
}

// What the benchmarks of a running program get before the first one runs:
// their HOME (a fresh folder for the files they make) and the dialogs, which
// answer from a script.
struct RunningProgram {
    QString home;
    platform::ScriptedDialogs &dialogs;
};

// The program runBenchmarksInProgram runs, for the benchmarks to reach its windows.
inline app::Program *g_program = nullptr;

// main() for benchmarks that drive the whole program: started as a user
// starts it (data folder provisioned, every window made, the main window
// shown), offscreen unless chosen, in a HOME of its own, and shut down after
// the runs. `ready` runs once before the first benchmark.
inline int runBenchmarksInProgram(int &argc, char **argv,
                                  const std::function<void(const RunningProgram &)> &ready = {}) {
    offscreenUnlessChosen();
    QTemporaryDir home;
    useHome(home.path());
    qputenv("XDG_RUNTIME_DIR", home.path().toUtf8());
    QApplication app(argc, argv);
    platform::ScriptedDialogs dialogs;
    app::Program program(dialogs);
    program.provision();
    program.createWindows();
    program.showMain();
    g_program = &program;
    if (ready)
        ready(RunningProgram{home.path(), dialogs});
    const int rc = runBenchmarks(argc, argv);
    g_program = nullptr;
    program.shutdown();
    return rc;
}

}  // namespace tavrel::bench
