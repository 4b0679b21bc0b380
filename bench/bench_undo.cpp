// Cost of one keystroke in a long song with the undo queue recording it,
// against the same keystroke in an editor without the queue.
#include "BenchSupport.h"

#include "app/mainwindow/SongUndoQueue.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>

using tavrel::app::UndoUnit;
using tavrel::app::SongUndoQueue;

namespace {

struct Editor {
    explicit Editor(bool withQueue) {
        edit.resize(900, 700);
        edit.setPlainText(tavrel::bench::longSong(10000));
        edit.setUndoRedoEnabled(false);
        edit.show();
        if (withQueue) {
            undo = std::make_unique<SongUndoQueue>();
            undo->setControl(&edit);
            undo->setQueueSize(30);
            undo->setUnit(UndoUnit::Character);
        }
        // Type in the middle of the song, as an editor would.
        QTextCursor c = edit.textCursor();
        c.setPosition(edit.document()->characterCount() / 2);
        edit.setTextCursor(c);
        QApplication::processEvents();
    }

    void keystroke() { tavrel::bench::typeKeystroke(&edit, typed); }

    bool typed = false;

    QPlainTextEdit edit;
    std::unique_ptr<SongUndoQueue> undo;
};

void BM_KeystrokeWithoutQueue(benchmark::State &state) {
    Editor e(false);
    for (auto _ : state)
        e.keystroke();
}

void BM_KeystrokeRecorded(benchmark::State &state) {
    Editor e(true);
    for (auto _ : state)
        e.keystroke();
    // The starting state plus one per keystroke, up to the queue's size.
    if (e.undo->count() != std::min<benchmark::IterationCount>(state.iterations() + 1, 30))
        state.SkipWithError("the queue did not record the keystrokes");
}

// The same editor with the queue attached but not recording.
void BM_KeystrokeQueueInactive(benchmark::State &state) {
    Editor e(true);
    e.undo->setActive(false);
    for (auto _ : state)
        e.keystroke();
}

// The queue's own share of a keystroke: one whole-text snapshot of the song.
void BM_SnapshotOfSong(benchmark::State &state) {
    Editor e(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(SongUndoQueue::editorText(&e.edit));
}

void BM_UndoThenRedoStep(benchmark::State &state) {
    Editor e(true);
    for (int i = 0; i < 5; ++i)
        e.keystroke();
    for (auto _ : state) {
        e.undo->undo();
        e.undo->redo();
    }
}

}  // namespace

BENCHMARK(BM_KeystrokeWithoutQueue)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeRecorded)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_KeystrokeQueueInactive)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_SnapshotOfSong)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);
BENCHMARK(BM_UndoThenRedoStep)->Unit(benchmark::kMicrosecond)->Repetitions(tavrel::bench::count(10))->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
    tavrel::bench::offscreenUnlessChosen();
    QApplication app(argc, argv);
    return tavrel::bench::runBenchmarks(argc, argv);
}
