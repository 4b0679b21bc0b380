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
#include "app/mainwindow/MainWindow.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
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

// Qt's own part of a window like ours, with none of the program behind it: a
// menu bar, a tab control whose first page has the song's header fields, a
// row of tool buttons (text, where ours have drawn pictures), the editor in
// its bold fixed-pitch font and a status bar; the second page a rich-text
// view. What the widgets alone cost to show, for scale against the bare
// window and against the program.
void buildPlainWidgets(QMainWindow &w) {
    const char *const menus[] = {"&File", "&Edit", "F&ormat", "&Chords", "&Tools", "&Help"};
    for (const char *m : menus) {
        QMenu *menu = w.menuBar()->addMenu(QString::fromLatin1(m));
        for (int i = 0; i < 8; ++i)
            menu->addAction(QStringLiteral("Command %1").arg(i + 1));
    }
    auto *tabs = new QTabWidget(&w);
    auto *editor = new QWidget(tabs);
    auto *outer = new QVBoxLayout(editor);
    auto *grid = new QGridLayout;
    const char *const fields[] = {"Title:", "Author:", "CCLI:", "Key:", "Bpm:", "Copyright:"};
    int column = 0;
    for (const char *f : fields) {
        grid->addWidget(new QLabel(QString::fromLatin1(f), editor), 0, column);
        grid->addWidget(new QLineEdit(editor), 1, column++);
    }
    auto *capo = new QComboBox(editor);
    capo->addItems({QStringLiteral("No Capo"), QStringLiteral("Capo 1"), QStringLiteral("Capo 2")});
    grid->addWidget(capo, 1, column);
    outer->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 22; ++i) {
        auto *b = new QToolButton(editor);
        b->setText(QStringLiteral("B%1").arg(i));
        b->setAutoRaise(true);
        b->setToolTip(QStringLiteral("Button %1").arg(i));
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    outer->addLayout(buttons);
    auto *text = new QPlainTextEdit(editor);
    QFont mono(QStringLiteral("Bitstream Vera Sans Mono"));
    mono.setPointSize(10);
    mono.setBold(true);
    text->setFont(mono);
    outer->addWidget(text, 1);
    auto *status = new QStatusBar(editor);
    for (int i = 0; i < 4; ++i)
        status->addWidget(new QLabel(QStringLiteral("Panel %1").arg(i), status));
    outer->addWidget(status);
    tabs->addTab(editor, QStringLiteral("Editor"));
    tabs->addTab(new QTextEdit(tabs), QStringLiteral("Preview"));
    w.setCentralWidget(tabs);
}

int runChild(const char *mode, int argc, char **argv) {
    QApplication app(argc, argv);
    int rc = 0;
    if (std::strcmp(mode, "bare") == 0 || std::strcmp(mode, "label") == 0 || std::strcmp(mode, "widgets") == 0) {
        QMainWindow w;
        if (std::strcmp(mode, "label") == 0)
            w.setCentralWidget(new QLabel(QStringLiteral("Tavrel for Windows")));
        if (std::strcmp(mode, "widgets") == 0)
            buildPlainWidgets(w);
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
        rc = program.mainWindow() && program.mainWindow()->isVisible() && dialogs.messages.empty() ? 0 : 1;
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
void BM_Process_PlainWidgetsLikeOurs(benchmark::State &state) { runProcess(state, "widgets"); }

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
        benchmark::DoNotOptimize(program.mainWindow()->isVisible());
        state.PauseTiming();
        program.shutdown();
        qApp->setStyleSheet(QString());
        state.ResumeTiming();
    }
    if (!dialogs.messages.empty())
        state.SkipWithError(qPrintable(dialogs.messages.front().text));
}

// The start's checks of the data folder and the settings file alone, over a
// user's data folder as a first start left it: what every later start pays
// before the first window is made. A check that says anything is an error.
void BM_InProcess_DataFolderAndSettingsChecks(benchmark::State &state) {
    tavrel::platform::ScriptedDialogs dialogs;
    // The first start, untimed.
    tavrel::app::Program(dialogs).provision();
    for (auto _ : state) {
        tavrel::app::Program program(dialogs);
        program.provision();
        benchmark::DoNotOptimize(program.dataFolder());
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
BENCHMARK(BM_Process_PlainWidgetsLikeOurs)->Unit(benchmark::kMillisecond)->Iterations(tavrel::bench::count(10))->Repetitions(tavrel::bench::count(5))
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_BareMainWindow)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(7))->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_TavrelStartup)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(7))->ReportAggregatesOnly(true);
BENCHMARK(BM_InProcess_DataFolderAndSettingsChecks)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(7))
    ->ReportAggregatesOnly(true);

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
