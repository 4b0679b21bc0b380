/*
 * Tests transposing by semitones at three levels. TFormatText::TransposeChord moves one chord,
 * TransposeLine moves the bracketed chords of a line, and TTransposeMode runs a whole session on a
 * song. The session brackets the song's bare chords at start, moves chords and key with each step,
 * and at done hands back the song and the button states it was given. The key-field helpers are
 * checked again here under the names KeyChange, ChangeEditKey, ChangeTheKey and
 * SpellingFromPosition.
 */
#include "songtext/FormatText.h"
#include "songtext/TransposeKey.h"
#include "songtext/TransposeMode.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// Gives the label that failing cases print for a spelling.
const char *nameOf(Spelling s) {
    return s == Spelling::Normal ? "normal" : s == Spelling::Flat ? "flats" : "sharps";
}

// ---- One chord ----------------------------------------------------------------

struct ChordCase {
    const char *chord;
    Spelling spelling;
    const char *up;
    const char *down;
};

// Each row holds a chord, the spelling to write in, and the chord one semitone up and one down.
// Root and bass note move while the suffix stays: D7/F# in the normal spelling goes up to Eb7/G,
// since D goes to Eb and F# goes to G. A name from another row is read as its pitch, so Cb in the
// normal row goes down to Bb.
const ChordCase kChords[] = {
    {"G", Spelling::Normal, "G#", "F#"},
    {"G", Spelling::Flat, "Ab", "Gb"},
    {"G", Spelling::Sharp, "G#", "F#"},
    {"D7/F#", Spelling::Normal, "Eb7/G", "C#7/F"},
    {"D7/Gb", Spelling::Flat, "Eb7/G", "Db7/F"},
    {"D7/F#", Spelling::Sharp, "D#7/G", "C#7/F"},
    {"E", Spelling::Normal, "F", "Eb"},
    {"E", Spelling::Flat, "F", "Eb"},
    {"E", Spelling::Sharp, "F", "D#"},
    {"Eb", Spelling::Normal, "E", "D"},
    {"Eb", Spelling::Flat, "E", "D"},
    {"D#", Spelling::Sharp, "E", "D"},
    {"Am", Spelling::Normal, "Bbm", "G#m"},
    {"Am", Spelling::Flat, "Bbm", "Abm"},
    {"Am", Spelling::Sharp, "A#m", "G#m"},
    {"Bbm7", Spelling::Normal, "Bm7", "Am7"},
    {"Bbm7", Spelling::Flat, "Bm7", "Am7"},
    {"A#m7", Spelling::Sharp, "Bm7", "Am7"},
    {"Cmaj7", Spelling::Normal, "C#maj7", "Bmaj7"},
    {"Cmaj7", Spelling::Flat, "Dbmaj7", "Bmaj7"},
    {"Cmaj7", Spelling::Sharp, "C#maj7", "Bmaj7"},
    {"C#m", Spelling::Normal, "Dm", "Cm"},
    {"Dbm", Spelling::Flat, "Dm", "Cm"},
    {"C#m", Spelling::Sharp, "Dm", "Cm"},
    {"Dsus4", Spelling::Normal, "Ebsus4", "C#sus4"},
    {"F#m7b5", Spelling::Sharp, "Gm7b5", "Fm7b5"},
    {"Gadd9", Spelling::Flat, "Abadd9", "Gbadd9"},
    // A note of another row is read as its pitch and written in the row.
    {"Bb", Spelling::Sharp, "B", "A"},
    {"D#m9", Spelling::Normal, "Em9", "Dm9"},
    {"Eb/Bb", Spelling::Sharp, "E/B", "D/A"},
    {"A#", Spelling::Flat, "B", "A"},
    {"Db7b9", Spelling::Sharp, "D7b9", "C7b9"},
    {"Cb", Spelling::Normal, "C", "Bb"},
    {"E#m", Spelling::Flat, "Gbm", "Em"},
    {"B#", Spelling::Sharp, "C#", "B"},
    {"Fb/Cb", Spelling::Sharp, "F/C", "D#/A#"},
    // No-chord marks and the repeat and bar tokens are not chords.
    {"N.C.", Spelling::Normal, "N.C.", "N.C."},
    {"NC", Spelling::Flat, "NC", "NC"},
    {"n.c.", Spelling::Sharp, "n.c.", "n.c."},
    {"N.C", Spelling::Normal, "N.C", "N.C"},
    {"x2", Spelling::Normal, "x2", "x2"},
    {"||:", Spelling::Normal, "||:", "||:"},
    // Section names and cues written in a chord's place are words, not chords.
    {"Chorus", Spelling::Normal, "Chorus", "Chorus"},
    {"Pre-Chorus 2", Spelling::Flat, "Pre-Chorus 2", "Pre-Chorus 2"},
    {"Bridge", Spelling::Sharp, "Bridge", "Bridge"},
    {"Coda", Spelling::Normal, "Coda", "Coda"},
    {"D.S. al Coda", Spelling::Flat, "D.S. al Coda", "D.S. al Coda"},
    {"Ending", Spelling::Normal, "Ending", "Ending"},
    {"Break", Spelling::Sharp, "Break", "Break"},
    {"Fill", Spelling::Normal, "Fill", "Fill"},
    // ... while every suffix spelled in letters still moves.
    {"Emadd9", Spelling::Normal, "Fmadd9", "Ebmadd9"},
    {"Amin7", Spelling::Flat, "Bbmin7", "Abmin7"},
    {"Bbsus2", Spelling::Sharp, "Bsus2", "Asus2"},
    {"Caug", Spelling::Normal, "C#aug", "Baug"},
    {"Cdim7", Spelling::Flat, "Dbdim7", "Bdim7"},
    {"Cm(maj7)", Spelling::Sharp, "C#m(maj7)", "Bm(maj7)"},
    {"G7alt", Spelling::Normal, "G#7alt", "F#7alt"},
    {"Dmi7", Spelling::Normal, "Ebmi7", "C#mi7"},
    {"Gno3", Spelling::Flat, "Abno3", "Gbno3"},
    {"Co7", Spelling::Normal, "C#o7", "Bo7"},
    {"Do", Spelling::Normal, "Ebo", "C#o"},
    {"Cmsus4/Bb", Spelling::Sharp, "C#msus4/B", "Bmsus4/A"},
    {"Fma7", Spelling::Flat, "Gbma7", "Ema7"},
    {"C\u00f87", Spelling::Normal, "C#\u00f87", "B\u00f87"},
    {"Ch7", Spelling::Sharp, "C#h7", "Bh7"},
    // An annotation in a chord's place ("[*Coda]" of a ChordPro file) is text.
    {"*Coda", Spelling::Sharp, "*Coda", "*Coda"},
    {"*Break, Bass only", Spelling::Flat, "*Break, Bass only", "*Break, Bass only"},
    {"*", Spelling::Normal, "*", "*"},
    {"", Spelling::Normal, "", ""},
};

