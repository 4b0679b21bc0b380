/*
 * Tests SharedSettings against a SettingsStore whose file is rewritten between checks. The fixture
 * points the store at Settings.ini in the test data folder and opens it once, on the first write;
 * every later write replaces the file and the next read sees the new contents. The cases cover the
 * two rules for reading [Transpose] Position, the stay-on-top switch that only "0" and "1" set,
 * the editor font gathered from three sections, and the signals the announce methods emit.
 */
#include "app/common/SharedSettings.h"
#include "settings/SettingsStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tavrel::test {
namespace {

using songtext::Spelling;

class SharedSettingsTest : public ::testing::Test {
protected:
    settings::SettingsStore store;
    // Declared after store, so store is constructed first and is already alive when shared is
    // built on it.
    app::SharedSettings shared{store};

    static QString dataFolder() { return TestEnv::dataHome() + "/Tavrelpad/"; }

    void SetUp() override {
        QDir().mkpath(dataFolder());
        // The program name and file name are set before write first opens the file, matching the
        // folder and the file that write fills.
        store.setProgramName("Tavrelpad");
        store.setSettingsFileName("Settings.ini");
    }
    // Every read sees the file as it is now: no re-opening between writes.
    void write(const QByteArray &contents) {
        TestEnv::writeFile(dataFolder() + "Settings.ini", contents);
        if (!store.iniFile())
            store.openSettingsFile();
    }
};

// The two readers of [Transpose] Position agree on what the dialogs write
// and keep their own rules for anything else.
TEST_F(SharedSettingsTest, TransposePositionReadsByEachRule) {
    struct Case {
        QByteArray stored;
        Spelling asNumber;
        Spelling asText;  // what the transposition mode makes of transposePosition()
    };
    // Values 0 to 2 read alike both ways. Beyond that the two rules split: "-1" reads as Flat and
    // "7" as Sharp by number, while the text rule knows only "1" and "2" and leaves both Normal.
    // "-4", a word and a missing key are Normal under both rules.
    const Case cases[] = {
        {"Position=0", Spelling::Normal, Spelling::Normal},
        {"Position=1", Spelling::Flat, Spelling::Flat},
        {"Position=2", Spelling::Sharp, Spelling::Sharp},
        {"Position=-1", Spelling::Flat, Spelling::Normal},
        {"Position=7", Spelling::Sharp, Spelling::Normal},
        {"Position=-4", Spelling::Normal, Spelling::Normal},
        {"Position=flat", Spelling::Normal, Spelling::Normal},
        {"", Spelling::Normal, Spelling::Normal},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.constData());
        write("[Transpose]\r\n" + c.stored + "\r\n");
        EXPECT_EQ(shared.transposeSpelling(), c.asNumber);
        const QString text = shared.transposePosition();
        // Only the exact texts "1" and "2" count; every other text falls to Normal.
        const Spelling asText = text == "1" ? Spelling::Flat : text == "2" ? Spelling::Sharp : Spelling::Normal;
        EXPECT_EQ(asText, c.asText);
    }
    write("[Transpose]\r\nPosition=-1\r\n");
    // The text comes back as it was stored, with no mapping into the range 0 to 2.
    EXPECT_EQ(shared.transposePosition(), "-1");
}

// A missing key reads "0" like any other, so it lets the palettes float.
TEST_F(SharedSettingsTest, StayOnTopIsSetOnlyByZeroOrOne) {
    // nullopt marks a stored text that sets nothing; an empty value counts as unusable, while a
    // missing key reads as "0" and so gives false.
    const std::pair<QByteArray, std::optional<bool>> cases[] = {
        {"OnTop=1", true}, {"OnTop=0", false}, {"OnTop=yes", std::nullopt}, {"OnTop=", std::nullopt}, {"", false}};
    for (const auto &[stored, expected] : cases) {
        SCOPED_TRACE(stored.constData());
        write("[TagsChords]\r\n" + stored + "\r\n");
        EXPECT_EQ(shared.stayOnTop(), expected);
    }
}

TEST_F(SharedSettingsTest, EditorFontIsReadFromItsThreeSections) {
    // Family, size and boldness each come from a different section: [ChordLyrics], [Editor] and
    // [CrdLL].
    write("[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=14\r\n[CrdLL]\r\nFontBold=1\r\n");
    EXPECT_TRUE(shared.editorFontStored());
    const app::EditorFontChoice font = shared.editorFont();
    EXPECT_EQ(font.family, "DejaVu Sans Mono");
    EXPECT_EQ(font.size, 14);
    EXPECT_TRUE(font.bold);

    write("[Editor]\r\nFontSize=big\r\n");
    // A size that is not a number still counts as stored; it reads as 0, and with no [CrdLL] key
    // bold stays false.
    EXPECT_TRUE(shared.editorFontStored());
    EXPECT_EQ(shared.editorFont().size, 0);
    EXPECT_FALSE(shared.editorFont().bold);

    write("[Main]\r\nLeft=1\r\n");
    // None of the three font keys is present, so no font counts as stored.
    EXPECT_FALSE(shared.editorFontStored());
}

// What the settings dialog announces carries the value stored at that moment;
// an unusable stay-on-top text announces nothing.
TEST_F(SharedSettingsTest, AnnouncementsCarryTheStoredValue) {
    // The spies are attached before announcing; each announce reads the file as it is at that
    // moment and emits once.
    QSignalSpy spelling(&shared, &app::SharedSettings::transposeSpellingChanged);
    QSignalSpy onTop(&shared, &app::SharedSettings::stayOnTopChanged);
    QSignalSpy font(&shared, &app::SharedSettings::editorFontChanged);

    write("[Transpose]\r\nPosition=2\r\n[TagsChords]\r\nOnTop=0\r\n");
    shared.announceTransposeSpelling();
    shared.announceStayOnTop();
    shared.announceEditorFont();
    ASSERT_EQ(spelling.count(), 1);
    EXPECT_EQ(spelling.at(0).at(0).value<Spelling>(), Spelling::Sharp);
    ASSERT_EQ(onTop.count(), 1);
    EXPECT_FALSE(onTop.at(0).at(0).toBool());
    EXPECT_EQ(font.count(), 1);

    // "maybe" is unusable in the same way that "yes" was above.
    write("[TagsChords]\r\nOnTop=maybe\r\n");
    shared.announceStayOnTop();
    EXPECT_EQ(onTop.count(), 1);
}

}  // namespace
}  // namespace tavrel::test
