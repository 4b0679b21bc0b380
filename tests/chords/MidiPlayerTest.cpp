/*
 * Drives MidiPlayer against FakeMidiDevice, which records each device call in calls, each queued
 * buffer in queued and each sounded event in played, with advance moving its clock and pump
 * letting pending notifications reach the player. Each test builds a Rig, plays a note string,
 * then checks the queued bytes, the order of device calls, and isPlaying and canPlay. Together the
 * tests cover the setup block, controller scaling, percussion, glides, loops, an overlong string,
 * refused and cut-off requests, failing or stalled outputs, and a player destroyed mid-wait.
 */
#include "chords/MidiFakeDevice.h"
#include "chords/MidiPlayer.h"
#include "platform/Error.h"

#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace tavrel::chords;
using tavrel::chords::test::FakeMidiDevice;
using tavrel::chords::test::pump;

namespace {

// The player owns the fake; dev is a borrowed pointer, valid only while gen still holds the
// device.
struct Rig {
    FakeMidiDevice *dev = nullptr;
    std::unique_ptr<MidiPlayer> gen;
    Rig() {
        auto device = std::make_unique<FakeMidiDevice>();
        dev = device.get();
        gen = std::make_unique<MidiPlayer>(nullptr, std::move(device));
    }
};

// What the chord library sets before every strum.
void chordWindowSetup(MidiPlayer &g) {
    // Pan -1 comes out as the centre value 64, and mgCh06 as status nibble 5, as the strum stream
    // below shows.
    g.setInstrument(mgAcousticNylonGuitar);
    g.setModulation(0);
    g.setChorus(0);
    g.setReverb(0);
    g.setPitchBend(0);
    g.setPBDelay(0);
    g.setPBDuration(0);
    g.setSustain(true);
    g.setLoops(1);
    g.setOctave(3);
    g.setDuration(440);
    g.setVolume(100);
    g.setPan(-1);
    g.setChannel(mgCh06);
}

// "delta status data1 data2" in hex status, with " cb" on callback events.
QStringList bytes(const QList<MidiStreamEvent> &events, qsizetype from = 0) {
    QStringList out;
    for (qsizetype i = from; i < events.size(); ++i) {
        const MidiStreamEvent &e = events.at(i);
        out << QStringLiteral("%1 %2 %3 %4%5")
                   .arg(e.deltaTime)
                   .arg(e.status(), 2, 16, QLatin1Char('0'))
                   .arg(e.data1())
                   .arg(e.data2())
                   .arg(e.wantsCallback() ? QStringLiteral(" cb") : QString());
        EXPECT_EQ(e.streamId, 0u);
        // The mask leaves only bit 30 of the top byte free, so each event is a short message whose
        // only extra flag is the callback one.
        EXPECT_EQ(e.event & 0xBF000000u, 0u) << "only short messages, flagged at most for callback";
    }
    return out;
}

// Events before the program change in every stream: CC 121 on the channel and on 9, the
// five-message pitch-bend-range RPN, pan twice, modulation, volume twice, sustain, reverb and
// chorus. bytes(events, kSetup) therefore starts at the program change.
constexpr qsizetype kSetup = 15;

}  // namespace

