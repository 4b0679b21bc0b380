/*
 * Checks Registry, a key and value store kept in an INI file under the user's config folder. Each
 * key becomes a section named without its leading backslash. Key and value names ignore case, and
 * keys also ignore outer backslashes. The file appears only on the first write, values round-trip
 * exactly, deletion reports whether anything went, and a store that cannot be written throws.
 */
#include "platform/Error.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using tavrel::platform::Registry;
using tavrel::test::TestEnv;

namespace {
const QString kKey = QStringLiteral("\\Software\\Kestmoor\\MRU");
}

TEST(Registry, LivesInTheUsersConfigFolderAndIsCreatedOnFirstWrite) {
    const QString expected = TestEnv::configHome() + "/Kestmoor/registry.ini";
    Registry reg;
    // The default store is "registry.ini" in a vendor folder under TestEnv::configHome().
    EXPECT_EQ(reg.fileName(), expected);

    // Reading a store that does not exist yet creates nothing.
    EXPECT_FALSE(reg.keyExists(kKey));
    EXPECT_EQ(reg.readString(kKey, "MRU1", "none"), "none");
    // Neither the check nor the read creates the folder.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::configHome() + "/Kestmoor"));

    reg.writeString(kKey, "MRU1", "/home/u/a.dbt");
    // The key's leading backslash is dropped in the section header, and lines end in CRLF.
    EXPECT_EQ(TestEnv::readFile(expected), QByteArray("[Software\\Kestmoor\\MRU]\r\nMRU1=/home/u/a.dbt\r\n"));
}

TEST(Registry, KeyAndValueNamesIgnoreCaseAndOuterSeparators) {
    Registry writer;
    writer.writeString(kKey, "MRU1", "/x/Song.dbt");

    Registry reader;  // a second instance sees what the first wrote
    EXPECT_TRUE(reader.keyExists("Software\\Kestmoor\\MRU"));
    EXPECT_TRUE(reader.keyExists("\\SOFTWARE\\kestmoor\\mru\\"));
    EXPECT_TRUE(reader.valueExists(kKey, "mru1"));
    EXPECT_EQ(reader.readString("software\\kestmoor\\mru", "Mru1"), "/x/Song.dbt");
    // A parent key does not count as existing just because a key below it does.
    EXPECT_FALSE(reader.keyExists("\\Software\\Kestmoor"));
    EXPECT_FALSE(reader.valueExists(kKey, "MRU2"));
}

TEST(Registry, ValuesComeBackExactly) {
    // The values include outer blanks, quotes, INI delimiters such as '=', ';' and '#', a very
    // long path and an empty string; each must come back unchanged.
    const QString cases[] = {
        QString::fromUtf8("/home/u/\xCE\xA4\xCF\x81\xCE\xB1\xCE\xB3\xCE\xBF\xCF\x8D\xCE\xB4\xCE\xB9 \xF0\x9F\x8E\xB8.dbt"),
        "/home/u/trailing blank ",
        " leading blank",
        "\"quoted\"",
        "\"",
        "/a=b/c;d#e.dbt",
        "/Rock & Roll/x.dbt",
        "/deep/" + QString(3000, u'p') + ".dbt",
        "",
    };
    Registry reg;
    int n = 0;
    for (const QString &value : cases)
        reg.writeString(kKey, QStringLiteral("V%1").arg(++n), value);
    n = 0;
    // A fresh instance reads the values from the file, not from memory.
    Registry again;
    for (const QString &value : cases)
        EXPECT_EQ(again.readString(kKey, QStringLiteral("V%1").arg(++n), "missing"), value) << value.left(40).toStdString();
}

TEST(Registry, DeleteRemovesOnlyThatValueAndKeepsOtherKeys) {
    Registry reg;
    reg.writeString("\\Software\\Other", "Keep", "1");
    reg.writeString(kKey, "MRU1", "a");
    reg.writeString(kKey, "MRU2", "b");

    // deleteValue reports whether something was removed: true once, then false, and false for a
    // key that does not exist.
    EXPECT_TRUE(reg.deleteValue(kKey, "mru1"));
    EXPECT_FALSE(reg.deleteValue(kKey, "MRU1"));
    EXPECT_FALSE(reg.deleteValue("\\Software\\Missing", "MRU1"));
    // Only the deleted value goes; MRU2 and the other key remain.
    EXPECT_EQ(reg.valueNames(kKey), QStringList{"MRU2"});
    EXPECT_EQ(reg.readString("\\Software\\Other", "Keep"), "1");
}

TEST(Registry, UnwritableStoreIsAnError) {
    // A plain file where the store's folder should be.
    TestEnv::writeFile(TestEnv::configHome() + "/Kestmoor", "not a folder");
    Registry reg;
    EXPECT_THROW(reg.writeString(kKey, "MRU1", "a"), tavrel::Error);
    // After the failed write the key does not show as existing either.
    EXPECT_FALSE(reg.keyExists(kKey));
}
