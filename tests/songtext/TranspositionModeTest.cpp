/*
 * Tests of TranspositionMode driven over a Song of lines and key, with the messages of `start` and
 * `step` checked against "" or a refusal. A run calls `start` with a position string, which
 * chooses how chords and key names are spelled, then `step` up or down one semitone at a time,
 * then `done`. `start` wraps the bare chords of `{c:...}` and `{cl:...}` labels in brackets so a
 * step can move them. `done` takes those brackets off again and ends the mode, and the caption,
 * `bracketedLines` and `gaveBack` report each stage.
 */
#include "songtext/TransposeKey.h"
#include "songtext/TranspositionMode.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// Chords appear both bracketed in a lyric line and bare in labels, plus an empty and a spaces-only
// line that must come through every stage unchanged; the Outro keeps its space after the colon
// through `done`, the Intro does not have one.
const QStringList kSong = {
    "{c:Intro:G C}",
    "[G]Amazing [D7/F#]grace",
    "{cl:Em D}",
    "{c:Outro: G}",
    "",
    "  ",
};

// The transposer is declared before the mode, so it is constructed first and exists when `mode` is
// built from it.
struct TranspositionModeFixture : ::testing::Test {
    ChordTransposer transposer;
    TranspositionMode mode{transposer};
};

TEST_F(TranspositionModeFixture, OneStepInEachSpellingAndBackAtDone)
{
    // The start only brackets the bare chords; nothing is spelled anew.
    const QStringList started{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace", "{cl: [Em] [D]}", "{c:Outro: [G]}",
                              "", "  "};
    // One expected outcome per position string: the lines and key after a single step up, and the
    // lines after `done` when no step back was taken.
    struct Case {
        const char *position;
        QStringList upLines;
        const char *upKey;
        QStringList doneAfterUp;
    };
    // For G up one step, "0" gives G# and C# yet Eb7/G and Eb, "1" flattens everything (Ab, Db,
    // Eb), and "2" sharpens everything (G#, C#, D#).
    const Case cases[] = {
        {"0",
         {"{c:Intro: [G#] [C#]}", "[G#]Amazing [Eb7/G]grace", "{cl: [Fm] [Eb]}", "{c:Outro: [G#]}", "", "  "},
         "G#",
         {"{c:Intro:G# C#}", "[G#]Amazing [Eb7/G]grace", "{cl:Fm Eb}", "{c:Outro: G#}", "", "  "}},
        {"1",
         {"{c:Intro: [Ab] [Db]}", "[Ab]Amazing [Eb7/G]grace", "{cl: [Fm] [Eb]}", "{c:Outro: [Ab]}", "", "  "},
         "Ab",
         {"{c:Intro:Ab Db}", "[Ab]Amazing [Eb7/G]grace", "{cl:Fm Eb}", "{c:Outro: Ab}", "", "  "}},
        {"2",
         {"{c:Intro: [G#] [C#]}", "[G#]Amazing [D#7/G]grace", "{cl: [Fm] [D#]}", "{c:Outro: [G#]}", "", "  "},
         "G#",
         {"{c:Intro:G# C#}", "[G#]Amazing [D#7/G]grace", "{cl:Fm D#}", "{c:Outro: G#}", "", "  "}},
    };
    for (const Case &c : cases) {
        // With `back` the up step is undone before `done`; without it one step remains.
        for (const bool back : {true, false}) {
            SCOPED_TRACE(std::string(c.position) + (back ? " up and down" : " up"));
            // A fresh engine and mode per run, so nothing carries over between the six runs.
            ChordTransposer engine;
            TranspositionMode m(engine);
            TranspositionMode::Song song{kSong, "G"};
            // The second argument is false because true is refused with the UnFormatted-view
            // message.
            ASSERT_EQ(m.start(song, false, c.position), "");
            EXPECT_TRUE(m.active());
            EXPECT_EQ(m.caption(), "Done");
            EXPECT_EQ(song.lines, started);
            EXPECT_EQ(song.key, "G");

            ASSERT_EQ(m.step(song, true), "");
            // Blank lines stay where they are.
            EXPECT_EQ(song.lines, c.upLines);
            EXPECT_EQ(song.key, c.upKey);
            if (back) {
                ASSERT_EQ(m.step(song, false), "");
                EXPECT_EQ(song.lines, started);
                EXPECT_EQ(song.key, "G");
            }

            m.done(song);
            EXPECT_FALSE(m.active());
            EXPECT_EQ(m.caption(), "Transpose");
            EXPECT_TRUE(m.bracketedLines().isEmpty());
            // True only in the run whose steps cancelled out.
            EXPECT_EQ(m.gaveBack(), back);
            // Steps that cancel out give the song back as it was; one step
            // moves the chords and leaves each label's spelling alone.
            EXPECT_EQ(song.lines, back ? kSong : c.doneAfterUp);
            EXPECT_EQ(song.key, back ? "G" : c.upKey);
        }
    }
}

