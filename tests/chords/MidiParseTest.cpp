/*
 * Checks MidiPlayer's parsing without any output: parseNoteString turns a note string and a
 * NoteStringContext into timed program-change, note-on and note-off events plus a chord flag,
 * noteIndex maps note names to semitones, and the setters clamp each property to its range. Every
 * test walks a table of cases and checks each row on its own, naming the input in the failure
 * message. describe flattens events into short strings so that a whole expected list compares in
 * one assertion.
 */
#include "chords/MidiPlayer.h"

#include <gtest/gtest.h>

using namespace tavrel::chords;

namespace {

// "time kind value channel" per event, kinds as pc/on/off.
QStringList describe(const QList<MidiEvent> &events) {
    QStringList out;
    for (const MidiEvent &e : events) {
        const char *kind = e.Kind == mgProgramChange ? "pc" : e.Kind == mgNoteOn ? "on" : "off";
        // Value is the program for pc and otherwise the note, or the instrument number under a
        // percussion instrument; channel counts from 0, so c9 is the percussion channel.
        out << QStringLiteral("%1 %2 %3 c%4").arg(e.time).arg(QLatin1String(kind)).arg(e.Value).arg(e.channel);
    }
    return out;
}

// One row: the note string, the context it is parsed in, the events expected in time order and the
// chord flag expected.
struct ParseCase {
    const char *notes;
    NoteStringContext ctx;
    QStringList expected;
    bool chord;
};

// As the rows use it: octave 4 for bare names, instrument 0, channel 0 and a default of 50 ticks,
// so {3, 0, 0, 50} makes a bare E mean E3 and {4, 0, 5, 440} puts C4 on channel 5 for 440 ticks.
const NoteStringContext plain{4, 0, 0, 50};

}  // namespace

// Notes are 12 × octave + semitone: E3 is 36 + 4 = 40 and G10 is 127, while G#10 (128) and C11
// (132) are dropped. A lone leading number sets the strum step, so 12,E3,A3,D4 starts at 12, 24
// and 36. The flag is false when notes start or stop apart, and true when no notes come out at
// all.
TEST(MidiParse, NoteStringsGiveTheirEventsAndChordFlag) {
    const ParseCase cases[] = {
        {"E3", plain, {"0 on 40 c0", "50 off 40 c0"}, true},
        {"12,E3,A3,D4", plain,
         {"12 on 40 c0", "24 on 45 c0", "36 on 50 c0", "62 off 40 c0", "74 off 45 c0", "86 off 50 c0"},
         false},
        {"6,E3,,D4", plain, {"6 on 40 c0", "12 on 50 c0", "56 off 40 c0", "62 off 50 c0"}, false},
        {"0;C4;100,0;E4,0;G4", plain,
         {"0 on 48 c0", "0 on 52 c0", "0 on 55 c0", "100 off 48 c0", "100 off 52 c0", "100 off 55 c0"},
         true},
        {"0;C4;100,0;E4;50", plain, {"0 on 48 c0", "0 on 52 c0", "50 off 52 c0", "100 off 48 c0"}, false},
        // Sharps, flats and letter case name the same key.
        {"C#4", plain, {"0 on 49 c0", "50 off 49 c0"}, true},
        {"D-4", plain, {"0 on 49 c0", "50 off 49 c0"}, true},
        {"c#4", plain, {"0 on 49 c0", "50 off 49 c0"}, true},
        {"E#4", plain, {}, true},
        {"H4", plain, {}, true},
        {"C11", plain, {}, true},
        {"G#10", plain, {}, true},
        {"G10", plain, {"0 on 127 c0", "50 off 127 c0"}, true},
        // A bare name takes the octave last used.
        {"C4,E", plain, {"0 on 48 c0", "0 on 52 c0", "50 off 48 c0", "50 off 52 c0"}, true},
        {"C2,E", plain, {"0 on 24 c0", "0 on 28 c0", "50 off 24 c0", "50 off 28 c0"}, true},
        {"E", {3, 0, 0, 50}, {"0 on 40 c0", "50 off 40 c0"}, true},
        // Duration 0 keeps the current one; bad durations drop the item.
        {"0;C4;0", plain, {"0 on 48 c0", "50 off 48 c0"}, true},
        {"0;C4;-5", plain, {}, true},
        {"0;C4;X", plain, {}, true},
        {"0;C4;100;5", plain, {}, true},
        // A bad delay drops the item and breaks the chord.
        {"5X;C4,0;E4", plain, {"0 on 52 c0", "50 off 52 c0"}, false},
        {"N60", {7, 0, 0, 50}, {"0 on 60 c0", "50 off 60 c0"}, true},
        {"N200", plain, {}, true},
        // Program changes sort before notes at the same time.
        {"0;I24,0;C4", plain, {"0 pc 24 c0", "0 on 48 c0", "50 off 48 c0"}, true},
        {"0;C4;10,0;I5", plain, {"0 pc 5 c0", "0 on 48 c0", "10 off 48 c0"}, true},
        {"I24;C4", plain, {}, true},
        {"0;I175,0;C4", plain, {"0 on 48 c0", "50 off 48 c0"}, true},
        // A tab item ends the string.
        {"E3,\t,A3", plain, {"0 on 40 c0", "50 off 40 c0"}, true},
        {"", plain, {}, true},
        {"   ", plain, {}, true},
        {" E 3 ", plain, {"0 on 40 c0", "50 off 40 c0"}, true},
        // A percussion instrument turns every note into its own drum.
        {"C4,E4", {4, 130, 0, 50}, {"0 on 130 c9", "0 on 130 c9", "50 off 130 c9", "50 off 130 c9"}, true},
        // A program above 127 in the string switches to percussion from there on.
        {"C4,0;I140,0;D4", plain,
         {"0 pc 140 c9", "0 on 48 c0", "0 on 140 c9", "50 off 48 c0", "50 off 140 c9"}, true},
        // On the percussion channel itself program changes are dropped,
        // though their delay still counts, and notes keep their pitch.
        {"0;I24,10;C4", {4, 0, 9, 50}, {"10 on 48 c9", "60 off 48 c9"}, false},
        {"5;I24,C4", {4, 0, 9, 50}, {"10 on 48 c9", "60 off 48 c9"}, false},
        {"C4", {4, 0, 5, 440}, {"0 on 48 c5", "440 off 48 c5"}, true},
    };
    for (const ParseCase &c : cases) {
        // A fresh list for each row, so no row's events reach the next.
        QList<MidiEvent> events;
        const bool chord = MidiPlayer::parseNoteString(QString::fromUtf8(c.notes), c.ctx, events);
        EXPECT_EQ(describe(events), c.expected) << "notes: " << c.notes;
        EXPECT_EQ(chord, c.chord) << "notes: " << c.notes;
    }
}

