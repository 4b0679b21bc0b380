#include "chords/ChordLookup.h"

#include <gtest/gtest.h>

using namespace tavrel;

TEST(ChordLookup, DatabaseNamesDropOnlyTheExtension) {
    using chords::ChordLookup::DatabaseLabel;
    EXPECT_EQ(DatabaseLabel("My.G.dat"), "Database: My.G");
    EXPECT_EQ(DatabaseLabel("Chord.dat"), "Database: Chord");
    EXPECT_EQ(DatabaseLabel("Chord.dat.bak"), "Database: Chord.dat");
    EXPECT_EQ(DatabaseLabel("NoDot"), "Database: NoDot");
    EXPECT_EQ(DatabaseLabel(""), "Database: ");
}
