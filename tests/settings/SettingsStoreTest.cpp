#include "platform/Error.h"
#include "platform/SpecialFolders.h"
#include "settings/SettingsStore.h"
#include "support/TestEnv.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

using tavrel::settings::SettingsStore;
using tavrel::test::TestEnv;

namespace {

struct Store {
    SettingsStore s;
    Store() {
        s.setProgramName("Tavrelpad");
        s.setIniFileName("Settings.ini");
        QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
        s.CreateTheIniFile();
    }
    QString path() const { return TestEnv::dataHome() + "/Tavrelpad/Settings.ini"; }
    void write(const QByteArray &bytes) { TestEnv::writeFile(path(), bytes); }
};

struct RadioGroup {
    QWidget owner;
    QButtonGroup group;
    RadioGroup() {
        for (int i = 0; i < 3; ++i)
            group.addButton(new QRadioButton(&owner), i);
    }
};

}  // namespace

TEST(SettingsStore, MissingKeyReadsZeroEverywhere) {
    Store st;
    st.write("[Other]\r\nX=1\r\n");
    EXPECT_EQ(st.s.ReadStr("Lyrics", "FontName"), "0");
    QCheckBox box;
    box.setChecked(true);
    st.s.ReadCKB("Lyrics", "FontBold", &box);
    EXPECT_FALSE(box.isChecked());
    QComboBox sizes;
    sizes.addItems({"8", "9", "10", "12"});
    EXPECT_EQ(st.s.SetfsCBIDX("Lyrics", "FontSize", &sizes), 2);
    EXPECT_EQ(sizes.currentText(), "10");
}

TEST(SettingsStore, RadioGroupReadsLikeTheProfileFunctions) {
    struct Case {
        const char *stored;  // nullptr: no key at all
        int expected;
    };
    const Case cases[] = {{"-1", 1}, {"abc", 0}, {"0x2", 2}, {"2", 2}, {"7", 2}, {nullptr, 0}, {"$1", 1}};
    for (const Case &c : cases) {
        Store st;
        st.write(c.stored ? QByteArray("[Title]\r\nPosition=") + c.stored + "\r\n" : QByteArray("[Title]\r\n"));
        RadioGroup rg;
        st.s.ReadRGInt("Title", "Position", &rg.group);
        EXPECT_EQ(rg.group.checkedId(), c.expected) << (c.stored ? c.stored : "(missing)");
    }
}

TEST(SettingsStore, ListChoiceIsExactAndNoMatchLeavesNothingChosen) {
    Store st;
    st.write("[Title]\r\nFontName=arial\r\n");
    QComboBox fonts;
    fonts.addItems({"Arial", "Courier New", "Tahoma"});
    fonts.setCurrentIndex(1);
    EXPECT_EQ(st.s.SetCBIDX("Title", "FontName", &fonts), 3);
    EXPECT_EQ(fonts.currentIndex(), -1);

    // Saving a list with nothing chosen stores an empty text, which a size
    // list then reads back as "10".
    st.s.SaveCBValue("Title", "FontSize", &fonts);
    EXPECT_EQ(st.s.ReadStr("Title", "FontSize"), "");
    QComboBox sizes;
    sizes.addItems({"8", "10", "12"});
    st.s.SetfsCBIDX("Title", "FontSize", &sizes);
    EXPECT_EQ(sizes.currentText(), "10");
}

TEST(SettingsStore, NamesIgnoreLetterCase) {
    Store st;
    st.s.SaveStr("Lyrics", "FontUnderLine", "1");
    EXPECT_EQ(st.s.ReadStr("LYRICS", "FontUnderline"), "1");
    st.s.SaveStr("lyrics", "fontunderline", "0");
    EXPECT_EQ(st.s.ReadStr("Lyrics", "FontUnderLine"), "0");
    EXPECT_EQ(TestEnv::readFile(st.path()), QByteArray("[Lyrics]\r\nFontUnderLine=0\r\n"));
}

TEST(SettingsStore, ReadFormAppliesWhatComesBeforeABadValue) {
    Store st;
    st.write("[Main]\r\nLeft=33\r\nTop=44\r\n");
    QWidget w;
    w.resize(300, 200);
    try {
        st.s.ReadForm("Main", &w);
        FAIL() << "a missing Width must be a conversion error";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.className(), "EConvertError");
        EXPECT_EQ(e.message(), "'' is not a valid integer value");
    }
    EXPECT_EQ(w.pos(), QPoint(33, 44));
    EXPECT_EQ(w.size(), QSize(300, 200));

    // Positions alone default to 100; geometry with all four keys round-trips.
    QWidget p;
    st.s.ReadFormPos("Nowhere", &p);
    EXPECT_EQ(p.pos(), QPoint(100, 100));
    st.write("[Main]\r\nLeft=10\r\nTop=20\r\nWidth=640\r\nHeight=480\r\n");
    st.s.ReadForm("Main", &w);
    EXPECT_EQ(w.geometry().size(), QSize(640, 480));
    EXPECT_EQ(w.pos(), QPoint(10, 20));
}