// A letter A to G in either case, optionally followed by # or + for sharp or - for flat. Sharps
// and flats that would name another white key (E#, F-, B#, C-) give -1, as do H, digits, trailing
// text and the empty name.
TEST(MidiParse, SemitoneTableKnowsEveryListedNameAndNoOther) {
    const struct {
        const char *name;
        int semitone;
    } cases[] = {{"C", 0},  {"C#", 1}, {"C+", 1}, {"D-", 1}, {"D", 2},  {"D#", 3}, {"D+", 3},
                 {"E-", 3}, {"E", 4},  {"F", 5},  {"F#", 6}, {"F+", 6}, {"G-", 6}, {"G", 7},
                 {"G#", 8}, {"G+", 8}, {"A-", 8}, {"A", 9},  {"A#", 10}, {"A+", 10}, {"B-", 10},
                 {"B", 11}, {"b-", 10}, {"E#", -1}, {"E+", -1}, {"F-", -1}, {"B#", -1}, {"B+", -1},
                 {"C-", -1}, {"H", -1}, {"1", -1}, {"#", -1}, {"", -1}, {"C#C", -1}, {"0C", -1}};
    for (const auto &c : cases)
        EXPECT_EQ(MidiPlayer::noteIndex(QString::fromLatin1(c.name)), c.semitone) << c.name;
}

TEST(MidiParse, PropertiesClampToTheirRanges) {
    MidiPlayer gen(nullptr, nullptr);
    const struct {
        // Setters are member-function pointers; getters are captureless lambdas stored as plain
        // function pointers, casting note, instrument and channel to int.
        void (MidiPlayer::*set)(int);
        int (*get)(const MidiPlayer &);
        int low, high;
    } props[] = {
        {&MidiPlayer::setVolume, [](const MidiPlayer &g) { return g.volume(); }, 0, 100},
        {&MidiPlayer::setPan, [](const MidiPlayer &g) { return g.pan(); }, -100, 100},
        {&MidiPlayer::setReverb, [](const MidiPlayer &g) { return g.reverb(); }, 0, 100},
        {&MidiPlayer::setChorus, [](const MidiPlayer &g) { return g.chorus(); }, 0, 100},
        {&MidiPlayer::setModulation, [](const MidiPlayer &g) { return g.modulation(); }, 0, 100},
        {&MidiPlayer::setPitchBend, [](const MidiPlayer &g) { return g.pitchBend(); }, -120, 120},
        {&MidiPlayer::setPBDelay, [](const MidiPlayer &g) { return g.pbDelay(); }, 0, 100},
        {&MidiPlayer::setPBDuration, [](const MidiPlayer &g) { return g.pbDuration(); }, 0, 100},
        {&MidiPlayer::setNote, [](const MidiPlayer &g) { return int(g.note()); }, 0, 11},
        {&MidiPlayer::setOctave, [](const MidiPlayer &g) { return g.octave(); }, 0, 10},
        {&MidiPlayer::setInstrument, [](const MidiPlayer &g) { return int(g.instrument()); }, 0, 174},
        {&MidiPlayer::setChannel, [](const MidiPlayer &g) { return int(g.channel()); }, 0, 15},
    };
    // Values below low and far above high must clamp to the ends; high - 1 must stay as set, so a
    // setter that pins every value fails too.
    for (const auto &p : props) {
        (gen.*p.set)(p.low - 1);
        EXPECT_EQ(p.get(gen), p.low);
        (gen.*p.set)(p.high + 500);
        EXPECT_EQ(p.get(gen), p.high);
        (gen.*p.set)(p.high - 1);
        EXPECT_EQ(p.get(gen), p.high - 1);
    }
}
