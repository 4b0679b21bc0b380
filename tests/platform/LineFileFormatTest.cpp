// A line file says how it was written, encoding and line ends, so that a
// writer can give it back the same way.

#include "platform/LineFile.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using namespace tavrel::platform;

// Taken from the cases: with no line ending at all the result is CRLF, the ending used most wins,
// and a tie goes to CRLF. 8-bit text that is not well-formed UTF-8 is Windows-1252.
TEST(LineFileFormat, ReportsTheEncodingAndTheLineEndsItWasReadIn) {
    const struct {
        const char *what;
        QByteArray bytes;
        TextEncoding encoding;
        LineEnding ending;
    } cases[] = {
        {"ASCII, CRLF", "a\r\nb\r\n", TextEncoding::Ascii, LineEnding::CRLF},
        {"ASCII, LF", "a\nb\n", TextEncoding::Ascii, LineEnding::LF},
        {"ASCII, CR", "a\rb\r", TextEncoding::Ascii, LineEnding::CR},
        {"one line, no ending", "a", TextEncoding::Ascii, LineEnding::CRLF},
        {"empty", "", TextEncoding::Ascii, LineEnding::CRLF},
        {"mostly LF", "a\r\nb\nc\n", TextEncoding::Ascii, LineEnding::LF},
        {"a tie keeps CRLF", "a\r\nb\n", TextEncoding::Ascii, LineEnding::CRLF},
        {"Windows-1252", "caf\xE9\n", TextEncoding::Windows1252, LineEnding::LF},
        {"UTF-8", "caf\xC3\xA9\r", TextEncoding::Utf8, LineEnding::CR},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "a\n", TextEncoding::Utf8Bom, LineEnding::LF},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE" "a\0\n\0", 6), TextEncoding::Utf16LE, LineEnding::LF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Both outputs start at values that no case expects, so a decode that left them unset
        // would fail.
        TextEncoding encoding = TextEncoding::Utf16BE;
        LineEnding ending = LineEnding::CR;
        LineFile::decode(c.bytes, &encoding, &ending);
        EXPECT_EQ(encoding, c.encoding);
        EXPECT_EQ(ending, c.ending);
    }
}

TEST(LineFileFormat, WritesTheLineEndsAndEncodingItIsGiven) {
    const QStringList lines{"a", QString::fromUtf8("caf\u00e9")};
    // Ascii is asked for, but the second line is not ASCII, so the bytes come out as UTF-8;
    // Windows1252 keeps the letter as one byte.
    EXPECT_EQ(LineFile::encode(lines, TextEncoding::Ascii, LineEnding::LF), "a\ncaf\xC3\xA9\n");
    EXPECT_EQ(LineFile::encode(lines, TextEncoding::Windows1252, LineEnding::CR), "a\rcaf\xE9\r");
    // With no encoding or ending given, encode writes Windows-1252 with CRLF.
    EXPECT_EQ(LineFile::encode(lines), "a\r\ncaf\xE9\r\n");
    EXPECT_EQ(LineFile::encode({"a"}, TextEncoding::Ascii), "a\r\n");
    // What is written reads back the same way.
    for (const LineEnding ending : {LineEnding::CRLF, LineEnding::LF, LineEnding::CR}) {
        TextEncoding encoding = TextEncoding::Windows1252;
        LineEnding found = LineEnding::CRLF;
        // Lines written as Ascii with a non-ASCII line decode as UTF-8 without a mark, and the
        // ending comes back as it was written.
        EXPECT_EQ(LineFile::decode(LineFile::encode(lines, TextEncoding::Ascii, ending), &encoding, &found), lines);
        EXPECT_EQ(encoding, TextEncoding::Utf8);
        EXPECT_EQ(found, ending);
    }
}
