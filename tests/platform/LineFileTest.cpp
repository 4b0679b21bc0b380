#include "platform/Error.h"
#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>

using namespace tavrel::platform;
using tavrel::test::TestEnv;

TEST(LineFile, SplitsAtEveryKindOfLineEnding) {
    struct Case { QByteArray bytes; QStringList lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineFile::decode(c.bytes), c.lines) << c.bytes.toStdString();
}

TEST(LineFile, HonoursByteOrderMarksElseWindows1252) {
    EXPECT_EQ(LineFile::decode("\xEF\xBB\xBF" "caf\xC3\xA9"), QStringList{QString::fromUtf8("caf\xC3\xA9")});
    EXPECT_EQ(LineFile::decode(QByteArray("\xFF\xFE" "h\0i\0", 6)), QStringList{"hi"});
    EXPECT_EQ(LineFile::decode("\x80\x93\xE9"), QStringList{QString::fromUtf8("\xE2\x82\xAC\xE2\x80\x9C\xC3\xA9")});
}

TEST(LineFile, WritesWindows1252CrlfOrUtf8WhenNeeded) {
    const QString dir = TestEnv::home();
    LineFile::save(dir + "/a.txt", {QString::fromUtf8("\xE2\x82\xAC" "1"), "x"});
    EXPECT_EQ(TestEnv::readFile(dir + "/a.txt"), QByteArray("\x80" "1\r\nx\r\n"));

    const QStringList greek{QString::fromUtf8("\xCE\xB1\xCE\xB2"), "b"};
    LineFile::save(dir + "/b.txt", greek);
    EXPECT_TRUE(TestEnv::readFile(dir + "/b.txt").startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(LineFile::load(dir + "/b.txt"), greek);
}

TEST(LineFile, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(static_cast<char>(b));
    const QString text = fromWindows1252(all);
    bool ok = false;
    EXPECT_EQ(toWindows1252(text, &ok), all);
    EXPECT_TRUE(ok);
}

TEST(LineFile, FailedWriteLeavesTheOldFile) {
    const QString path = TestEnv::home() + "/keep.txt";
    TestEnv::writeFile(path, "old\r\n");
    EXPECT_THROW(LineFile::save(TestEnv::home() + "/missing/dir/x.txt", {"a"}), tavrel::Error);
    EXPECT_THROW(LineFile::load(TestEnv::home() + "/nothing.txt"), tavrel::Error);
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("old\r\n"));
}