TEST(SettingsStore, FolderPathsAndTheirSeparators) {
    Store st;
    const QString base = TestEnv::dataHome() + "/Tavrelpad/";
    EXPECT_EQ(st.s.PathToAppData(), base);
    EXPECT_EQ(st.s.PathToDocs(), TestEnv::documents() + "/Tavrelpad/");
    EXPECT_EQ(st.s.PathTo6Str(), base + "6str");
    EXPECT_EQ(st.s.PathTo4Str(), base + "4str");
}

TEST(SettingsStore, SpecialFolderNumbersUseTheLowSevenBits) {
    QString five, masked;
    tavrel::platform::GetSpecialFolderPath(5, five);
    tavrel::platform::GetSpecialFolderPath(0x85, masked);
    EXPECT_EQ(masked, five);
    EXPECT_EQ(five, TestEnv::dataHome());
    QString untouched = "keep me";
    tavrel::platform::GetSpecialFolderPath(11, untouched);
    EXPECT_EQ(untouched, "keep me");
}

TEST(SettingsStore, WritingIntoAMissingFileCreatesIt) {
    Store st;
    ASSERT_FALSE(QFile::exists(st.path()));
    st.s.SaveStr("Style", "Name", "Windows");
    EXPECT_EQ(TestEnv::readFile(st.path()), QByteArray("[Style]\r\nName=Windows\r\n"));
}

TEST(SettingsStore, WritingWithoutTheDataFolderFailsWithThePath) {
    SettingsStore s;
    s.setProgramName("NoSuchProgram");
    s.setIniFileName("Settings.ini");
    s.CreateTheIniFile();
    EXPECT_EQ(s.ReadStr("Main", "Width"), "0");
    try {
        s.SaveStr("Main", "Width", "10");
        FAIL() << "the write must fail";
    } catch (const tavrel::Error &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + TestEnv::dataHome() + "/NoSuchProgram/Settings.ini");
    }
}

TEST(SettingsStore, CheckBoxesAndSwatchesRoundTrip) {
    Store st;
    QCheckBox box;
    box.setChecked(true);
    st.s.SaveCKB(&box, "Chords", "FontBold");
    EXPECT_EQ(st.s.ReadStr("Chords", "FontBold"), "1");
    st.s.SaveStr("Chords", "FontBold", "yes");  // only "1" checks a box
    st.s.ReadCKB("Chords", "FontBold", &box);
    EXPECT_FALSE(box.isChecked());

    struct Swatch : tavrel::settings::SwatchColor {
        tavrel::platform::TColor color = 0x123456;
        void setBrushColor(tavrel::platform::TColor c) override { color = c; }
    } swatch;
    st.s.SaveStr("Chords", "Color", "clRed");
    st.s.ReadTags("Chords", "Color", "$00666666", &swatch);
    EXPECT_EQ(swatch.color, 0x000000FF);
    st.s.ReadTags("Chords", "Missing", "$00666666", &swatch);
    EXPECT_EQ(swatch.color, 0x00666666);
    st.s.SaveStr("Chords", "Color", "not a colour");
    EXPECT_THROW(st.s.ReadTags("Chords", "Color", "$00666666", &swatch), tavrel::Error);
}

TEST(SettingsStore, FolderListsPassOverWhatAKilledSaveLeft) {
    const QString dir = TestEnv::home() + "/list/";
    for (const char *name : {"Dark.qss", "Dark.qss.aB3dEf", "Guitar.dat", "Guitar.dat.QwErTy", "Guitar.dat.bak"})
        TestEnv::writeFile(dir + name, "x");
    const struct { const char *pattern; QStringList listed; } cases[] = {
        {"*.qss*", {"Dark.qss"}},
        {"*.dat*", {"Guitar.dat", "Guitar.dat.bak"}},
    };
    for (const auto &c : cases) {
        QStringList found;
        SettingsStore::ListFileDir(c.pattern, dir, found);
        found.sort();
        EXPECT_EQ(found, c.listed) << c.pattern;
    }
}

// Settings that are there but cannot be read are reported when the program
// opens them, and then read as empty rather than taken for empty and written
// over. Root reads everything, so the opening runs in a child without rights.
TEST(SettingsStore, UnreadableSettingsAreReportedWhenOpened) {
    QTemporaryDir dir(QDir::tempPath() + "/unreadable-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const QString path = dir.path() + "/Tavrelpad/Settings.ini";
    const QByteArray old = "[Main]\r\nWidth=900\r\n";
    TestEnv::writeUnreadableFile(path, old);
    const auto openAsUserWithoutRights = [&] {
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        TestEnv::dropRootRights();
        SettingsStore s;
        s.setProgramName("Tavrelpad");
        s.setIniFileName("Settings.ini");
        try {
            s.CreateTheIniFile();
        } catch (const tavrel::Error &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            // Still usable: reads give the defaults, a write is refused.
            const bool readsEmpty = s.ReadStr("Main", "Width") == "0";
            bool refused = false;
            try {
                s.SaveStr("Main", "Width", "10");
            } catch (const tavrel::Error &) {
                refused = true;
            }
            std::_Exit(readsEmpty && refused ? 0 : 3);
        }
        std::_Exit(1);
    };
    EXPECT_EXIT(openAsUserWithoutRights(), ::testing::ExitedWithCode(0),
                "Cannot open file \"" + QRegularExpression::escape(path).toStdString() + "\"\\. Permission denied");
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(TestEnv::readFile(path), old);
}