TEST(TransposeChord, EachChordUpAndDownInEachSpelling)
{
    for (const ChordCase &c : kChords) {
        const QString chord = QString::fromUtf8(c.chord);
        // true moves up and false moves down, and the result is written in c.spelling's row.
        EXPECT_EQ(TFormatText::TransposeChord(chord, true, c.spelling), QString::fromUtf8(c.up))
            << c.chord << " up, " << nameOf(c.spelling);
        EXPECT_EQ(TFormatText::TransposeChord(chord, false, c.spelling), QString::fromUtf8(c.down))
            << c.chord << " down, " << nameOf(c.spelling);
    }
    // The N, F and S forms fix the normal, flat and sharp spellings. Bb up in the sharp spelling
    // gives B.
    EXPECT_EQ(TFormatText::TransposeChordN("G", true), "G#");
    EXPECT_EQ(TFormatText::TransposeChordF("G", true), "Ab");
    EXPECT_EQ(TFormatText::TransposeChordS("Bb", true), "B");
}

TEST(TransposeChord, TwelveStepsComeBackToTheRowSpelling)
{
    const Spelling spellings[] = {Spelling::Normal, Spelling::Flat, Spelling::Sharp};
    for (Spelling s : spellings) {
        for (const ChordCase &c : kChords) {
            if (c.spelling != s)
                continue;
            // up and down start from the same chord and take twelve steps in opposite directions.
            QString up = QString::fromUtf8(c.chord);
            QString down = up;
            for (int i = 0; i < 12; ++i) {
                up = TFormatText::TransposeChord(up, true, s);
                down = TFormatText::TransposeChord(down, false, s);
            }
            // A name of another row comes back in the row's own spelling;
            // the property test over the databases checks the pitch.
            if (TFormatText::TransposeChord(TFormatText::TransposeChord(QString::fromUtf8(c.chord), true, s), false, s) !=
                QString::fromUtf8(c.chord))
                continue;
            // Chords that do not come back after one step up and one down were skipped above. Bb
            // in the sharp spelling goes up to B and back to A#. Every other chord must return to
            // its own text after twelve steps either way.
            EXPECT_EQ(up, QString::fromUtf8(c.chord)) << c.chord << ", " << nameOf(s);
            EXPECT_EQ(down, QString::fromUtf8(c.chord)) << c.chord << ", " << nameOf(s);
        }
    }
}

