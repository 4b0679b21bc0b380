/*
 * Tests SettingsStore itself: name lookups that ignore letter case, the folder paths it builds
 * from the data and documents homes, the special-folder lookup, creation of the file on the first
 * write, and the behaviour when the program's data folder is missing or the settings file cannot
 * be read. OpenStore supplies a store that is ready in the test home, except where the opening is
 * itself under test.
 */
#include "platform/Error.h"
#include "platform/SpecialFolders.h"
#include "settings/SettingsStore.h"
#include "support/OpenStore.h"
#include "support/TestEnv.h"

#include <QDir>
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

using Store = tavrel::test::OpenStore<SettingsStore>;

}  // namespace

TEST(SettingsStore, NamesIgnoreLetterCase) {
    Store st;
    st.s.setValue("Lyrics", "FontUnderLine", "1");
    EXPECT_EQ(st.s.value("LYRICS", "FontUnderline"), "1");
    // A write in another letter case replaces the existing line and keeps the spelling first
    // written, "FontUnderLine", as the file check shows.
    st.s.setValue("lyrics", "fontunderline", "0");
    EXPECT_EQ(st.s.value("Lyrics", "FontUnderLine"), "0");
    EXPECT_EQ(TestEnv::readFile(st.path()), QByteArray("[Lyrics]\r\nFontUnderLine=0\r\n"));
}

TEST(SettingsStore, FolderPathsAndTheirSeparators) {
    Store st;
    const QString base = TestEnv::dataHome() + "/Tavrelpad/";
    // The data and documents folders end in "/", while the guitar and ukulele folders are that
    // base plus a name with no trailing slash.
    EXPECT_EQ(st.s.appDataFolder(), base);
    EXPECT_EQ(st.s.documentsFolder(), TestEnv::documents() + "/Tavrelpad/");
    EXPECT_EQ(st.s.guitarFolder(), base + "6str");
    EXPECT_EQ(st.s.ukuleleFolder(), base + "4str");
}

TEST(SettingsStore, SpecialFolderNumbersUseTheLowSevenBits) {
    QString five, masked;
    tavrel::platform::GetSpecialFolderPath(5, five);
    // 0x85 has bit 7 set and its low seven bits are 5, so both calls must give the same folder.
    tavrel::platform::GetSpecialFolderPath(0x85, masked);
    EXPECT_EQ(masked, five);
    EXPECT_EQ(five, TestEnv::dataHome());
    QString untouched = "keep me";
    // For 11 the call leaves its output argument as it was.
    tavrel::platform::GetSpecialFolderPath(11, untouched);
    EXPECT_EQ(untouched, "keep me");
}

TEST(SettingsStore, WritingIntoAMissingFileCreatesIt) {
    Store st;
    ASSERT_FALSE(QFile::exists(st.path()));
    st.s.setValue("Style", "Name", "Windows");
    EXPECT_EQ(TestEnv::readFile(st.path()), QByteArray("[Style]\r\nName=Windows\r\n"));
}

TEST(SettingsStore, WritingWithoutTheDataFolderFailsWithThePath) {
    SettingsStore s;
    s.setProgramName("NoSuchProgram");
    s.setSettingsFileName("Settings.ini");
    s.openSettingsFile();
    // Opening succeeds without the NoSuchProgram folder and reads return "0". Only the write
    // fails.
    EXPECT_EQ(s.value("Main", "Width"), "0");
    try {
        s.setValue("Main", "Width", "10");
        FAIL() << "the write must fail";
    } catch (const tavrel::Error &e) {
        // The message carries the full path of the file that could not be written.
        EXPECT_EQ(e.message(), "Unable to write to " + TestEnv::dataHome() + "/NoSuchProgram/Settings.ini");
    }
}

// Settings that are there but cannot be read are reported when the program
// opens them, and then read as empty rather than taken for empty and written
// over. Root reads everything, so the opening runs in a child without rights.
TEST(SettingsStore, UnreadableSettingsAreReportedWhenOpened) {
    QTemporaryDir dir(QDir::tempPath() + "/unreadable-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    // The folder is opened to others with 0755 so that the child, once it has dropped root rights,
    // can reach the file inside.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0755), 0);
    const QString path = dir.path() + "/Tavrelpad/Settings.ini";
    const QByteArray old = "[Main]\r\nWidth=900\r\n";
    TestEnv::writeUnreadableFile(path, old);
    const auto openAsUserWithoutRights = [&] {
        // The store's data home moves to the temporary folder. It is set inside the lambda, so
        // only the EXPECT_EXIT child sees it.
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        TestEnv::dropRootRights();
        SettingsStore s;
        s.setProgramName("Tavrelpad");
        s.setSettingsFileName("Settings.ini");
        try {
            s.openSettingsFile();
        } catch (const tavrel::Error &e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.message()));
            // Still usable: reads give the defaults, a write is refused.
            const bool readsEmpty = s.value("Main", "Width") == "0";
            bool refused = false;
            try {
                s.setValue("Main", "Width", "10");
            } catch (const tavrel::Error &) {
                refused = true;
            }
            // Exit code 0 only when reads give the default and the write is refused. 3 means the
            // opening was reported but a check failed, and 1 means the opening did not throw.
            std::_Exit(readsEmpty && refused ? 0 : 3);
        }
        std::_Exit(1);
    };
    // The dots and other special characters of the path are escaped so that they match literally
    // in the stderr pattern.
    EXPECT_EXIT(openAsUserWithoutRights(), ::testing::ExitedWithCode(0),
                "Cannot open file \"" + QRegularExpression::escape(path).toStdString() + "\"\\. Permission denied");
    // Read rights are restored only so the file can be compared: the child must have left the old
    // contents byte for byte.
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(TestEnv::readFile(path), old);
}
