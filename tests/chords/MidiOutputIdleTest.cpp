#include "chords/FluidSynthDevice.h"
#include "chords/MidiPlayer.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>

using namespace tavrel;
using namespace tavrel::chords;

namespace {

bool haveSoundFont() {
    for (const QString &f : FluidSynthDevice::soundFontCandidates())
        if (QFileInfo(f).isFile()) return true;
    return false;
}

template <class F> bool waitFor(F done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(2);
    }
    return done();
}

void runFor(int ms) {
    waitFor([] { return false; }, ms);
}

// Once a chord has played, the audio output is closed after a short idle
// time: an output streaming silence for the rest of the session costs the
// machine (a sink without a clock took it as fast as it could). The next
// chord opens it again.
TEST(MidiOutputIdle, TheAudioOutputClosesWhenIdleAndOpensForTheNextChord) {
    if (!haveSoundFont()) GTEST_SKIP() << "no General MIDI sound font installed";
    const QString sink = test::TestEnv::home() + "/sink.raw";
    FluidSynthDevice::Options options;
    options.audioDrivers = {QStringLiteral("file")};
    options.settings = {{QStringLiteral("audio.file.name"), sink},
                        {QStringLiteral("audio.file.type"), QStringLiteral("raw")}};
    options.idleCloseMs = 1000;
    auto owned = std::make_unique<FluidSynthDevice>(options);
    FluidSynthDevice *dev = owned.get();
    MidiPlayer gen(nullptr, std::move(owned));

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(gen.playString(QStringLiteral("0;C4;5,0;E4")));
        EXPECT_TRUE(dev->audioOpen());
        ASSERT_TRUE(waitFor([&] { return !gen.isPlaying(); }));
        // Still open for a moment: the last notes ring out.
        EXPECT_TRUE(dev->audioOpen());
        ASSERT_TRUE(waitFor([&] { return !dev->audioOpen(); }, 5000)) << "the output stays open";
        const qint64 size = QFileInfo(sink).size();
        runFor(250);
        EXPECT_EQ(QFileInfo(sink).size(), size) << "audio still streams while nothing plays";
    }
}

}  // namespace
