// Importing the ChordPro corpus of the tests (tests/fixtures/chordpro), file
// by file as the menu command does: read, then import. Reading alone is the
// baseline measured in the same run. The "per_file" counter is the time of
// one file (seconds).
#include "BenchSupport.h"

#include "platform/Error.h"
#include "songtext/ChordProImport.h"
#include "songtext/SongFile.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

using namespace tavrel::songtext;

namespace {

QStringList corpusFiles()
{
    const QDir dir(QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                   QStringLiteral("/../tests/fixtures/chordpro"));
    QStringList paths;
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

template <typename Step>
void runCorpus(benchmark::State &state, Step step)
{
    const QStringList files = corpusFiles();
    if (files.isEmpty()) {
        state.SkipWithError("the ChordPro corpus (tests/fixtures/chordpro) is missing");
        return;
    }
    try {
        for (auto _ : state) {
            for (const QString &path : files)
                step(path);
        }
    } catch (const tavrel::Error &e) {
        state.SkipWithError(e.message().toStdString().c_str());
        return;
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["per_file"] =
        benchmark::Counter(static_cast<double>(files.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ReadCorpus(benchmark::State &state)
{
    runCorpus(state, [](const QString &path) { benchmark::DoNotOptimize(SongFile::readLines(path)); });
}

void BM_ImportCorpus(benchmark::State &state)
{
    runCorpus(state, [](const QString &path) {
        benchmark::DoNotOptimize(ChordProImport::import(SongFile::readLines(path)));
    });
}

}  // namespace

BENCHMARK(BM_ReadCorpus)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImportCorpus)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) { return tavrel::bench::runBenchmarks(argc, argv); }
