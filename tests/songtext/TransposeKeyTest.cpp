/*
 * Tests the key-field helpers. keyChange moves a key one semitone through a row of key names, and
 * keyNamesOf gives the row for a spelling. respellKey and respellSong rename a key or a song's
 * chords into a spelling, and spellingFromPosition maps a position string to a spelling. The key
 * is respelled once at the start, and each step then moves it within the chosen row.
 */
#include "songtext/TransposeKey.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// Gives the label that failing cases print for a spelling.
const char *nameOf(Spelling s) {
    return s == Spelling::Normal ? "normal" : s == Spelling::Flat ? "flats" : "sharps";
}

TEST(TransposeKey, KeyMovesThroughTheKeyNames)
{
    struct Case {
        const char *key;
        Spelling spelling;
        char direction;
        const char *moved;
    };
    // The suffix after the root is kept, as "m7" is in Abm7 to Am7. The normal row mixes names: F#
    // and C#, but Bb and Eb, so Am goes up to Bbm and F#m goes down to Fm. Cb is not in the flat
    // row, so it stays put.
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
        EXPECT_EQ(keyChange(QString::fromUtf8(c.key), QChar(c.direction), keyNamesOf(c.spelling)),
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
    // Each key gets the chosen row's name for its pitch: Dbm becomes C#m in the normal spelling
    // and Bb becomes A# in the sharp one. Cb becomes B in the normal and sharp spellings but stays
    // Cb in the flat one.
    const Case cases[] = {
        {"Dbm", Spelling::Normal, "C#m"}, {"A#", Spelling::Normal, "Bb"},
        {"Cb", Spelling::Normal, "B"},    {"F#m", Spelling::Flat, "Gbm"},
        {"Cb", Spelling::Flat, "Cb"},     {"Fb", Spelling::Sharp, "E"},
        {"Cb", Spelling::Sharp, "B"},     {"Bb", Spelling::Sharp, "A#"},
        {"Em", Spelling::Sharp, "Em"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(respellKey(QString::fromUtf8(c.key), c.spelling), QString::fromUtf8(c.respelled))
            << c.key << " " << nameOf(c.spelling);
    // Dbm at the start in the normal spelling, then one step up.
    EXPECT_EQ(keyChange(respellKey("Dbm", Spelling::Normal), u'+', keyNamesOf(Spelling::Normal)),
              "Dm");
}

TEST(TransposeKey, SongIsRespelledAfterBracketsAndSlashes)
{
    // Only note names inside brackets are respelled, bass notes after a slash included; the bare
    // "Gb Ab" outside brackets stays. E# becomes F in the normal and flat spellings. Fb becomes E
    // only in the normal one.
    const QStringList song = {"[G]Amazing [D7/F#]grace", "[Ab]x [C/Db] [Fb] [E#]", "Gb Ab [Bb]"};
    EXPECT_EQ(respellSong(song, Spelling::Normal),
              (QStringList{"[G]Amazing [D7/F#]grace", "[G#]x [C/C#] [E] [F]", "Gb Ab [Bb]"}));
    EXPECT_EQ(respellSong(song, Spelling::Flat),
              (QStringList{"[G]Amazing [D7/Gb]grace", "[Ab]x [C/Db] [Fb] [F]", "Gb Ab [Bb]"}));
    EXPECT_EQ(respellSong(song, Spelling::Sharp),
              (QStringList{"[G]Amazing [D7/F#]grace", "[G#]x [C/C#] [Fb] [E#]", "Gb Ab [A#]"}));
}

TEST(TransposeKey, PositionChoosesTheSpelling)
{
    EXPECT_EQ(spellingFromPosition("0"), Spelling::Normal);
    EXPECT_EQ(spellingFromPosition("1"), Spelling::Flat);
    EXPECT_EQ(spellingFromPosition("2"), Spelling::Sharp);
    // Anything else counts as normal instead of leaving no row to spell with.
    for (const char *odd : {"3", "-1", "", "01", "x"})
        EXPECT_EQ(spellingFromPosition(odd), Spelling::Normal) << odd;
    EXPECT_EQ(keyNamesOf(Spelling::Flat),
              (QStringList{"E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "C", "Db", "D", "Eb"}));
}

}  // namespace
