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

TEST(LineFile, ByteOrderMarkOrWellFormedUtf8ElseWindows1252) {
    struct Case { const char *what; QByteArray bytes; QString text; };
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "caf\xC3\xA9", QString::fromUtf8("caf\xC3\xA9")},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE" "h\0i\0", 6), "hi"},
        {"UTF-8 without a mark", "caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D",
         QString::fromUtf8("caf\xC3\xA9 \xE2\x80\x9Cq\xE2\x80\x9D")},
        {"Armenian without a mark", "\xD5\xB1\xD5\xAC", QString::fromUtf8("\xD5\xB1\xD5\xAC")},
        {"four-byte sequence", "\xF0\x9F\x8E\xB8", QString::fromUtf8("\xF0\x9F\x8E\xB8")},
        {"plain ASCII", "[G]Far away", "[G]Far away"},
        {"Windows-1252 accents", "\x80\x93\xE9", QString::fromUtf8("\xE2\x82\xAC\xE2\x80\x9C\xC3\xA9")},
        {"Windows-1252 word", "caf\xE9 cr\xE8me", QString::fromUtf8("caf\xC3\xA9 cr\xC3\xA8me")},
        {"UTF-8 spoilt by one 8-bit byte", "\xC3\xA9t\xE9", QString::fromUtf8("\xC3\x83\xC2\xA9t\xC3\xA9")},
        {"overlong form", "\xC0\xAF", QString::fromUtf8("\xC3\x80\xC2\xAF")},
        {"surrogate half", "\xED\xA0\x80", QString::fromUtf8("\xC3\xAD\xC2\xA0\xE2\x82\xAC")},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80",
         QString::fromUtf8("\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC")},
        {"cut-off sequence at the end", "a\xE2\x80", QString::fromUtf8("a\xC3\xA2\xE2\x82\xAC")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(LineFile::decode(c.bytes), QStringList{c.text}) << c.what;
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
