/*
 * Checks three text helpers. toIntIn reads an integer text, in decimal or "$" hex with spaces
 * around it, and clamps it into a range, but throws on a text that is no number. fieldAt picks one
 * separated field by its index. listFiles lists the folder entries that match a pattern but passes
 * over files that carry a random suffix after their real name.
 */
#include "platform/Error.h"
#include "platform/TextFields.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace tavrel::platform;
using tavrel::test::TestEnv;

// Each row traces one case: "-7" parses to -7 and is raised to the low bound 0, "501" is lowered
// to 500, and " $1F " is read as hex 31 in spite of its spaces.
TEST(TextFields, NumbersAreBroughtIntoRangeAndNonNumbersRefused) {
    const struct { const char *text; int expected; } cases[] = {
        {"12", 12}, {" $1F ", 31}, {"-7", 0}, {"501", 500}, {"500", 500},
    };
    for (const auto &c : cases)
        EXPECT_EQ(toIntIn(c.text, 0, 500), c.expected) << c.text;
    // The try and FAIL pattern checks both the error's class name and its exact message, which
    // EXPECT_THROW alone could not.
    try {
        toIntIn("12pt", 0, 500);
        FAIL() << "a text that is no number must be refused, not clamped";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EConvertError");
        EXPECT_EQ(e.message(), "'12pt' is not a valid integer value");
    }
}

TEST(TextFields, FieldAtCountsEmptyFieldsAndGivesNothingOutside) {
    const struct { const char *source; int index; const char *field; } cases[] = {
        {"a,b,c", 0, "a"}, {"a,b,c", 2, "c"}, {"a,,c", 1, ""}, {"a,b,", 2, ""},
        {"a,b,c", 3, ""},  {"a,b,c", -1, ""}, {"", 0, ""},
    };
    // Empty fields count toward the index, so "a,b," has an empty field at index 2. An index
    // outside the fields, or an empty source, gives the empty string and no error.
    for (const auto &c : cases)
        EXPECT_EQ(fieldAt(c.source, c.index, u','), QString(c.field)) << c.source << " @" << c.index;
}

TEST(TextFields, FolderListsPassOverWhatAKilledSaveLeft) {
    const QString dir = TestEnv::home() + "/list/";
    // The two names with a random suffix match the patterns but must not be listed, while
    // "Guitar.dat.bak" is listed.
    for (const char *name : {"Dark.qss", "Dark.qss.aB3dEf", "Guitar.dat", "Guitar.dat.QwErTy", "Guitar.dat.bak"})
        TestEnv::writeFile(dir + name, "x");
    const struct { const char *pattern; QStringList listed; } cases[] = {
        {"*.qss*", {"Dark.qss"}},
        {"*.dat*", {"Guitar.dat", "Guitar.dat.bak"}},
    };
    for (const auto &c : cases) {
        QStringList found;
        listFiles(c.pattern, dir, found);
        // Sorting makes the comparison independent of the order in which listFiles appends names.
        found.sort();
        EXPECT_EQ(found, c.listed) << c.pattern;
    }
}