TEST_F(TranspositionModeFixture, TwelveStepsUpGiveBackTheSong)
{
    // A minor key written with a flat, a sharp chord, a seventh and "N.C." that a step must carry
    // along.
    TranspositionMode::Song song{{"[G]Amazing [D7/F#]grace", "[Bbm7]how [C#]sweet [N.C.]", "{cl:A B}"},
                              "Dbm"};
    ASSERT_EQ(mode.start(song, false, "0"), "");
    const TranspositionMode::Song started = song;
    for (int i = 0; i < 12; ++i)
        mode.step(song, true);
    // Every chord was moved, so each is in the row's spelling, as the key is.
    EXPECT_EQ(song.lines, started.lines);
    // After a full circle the chords and key sound as they began, but the key is written "C#m" and
    // no longer "Dbm".
    EXPECT_EQ(song.key, "C#m");
    for (int i = 0; i < 12; ++i)
        mode.step(song, false);
    EXPECT_EQ(song.lines, started.lines);
    // Twelve steps down bring back the key's original "Dbm" spelling.
    EXPECT_EQ(song.key, "Dbm");
    mode.done(song);
    // Only the label's brackets go; the lyric line's chords stay bracketed.
    EXPECT_EQ(song.lines,
              (QStringList{"[G]Amazing [D7/F#]grace", "[Bbm7]how [C#]sweet [N.C.]", "{cl:A B}"}));
}

TEST_F(TranspositionModeFixture, RefusalsChangeNothing)
{
    TranspositionMode::Song empty{{}, "G"};
    // An empty song is refused before anything else and the mode stays off.
    EXPECT_EQ(mode.start(empty, false, "0"),
              "Sorry, you need to\r\nhave a file loaded");
    EXPECT_FALSE(mode.active());

    TranspositionMode::Song song{{"{cl:G}", "[Ab]x"}, "Ab"};
    EXPECT_EQ(mode.start(song, true, "0"),
              "The file must be in\r\nthe UnFormatted view.");
    EXPECT_FALSE(mode.active());
    EXPECT_EQ(song.lines, (QStringList{"{cl:G}", "[Ab]x"}));
    EXPECT_EQ(song.key, "Ab");
    EXPECT_TRUE(mode.bracketedLines().isEmpty());

    // Stepping without an active mode is refused and leaves the song alone.
    EXPECT_EQ(mode.step(song, true), "Please click the\r\nTranspose button.");
    EXPECT_EQ(song.lines, (QStringList{"{cl:G}", "[Ab]x"}));
    EXPECT_EQ(song.key, "Ab");
}

TEST_F(TranspositionModeFixture, UnknownPositionSpellsNormallyAndKeepsTheChords)
{
    // An unknown position falls back to Normal spelling, which gives G# from G but A from Ab and
    // Bbm from Am.
    TranspositionMode::Song song{{"[G]x [Ab]y"}, "Am"};
    ASSERT_EQ(mode.start(song, false, "7"), "");
    EXPECT_EQ(mode.keyNames(), keyNamesOf(Spelling::Normal));
    mode.step(song, true);
    EXPECT_EQ(song.lines, QStringList{"[G#]x [A]y"});
    EXPECT_EQ(song.key, "Bbm");
}

TEST_F(TranspositionModeFixture, KeyNamesFollowEachStart)
{
    TranspositionMode::Song song{{"[G]x"}, "G"};
    mode.start(song, false, "0");
    mode.done(song);
    // The second start's position replaces the first's key names, so "1" gives Ab where "0" would
    // give G#.
    mode.start(song, false, "1");
    EXPECT_EQ(mode.keyNames(), keyNamesOf(Spelling::Flat));
    mode.step(song, true);
    EXPECT_EQ(song.key, "Ab");
    EXPECT_EQ(song.lines, QStringList{"[Ab]x"});
}

TEST_F(TranspositionModeFixture, SpellingChangedDuringTheModeMovesChordsNotKeyNames)
{
    TranspositionMode::Song song{{"[G]x"}, "G"};
    mode.start(song, false, "0");
    // The chords follow the new flat spelling (Ab), while the key keeps the names chosen at start
    // (G#).
    mode.setSpelling(Spelling::Flat);
    mode.step(song, true);
    EXPECT_EQ(song.lines, QStringList{"[Ab]x"});
    EXPECT_EQ(song.key, "G#");
}

TEST_F(TranspositionModeFixture, DoneAlwaysEndsTheMode)
{
    // A song of blank lines keeps them through a step, and Done ends the
    // mode whatever the editor holds.
    TranspositionMode::Song song{{"", " "}, ""};
    // A song of blank lines with an empty key is still accepted, unlike an empty list.
    ASSERT_EQ(mode.start(song, false, "0"), "");
    mode.step(song, true);
    EXPECT_EQ(song.lines, (QStringList{"", " "}));
    mode.done(song);
    EXPECT_FALSE(mode.active());
}

}  // namespace