TEST(MidiPlayer, StrumStreamHoldsSetupProgramAndTimedNotes) {
    Rig r;
    chordWindowSetup(*r.gen);
    ASSERT_TRUE(r.gen->playString(QStringLiteral("12,,C4,E4")));
    ASSERT_EQ(r.dev->queued.size(), 1);
    // CC 121 resets controllers; RPN 0,0 with data entry 12 sets a 12-semitone bend range, and
    // 127,127 deselects it; program 24 follows. Offs are note-ons at velocity 0: C4 starts at 12
    // and E4 at 24, so C4's off at 24 + 428 = 452 lies 440 ticks after its start.
    EXPECT_EQ(bytes(r.dev->queued.first()),
              QStringList({"0 b5 121 0 cb", "0 b9 121 0", "0 b5 100 0", "0 b5 101 0", "0 b5 6 12",
                           "0 b5 100 127", "0 b5 101 127", "0 b5 10 64", "0 b9 10 64", "0 b5 1 0",
                           "0 b5 7 127", "0 b9 7 127", "0 b5 64 127", "0 b5 91 0", "0 b5 93 0",
                           "0 c5 24 0", "12 95 48 127", "12 95 52 127", "428 95 48 0", "12 95 52 0"}));
    // Each request probes and opens the output anew, and sets the time division before queuing and
    // restarting.
    EXPECT_EQ(r.dev->calls,
              QStringList({"probe", "open", "reset", "timediv 50", "queue", "restart"}));
    // The request waited for the open notification; the first event's
    // position notification is still to come.
    EXPECT_TRUE(r.gen->isPlaying());
    EXPECT_FALSE(r.gen->canPlay());

    // Delivers the first event's position notification, which is what makes canPlay true.
    pump();
    EXPECT_TRUE(r.gen->canPlay());
    r.dev->advance(10000);
    pump();
    // Ten milliseconds a tick: notes at 120 and 240 ms, released 4.4 s later.
    const auto notes = r.dev->playedWithStatus(0x90);
    ASSERT_EQ(notes.size(), 4);
    EXPECT_EQ(notes[0].ms, 120);
    EXPECT_EQ(notes[1].ms, 240);
    EXPECT_EQ(notes[2].ms, 4520);
    EXPECT_EQ(notes[3].ms, 4640);
    EXPECT_FALSE(r.gen->isPlaying());
    EXPECT_TRUE(r.gen->canPlay());
    // Once the last note-off has played, the player stops, resets and closes the output by itself.
    EXPECT_EQ(r.dev->calls.mid(6), QStringList({"stop", "reset", "close"}));
}

// Worked rows: volume, modulation, reverb and chorus map 0..100 onto 0..127 rounding down (50
// gives 63, 33 gives 41, 99 gives 125). Pan maps -100..100 onto 1..127, with 0 and -1 both at 64
// and -50 at 33. Sustain is 127 or 0.
TEST(MidiPlayer, SetupControllersScaleTheProperties) {
    const struct {
        int pan, volume, modulation, reverb, chorus;
        bool sustain;
        int panOut, volumeOut, modulationOut, reverbOut, chorusOut, sustainOut;
    } cases[] = {
        {-100, 50, 33, 100, 1, false, 1, 63, 41, 127, 1, 0},
        {-1, 100, 0, 0, 0, true, 64, 127, 0, 0, 0, 127},
        {0, 0, 100, 50, 100, false, 64, 0, 127, 63, 127, 0},
        {100, 1, 1, 99, 50, true, 127, 1, 1, 125, 63, 127},
        {-50, 100, 0, 0, 0, false, 33, 127, 0, 0, 0, 0},
    };
    for (const auto &c : cases) {
        Rig r;
        r.gen->setPan(c.pan);
        r.gen->setVolume(c.volume);
        r.gen->setModulation(c.modulation);
        r.gen->setReverb(c.reverb);
        r.gen->setChorus(c.chorus);
        r.gen->setSustain(c.sustain);
        ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
        const QStringList b = bytes(r.dev->queued.first());
        const QString pan = QString::number(c.panOut);
        // Default channel 0 puts these on b0, with pan and volume repeated on channel 9 at the
        // same value.
        EXPECT_EQ(b[7], "0 b0 10 " + pan);
        EXPECT_EQ(b[8], "0 b9 10 " + pan);
        EXPECT_EQ(b[9], QStringLiteral("0 b0 1 %1").arg(c.modulationOut));
        EXPECT_EQ(b[10], QStringLiteral("0 b0 7 %1").arg(c.volumeOut));
        EXPECT_EQ(b[11], QStringLiteral("0 b9 7 %1").arg(c.volumeOut));
        EXPECT_EQ(b[12], QStringLiteral("0 b0 64 %1").arg(c.sustainOut));
        EXPECT_EQ(b[13], QStringLiteral("0 b0 91 %1").arg(c.reverbOut));
        EXPECT_EQ(b[14], QStringLiteral("0 b0 93 %1").arg(c.chorusOut));
    }
}

