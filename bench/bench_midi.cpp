// How long a Play click takes to reach FluidSynth.
//
// With no sound card at hand, FluidSynth's "file" audio driver stands in: it
// renders in real time on its own thread, as a sound card's driver would,
// and writes to /dev/null.
//
//   PlayToHandOff    playString until it returns; by then every event of the
//                    stream, the first note included, has been handed to
//                    FluidSynth's sequencer, timed for "now".
//   PlayOverSound    the same, while the previous strum still sounds: the
//                    request first stops that stream and waits for its close.
//   PlayToFirstVoice playString until the synthesizer has a voice sounding,
//                    i.e. the audio thread has taken the first note.
//   FirstPlayCold    the first playString of a run: creates the synthesizer,
//                    loads the sound font and opens the audio output.
//   ParseAndBuild    the program's own share: note string to stream records,
//                    no device (baseline).

#include "BenchSupport.h"

#include "chords/FluidSynthDevice.h"
#include "chords/FluidSynthLibrary.h"
#include "chords/MidiPlayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace tavrel::chords;

namespace {

const QString kStrum = QStringLiteral("0,C4,E4,G4,C5,E5");

struct Player {
    FluidSynthDevice *dev = nullptr;
    std::unique_ptr<MidiPlayer> gen;
    bool ok = false;

    Player() {
        FluidSynthDevice::Options options;
        options.audioDrivers = {QStringLiteral("file")};
        options.settings = {{QStringLiteral("audio.file.name"), QStringLiteral("/dev/null")},
                            {QStringLiteral("audio.file.type"), QStringLiteral("raw")}};
        auto owned = std::make_unique<FluidSynthDevice>(options);
        dev = owned.get();
        gen = std::make_unique<MidiPlayer>(nullptr, std::move(owned));
        gen->setInstrument(mgAcousticNylonGuitar);
        gen->setSustain(true);
        gen->setOctave(3);
        gen->setDuration(440);
        gen->setChannel(mgCh06);
        QString reason;
        ok = dev->probe(-1, &reason);
        if (!ok) qWarning("FluidSynth not available: %s", qPrintable(reason));
    }

    // Lets queued notifications arrive until `done` holds (or 2 s pass).
    template <typename F>
    void settle(F done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
    }

    // Silence and an idle player, so every measured click starts alike.
    void quiet() {
        gen->stop();
        settle([&] { return !gen->isPlaying(); });
        dev->library()->fluid_synth_all_sounds_off(dev->synth(), -1);
        settle([&] { return dev->library()->fluid_synth_get_active_voice_count(dev->synth()) == 0; });
    }
};

Player &player() {
    static Player p;
    return p;
}

void PlayToHandOff(benchmark::State &state) {
    Player &p = player();
    if (!p.ok) {
        state.SkipWithError("no FluidSynth output");
        return;
    }
    for (auto _ : state) {
        p.quiet();
        const auto start = std::chrono::steady_clock::now();
        const bool started = p.gen->playString(kStrum);
        const auto end = std::chrono::steady_clock::now();
        if (!started) {
            state.SkipWithError("play request refused");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        p.settle([&] { return p.gen->canPlay(); });
    }
}

void PlayOverSound(benchmark::State &state) {
    Player &p = player();
    if (!p.ok) {
        state.SkipWithError("no FluidSynth output");
        return;
    }
    p.quiet();
    p.gen->playString(kStrum);
    for (auto _ : state) {
        p.settle([&] { return p.gen->canPlay(); });
        const auto start = std::chrono::steady_clock::now();
        const bool started = p.gen->playString(kStrum);
        const auto end = std::chrono::steady_clock::now();
        if (!started) {
            state.SkipWithError("play request refused");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    p.settle([&] { return p.gen->canPlay(); });
}

void PlayToFirstVoice(benchmark::State &state) {
    Player &p = player();
    if (!p.ok) {
        state.SkipWithError("no FluidSynth output");
        return;
    }
    for (auto _ : state) {
        p.quiet();
        const auto start = std::chrono::steady_clock::now();
        if (!p.gen->playString(kStrum)) {
            state.SkipWithError("play request refused");
            return;
        }
        while (p.dev->library()->fluid_synth_get_active_voice_count(p.dev->synth()) == 0 &&
               std::chrono::steady_clock::now() - start < std::chrono::seconds(2)) {
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        p.settle([&] { return p.gen->canPlay(); });
    }
}

void FirstPlayCold(benchmark::State &state) {
    for (auto _ : state) {
        FluidSynthDevice::Options options;
        options.audioDrivers = {QStringLiteral("file")};
        options.settings = {{QStringLiteral("audio.file.name"), QStringLiteral("/dev/null")},
                            {QStringLiteral("audio.file.type"), QStringLiteral("raw")}};
        MidiPlayer gen(nullptr, std::make_unique<FluidSynthDevice>(options));
        const auto start = std::chrono::steady_clock::now();
        const bool started = gen.playString(kStrum);
        const auto end = std::chrono::steady_clock::now();
        if (!started) {
            state.SkipWithError("play request refused");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        gen.stop();
    }
}

void ParseAndBuild(benchmark::State &state) {
    MidiPlayer gen(nullptr, std::make_unique<FluidSynthDevice>());
    gen.setInstrument(mgAcousticNylonGuitar);
    for (auto _ : state) {
        QList<MidiEvent> events;
        const bool chord = MidiPlayer::parseNoteString(kStrum, {3, 24, 5, 440}, events);
        auto stream = gen.buildStream(events, chord);
        benchmark::DoNotOptimize(stream);
    }
}

}  // namespace

// First, while no other player owns the output.
BENCHMARK(FirstPlayCold)->UseManualTime()->Iterations(1)->Repetitions(tavrel::bench::count(5))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayToHandOff)->UseManualTime()->Iterations(1)->Repetitions(tavrel::bench::count(60))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayOverSound)->UseManualTime()->Iterations(1)->Repetitions(tavrel::bench::count(60))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(PlayToFirstVoice)->UseManualTime()->Iterations(1)->Repetitions(tavrel::bench::count(60))->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseAndBuild)->Repetitions(tavrel::bench::count(5))->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int rc = tavrel::bench::runBenchmarks(argc, argv);
    // The player must go while the application still exists.
    player().gen.reset();
    return rc;
}
