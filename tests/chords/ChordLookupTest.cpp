/*
 * Checks that the database header label drops only the text after the last dot of a file name, and
 * keeps a name without a dot, or an empty one, whole.
 */
#include "chords/ChordLookup.h"

#include <gtest/gtest.h>

using namespace tavrel;

TEST(ChordLookup, DatabaseNamesDropOnlyTheExtension) {
    using chords::ChordLookup::databaseHeaderLabel;
    EXPECT_EQ(databaseHeaderLabel("My.G.dat"), "Database: My.G");
    EXPECT_EQ(databaseHeaderLabel("Chord.dat"), "Database: Chord");
    EXPECT_EQ(databaseHeaderLabel("Chord.dat.bak"), "Database: Chord.dat");
    EXPECT_EQ(databaseHeaderLabel("NoDot"), "Database: NoDot");
    EXPECT_EQ(databaseHeaderLabel(""), "Database: ");
}
