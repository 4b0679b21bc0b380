/*
 * Tests the conversion between colour texts and TColor values and between TColor and QColor.
 * Values are stored as 0x00BBGGRR, so red is 0x0000FF. StringToColor accepts names in any letter
 * case as well as $-hex, 0x-hex and signed decimal, and it throws tavrel::Error on anything else.
 * ColorToString gives a name where one exists and $ with eight hex digits otherwise.
 */
#include "platform/ColorNames.h"
#include "platform/Error.h"

#include <gtest/gtest.h>

using namespace tavrel::platform;

TEST(ColorNames, TextsTurnIntoTheStoredValue) {
    struct Case { const char *text; TColor value; };
    const Case cases[] = {
        {"clRed", 0x0000FF},         {"clred", 0x0000FF},      {"$000000FF", 0x0000FF},
        {"$00666666", 0x666666},     {"255", 255},             {"0x00FF0000", 0xFF0000},
        {"clBtnFace", static_cast<TColor>(0xFF00000Fu)},       {"clNone", clNone},
        {"clDefault", clDefault},    {"-16777201", static_cast<TColor>(0xFF00000Fu)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(StringToColor(c.text), c.value) << c.text;
}

TEST(ColorNames, ValuesGetTheirNameOrEightHexDigits) {
    EXPECT_EQ(ColorToString(0x0000FF), "clRed");
    EXPECT_EQ(ColorToString(0xFFFFFF), "clWhite");
    EXPECT_EQ(ColorToString(0x666666), "$00666666");
    EXPECT_EQ(ColorToString(0x00AB12CD), "$00AB12CD");
    EXPECT_EQ(ColorToString(clNone), "clNone");
    // Each value must survive a round trip through its text, whether it has a name or not.
    for (TColor c : {0x123456, 0x0000FF, clNone, static_cast<TColor>(0xFF000005u)})
        EXPECT_EQ(StringToColor(ColorToString(c)), c);
}

TEST(ColorNames, NotAColourIsAConversionError) {
    for (const char *bad : {"", "red", "$GG", "clRedd", "12x"})
        EXPECT_THROW(StringToColor(bad), tavrel::Error) << bad;
}

TEST(ColorNames, StoredOrderIsBlueGreenRed) {
    const QColor c = toQColor(0x00336699);
    EXPECT_EQ(c, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(fromQColor(c), 0x00336699);
    // clNone converts to the fallback colour passed in, not to a fixed one.
    EXPECT_EQ(toQColor(clNone, Qt::green), QColor(Qt::green));
}