// ---- Lines --------------------------------------------------------------------

TEST(TransposeLine, OnlyTextInsideBracketsMoves)
{
    struct Case {
        const char *line;
        const char *up;
    };
    // The moved text runs from an opening bracket to its closing bracket, or to the end of the
    // line if none closes it. In [[C]x] only C moves. Bare names before the chords, such as "A Bb
    // C", and bracketed words or no-chord marks stay as written.
    const Case cases[] = {
        {"[G]Amazing [D7/F#]grace", "[G#]Amazing [Eb7/G]grace"},
        {"A Bb C [G]Every Day", "A Bb C [G#]Every Day"},
        // An unclosed chord is moved up to the end of its line.
        {"[G]Hello [Am world", "[G#]Hello [Bbm world"},
        {"{c:Intro: [G] [C]}", "{c:Intro: [G#] [C#]}"},
        {"[[C]x]", "[[C#]x]"},
        {"no chords", "no chords"},
        {"[N.C.] [G] [NC]", "[N.C.] [G#] [NC]"},
        {"[Chorus] [G]la [Bridge]", "[Chorus] [G#]la [Bridge]"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TFormatText::TransposeLine(QString::fromUtf8(c.line), true, Spelling::Normal),
                  QString::fromUtf8(c.up))
            << c.line;
}

// ---- Key field ----------------------------------------------------------------

TEST(TransposeKey, KeyMovesThroughTheKeyNames)
{
    struct Case {
        const char *key;
        Spelling spelling;
        char direction;
        const char *moved;
    };
    const Case cases[] = {
        {"Bb", Spelling::Normal, '+', "B"},
        {"Bb", Spelling::Normal, '-', "A"},
        {"Am", Spelling::Normal, '+', "Bbm"},
        {"F#m", Spelling::Normal, '-', "Fm"},
        {"C#m", Spelling::Normal, '+', "Dm"},
        {"C#", Spelling::Sharp, '-', "C"},
        {"E", Spelling::Sharp, '-', "D#"},
        {"Eb", Spelling::Normal, '+', "E"},
        {"E", Spelling::Flat, '-', "Eb"},
        {"Ebm", Spelling::Flat, '-', "Dm"},
        {"Abm7", Spelling::Flat, '+', "Am7"},
        {"am", Spelling::Normal, '+', "Bbm"},  // root found whatever its case
        {"", Spelling::Normal, '+', ""},
        // A root that is no key name stays, in either direction.
        {"H", Spelling::Normal, '-', "H"},
        {"Hm", Spelling::Normal, '+', "Hm"},
        {"Cb", Spelling::Flat, '-', "Cb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyChange(QString::fromUtf8(c.key), QChar(c.direction), KeyNamesOf(c.spelling)),
                  QString::fromUtf8(c.moved))
            << c.key << " " << c.direction << " " << nameOf(c.spelling);
}

TEST(TransposeKey, KeyIsRespelledAtTheStart)
{
    struct Case {
        const char *key;
        Spelling spelling;
        const char *respelled;
    };
    const Case cases[] = {
        {"Dbm", Spelling::Normal, "C#m"}, {"A#", Spelling::Normal, "Bb"},
        {"Cb", Spelling::Normal, "B"},    {"F#m", Spelling::Flat, "Gbm"},
        {"Cb", Spelling::Flat, "Cb"},     {"Fb", Spelling::Sharp, "E"},
        {"Cb", Spelling::Sharp, "B"},     {"Bb", Spelling::Sharp, "A#"},
        {"Em", Spelling::Sharp, "Em"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChangeEditKey(QString::fromUtf8(c.key), c.spelling), QString::fromUtf8(c.respelled))
            << c.key << " " << nameOf(c.spelling);
    // Dbm at the start in the normal spelling, then one step up.
    EXPECT_EQ(KeyChange(ChangeEditKey("Dbm", Spelling::Normal), u'+', KeyNamesOf(Spelling::Normal)),
              "Dm");
}

TEST(TransposeKey, SongIsRespelledAfterBracketsAndSlashes)
{
    const QStringList song = {"[G]Amazing [D7/F#]grace", "[Ab]x [C/Db] [Fb] [E#]", "Gb Ab [Bb]"};
    // The song goes in as lines and comes out as new lines, with one line for each line given.
    EXPECT_EQ(ChangeTheKey(song, Spelling::Normal),
              (QStringList{"[G]Amazing [D7/F#]grace", "[G#]x [C/C#] [E] [F]", "Gb Ab [Bb]"}));
    EXPECT_EQ(ChangeTheKey(song, Spelling::Flat),
              (QStringList{"[G]Amazing [D7/Gb]grace", "[Ab]x [C/Db] [Fb] [F]", "Gb Ab [Bb]"}));
    EXPECT_EQ(ChangeTheKey(song, Spelling::Sharp),
              (QStringList{"[G]Amazing [D7/F#]grace", "[G#]x [C/C#] [Fb] [E#]", "Gb Ab [A#]"}));
}

TEST(TransposeKey, PositionChoosesTheSpelling)
{
    // The position is the selected spelling's index held as text.
    EXPECT_EQ(SpellingFromPosition("0"), Spelling::Normal);
    EXPECT_EQ(SpellingFromPosition("1"), Spelling::Flat);
    EXPECT_EQ(SpellingFromPosition("2"), Spelling::Sharp);
    // Anything else counts as normal instead of leaving no row to spell with.
    for (const char *odd : {"3", "-1", "", "01", "x"})
        EXPECT_EQ(SpellingFromPosition(odd), Spelling::Normal) << odd;
    // The flat row starts at E and has twelve names.
    EXPECT_EQ(KeyNamesOf(Spelling::Flat),
              (QStringList{"E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "C", "Db", "D", "Eb"}));
}

// ---- The mode -----------------------------------------------------------------

const QStringList kSong = {
    "{c:Intro:G C}",
    "[G]Amazing [D7/F#]grace",
    "{cl:Em D}",
    "{c:Outro: G}",
    "",
    "  ",
};

struct TransposeModeFixture : ::testing::Test {
    TFormatText ft;
    TTransposeMode mode{ft};
    QStringList bracketList;
    // buttons maps button names to their enabled states. done is expected to return this same map.
    // bracketList is passed to start and done as their list of records.
    TTransposeMode::ButtonStates buttons{{"btnOpen", true}, {"btnReload", false},
                                         {"btnUndo", true}, {"btnFormat", true}};
};

TEST_F(TransposeModeFixture, OneStepInEachSpellingAndBackAtDone)
{
    // The start only brackets the bare chords; nothing is spelled anew.
    const QStringList started{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace", "{cl: [Em] [D]}", "{c:Outro: [G]}",
                              "", "  "};
    struct Case {
        const char *position;
        QStringList upLines;
        const char *upKey;
        QStringList doneAfterUp;
    };
    // The positions 0, 1 and 2 pick the normal, flat and sharp rows. G goes up to G# in the normal
    // and sharp rows and to Ab in the flat one. D goes up to Eb in the normal and flat rows and to
    // D# in the sharp one. Em goes up to Fm in every row.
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
        for (const bool back : {true, false}) {
            SCOPED_TRACE(std::string(c.position) + (back ? " up and down" : " up"));
            // Each run builds its own engine and mode, so nothing carries over from one run to the
            // next.
            TFormatText engine;
            TTransposeMode m(engine);
            QStringList records;
            TTransposeMode::Song song{kSong, "G"};
            // start returns an empty string when it succeeds and relabels the button as Done. The
            // key is not respelled at start: it is still G.
            ASSERT_EQ(m.start(song, false, c.position, buttons, records), "");
            EXPECT_TRUE(m.active());
            EXPECT_EQ(m.caption(), "Done");
            EXPECT_EQ(song.lines, started);
            EXPECT_EQ(song.key, "G");

            ASSERT_EQ(m.step(song, true), "");
            // Blank lines stay where they are.
            EXPECT_EQ(song.lines, c.upLines);
            EXPECT_EQ(song.key, c.upKey);
            if (back) {
                // The step down undoes the step up, giving back exactly the started lines and the
                // key G.
                ASSERT_EQ(m.step(song, false), "");
                EXPECT_EQ(song.lines, started);
                EXPECT_EQ(song.key, "G");
            }

            // done hands back the button map given to start. It takes the brackets out of the
            // label lines again, so "{c:Intro: [G#] [C#]}" turns back into "{c:Intro:G# C#}".
            EXPECT_EQ(m.done(song, records), buttons);
            EXPECT_FALSE(m.active());
            EXPECT_EQ(m.caption(), "Transpose");
            EXPECT_TRUE(records.isEmpty());
            // gaveBack is true only when the steps cancel out. Then the lines are kSong exactly as
            // given, spacing included.
            EXPECT_EQ(m.gaveBack(), back);
            // Steps that cancel out give the song back as it was; one step
            // moves the chords and leaves each label's spelling alone.
            EXPECT_EQ(song.lines, back ? kSong : c.doneAfterUp);
            EXPECT_EQ(song.key, back ? "G" : c.upKey);
        }
    }
}

TEST_F(TransposeModeFixture, TwelveStepsUpGiveBackTheSong)
{
    TTransposeMode::Song song{{"[G]Amazing [D7/F#]grace", "[Bbm7]how [C#]sweet [N.C.]", "{cl:A B}"},
                              "Dbm"};
    // The key Dbm is not in the normal row, which lists C#.
    ASSERT_EQ(mode.start(song, false, "0", buttons, bracketList), "");
    const TTransposeMode::Song started = song;
    for (int i = 0; i < 12; ++i)
        mode.step(song, true);
    // Every chord was moved, so each is in the row's spelling, as the key is.
    EXPECT_EQ(song.lines, started.lines);
    // After twelve steps the lines are unchanged, because every chord was already in the normal
    // row. The key now reads C#m, the normal row's name for the pitch of Dbm.
    EXPECT_EQ(song.key, "C#m");
    for (int i = 0; i < 12; ++i)
        mode.step(song, false);
    EXPECT_EQ(song.lines, started.lines);
    // Twelve steps back cancel out, and the key returns to Dbm as it was given.
    EXPECT_EQ(song.key, "Dbm");
    mode.done(song, bracketList);
    // Net zero steps let done restore the label line "{cl:A B}" without brackets.
    EXPECT_EQ(song.lines,
              (QStringList{"[G]Amazing [D7/F#]grace", "[Bbm7]how [C#]sweet [N.C.]", "{cl:A B}"}));
}

TEST_F(TransposeModeFixture, RefusalsChangeNothing)
{
    TTransposeMode::Song empty{{}, "G"};
    // An empty song is refused with a message in two CR LF lines, and the mode stays inactive.
    EXPECT_EQ(mode.start(empty, false, "0", buttons, bracketList),
              "Sorry, you need to\r\nhave a file loaded");
    EXPECT_FALSE(mode.active());

    TTransposeMode::Song song{{"{cl:G}", "[Ab]x"}, "Ab"};
    // The formatted flag set to true is refused too, and song and records are left untouched.
    EXPECT_EQ(mode.start(song, true, "0", buttons, bracketList),
              "The file must be in\r\nthe UnFormatted view.");
    EXPECT_FALSE(mode.active());
    EXPECT_EQ(song.lines, (QStringList{"{cl:G}", "[Ab]x"}));
    EXPECT_EQ(song.key, "Ab");
    EXPECT_TRUE(bracketList.isEmpty());

    // step before a successful start returns a message and changes nothing.
    EXPECT_EQ(mode.step(song, true), "Please click the\r\nTranspose button.");
    EXPECT_EQ(song.lines, (QStringList{"{cl:G}", "[Ab]x"}));
    EXPECT_EQ(song.key, "Ab");
}

TEST_F(TransposeModeFixture, UnknownPositionSpellsNormallyAndKeepsTheChords)
{
    TTransposeMode::Song song{{"[G]x [Ab]y"}, "Am"};
    // 7 is no known position, so the normal row is used. G goes to G#, Ab goes to A, and the key
    // Am goes to Bbm.
    ASSERT_EQ(mode.start(song, false, "7", buttons, bracketList), "");
    EXPECT_EQ(mode.keyNames(), KeyNamesOf(Spelling::Normal));
    mode.step(song, true);
    EXPECT_EQ(song.lines, QStringList{"[G#]x [A]y"});
    EXPECT_EQ(song.key, "Bbm");
}

TEST_F(TransposeModeFixture, KeyNamesFollowEachStart)
{
    TTransposeMode::Song song{{"[G]x"}, "G"};
    // The first run uses the normal row; done must end it before the next start.
    mode.start(song, false, "0", buttons, bracketList);
    mode.done(song, bracketList);
    mode.start(song, false, "1", buttons, bracketList);
    // The second start, with position 1, takes the flat row, so G now steps to Ab in the chords
    // and in the key alike.
    EXPECT_EQ(mode.keyNames(), KeyNamesOf(Spelling::Flat));
    mode.step(song, true);
    EXPECT_EQ(song.key, "Ab");
    EXPECT_EQ(song.lines, QStringList{"[Ab]x"});
}

TEST_F(TransposeModeFixture, SpellingChangedDuringTheModeMovesChordsNotKeyNames)
{
    TTransposeMode::Song song{{"[G]x"}, "G"};
    mode.start(song, false, "0", buttons, bracketList);
    // The new spelling applies to chords only. The key keeps the row taken at start, so the chord
    // G moves to Ab while the key G moves to G#.
    mode.setSpelling(Spelling::Flat);
    mode.step(song, true);
    EXPECT_EQ(song.lines, QStringList{"[Ab]x"});
    EXPECT_EQ(song.key, "G#");
}

TEST_F(TransposeModeFixture, DoneAlwaysEndsTheMode)
{
    // A song of blank lines keeps them through a step, and Done ends the
    // mode whatever the editor holds.
    TTransposeMode::Song song{{"", " "}, ""};
    // An empty key and blank lines are accepted: start needs only some line to be present.
    ASSERT_EQ(mode.start(song, false, "0", buttons, bracketList), "");
    mode.step(song, true);
    EXPECT_EQ(song.lines, (QStringList{"", " "}));
    EXPECT_EQ(mode.done(song, bracketList), buttons);
    EXPECT_FALSE(mode.active());
}

}  // namespace
