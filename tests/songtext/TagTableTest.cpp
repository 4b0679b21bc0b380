/*
 * Checks the layout of TagTable, a flat array of 225 C strings cut into named TagGroup ranges,
 * each given by a first index and a count. The tests tie the group edges to exact indexes and
 * texts, then check that tagGroup, tagAt and headerTag read the same rows.
 */
#include "songtext/TagTable.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tavrel::songtext;

namespace {

TEST(TagTable, GroupsTileTheWholeTableWithoutGaps)
{
    // A missing or extra entry anywhere shifts every later group; the size and
    // the group boundaries catch that.
    const TagGroup groups[] = {TagAliasFrom,  TagAliasTo,     DroppedTags,   KeyNamesNormal,
                               KeyNamesSharp, KeyNamesFlat, NonChordTokens, HeaderTags};
    // next is the index where the following group must begin. Each group has to start exactly
    // where the one before it ended.
    int next = 0;
    for (const TagGroup &g : groups) {
        EXPECT_EQ(g.first, next);
        next += g.count;
    }
    EXPECT_EQ(next, 225);
    EXPECT_EQ(TagTable.size(), 225u);
    // No entry may be null or empty.
    for (const char *entry : TagTable) {
        ASSERT_NE(entry, nullptr);
        EXPECT_GT(std::strlen(entry), 0u);
    }
}

TEST(TagTable, EntriesAtGroupEdgesAndQuirks)
{
    struct Case {
        int index;
        const char *text;
    };
    // The key name rows start at 134, 146 and 158, twelve each, so Eb at 145 and D#at 157 close
    // the normal and sharp rows. 170 opens NonChordTokens, and HeaderTags runs from 217 to 224.
    // {book at 111 and 126, and {footer at 127 and 133, hold the same text twice.
    const Case cases[] = {
        {0, "{subtitle"},          {3, "{title:"},       {28, "{meta: "},
        {31, "{ca "},              {34, "{c: "},         {49, "{comment:intro"},
        {50, "{st"},               {53, "{t"},           {78, "{"},
        {81, "{ca: "},             {99, "{c:Intro"},     {100, "{zoom"},
        {111, "{book"},            {126, "{book"},       {127, "{footer"},
        {133, "{footer"},          {134, "E"},           {140, "Bb"},
        {145, "Eb"},               {152, "A#"},          {157, "D#"},
        {160, "Gb"},               {167, "Db"},          {170, "1x"},
        {190, "/"},                {196, "nc"},          {213, "x9X"},
        {216, "X10"},              {217, "{t:"},         {224, "{cdb:"},
    };
    for (const Case &c : cases)
        EXPECT_STREQ(TagTable[static_cast<size_t>(c.index)], c.text) << "index " << c.index;
}

TEST(TagTable, NamedAccessorsReadTheRightRows)
{
    EXPECT_EQ(tagGroup(KeyNamesSharp).size(), 12u);
    EXPECT_STREQ(tagGroup(KeyNamesSharp)[6], "A#");
    EXPECT_EQ(tagAt(KeyNamesFlat, 2), QStringLiteral("Gb"));
    EXPECT_EQ(tagAt(TagAliasTo, 32), QStringLiteral("{comment:"));
    EXPECT_EQ(tagAt(DroppedTags, 19), QStringLiteral("{np"));
    // The header tags come in the same order in which SongFile writes the header lines.
    EXPECT_EQ(headerTag(HeaderTag::Title), QStringLiteral("{t:"));
    EXPECT_EQ(headerTag(HeaderTag::Key), QStringLiteral("{k:"));
    EXPECT_EQ(headerTag(HeaderTag::CCLI), QStringLiteral("{ccli:"));
    EXPECT_EQ(headerTag(HeaderTag::Database), QStringLiteral("{cdb:"));

    // The three spellings agree on every natural note.
    for (int i = 0; i < 12; ++i) {
        const QString n = tagAt(KeyNamesNormal, i), s = tagAt(KeyNamesSharp, i),
                      f = tagAt(KeyNamesFlat, i);
        // Names one letter long are natural notes. Comparing the rows index by index checks that
        // all three list their pitches in the same order.
        if (n.size() == 1) {
            EXPECT_EQ(n, s);
            EXPECT_EQ(n, f);
        }
    }
}

}  // namespace