TEST(MidiPlayer, PercussionInstrumentPlaysItsKeyOnChannelTen) {
    {
        Rig r;
        r.gen->setInstrument(130);  // key 37, side stick
        // C4 and E5 both sound key 37 on channel 9; E5 lasts 20 ticks and C4 the default 50, so
        // the offs fall at 20 and 20 + 30.
        ASSERT_TRUE(r.gen->playString(QStringLiteral("C4,0;E5;20")));
        EXPECT_EQ(bytes(r.dev->queued.first(), kSetup),
                  QStringList({"0 c0 127 0", "0 99 37 127", "0 99 37 127", "20 99 37 0", "30 99 37 0"}));
    }
    // On the percussion channel itself a note keeps its pitch.
    Rig p;
    p.gen->setChannel(mgCh10);
    // The I24 item is dropped on channel 9, leaving only the player's own program change, to 0.
    ASSERT_TRUE(p.gen->playString(QStringLiteral("0;I24,0;C4")));
    EXPECT_EQ(bytes(p.dev->queued.first(), kSetup),
              QStringList({"0 c9 0 0", "0 99 48 127", "50 99 48 0"}));
}

TEST(MidiPlayer, PlayNoteUsesNoteOctaveAndInstrument) {
    {
        Rig r;
        r.gen->setNote(mgA);
        r.gen->setOctave(4);
        r.gen->setInstrument(mgViolin);
        r.gen->setChannel(mgCh03);
        // play() sounds the set note in the set octave: A4 is 4 × 12 + 9 = 57, violin is program
        // 40, and mgCh03 is status nibble 2.
        ASSERT_TRUE(r.gen->play());
        EXPECT_EQ(bytes(r.dev->queued.first(), kSetup),
                  QStringList({"0 c2 40 0", "0 92 57 127", "50 92 57 0"}));
    }

    Rig d;
    d.gen->setInstrument(mgOpenTriangle);  // key 81
    // A percussion instrument decides the key, 81 on channel 9, not the value passed.
    ASSERT_TRUE(d.gen->playNote(300));
    EXPECT_EQ(bytes(d.dev->queued.first(), kSetup),
              QStringList({"0 c9 127 0", "0 99 81 127", "50 99 81 0"}));
}

// Worked: a 20-tick note with delay 50 waits 10 ticks, so the first bend has delta 11, and
// duration 100 fills the other 10 ticks with steps of 819. Delay 0 and duration 50 give -60 ten
// steps of -409. The two-note chord at duration 100 gets 20 steps of 409.
TEST(MidiPlayer, GlideBendsOnlyChordsAndKeepsTheNoteOffTime) {
    const struct {
        const char *notes;
        int bend, delay, duration;
        int steps;            // pitch-bend messages expected
        int firstDelta, lastValue;
    } cases[] = {
        {"0;C4;20", 120, 50, 100, 10, 11, 8192 + 10 * 819},
        {"0;C4;20", -60, 0, 50, 10, 1, 8192 + 10 * -409},
        {"0;C4;20,0;E4;20", 120, 0, 100, 20, 1, 8192 + 20 * 409},
        {"0;C4;20,0;E4;30", 120, 0, 100, 0, 0, 0},  // not a chord
        {"0;C4;20", 120, 100, 100, 0, 0, 0},        // delay takes the whole note
        {"0;C4;20", 120, 0, 0, 0, 0, 0},
        {"0;C4;20", 0, 0, 100, 0, 0, 0},
    };
    for (const auto &c : cases) {
        Rig r;
        r.gen->setPitchBend(c.bend);
        r.gen->setPBDelay(c.delay);
        r.gen->setPBDuration(c.duration);
        ASSERT_TRUE(r.gen->playString(QString::fromLatin1(c.notes))) << c.notes;
        const auto &events = r.dev->queued.first();
        QList<MidiStreamEvent> bends;
        quint32 offTime = 0, tick = 0;
        bool offSeen = false;
        for (const MidiStreamEvent &e : events) {
            // Summing deltas gives absolute ticks, so offTime is where the first velocity-0
            // note-on lands, whatever bends come before it.
            tick += e.deltaTime;
            if ((e.status() & 0xF0) == 0xE0) bends << e;
            if ((e.status() & 0xF0) == 0x90 && e.data2() == 0 && !offSeen) {
                offSeen = true;
                offTime = tick;
            }
        }
        ASSERT_EQ(bends.size(), c.steps) << c.notes << " bend " << c.bend;
        EXPECT_EQ(offTime, 20u) << "the first note-off stays where the note ends";
        if (c.steps == 0) continue;
        EXPECT_EQ(bends.first().deltaTime, quint32(c.firstDelta));
        for (qsizetype i = 1; i < bends.size(); ++i) EXPECT_EQ(bends[i].deltaTime, 1u);
        // The 14-bit bend is two 7-bit bytes, with the low bits in data1.
        EXPECT_EQ(bends.last().data1() | (bends.last().data2() << 7), c.lastValue);
        EXPECT_EQ(bends.first().status(), 0xE0);
    }
}

