// Formatted view and transposition on songs of growing length.
#include "BenchSupport.h"

#include "songtext/ChordTransposer.h"
#include "songtext/FormattedView.h"
#include "songtext/TranspositionMode.h"

#include <QFont>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace tavrel::songtext;

namespace {

// A song body of n lines in the shapes a real song has: chord-and-lyric lines
// with several chords, labels, block markers, lyric-only and chord-only lines.
QStringList makeSong(int n) {
    static const QStringList pattern = {
        "{c:Verse:}",
        "{sov}",
        "[G]Amazing [D7/F#]grace, how [C]sweet the [G]sound",
        "That [G]saved a [Em]wretch like [D]me, [Bbm7]oh [C#]yes",
        "[Am]I once was [F]lost, but [C/E]now am [G]found",
        "{ll:Was blind but now I see}",
        "{eov}",
        "{c:Intro: G C D}",
        "{cl:G C D Em}",
        "{comment:Slowly}",
        "",
    };
    // Each line gets its own number, so no two lyric lines are alike and
    // nothing measured for one line can be reused for the next.
    QStringList song;
    song.reserve(n);
    for (int i = 0; i < n; ++i) {
        QString line = pattern[i % pattern.size()];
        if (line.contains(u'['))
            line.replace(QStringLiteral("grace"), QString::number(i * 7919 % 100000))
                .replace(QStringLiteral("saved"), QString::number(i))
                .replace(QStringLiteral("once"), QString::number(i * 31));
        song.append(line);
    }
    return song;
}

double unitWidth(const QString &s) { return double(s.size()); }

QFont editorFont() { return QFont(QStringLiteral("Bitstream Vera Sans Mono"), 10); }

void BM_Format(benchmark::State &state) {
    const QStringList song = makeSong(int(state.range(0)));
    FormattedView ft(unitWidth);
    for (auto _ : state)
        benchmark::DoNotOptimize(ft.formatFile(song));
}

void BM_FormatRealFont(benchmark::State &state) {
    const QStringList song = makeSong(int(state.range(0)));
    // A fresh measurer each time: nothing remembered from the last Format.
    for (auto _ : state) {
        FormattedView ft(fontTextWidth(editorFont()));
        benchmark::DoNotOptimize(ft.formatFile(song));
    }
}

// A proportional editor font has no shortcut: every probe is shaped.
void BM_FormatProportionalFont(benchmark::State &state) {
    const QStringList song = makeSong(int(state.range(0)));
    const QFont font(QStringLiteral("Bitstream Vera Sans"), 10);
    for (auto _ : state) {
        FormattedView ft(fontTextWidth(font));
        benchmark::DoNotOptimize(ft.formatFile(song));
    }
}

void BM_UnFormat(benchmark::State &state) {
    FormattedView ft(fontTextWidth(editorFont()));
    const QStringList formatted = ft.formatFile(makeSong(int(state.range(0))));
    for (auto _ : state)
        benchmark::DoNotOptimize(ft.unformatFile(formatted));
}

void BM_TransposeStep(benchmark::State &state) {
    ChordTransposer transposer;
    TranspositionMode mode(transposer);
    TranspositionMode::Song song{makeSong(int(state.range(0))), QStringLiteral("G")};
    mode.start(song, false, QStringLiteral("0"));
    for (auto _ : state) {
        mode.step(song, true);
        benchmark::DoNotOptimize(song.lines);
    }
}

}  // namespace

BENCHMARK(BM_Format)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatRealFont)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FormatProportionalFont)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnFormat)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposeStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    tavrel::bench::offscreenUnlessChosen();
    QGuiApplication app(argc, argv);  // text measurement needs the font system
    return tavrel::bench::runBenchmarks(argc, argv);
}
