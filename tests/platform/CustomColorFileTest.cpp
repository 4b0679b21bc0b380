#include "platform/CustomColorFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using tavrel::platform::CustomColorFile;
using tavrel::test::TestEnv;

// Lines as the colour dialog's file holds them: each letter's value, any
// order; what is missing, empty or unreadable is an empty slot.
TEST(CustomColorFile, ReadsEachLetterAndTreatsTheRestAsEmpty) {
    const QList<QColor> c = CustomColorFile::fromLines({
        "ColorB=0000FF",     // red in 0x00BBGGRR
        "ColorA=E6F5FF",
        "colorc=ff0000",     // letters and digits in any case
        "ColorD=FFFFFFFF",   // the empty slot
        "ColorE=nonsense",
        "ColorF=1000000",    // beyond a colour
        "ColorQ=000000",     // no such slot
        "Colour=000000",
        "ColorG=00FF00",
        " ColorI = 00FF00",  // blanks around the name, as a hand edit leaves them
    });
    ASSERT_EQ(c.size(), 16);
    EXPECT_EQ(c[0], QColor(0xFF, 0xF5, 0xE6));
    EXPECT_EQ(c[1], QColor(255, 0, 0));
    EXPECT_EQ(c[2], QColor(0, 0, 255));
    for (int i : {3, 4, 5, 7, 15})
        EXPECT_FALSE(c[i].isValid()) << i;
    EXPECT_EQ(c[6], QColor(0, 255, 0));
    EXPECT_EQ(c[8], QColor(0, 255, 0));
}

TEST(CustomColorFile, WritesSixteenLinesAndReadsThemBack) {
    QList<QColor> c(16);
    c[0] = QColor(255, 0, 0);
    c[15] = QColor(0x12, 0x34, 0x56);
    const QStringList lines = CustomColorFile::toLines(c);
    ASSERT_EQ(lines.size(), 16);
    EXPECT_EQ(lines[0], "ColorA=0000FF");
    EXPECT_EQ(lines[1], "ColorB=FFFFFFFF");
    EXPECT_EQ(lines[15], "ColorP=563412");

    const QString path = TestEnv::home() + "/lecolors.clr";
    CustomColorFile::save(path, c);
    EXPECT_EQ(CustomColorFile::load(path), c);
    EXPECT_EQ(CustomColorFile::load(TestEnv::home() + "/missing.clr"), QList<QColor>(16));
}