TEST(MidiPlayer, SecondRequestWhileStartingIsRefusedThenCutsOff) {
    Rig r;
    ASSERT_TRUE(r.gen->playString(QStringLiteral("0;C4;300")));
    // Its first event has not been reported yet: still starting.
    EXPECT_FALSE(r.gen->canPlay());
    const QStringList before = r.dev->calls;
    EXPECT_FALSE(r.gen->playString(QStringLiteral("E3")));
    EXPECT_EQ(r.dev->calls, before) << "a refused request must not touch the playing stream";
    EXPECT_EQ(r.dev->queued.size(), 1);

    pump();
    EXPECT_TRUE(r.gen->canPlay());
    EXPECT_TRUE(r.gen->isPlaying());
    r.dev->advance(100);
    ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
    // Cut-off order: the old stream is stopped, reset and closed before the new one is opened and
    // set up like the first.
    EXPECT_EQ(r.dev->calls.mid(before.size()),
              QStringList({"stop", "stop", "reset", "close", "open", "reset", "timediv 50",
                           "queue", "restart"}));
    ASSERT_EQ(r.dev->queued.size(), 2);
    // The first stream's C4 never got its note-off from the stream: it was
    // cut off by the reset instead; the new E3 started at once.
    const auto notes = r.dev->playedWithStatus(0x90);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(bytes({notes[0].event, notes[1].event}), QStringList({"0 90 48 127", "0 90 40 127"}));
    EXPECT_NE(notes[0].stream, notes[1].stream);
}

TEST(MidiPlayer, LoopsReplayTheBuffer) {
    // E3 lasts 50 ticks, 500 ms, so each advance of 1000 ms ends a pass, and the pump before the
    // next one lets the player requeue: one buffer and one on-off pair per loop.
    for (quint32 loops : {1u, 2u, 3u}) {
        Rig r;
        r.gen->setLoops(loops);
        ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
        for (int i = 0; i < 6; ++i) {
            pump();
            r.dev->advance(1000);
        }
        pump();
        EXPECT_EQ(r.dev->playedWithStatus(0x90).size(), qsizetype(2 * loops)) << loops;
        EXPECT_EQ(r.dev->queued.size(), qsizetype(loops));
        EXPECT_FALSE(r.gen->isPlaying());
        EXPECT_TRUE(r.gen->canPlay());
    }

    Rig endless;
    // Loops 0 requeues after each pass until stopped, so eight seconds give at least eight
    // buffers.
    endless.gen->setLoops(0);
    ASSERT_TRUE(endless.gen->playString(QStringLiteral("E3")));
    for (int i = 0; i < 8; ++i) {
        pump();
        endless.dev->advance(1000);
    }
    pump();
    EXPECT_TRUE(endless.gen->isPlaying());
    EXPECT_GE(endless.dev->queued.size(), 8);
    endless.gen->stop();
    pump();
    EXPECT_FALSE(endless.gen->isPlaying());
    EXPECT_EQ(endless.dev->calls.last(), "close");
}

