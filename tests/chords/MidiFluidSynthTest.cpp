#include "chords/FluidSynthDevice.h"
#include "chords/FluidSynthLibrary.h"
#include "chords/MidiPlayer.h"
#include "platform/Error.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace tavrel::chords;

namespace {

struct Wave {
    int rate = 0;
    int channels = 0;
    QList<double> mono;  // channels averaged, -1..1
};

// Reads a 16-bit PCM WAV file, walking its chunks.
Wave readWave(const QString &path) {
    Wave w;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return w;
    const QByteArray all = f.readAll();
    if (all.size() < 12 || !all.startsWith("RIFF") || all.mid(8, 4) != "WAVE") return w;
    qsizetype pos = 12;
    int bits = 0;
    while (pos + 8 <= all.size()) {
        const QByteArray id = all.mid(pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(all.constData() + pos + 4);
        const char *body = all.constData() + pos + 8;
        const qsizetype available = std::min<qsizetype>(size, all.size() - pos - 8);
        if (id == "fmt " && available >= 16) {
            w.channels = qFromLittleEndian<quint16>(body + 2);
            w.rate = int(qFromLittleEndian<quint32>(body + 4));
            bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data" && bits == 16 && w.channels > 0) {
            const qsizetype frames = available / (2 * w.channels);
            w.mono.reserve(frames);
            for (qsizetype i = 0; i < frames; ++i) {
                double sum = 0;
                for (int c = 0; c < w.channels; ++c)
                    sum += qFromLittleEndian<qint16>(body + 2 * (i * w.channels + c));
                w.mono << sum / w.channels / 32768.0;
            }
        }
        pos += 8 + size + (size & 1);
    }
    return w;
}

// Power of one frequency over a stretch of samples (Goertzel).
double power(const QList<double> &x, qsizetype from, qsizetype to, double freq, int rate) {
    const double k = 2.0 * std::cos(2.0 * M_PI * freq / rate);
    double s1 = 0, s2 = 0;
    for (qsizetype i = from; i < to; ++i) {
        // A Hann window keeps a strong note from leaking into its neighbours.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i - from) / double(to - from));
        const double s0 = x[i] * hann + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return s1 * s1 + s2 * s2 - k * s1 * s2;
}

double midiFrequency(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

bool haveSoundFont() {
    for (const QString &f : FluidSynthDevice::soundFontCandidates())
        if (QFileInfo(f).isFile()) return true;
    return false;
}

// The General MIDI sound fonts Debian ships. Each test names the one it
// plays through, so what it hears does not hang on which one the machine
// happens to have made its default.
const QString kTimGM6mb = QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2");
const QString kFluidR3 = QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2");

struct StrumFont {
    const char *name;
    QString path;
};

void PrintTo(const StrumFont &f, std::ostream *os) { *os << f.path.toStdString(); }

// Rendered through the file renderer, block by block, as fast as it goes.
Wave renderThrough(const QString &soundFont, const QString &notes, int seconds) {
    const QString wavPath = tavrel::test::TestEnv::home() + QStringLiteral("/strum.wav");
    FluidSynthDevice::Options options;
    options.soundFont = soundFont;
    options.audioDrivers.clear();  // rendered here, no sound card
    options.settings = {{QStringLiteral("audio.file.name"), wavPath},
                        {QStringLiteral("audio.file.type"), QStringLiteral("wav")},
                        {QStringLiteral("audio.file.format"), QStringLiteral("s16")}};
    auto owned = std::make_unique<FluidSynthDevice>(options);
    FluidSynthDevice *dev = owned.get();
    MidiPlayer gen(nullptr, std::move(owned));
    QString reason;
    if (!dev->probe(-1, &reason)) {
        ADD_FAILURE() << reason.toStdString();
        return {};
    }
    const FluidSynthLibrary *fs = dev->library();
    fluid_file_renderer_t *renderer = fs ? fs->new_fluid_file_renderer(dev->synth()) : nullptr;
    if (!renderer) {
        ADD_FAILURE() << "no file renderer";
        return {};
    }

    // As the chord library plays a chord: nylon guitar.
    gen.setInstrument(mgAcousticNylonGuitar);
    gen.setSustain(true);
    gen.setOctave(3);
    gen.setDuration(440);
    gen.setVolume(100);
    gen.setPan(-1);
    gen.setChannel(mgCh06);
    EXPECT_TRUE(gen.playString(notes));

    double rate = 0;
    fs->fluid_settings_getnum(dev->settings(), "synth.sample-rate", &rate);
    int period = 0;
    fs->fluid_settings_getint(dev->settings(), "audio.period-size", &period);
    EXPECT_GT(rate, 0);
    EXPECT_GT(period, 0);
    const int blocks = period > 0 ? int(seconds * rate / period) : 0;
    for (int i = 0; i < blocks; ++i) {
        if (fs->fluid_file_renderer_process_block(renderer) != FLUID_OK) {
            ADD_FAILURE() << "rendering stopped at block " << i;
            break;
        }
        if (i % 16 == 0) QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(gen.canPlay()) << "the first event's position notification arrived";
    EXPECT_TRUE(gen.isPlaying()) << "4.4 s notes are still sounding";
    fs->delete_fluid_file_renderer(renderer);

    Wave w = readWave(wavPath);
    EXPECT_EQ(w.rate, int(rate));
    return w;
}

// Whether a note lies on a harmonic (up to the sixteenth) of a played note,
// to the nearest semitone.
bool isHarmonicOf(int note, const QList<int> &played) {
    for (int p : played)
        for (int n = 2; n <= 16; ++n)
            if (std::lround(p + 12.0 * std::log2(double(n))) == note) return true;
    return false;
}

class MidiFluidSynthStrum : public ::testing::TestWithParam<StrumFont> {};

}  // namespace

// What any General MIDI nylon guitar does with a strummed C major chord, so
// that a sound font with brighter or duller strings plays it just as right.
TEST_P(MidiFluidSynthStrum, OfCMajorRendersItsNotes) {
    const StrumFont &font = GetParam();
    if (!QFileInfo(font.path).isFile()) GTEST_SKIP() << font.path.toStdString() << " is not installed";
    // Strum delay 12: one string every 120 ms.
    const Wave w = renderThrough(font.path, QStringLiteral("12,,C4,E4,G4,C5,E5"), 2);
    const int rate = w.rate;
    ASSERT_GT(rate, 0);
    ASSERT_GE(w.mono.size(), qsizetype(1.9 * rate));

    double peak = 0;
    for (double v : w.mono) peak = std::max(peak, std::abs(v));
    ASSERT_GT(peak, 0.01) << "the render is silent";
    qsizetype onset = 0;
    while (onset < w.mono.size() && std::abs(w.mono[onset]) < 0.02 * peak) ++onset;
    const double onsetMs = 1000.0 * double(onset) / rate;
    // The first string sounds 12 ticks (120 ms) into the stream.
    EXPECT_GE(onsetMs, 110.0);
    EXPECT_LE(onsetMs, 170.0);

    // Low string to high, one every 120 ms. A string whose note is not an
    // overtone of one already sounding is heard to start at its time: its
    // pitch is far stronger in the tenth of a second after than before.
    const QList<int> chord{48, 52, 55, 60, 64};
    auto between = [&](double fromS, double toS, int note) {
        return power(w.mono, qsizetype(fromS * rate), qsizetype(toS * rate), midiFrequency(note), rate);
    };
    for (int k = 0; k < chord.size(); ++k) {
        if (isHarmonicOf(chord[k], chord.mid(0, k))) continue;
        const double start = 0.12 * (k + 1);
        const double before = between(start - 0.11, start - 0.01, chord[k]);
        const double after = between(start + 0.01, start + 0.11, chord[k]);
        EXPECT_GT(after, 100 * before) << "string " << chord[k] << " does not start at " << 1000 * start << " ms";
    }

    // All five strings sound from 600 ms on; look at a second of that.
    auto at = [&](int note) { return between(0.8, 1.8, note); };
    auto standsOut = [&](int note) { return at(note) > 4 * at(note - 1) && at(note) > 4 * at(note + 1); };
    double quietest = std::numeric_limits<double>::infinity();
    for (int note : chord) {
        EXPECT_TRUE(standsOut(note)) << "played string " << note << ": " << at(note - 1) << " " << at(note)
                                     << " " << at(note + 1);
        if (standsOut(note)) quietest = std::min(quietest, at(note));
    }
    // Nothing else is heard beside the chord but its notes and their
    // overtones: any other pitch that rises above either semitone beside it
    // stays far below the quietest string. One side is enough, so that a
    // wrong note next to a strong overtone is not hidden by it.
    for (int note = 36; note <= 96; ++note) {
        const int pc = note % 12;
        if (pc == 0 || pc == 4 || pc == 7 || isHarmonicOf(note, chord)) continue;
        const bool rises = at(note) > 4 * std::min(at(note - 1), at(note + 1));
        EXPECT_FALSE(rises && at(note) > quietest / 100)
            << "note " << note << " is not a C, E or G: " << at(note - 1) << " " << at(note) << " " << at(note + 1)
            << " (quietest string " << quietest << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(SoundFonts, MidiFluidSynthStrum,
                         ::testing::Values(StrumFont{"TimGM6mb", kTimGM6mb}, StrumFont{"FluidR3_GM", kFluidR3}),
                         [](const ::testing::TestParamInfo<StrumFont> &info) { return std::string(info.param.name); });

// Real time on FluidSynth's own audio thread (its "file" driver paces itself
// like a sound card): the notifications cross threads and still arrive on the
// GUI thread in the order open, position, done, close.
TEST(MidiFluidSynth, NotificationsArriveInOrderOnTheGuiThread) {
    if (!haveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
    FluidSynthDevice::Options options;
    options.audioDrivers = {QStringLiteral("file")};
    options.settings = {{QStringLiteral("audio.file.name"), QStringLiteral("/dev/null")},
                        {QStringLiteral("audio.file.type"), QStringLiteral("raw")}};
    // Outlive the player, whose threads may still touch them until it goes.
    QList<int> seen;
    std::atomic<bool> emittedElsewhere{false};
    auto owned = std::make_unique<FluidSynthDevice>(options);
    FluidSynthDevice *dev = owned.get();
    MidiPlayer gen(nullptr, std::move(owned));
    QObject::connect(dev, &MidiStreamDevice::notify, &gen, [&](quint32, int n) { seen << n; },
                     Qt::QueuedConnection);
    // Makes sure this really crosses threads: the audio thread announces.
    QObject::connect(
        dev, &MidiStreamDevice::notify, dev,
        [&](quint32, int) {
            if (QThread::currentThread() != qApp->thread()) emittedElsewhere = true;
        },
        Qt::DirectConnection);
    auto waitFor = [](auto done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 5000) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        return done();
    };

    // The machine's default sound font loads before the clock starts: a large
    // one read from a cold disk takes longer than the notes play.
    QString reason;
    ASSERT_TRUE(dev->probe(-1, &reason)) << reason.toStdString();
    gen.setLoops(2);
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(gen.playString(QStringLiteral("0;C4;10,0;E4")));  // 100 ms, twice
    ASSERT_TRUE(waitFor([&] { return !gen.isPlaying() && seen.contains(MidiStreamDevice::Close); }));
    const qint64 elapsed = clock.elapsed();
    EXPECT_TRUE(emittedElsewhere);
    using N = MidiStreamDevice;
    EXPECT_EQ(seen, QList<int>({N::Open, N::Position, N::Done, N::Position, N::Done, N::Close}));
    // Two plays of 100 ms, timed by the audio clock.
    EXPECT_GE(elapsed, 190);
    EXPECT_LT(elapsed, 1500);

    // Endless play is cut off by the next request, which then plays.
    seen.clear();
    gen.setLoops(0);
    ASSERT_TRUE(gen.playString(QStringLiteral("0;C4;5")));
    ASSERT_TRUE(waitFor([&] { return seen.count(MidiStreamDevice::Done) >= 3; }));
    ASSERT_TRUE(gen.canPlay());
    gen.setLoops(1);
    ASSERT_TRUE(gen.playString(QStringLiteral("0;E4;5")));
    ASSERT_TRUE(waitFor([&] { return !gen.isPlaying(); }));
    EXPECT_EQ(seen.count(MidiStreamDevice::Open), 2);
    EXPECT_EQ(seen.count(MidiStreamDevice::Close), 2);
    EXPECT_EQ(seen.last(), MidiStreamDevice::Close);
    EXPECT_TRUE(gen.canPlay());
}

TEST(MidiFluidSynth, NoAudioOutputIsAClearError) {
    if (!haveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
    FluidSynthDevice::Options options;
    options.audioDrivers = {QStringLiteral("no-such-driver")};
    MidiPlayer gen(nullptr, std::make_unique<FluidSynthDevice>(options));
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            gen.playString(QStringLiteral("12,C4,E4,G4"));
            FAIL() << "playing without an audio output did not fail";
        } catch (const tavrel::Error &e) {
            EXPECT_EQ(e.className(), "EMidiError");
            EXPECT_TRUE(e.message().startsWith("No audio output could be opened")) << e.what();
            EXPECT_TRUE(e.message().contains("no-such-driver")) << e.what();
        }
        EXPECT_TRUE(gen.canPlay());
        EXPECT_FALSE(gen.isPlaying());
        EXPECT_FALSE(gen.midiAvailable());
    }

    FluidSynthDevice::Options noFont;
    noFont.soundFont = QStringLiteral("/nonexistent/none.sf2");
    MidiPlayer other(nullptr, std::make_unique<FluidSynthDevice>(noFont));
    try {
        other.playString(QStringLiteral("C4"));
        FAIL() << "playing without a sound font did not fail";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EMidiError");
        EXPECT_TRUE(e.message().contains("/nonexistent/none.sf2")) << e.what();
    }
}

// The synthesizer library is opened only when first played through; one that
// is missing or is not FluidSynth fails like any output that cannot open,
// every time it is tried, and needs no sound font to say so.
TEST(MidiFluidSynth, UnusableLibraryIsAClearError) {
    struct Case {
        const char *library;
        const char *says;
    };
    const Case cases[] = {
        {"libtavrel-no-such-synth.so.3", "could not be loaded"},
        // Present on every system, but has none of FluidSynth's functions.
        {"libc.so.6", "has no function new_fluid_settings"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.library);
        FluidSynthDevice::Options options;
        options.library = QString::fromLatin1(c.library);
        options.soundFont = QStringLiteral("/nonexistent/none.sf2");
        auto owned = std::make_unique<FluidSynthDevice>(options);
        FluidSynthDevice *dev = owned.get();
        MidiPlayer gen(nullptr, std::move(owned));
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                gen.playString(QStringLiteral("12,C4,E4,G4"));
                ADD_FAILURE() << "playing through an unusable library did not fail";
            } catch (const tavrel::Error &e) {
                EXPECT_EQ(e.className(), "EMidiError");
                EXPECT_TRUE(e.message().contains(QLatin1String(c.library))) << e.what();
                EXPECT_TRUE(e.message().contains(QLatin1String(c.says))) << e.what();
                EXPECT_TRUE(e.message().contains(QLatin1String("libfluidsynth3"))) << e.what();
            }
            EXPECT_TRUE(gen.canPlay());
            EXPECT_FALSE(gen.isPlaying());
            EXPECT_FALSE(gen.midiAvailable());
            EXPECT_EQ(dev->library(), nullptr);
            EXPECT_EQ(dev->synth(), nullptr);
        }
    }
}
