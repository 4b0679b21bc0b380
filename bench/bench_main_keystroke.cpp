// Cost of one keystroke in the main window's song editor with a 10,000-line
// song: the undo queue records it and the clipboard commands follow the
// caret, as they do once a song is loaded. The same window with the queue
// paused and the commands not following is the baseline of the same run.
#include "BenchSupport.h"

#include "app/Program.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <memory>

using tavrel::app::MainWindow;

namespace {

struct Window {
    explicit Window(bool following) {
        main = tavrel::app::Program::makeMainWindow(dialogs);
        main->show();
        widgetsOf(*main).songEditor->setPlainText(tavrel::bench::longSong(10000));
        commandsOf(*main).songUndo()->clear();
        commandsOf(*main).songUndo()->setActive(following);
        dirty.reset(new tavrel::app::FlagScope(main->menusDirtyScope(following)));
        QTextCursor c = widgetsOf(*main).songEditor->textCursor();
        c.setPosition(widgetsOf(*main).songEditor->document()->characterCount() / 2);
        widgetsOf(*main).songEditor->setTextCursor(c);
        QApplication::processEvents();
    }

    void keystroke() { tavrel::bench::typeKeystroke(widgetsOf(*main).songEditor, typed); }

    tavrel::platform::ScriptedDialogs dialogs;
    std::unique_ptr<MainWindow> main;
    // Whether the menus follow the selection, for the window's life.
    std::unique_ptr<tavrel::app::FlagScope> dirty;
    bool typed = false;
};

void BM_MainWindowKeystrokeBaseline(benchmark::State &state) {
    Window w(false);
    for (auto _ : state)
        w.keystroke();
}

void BM_MainWindowKeystroke(benchmark::State &state) {
    Window w(true);
    for (auto _ : state)
        w.keystroke();
    if (commandsOf(*w.main).songUndo()->count() != std::min<benchmark::IterationCount>(state.iterations() + 1, 30))
        state.SkipWithError("the queue did not record the keystrokes");
    if (!w.dialogs.messages.empty())
        state.SkipWithError("the window reported an error");
}

}  // namespace

BENCHMARK(BM_MainWindowKeystrokeBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_MainWindowKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
    tavrel::bench::offscreenUnlessChosen();
    QTemporaryDir home;
    tavrel::bench::useHome(home.path());
    QDir().mkpath(home.path() + "/data/Tavrelpad");
    QFile ini(home.path() + "/data/Tavrelpad/Settings.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Main]\r\nLeft=100\r\nTop=100\r\nWidth=1000\r\nHeight=700\r\n[Style]\r\nName=Windows\r\n");
    ini.close();
    QApplication app(argc, argv);
    return tavrel::bench::runBenchmarks(argc, argv);
}