TEST(MidiPlayer, FailingOutputReportsAnErrorAndLeavesThePlayerReady) {
    Rig r;
    // Both failures throw EMidiError carrying the device's message and leave the player ready; a
    // failed probe also clears midiAvailable until a later play gets through.
    r.dev->openFails = true;
    try {
        r.gen->playString(QStringLiteral("E3"));
        FAIL() << "no error for an output that cannot open";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EMidiError");
        EXPECT_EQ(e.message(), "the output refused to open");
    }
    EXPECT_TRUE(r.gen->canPlay());
    EXPECT_FALSE(r.gen->isPlaying());

    r.dev->openFails = false;
    r.dev->probeFails = true;
    try {
        r.gen->playString(QStringLiteral("E3"));
        FAIL() << "no error for a missing output";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EMidiError");
        EXPECT_EQ(e.message(), "no output here");
    }
    EXPECT_TRUE(r.gen->canPlay());
    EXPECT_FALSE(r.gen->midiAvailable());

    r.dev->probeFails = false;
    ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
    pump();
    EXPECT_TRUE(r.gen->isPlaying());
    EXPECT_TRUE(r.gen->midiAvailable());
}

TEST(MidiPlayer, StreamThatCannotStartIsClosedAgain) {
    Rig r;
    r.dev->queueFails = true;
    // A queue failure returns false instead of throwing, and the stream already opened is closed.
    EXPECT_FALSE(r.gen->playString(QStringLiteral("E3")));
    EXPECT_TRUE(r.gen->canPlay());
    EXPECT_FALSE(r.gen->isPlaying());
    EXPECT_EQ(r.dev->stream, 0u) << "no stream may be left open";
    r.dev->queueFails = false;
    EXPECT_TRUE(r.gen->playString(QStringLiteral("E3")));
}

TEST(MidiPlayer, OpenThatIsNeverConfirmedTimesOut) {
    Rig r;
    // With holdOpen the open is never confirmed; after 100 ms the wait gives up, closes the output
    // and returns false.
    r.gen->setWaitTimeout(100);
    r.dev->holdOpen = true;
    EXPECT_FALSE(r.gen->playString(QStringLiteral("E3")));
    EXPECT_TRUE(r.dev->calls.contains("close"));
    EXPECT_EQ(r.dev->stream, 0u);
    EXPECT_TRUE(r.gen->canPlay());
    r.dev->holdOpen = false;
    EXPECT_TRUE(r.gen->playString(QStringLiteral("E3")));
    pump();
    EXPECT_TRUE(r.gen->isPlaying());
}

TEST(MidiPlayer, StreamWhoseFirstEventNeverPlaysIsDroppedAfterTheTimeout) {
    Rig r;
    // Stalled: the first event never reports, so canPlay stays false. Once the sleep outlasts the
    // 80 ms timeout, the next request is taken and opens the output a second time.
    r.gen->setWaitTimeout(80);
    r.dev->stalled = true;
    ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
    pump();
    EXPECT_FALSE(r.gen->canPlay());
    EXPECT_FALSE(r.gen->playString(QStringLiteral("A3"))) << "still starting";
    QThread::msleep(100);
    r.dev->stalled = false;
    EXPECT_TRUE(r.gen->playString(QStringLiteral("A3")));
    EXPECT_EQ(r.dev->queued.size(), 2);
    EXPECT_EQ(r.dev->calls.count("open"), 2);
    pump();
    EXPECT_TRUE(r.gen->canPlay());
    EXPECT_TRUE(r.gen->isPlaying());
}

TEST(MidiPlayer, RequestDuringTheOpenWaitIsRefused) {
    Rig r;
    r.dev->holdOpen = true;
    int second = -1;
    // The wait for the open notification runs the event loop, so this fires inside the outer
    // playString: the nested request is refused, then deliverOpen lets the outer wait finish.
    QTimer::singleShot(0, [&] {
        second = r.gen->playString(QStringLiteral("A3")) ? 1 : 0;
        r.dev->deliverOpen();
    });
    EXPECT_TRUE(r.gen->playString(QStringLiteral("E3")));
    EXPECT_EQ(second, 0);
    EXPECT_EQ(r.dev->queued.size(), 1);
}

