/*
 * Pins down how SettingsBinding and WindowPlace turn stored INI text into widget states. A missing
 * key reads as "0" and radio groups parse numbers leniently and clamp them. List choices need an
 * exact match, only "1" checks a box, colours accept names and $-hex text with a default, and
 * window geometry applies its keys in order until one fails to convert. Each test writes a whole
 * file through the OpenStore helper and then reads it back through st.s.
 */
#include "app/common/SettingsBinding.h"
#include "app/common/WindowPlace.h"
#include "platform/Error.h"
#include "support/OpenStore.h"
#include "support/TestEnv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <gtest/gtest.h>

using tavrel::app::SettingsBinding;
using tavrel::test::TestEnv;

namespace {

using Store = tavrel::test::OpenStore<SettingsBinding>;

// Three radio buttons with ids 0 to 2, parented to owner so they are deleted with it; the ids are
// what checkedId reports after a load.
struct RadioGroup {
    QWidget owner;
    QButtonGroup group;
    RadioGroup() {
        for (int i = 0; i < 3; ++i)
            group.addButton(new QRadioButton(&owner), i);
    }
};

}  // namespace

TEST(SettingsBinding, MissingKeyReadsZeroEverywhere) {
    Store st;
    st.write("[Other]\r\nX=1\r\n");
    // A missing key reads as the text "0", so the checkbox below ends up unchecked.
    EXPECT_EQ(st.s.value("Lyrics", "FontName"), "0");
    QCheckBox box;
    box.setChecked(true);
    st.s.loadCheckBox("Lyrics", "FontBold", &box);
    EXPECT_FALSE(box.isChecked());
    QComboBox sizes;
    sizes.addItems({"8", "9", "10", "12"});
    // No item equals "0", so the size list falls back to "10", which is index 2 in this list.
    EXPECT_EQ(st.s.loadFontSizeComboBox("Lyrics", "FontSize", &sizes), 2);
    EXPECT_EQ(sizes.currentText(), "10");
}

TEST(SettingsBinding, RadioGroupReadsLikeTheProfileFunctions) {
    struct Case {
        const char *stored;  // nullptr: no key at all
        int expected;
    };
    // Going by the expectations: "-1" checks id 1, "abc" and a missing key check 0, "0x2" and "$1"
    // read as hex, and "7", beyond the last id, clamps to 2.
    const Case cases[] = {{"-1", 1}, {"abc", 0}, {"0x2", 2}, {"2", 2}, {"7", 2}, {nullptr, 0}, {"$1", 1}};
    for (const Case &c : cases) {
        Store st;
        // Without a stored value the section is written bare, so the key is absent rather than
        // empty.
        st.write(c.stored ? QByteArray("[Title]\r\nPosition=") + c.stored + "\r\n" : QByteArray("[Title]\r\n"));
        RadioGroup rg;
        st.s.loadRadioGroup("Title", "Position", &rg.group);
        EXPECT_EQ(rg.group.checkedId(), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(SettingsBinding, ListChoiceIsExactAndNoMatchLeavesNothingChosen) {
    Store st;
    st.write("[Title]\r\nFontName=arial\r\n");
    QComboBox fonts;
    fonts.addItems({"Arial", "Courier New", "Tahoma"});
    fonts.setCurrentIndex(1);
    // Matching is case-sensitive: "arial" finds nothing, so the call returns 3 and clears the
    // choice to -1, dropping the earlier choice of index 1.
    EXPECT_EQ(st.s.loadComboBox("Title", "FontName", &fonts), 3);
    EXPECT_EQ(fonts.currentIndex(), -1);

    // Saving a list with nothing chosen stores an empty text, which a size
    // list then reads back as "10".
    st.s.saveComboBox("Title", "FontSize", &fonts);
    EXPECT_EQ(st.s.value("Title", "FontSize"), "");
    QComboBox sizes;
    sizes.addItems({"8", "10", "12"});
    st.s.loadFontSizeComboBox("Title", "FontSize", &sizes);
    EXPECT_EQ(sizes.currentText(), "10");
}

TEST(WindowPlace, RestoreAppliesWhatComesBeforeABadValue) {
    Store st;
    st.write("[Main]\r\nLeft=33\r\nTop=44\r\n");
    QWidget w;
    w.resize(300, 200);
    try {
        // Left and Top are applied before the missing Width throws, so the position moves while
        // the size stays at 300 by 200.
        tavrel::app::WindowPlace(st.s, "Main").restore(&w);
        FAIL() << "a missing Width must be a conversion error";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EConvertError");
        // The error quotes an empty text, so a missing Width reaches the integer conversion as
        // empty here rather than as "0".
        EXPECT_EQ(e.message(), "'' is not a valid integer value");
    }
    EXPECT_EQ(w.pos(), QPoint(33, 44));
    EXPECT_EQ(w.size(), QSize(300, 200));

    // Positions alone default to 100; geometry with all four keys round-trips.
    QWidget p;
    tavrel::app::WindowPlace(st.s, "Nowhere").restorePosition(&p);
    EXPECT_EQ(p.pos(), QPoint(100, 100));
    st.write("[Main]\r\nLeft=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n");
    tavrel::app::WindowPlace(st.s, "Main").restore(&w);
    EXPECT_EQ(w.geometry().size(), QSize(640, 480));
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

TEST(SettingsBinding, CheckBoxesAndSwatchesRoundTrip) {
    Store st;
    QCheckBox box;
    box.setChecked(true);
    st.s.saveCheckBox(&box, "Chords", "FontBold");
    EXPECT_EQ(st.s.value("Chords", "FontBold"), "1");
    st.s.setValue("Chords", "FontBold", "yes");  // only "1" checks a box
    st.s.loadCheckBox("Chords", "FontBold", &box);
    EXPECT_FALSE(box.isChecked());

    // Records the colour it is handed; the starting value 0x123456 shows whether a load wrote
    // anything at all.
    struct Swatch : tavrel::settings::SwatchColor {
        tavrel::platform::TColor color = 0x123456;
        void setBrushColor(tavrel::platform::TColor c) override { color = c; }
    } swatch;
    st.s.setValue("Chords", "Color", "clRed");
    st.s.loadSwatchColor("Chords", "Color", "$00666666", &swatch);
    // The name clRed is accepted and loads as the number 0x000000FF.
    EXPECT_EQ(swatch.color, 0x000000FF);
    st.s.loadSwatchColor("Chords", "Missing", "$00666666", &swatch);
    // A missing key takes the given default, parsed from its $-hex text.
    EXPECT_EQ(swatch.color, 0x00666666);
    st.s.setValue("Chords", "Color", "not a colour");
    // Text that is neither a colour name nor a number throws instead of falling back to the
    // default.
    EXPECT_THROW(st.s.loadSwatchColor("Chords", "Color", "$00666666", &swatch), tavrel::Error);
}
