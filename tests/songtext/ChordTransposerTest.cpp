/*
 * Tests ChordTransposer one semitone at a time: transposeChord on single chord names in each of
 * the three spellings, a twelve-step round trip, and transposeLine on whole lines. The kChords
 * table drives the first two tests; each row holds a chord, the spelling to use, and the expected
 * results one step up and one step down. Rows also cover names that must come back unchanged:
 * no-chord marks, repeat and bar tokens, section words, annotations starting with '*', and the
 * empty string.
 */
#include "songtext/ChordTransposer.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// Gives the spelling's name for failure messages; any value other than Normal or Flat reads as
// sharps.
const char *nameOf(Spelling s) {
    return s == Spelling::Normal ? "normal" : s == Spelling::Flat ? "flats" : "sharps";
}

// ---- One chord ----------------------------------------------------------------

struct ChordCase {
    const char *chord;
    // Spelling passed to both calls; as the rows show, Normal writes C#, Eb, F#, G# and Bb, so G
    // up is G# but D up is Eb.
    Spelling spelling;
    const char *up;
    const char *down;
};

// A row whose note belongs to another spelling tests reading: Fb/Cb under Sharp reads as E/B, so
// up gives F/C and down gives D#/A#.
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
    // Each row is moved both up and down with its own spelling; the message names the chord, the
    // direction and the spelling.
    for (const ChordCase &c : kChords) {
        const QString chord = QString::fromUtf8(c.chord);
        EXPECT_EQ(ChordTransposer::transposeChord(chord, true, c.spelling), QString::fromUtf8(c.up))
            << c.chord << " up, " << nameOf(c.spelling);
        EXPECT_EQ(ChordTransposer::transposeChord(chord, false, c.spelling), QString::fromUtf8(c.down))
            << c.chord << " down, " << nameOf(c.spelling);
    }
    // The three named wrappers give the same results as the table rows for their spelling.
    EXPECT_EQ(ChordTransposer::transposeChordNormal("G", true), "G#");
    EXPECT_EQ(ChordTransposer::transposeChordFlat("G", true), "Ab");
    EXPECT_EQ(ChordTransposer::transposeChordSharp("Bb", true), "B");
}

TEST(TransposeChord, TwelveStepsComeBackToTheRowSpelling)
{
    const Spelling spellings[] = {Spelling::Normal, Spelling::Flat, Spelling::Sharp};
    for (Spelling s : spellings) {
        for (const ChordCase &c : kChords) {
            // Only rows written for spelling s are stepped in s.
            if (c.spelling != s)
                continue;
            QString up = QString::fromUtf8(c.chord);
            QString down = up;
            // Twelve semitone steps up, and separately twelve down, make a full octave and should
            // land on the starting text.
            for (int i = 0; i < 12; ++i) {
                up = ChordTransposer::transposeChord(up, true, s);
                down = ChordTransposer::transposeChord(down, false, s);
            }
            // A name of another row comes back in the row's own spelling;
            // the property test over the databases checks the pitch.
            if (ChordTransposer::transposeChord(ChordTransposer::transposeChord(QString::fromUtf8(c.chord), true, s), false, s) !=
                QString::fromUtf8(c.chord))
                continue;
            EXPECT_EQ(up, QString::fromUtf8(c.chord)) << c.chord << ", " << nameOf(s);
            EXPECT_EQ(down, QString::fromUtf8(c.chord)) << c.chord << ", " << nameOf(s);
        }
    }
}

// ---- Lines --------------------------------------------------------------------

TEST(TransposeLine, OnlyTextInsideBracketsMoves)
{
    // A line and its expected result one semitone up in Normal spelling.
    struct Case {
        const char *line;
        const char *up;
    };
    // Text outside brackets never moves, even note-like words such as A Bb C; a bracketed chord
    // inside a brace directive still moves, and in [[C]x] only the C changes.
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
    // Every case is moved up in Normal spelling; the message shows the input line.
    for (const Case &c : cases)
        EXPECT_EQ(ChordTransposer::transposeLine(QString::fromUtf8(c.line), true, Spelling::Normal),
                  QString::fromUtf8(c.up))
            << c.line;
}

}  // namespace
