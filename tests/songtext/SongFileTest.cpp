/*
 * Checks how SongFile writes, names and reads song files, against the exact bytes on disk. Each
 * test writes into the test home through TestEnv, calls SongFile, and compares either the bytes
 * written or the lines read back. Some tests pass those lines on to SongLoader::open to check what
 * the editor ends up with. Reading is tried with every line ending, byte order marks, stray
 * control bytes, binary and missing files, and overlong lines. Writing is tried for header order
 * and for text that a single-byte code page cannot hold.
 */
#include "platform/Error.h"
#include "platform/LineFile.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"
#include "support/TestEnv.h"
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::test::TestEnv;

namespace {

TEST(SongFile, WritesEightHeaderLinesInSaveOrderThenTheBody)
{
    SongHeader h;
    h.title = "T";
    h.author = "A";
    h.copyright = "C";
    h.ccli = "1";
    h.key = "K";
    h.tempo = "B";
    h.capo = std::nullopt;  // no capo item selected: empty value
    const QString path = TestEnv::home() + "/x.dbt";
    // With an empty database name the separator is still written, so the database line comes out
    // as {cdb:|4str}.
    SongFile::write(path, h, "", "4str", {"[G]one", ""});
    EXPECT_EQ(TestEnv::readFile(path),
              QByteArray("{t:T}\r\n{st:A}\r\n{cr:C}\r\n{ccli:1}\r\n{k:K}\r\n{b:B}\r\n{ca:}\r\n"
                         "{cdb:|4str}\r\n[G]one\r\n\r\n"));
}

// nameOf drops a .dbt suffix whatever its case and keeps every other dot, so My.Song.v2.dbt names
// My.Song.v2. withSuffix adds .dbt only when the path lacks it, and the bare "/s/.dbt" yields an
// empty name and is left as it is.
TEST(SongFile, NameRules)
{
    struct Case {
        QString path, name, withSuffix;
    };
    const Case cases[] = {
        {"/s/My.Song.v2.dbt", "My.Song.v2", "/s/My.Song.v2.dbt"},
        {"/s/plain.dbt", "plain", "/s/plain.dbt"},
        {"/s/UPPER.DBT", "UPPER", "/s/UPPER.DBT"},
        {"/s/noext", "noext", "/s/noext.dbt"},
        {"/s/My.Song", "My.Song", "/s/My.Song.dbt"},
        {"/s/.dbt", "", "/s/.dbt"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SongFile::nameOf(c.path), c.name) << c.path.toStdString();
        EXPECT_EQ(SongFile::withSuffix(c.path), c.withSuffix) << c.path.toStdString();
    }

    struct Proposal {
        QString title, name;
    };
    // An empty title proposes default.dbt. Slashes and backslashes become underscores while dots
    // stay, so "../../etc/passwd" becomes the single name ".._.._etc_passwd.dbt" with no directory
    // part.
    const Proposal proposals[] = {
        {"", "default.dbt"},
        {"Amazing Grace", "Amazing Grace.dbt"},
        {"AC/DC", "AC_DC.dbt"},
        {"../../etc/passwd", ".._.._etc_passwd.dbt"},
        {"a\\b", "a_b.dbt"},
    };
    for (const Proposal &p : proposals) {
        EXPECT_EQ(SongFile::proposedName(p.title), p.name) << p.title.toStdString();
        EXPECT_FALSE(SongFile::proposedName(p.title).contains('/'));
    }
}

TEST(SongFile, ReadsEveryLineEndingAndByteOrderMark)
{
    const QStringList expected{"{t:Caf\u00e9}", "[G]x"};
    // Every case holds the same two lines. The first three use one byte for the accented letter,
    // with CR LF, a bare CR without a final ending, and LF. The fourth is UTF-8 with its mark. The
    // fifth is UTF-16 with the FF FE mark, and its length of 28 is given because the NULs would
    // cut a plain literal short. No line ending is kept in the lines read.
    const QByteArray cases[] = {
        "{t:Caf\xe9}\r\n[G]x\r\n",
        "{t:Caf\xe9}\r[G]x",
        "{t:Caf\xe9}\n[G]x\n",
        "\xEF\xBB\xBF{t:Caf\xc3\xa9}\r\n[G]x\r\n",
        QByteArray("\xFF\xFE{\0t\0:\0C\0a\0f\0\xe9\0}\0\n\0[\0G\0]\0x\0", 28),
    };
    int n = 0;
    for (const QByteArray &bytes : cases) {
        // n++ gives each case its own file, e0.dbt to e4.dbt. The trace then prints the number
        // after the increment, one more than the case's index.
        const QString path = TestEnv::writeFile(TestEnv::home() + QString("/e%1.dbt").arg(n++), bytes);
        EXPECT_EQ(SongFile::readLines(path), expected) << n;
    }
}

// The refusal message must name the file and say it is binary. A missing file throws the same
// Error type.
TEST(SongFile, RefusesBinaryAndMissingFilesWithAClearMessage)
{
    try {
        SongFile::readLines(TestEnv::fixture("song-binary-nul.dbt"));
        FAIL() << "a binary file was read as a song";
    } catch (const tavrel::Error &e) {
        EXPECT_TRUE(e.message().contains("song-binary-nul.dbt"));
        EXPECT_TRUE(e.message().contains("binary"));
    }
    EXPECT_THROW(SongFile::readLines(TestEnv::home() + "/absent.dbt"), tavrel::Error);
}

// Stray NULs and other control bytes in text are dropped and counted; NULs
// that come with other control bytes, or control bytes or NULs that make up
// much of the file (UTF-16 without its mark), still mark a file that is no song.
TEST(SongFile, StrayNulsAreDroppedAndBinaryFilesRefused)
{
    // Lengths are given wherever a NUL is in the bytes. refused means read must throw, and nuls
    // and controls are the counts that read reports for the bytes it dropped.
    const struct {
        const char *what;
        QByteArray bytes;
        bool refused;
        QStringList lines;
        qsizetype nuls;
        qsizetype controls;
    } cases[] = {
        {"stray NULs", QByteArray("{t:A}\r\n[G]Wo\0rds\0\r\n", 19), false, {"{t:A}", "[G]Words"}, 2, 0},
        {"no NUL, a control byte", "{t:A}\r\n[G]x\x01\r\n", false, {"{t:A}", "[G]x"}, 0, 1},
        {"NUL and other control bytes", QByteArray("{t:A}\r\n[G]x\0\x03\r\n", 15), true, {}, 0, 0},
        {"UTF-16 without its mark", QByteArray("{\0t\0:\0A\0}\0\r\0\n\0x\0", 16), true, {}, 0, 0},
        {"mostly control bytes", "\x01\x02\x03\x04\x05\x06x\r\n", true, {}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = TestEnv::writeFile(TestEnv::home() + "/nul.dbt", c.bytes);
        // Refused cases check only the throw; their lines and counts are left empty.
        if (c.refused) {
            EXPECT_THROW(SongFile::read(path), tavrel::Error);
            continue;
        }
        const SongFile::Read r = SongFile::read(path);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.strayNuls, c.nuls);
        EXPECT_EQ(r.strayControls, c.controls);
    }
}

// A line too long for the editor to lay out is refused with its number and
// length, and the file stays as it was; one at the limit opens whole.
TEST(SongFile, RefusesALineTooLongForTheEditor)
{
    const qsizetype max = SongFile::MaxLineLength;
    struct Case { qsizetype length; bool refused; };
    const Case cases[] = {{max, false}, {max + 1, true}, {20 * 1024 * 1024, true}};
    for (const Case &c : cases) {
        const QByteArray bytes = "{t:Long}\r\n" + QByteArray(c.length, 'a') + "\r\nlast\r\n";
        const QString path = TestEnv::writeFile(TestEnv::home() + "/long.dbt", bytes);
        try {
            const QStringList lines = SongFile::readLines(path);
            EXPECT_FALSE(c.refused) << c.length;
            EXPECT_EQ(lines, QStringList({"{t:Long}", QString(c.length, 'a'), "last"}));
        } catch (const tavrel::Error &e) {
            EXPECT_TRUE(c.refused) << c.length;
            // The message spells the limit as 65536, so this expectation holds only while
            // MaxLineLength has that value.
            EXPECT_EQ(e.message(), QString("\"%1\" cannot be opened: line 2 holds %2 characters, and a song's "
                                           "lines may hold at most 65536.").arg(path).arg(c.length));
        }
        // Whether the read succeeds or is refused, the file on disk must be left byte for byte as
        // written.
        EXPECT_EQ(TestEnv::readFile(path), bytes);
    }
}

TEST(SongFile, TextOutsideTheCodePageSurvivesSaveAndReopen)
{
    SongHeader h;
    // The title and the body use characters that need UTF-8 and fit no single-byte code page.
    h.title = QString::fromUtf8("\xce\xa9 Song \xf0\x9f\x8e\xb8");
    const QStringList body{QString::fromUtf8("{ll:\xe2\x99\xab la \xd0\x96}")};
    const QString path = TestEnv::home() + "/u.dbt";
    SongFile::write(path, h, "Chord.dat", "6str", body);
    const QByteArray bytes = TestEnv::readFile(path);
    // Such text makes write start the file with the UTF-8 byte order mark, so reading it back
    // decodes it correctly.
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const LoadedSong song = SongLoader::open(SongFile::readLines(path));
    EXPECT_EQ(song.header.title, h.title);
    EXPECT_EQ(song.body, body);
}

TEST(SongFile, HundredThousandLineSongLoadsWhole)
{
    QByteArray bytes = "{t:Long}\r\n";
    for (int i = 0; i < 100000; ++i)
        bytes += (i % 3 ? "[G]line " : "plain ") + QByteArray::number(i) + "\r\n";
    const QString path = TestEnv::writeFile(TestEnv::home() + "/long.dbt", bytes);
    const LoadedSong song = SongLoader::open(SongFile::readLines(path));
    ASSERT_EQ(song.body.size(), 100000);
    EXPECT_EQ(song.body.front(), "{ll:plain 0}");
    EXPECT_EQ(song.body.back(), "{ll:plain 99999}");
    EXPECT_EQ(song.body[1], "[G]line 1");
}

}  // namespace
