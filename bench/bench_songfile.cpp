// Opening a song (read + clean-up) and importing a ChordPro file, at sizes
// from an ordinary song to a pathological one. Reading the raw lines alone
// is measured as the baseline the clean-up is compared against.
#include "BenchSupport.h"

#include "platform/LineFile.h"
#include "songtext/ChordProImport.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>

using namespace tavrel::songtext;

namespace {

// One temporary directory for the whole process, made on first use and removed when the static is
// destroyed at exit. Every generated file lives in it.
QTemporaryDir &tempDir()
{
    static QTemporaryDir dir;
    return dir;
}

// A song of n body lines mixing everything a real one holds.
QStringList songLines(int n)
{
    // Sixteen body lines are cycled after the eight header lines, so songLines(n) returns n + 8
    // lines. For n = 1000 that is 62 full cycles plus 8 lines.
    static const char *const pattern[] = {
        "{c:Verse:}",
        "[G]Down the morning [C]road, [G]walking [D]slow",
        "Words without any chords on them",
        "[Em]Every [C]step a [G]little [D]closer",
        "",
        "{soc}",
        "[C]Sing it [G]loud and [D]sing it [Em]clear",
        "{eoc}",
        "{comment:Softly here}",
        "{solb}",
        "A line of a lyric block",
        "{eolb}",
        "{sot}",
        "e|--0--3--2--0--|",
        "{eot}",
        "{cl:G C D}",
    };
    QStringList lines{"{t:Bench Song}", "{st:Someone}", "{cr:(c) 2024}", "{ccli:123}",
                      "{k:G}", "{b:96}", "{ca:Capo 2}", "{cdb:Chord.dat|6str}"};
    for (int i = 0; i < n; ++i)
        lines << QString::fromLatin1(pattern[i % std::size(pattern)]);
    return lines;
}

// Ten body lines are cycled after six header lines, so chordProLines(n) returns n + 6 lines.
QStringList chordProLines(int n)
{
    static const char *const pattern[] = {
        "{c: Verse 1}",
        "[G]Down the morning [C]road",
        "{start_of_chorus}",
        "[C]Sing it [G]loud",
        "{end_of_chorus}",
        "{comment: Play softly}",
        "{define: G base-fret 1 frets 3 2 0 0 0 3}",
        "{new_page}",
        "Just a plain line",
        "{unknown: thing}",
    };
    QStringList lines{"{title: Bench}", "{subtitle: Someone}", "{artist: Band}", "{key: G}",
                      "{capo: 2}", "{tempo: 96}"};
    for (int i = 0; i < n; ++i)
        lines << QString::fromLatin1(pattern[i % std::size(pattern)]);
    return lines;
}

// Files are cached by a key such as "song1000", so the three song benchmarks write each size only
// once. The caller still builds its lines before the lookup even when the file already exists.
QString fileFor(const QString &kind, int n, const QStringList &lines)
{
    static std::map<QString, QString> made;
    const QString key = kind + QString::number(n);
    auto it = made.find(key);
    if (it != made.end())
        return it->second;
    const QString path = tempDir().path() + "/" + key;
    tavrel::platform::LineFile::save(path, lines);
    return made[key] = path;
}

void BM_ReadOnly(benchmark::State &state)
{
    // This is the baseline: only reading raw lines, which the open benchmarks also do inside their
    // loops.
    const int n = static_cast<int>(state.range(0));
    const QString path = fileFor("song", n, songLines(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(SongFile::readLines(path));
    // Together with Complexity() on registration, this lets the library fit a growth curve across
    // the argument sizes.
    state.SetComplexityN(n);
}

void BM_OpenSong(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QString path = fileFor("song", n, songLines(n));
    // Reading happens inside the loop, so subtracting BM_ReadOnly at the same size gives the
    // clean-up cost alone.
    for (auto _ : state)
        benchmark::DoNotOptimize(SongLoader::open(SongFile::readLines(path)));
    state.SetComplexityN(n);
}

void BM_OpenRecentSong(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QString path = fileFor("song", n, songLines(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(SongLoader::openRecent(SongFile::readLines(path)));
    state.SetComplexityN(n);
}

void BM_ImportChordPro(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    const QString path = fileFor("chopro", n, chordProLines(n));
    for (auto _ : state)
        benchmark::DoNotOptimize(ChordProImport::import(SongFile::readLines(path)));
    state.SetComplexityN(n);
}

}  // namespace

BENCHMARK(BM_ReadOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenSong)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_OpenRecentSong)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity();
// ChordPro import is measured only up to 10000 lines.
BENCHMARK(BM_ImportChordPro)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

int main(int argc, char **argv) { return tavrel::bench::runBenchmarks(argc, argv); }
