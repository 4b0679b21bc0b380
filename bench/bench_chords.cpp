// Chord library speed: loading the shipped guitar database (sorted, with its
// tuning) and drawing page diagrams. Baselines in the same run: reading the
// same file as plain lines, and drawing only the empty grids.
#include "BenchSupport.h"

#include "chords/ChordDatabase.h"
#include "chords/ChordDiagram.h"
#include "chords/DiagramBatch.h"
#include "platform/LineFile.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tavrel::chords;

namespace {

// Path of the disk copy of the shipped guitar database, set by main before any benchmark runs.
QString g_guitar;

void BM_ReadGuitarLinesBaseline(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrel::platform::LineFile::load(g_guitar));
}
BENCHMARK(BM_ReadGuitarLinesBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadSortGuitar(benchmark::State &state) {
    for (auto _ : state) {
        ChordDatabase db;
        db.load(g_guitar);
        benchmark::DoNotOptimize(db.chordNames().size());
    }
}
BENCHMARK(BM_LoadSortGuitar)->Unit(benchmark::kMillisecond);

// Takes every 29th line, wrapping with the modulo, so the hundred are spread across the database
// rather than the first hundred: with 2,000 lines the last index, 2871, wraps to 871.
QStringList hundredLines() {
    ChordDatabase db;
    db.load(g_guitar);
    QStringList lines;
    for (qsizetype i = 0; lines.size() < 100; i += 29)
        lines.append(db.chordLines().at(i % db.chordLines().size()));
    return lines;
}

void BM_Draw100GridsBaseline(benchmark::State &state) {
    QImage img = ChordDiagram::createImage("6str", DiagramTarget::Page);
    for (auto _ : state)
        for (int i = 0; i < 100; ++i) {
            ChordDiagram::clearImage(img);
            ChordDiagram::drawGrid(img);
        }
}
BENCHMARK(BM_Draw100GridsBaseline)->Unit(benchmark::kMillisecond);

void BM_Draw100Diagrams(benchmark::State &state) {
    const QStringList lines = hundredLines();
    DiagramBatch q;
    q.createImage("6str");
    qint64 handed = 0;
    // Summing the widths and passing the sum to DoNotOptimize keeps the handed images in use.
    q.insertDiagram = [&handed](const QImage &img) { handed += img.width(); };
    // Arg 0 draws with no capo, Arg 1 with capo 2.
    const int capo = state.range(0) ? 2 : 0;
    for (auto _ : state) {
        // Refilled every iteration so each pass starts from the same hundred lines.
        q.waitingLines = lines;
        q.drawQueued("6str", capo);
    }
    benchmark::DoNotOptimize(handed);
}
BENCHMARK(BM_Draw100Diagrams)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Work on disk copies, where the program reads its databases.
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/6str");
    g_guitar = dir.path() + "/6str/Chord.dat";
    // QFile::copy does not overwrite, which the fresh temporary folder makes harmless; a missing
    // resource ends the run with 1.
    if (!QFile::copy(":/shipped/6str/Chord.dat", g_guitar) ||
        !QFile::copy(":/shipped/6str/Chord.note", dir.path() + "/6str/Chord.note"))
        return 1;
    // The temporary folder outlives the runs and is removed after they return.
    return tavrel::bench::runBenchmarks(argc, argv);
}