TEST(MidiPlayer, DestroyedDuringAWaitIsSafe) {
    Rig r;
    r.dev->holdOpen = true;
    MidiPlayer *gen = r.gen.get();
    // Destroys the player from inside its own open wait; playString comes back false, and the
    // unique_ptr is already empty.
    QTimer::singleShot(0, [&] { r.gen.reset(); });
    EXPECT_FALSE(gen->playString(QStringLiteral("E3")));
    EXPECT_EQ(r.gen, nullptr);

    // And while waiting for the previous stream to close.
    Rig s;
    ASSERT_TRUE(s.gen->playString(QStringLiteral("0;C4;500")));
    pump();
    gen = s.gen.get();
    s.gen->setWaitTimeout(200);
    // holdClose keeps the 500-tick stream's close from being confirmed, so the next request waits
    // on it, and the player is destroyed during that wait.
    s.dev->holdClose = true;
    QTimer::singleShot(0, [&] { s.gen.reset(); });
    EXPECT_FALSE(gen->playString(QStringLiteral("E3")));
    EXPECT_EQ(s.gen, nullptr);
}

TEST(MidiPlayer, OnlyTheStreamOwnerPlaysUntilItIsGone) {
    auto a = std::make_unique<Rig>();
    Rig b;
    ASSERT_TRUE(a->gen->playString(QStringLiteral("E3")));
    pump();
    // While a's stream lives, b is refused without opening its own device; destroying a frees the
    // way.
    EXPECT_FALSE(b.gen->playString(QStringLiteral("E3")));
    EXPECT_FALSE(b.dev->calls.contains("open"));
    EXPECT_TRUE(b.gen->canPlay());
    a.reset();
    EXPECT_TRUE(b.gen->playString(QStringLiteral("E3")));
}

TEST(MidiPlayer, OverlongStringPlaysWhatFitsInTimeOrder) {
    // Strum step 1: 3000 notes start at ticks 1 to 3000 and end 50 ticks later, giving 6000 note
    // events plus setup. At 12 bytes an event, 65535 bytes hold 5461, and the earliest in time are
    // kept.
    QStringList items{QStringLiteral("1")};
    for (int i = 0; i < 3000; ++i) items << QStringLiteral("N%1").arg(40 + i % 40);
    Rig r;
    ASSERT_TRUE(r.gen->playString(items.join(',')));
    ASSERT_EQ(r.dev->queued.first().size(), 65535 / 12);
    r.dev->advance(100000);
    pump();
    ASSERT_EQ(r.dev->played.size(), 65535 / 12);
    for (qsizetype i = 1; i < r.dev->played.size(); ++i)
        ASSERT_LE(r.dev->played[i - 1].ms, r.dev->played[i].ms);
    // Ons at ticks 1..3000 and offs from tick 51 interleave; the last one
    // kept is well before the string's end at tick 3050.
    EXPECT_LT(r.dev->played.last().ms, 30500);
    EXPECT_FALSE(r.gen->isPlaying());
}

TEST(MidiPlayer, EmptyStringStillStopsTheSound) {
    // Strings that yield no note return false but still end the endless E3 and close the output,
    // queuing nothing.
    for (const char *notes : {"", "   ", "H4,E#2"}) {
        Rig r;
        r.gen->setLoops(0);
        ASSERT_TRUE(r.gen->playString(QStringLiteral("E3")));
        pump();
        ASSERT_TRUE(r.gen->isPlaying());
        EXPECT_FALSE(r.gen->playString(QString::fromLatin1(notes)));
        EXPECT_FALSE(r.gen->isPlaying()) << notes;
        EXPECT_TRUE(r.gen->canPlay());
        EXPECT_EQ(r.dev->calls.last(), "close");
        EXPECT_EQ(r.dev->queued.size(), 1);
    }
}
