#include "songtext/InsertionPlace.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// A formatted view: a label, a pair, a tab block, an empty line and a last
// chord line whose lyric was deleted.
const QStringList kView{"Verse:", "G   C", "Far away", "Start of Tab", "e|--3--|", "End of Tab", "", "D"};

TEST(InsertionPlace, TheFormattedViewKeepsPairsAndRawBlocksTogether) {
    const QList<InsertionPlace::Group> groups = InsertionPlace::groupsOf(kView, true);
    const QList<InsertionPlace::Group> expected{{0, 1, false}, {1, 2, false}, {3, 3, false}, {6, 1, false},
                                                {7, 1, true}};
    EXPECT_TRUE(groups == expected);
    // A block never ended runs to the end and is open too.
    EXPECT_TRUE((InsertionPlace::groupsOf({"**x", "{sot}", "e|--|"}, true) ==
                 QList<InsertionPlace::Group>{{0, 1, false}, {1, 2, true}}));
    // Unformatted, every line stands alone.
    EXPECT_EQ(InsertionPlace::groupsOf(kView, false).size(), kView.size());
}

TEST(InsertionPlace, ACaretSendsNewLinesToTheNearerEndOfItsGroup) {
    struct Case {
        const char *what;
        bool formatted;
        TextSpot caret;
        int at;
        bool fill;
    } cases[] = {
        {"start of a chord line", true, {1, 0}, 1, false},
        {"anywhere on a chord line", true, {1, 5}, 1, false},
        {"start of a lyric line", true, {2, 0}, 1, false},
        {"inside a lyric line", true, {2, 5}, 3, false},
        {"inside a tab block, near its start", true, {4, 1}, 3, false},
        {"inside a tab block, near its end", true, {4, 6}, 6, false},
        {"an empty line", true, {6, 0}, 6, true},
        {"a chord line with no lyric", true, {7, 1}, 7, false},
        {"the first half of a line", false, {2, 4}, 2, false},
        {"the second half of a line", false, {2, 5}, 3, false},
        {"a lyric line unformatted", false, {1, 5}, 2, false},
    };
    for (const Case &c : cases) {
        const InsertionPlace::Lines place = InsertionPlace::nearerEnd(kView, c.formatted, c.caret);
        EXPECT_EQ(place.at, c.at) << c.what;
        EXPECT_EQ(place.fill, c.fill) << c.what;
    }
    // Chord variations: before only from the very start of a group.
    EXPECT_EQ(InsertionPlace::startOrAfter(kView, true, {1, 0}).at, 1);
    EXPECT_EQ(InsertionPlace::startOrAfter(kView, true, {2, 0}).at, 3);
    EXPECT_EQ(InsertionPlace::startOrAfter(kView, true, {6, 0}).at, 6);
    EXPECT_EQ(InsertionPlace::startOrAfter(kView, true, {7, 1}).at, 7);
    // Around a selection: before its first group, after its last.
    EXPECT_EQ(InsertionPlace::before(kView, true, 2).at, 1);
    EXPECT_EQ(InsertionPlace::after(kView, true, 1).at, 3);
    EXPECT_EQ(InsertionPlace::after(kView, true, 4).at, 6);
    EXPECT_EQ(InsertionPlace::after(kView, true, 7).at, 7);
    EXPECT_EQ(InsertionPlace::lastLineTouched({1, 3}, {3, 0}), 2);
    EXPECT_EQ(InsertionPlace::lastLineTouched({1, 3}, {3, 1}), 3);
    EXPECT_EQ(InsertionPlace::lastLineTouched({1, 0}, {1, 0}), 1);
}

TEST(InsertionPlace, CopiedLinesAreClosedOffBeforeTheyGoIn) {
    struct Case {
        QStringList in;
        QStringList out;
    } cases[] = {
        {{"Chorus:", "G   C"}, {"Chorus:", "G   C", ""}},
        {{"Start of Tab", "e|--|"}, {"Start of Tab", "e|--|", "{eot}"}},
        {{"{solb}", "words"}, {"{solb}", "words", "{eolb}"}},
        {{"{scv}", "cv:C X 3 2 0 1 0"}, {"{scv}", "cv:C X 3 2 0 1 0", "{ecv}"}},
        {{"G   C", "Far away", "**softly"}, {"G   C", "Far away", "**softly"}},
        {{"{sot}", "x", "{eot}", "Intro:"}, {"{sot}", "x", "{eot}", "Intro:"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InsertionPlace::standingAlone(c.in), c.out) << c.in.join('|').toStdString();
}

}  // namespace
