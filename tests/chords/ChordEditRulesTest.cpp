#include "chords/ChordEditRules.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tavrel;

TEST(ChordEditRules, HalfStepsWrapAtBothEndsOfTheNoteList) {
    using chords::ChordEditRules::stepNote;
    const struct {
        const char *from;
        bool up;
        const char *to;
    } cases[] = {
        {"G#7", true, "E1"}, {"E1", false, "G#7"}, {"E3", true, "F3"},  {"F3", true, "F#3"},
        {"D#3", false, "D3"}, {"e3", true, "F3"},  {"Bb3", true, "E1"}, {"", true, "E1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(stepNote(c.from, c.up), c.to) << c.from << (c.up ? " up" : " down");
    EXPECT_THROW(stepNote("Bb3", false), Error);
    EXPECT_THROW(stepNote("", false), Error);
}

TEST(ChordEditRules, OpenStringsAreRaisedAnOctave) {
    using chords::ChordEditRules::openStringNotes;
    EXPECT_EQ(openStringNotes("32", {"E3", "A3", "D4", "G4", "B4", "E5"}), "32,E4,A4,D5,G5,B5,E6");
    EXPECT_EQ(openStringNotes("12", {"G4", "C#4", "E4", "A4"}), "12,G5,C#5,E5,A5");
}

TEST(ChordEditRules, EditKeepsOnePreferredLinePerName) {
    using chords::ChordEditRules::editLines;
    const QStringList lines = {"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "7:X,0,7,6,5,5<A>13",
                               "3:X,3,2,0,1,0<C>11"};
    // Ticking a variation un-prefers every other preferred line of the name,
    // even a file that already had two.
    auto r = editLines(lines, 1, {"X", "0", "2", "2", "2", "5"}, "A", true);
    ASSERT_TRUE(r.passes);
    EXPECT_EQ(r.lines, QStringList({"2:X,0,2,2,2,0<A>01", "5:X,0,2,2,2,5<A>12", "7:X,0,7,6,5,5<A>03",
                                    "3:X,3,2,0,1,0<C>11"}));
    EXPECT_TRUE(r.namesWithoutPreferred.isEmpty());

    // A rename: the name written counts, not the one the line had.
    r = editLines(lines, 0, {"X", "3", "2", "0", "1", "0"}, "C", true);
    ASSERT_TRUE(r.passes);
    EXPECT_EQ(r.lines.at(0), "3:X,3,2,0,1,0<C>11");
    EXPECT_EQ(r.lines.at(3), "3:X,3,2,0,1,0<C>01");

    // Clearing the only preferred line of a name is allowed, with a warning.
    r = editLines(lines, 3, {"X", "3", "2", "0", "1", "0"}, "C", false);
    EXPECT_TRUE(r.passes);
    EXPECT_EQ(r.namesWithoutPreferred, QStringList({"C"}));
    EXPECT_EQ(r.line, "3:X,3,2,0,1,0<C>01");

    // Renaming the only preferred line of a name away from the lines it
    // keeps leaves them without one; renaming a line that was not preferred,
    // or the last line of its name, leaves no name behind without one.
    const struct {
        int index;
        QString name;
        bool preferred;
        QStringList without;
    } renames[] = {
        {0, "Am", true, {"A"}},
        {0, "Am", false, {"Am", "A"}},
        {1, "Am", true, {}},
        {2, "Cmaj7", true, {}},
        {0, "C", false, {"A"}},  // the C there stays preferred, the A left behind has none
    };
    for (const auto &c : renames) {
        r = editLines({"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "3:X,3,2,0,1,0<C>11"}, c.index,
                      {"X", "0", "2", "2", "2", "0"}, c.name, c.preferred);
        EXPECT_TRUE(r.passes);
        EXPECT_EQ(r.namesWithoutPreferred, c.without) << c.index << " " << c.name.toStdString();
    }

    // A refused edit changes no line at all.
    r = editLines(lines, 1, {"1", "2", "3", "5", "X", "X"}, "A", true);
    EXPECT_FALSE(r.passes);
    EXPECT_EQ(r.lines, lines);

    EXPECT_THROW(editLines(lines, 1, {"X", "0", "2", "2", "2", "5"}, "A,m", true), Error);
    EXPECT_THROW(editLines(lines, 4, {"X", "0", "2", "2", "2", "5"}, "A", true), Error);
}
