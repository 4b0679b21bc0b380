/*
 * Checks IniFile against files the test lays down through TestEnv. It covers reading hand-edited
 * files in every line-ending and mark variant, and writes that change only their own line. It
 * covers reads that follow the file on disk unless an IniFile::Hold is in force, and IniBatch
 * writes that reach the file in one commit or not at all. It also covers the switch to UTF-8 when
 * text needs it, and the refusal to write over a file that exists but cannot be read.
 */
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using tavrel::platform::IniFile;
using tavrel::test::TestEnv;

namespace {

// A settings file as a user leaves it after editing it by hand: lower-case
// section names, comments, blank lines, odd spacing, a last line without an
// ending.
QByteArray handEdited(const QByteArray &eol, bool bom) {
    QByteArray t;
    // The mark comes before any line, so a write that keeps the file as found must keep these
    // three bytes at its very start.
    if (bom)
        t += "\xEF\xBB\xBF";
    const char *lines[] = {"; my own notes", "[main]", "left = 40", "Top=50", "", "# window size below",
                           "width=900", "HEIGHT=700", "", "[style]", "name=Nightfall", "[Chords]",
                           "Color=clRed"};
    // The ending goes between lines only, so the last line has no ending of its own.
    for (size_t i = 0; i < std::size(lines); ++i) {
        t += lines[i];
        if (i + 1 < std::size(lines))
            t += eol;
    }
    return t;
}

}  // namespace

TEST(IniFile, HandEditedFileIsReadAndAWriteTouchesOnlyItsLine) {
    struct Variant {
        const char *name;
        QByteArray eol;
        bool bom;
    };
    // Each variant runs the same checks, and SCOPED_TRACE names the variant in any failure, so a
    // line ending or mark that breaks parsing or gets rewritten is reported on its own.
    const Variant variants[] = {{"LF", "\n", false}, {"CRLF", "\r\n", false}, {"CRLF+BOM", "\r\n", true},
                                {"LF+BOM", "\n", true}, {"CR", "\r", false}};
    for (const Variant &v : variants) {
        SCOPED_TRACE(v.name);
        const QByteArray before = handEdited(v.eol, v.bom);
        const QString path = TestEnv::writeFile(TestEnv::dataHome() + "/hand.ini", before);
        IniFile f(path);
        // Names are asked for in cases other than the file's ("Main" for "[main]", "Left" for
        // "left"), so lookup must ignore case.
        EXPECT_EQ(f.readString("Main", "Left", "x"), "40");
        EXPECT_EQ(f.readString("MAIN", "width", "x"), "900");
        EXPECT_EQ(f.readString("Main", "Height", "x"), "700");
        EXPECT_EQ(f.readString("Style", "Name", "x"), "Nightfall");
        EXPECT_EQ(f.readString("Chords", "Color", "x"), "clRed");
        // A comment line is not a key: asking for its text as a key name gives the default.
        EXPECT_EQ(f.readString("Main", "; my own notes", "none"), "none");

        f.writeString("Main", "Width", "1000");
        QByteArray expected = before;
        // The new value keeps the key's spelling as found, lower-case "width". Every other byte
        // must match, including the mark, the comments and the missing last ending.
        expected.replace("width=900", "width=1000");
        EXPECT_EQ(TestEnv::readFile(path), expected);

        // A new key joins its own section, with the file's own line ending.
        f.writeString("style", "Extra", "1");
        // The new key goes right after the last line of "[style]", using the variant's ending, not
        // at the end of the file under "[Chords]".
        expected.replace("name=Nightfall" + v.eol, "name=Nightfall" + v.eol + "Extra=1" + v.eol);
        EXPECT_EQ(TestEnv::readFile(path), expected);
    }
}

// Two objects share one path; the writer's change must reach the reader without the reader being
// rebuilt.
TEST(IniFile, EveryReadSeesTheFileAsItIsNow) {
    const QString path = TestEnv::writeFile(TestEnv::dataHome() + "/live.ini", "[A]\r\nK=1\r\n");
    IniFile reader(path);
    IniFile writer(path);
    EXPECT_EQ(reader.readString("A", "K", "0"), "1");
    writer.writeString("A", "K", "22");
    EXPECT_EQ(reader.readString("A", "K", "0"), "22");
    // Changed behind both objects' backs, same size as before.
    TestEnv::writeFile(path, "[A]\r\nK=33\r\n");
    EXPECT_EQ(reader.readString("A", "K", "0"), "33");
}

TEST(IniFile, AHoldReadsTheFileAsItFoundItUntilItEnds) {
    const QString path = TestEnv::writeFile(TestEnv::dataHome() + "/held.ini", "[A]\r\nK=1\r\n");
    IniFile reader(path);
    EXPECT_EQ(reader.readString("A", "K", "0"), "1");
    TestEnv::writeFile(path, "[A]\r\nK=2\r\n");
    {
        // The hold starts from the file as it is now, then keeps to it.
        const IniFile::Hold hold(&reader);
        EXPECT_EQ(reader.readString("A", "K", "0"), "2");
        TestEnv::writeFile(path, "[A]\r\nK=3\r\n");
        EXPECT_EQ(reader.readString("A", "K", "0"), "2");
    }
    // The hold ends at the closing brace, and from then on reads follow the file again and see 3.
    EXPECT_EQ(reader.readString("A", "K", "0"), "3");
}

TEST(IniFile, SectionsInFileOrderAndErase) {
    const QString path = TestEnv::writeFile(TestEnv::dataHome() + "/order.ini",
                                            "[Order]\r\n3=Title\r\n1=Author\r\n[Next]\r\nX=1\r\n");
    IniFile f(path);
    // Values come back as "key=value" in file order, 3 before 1, not sorted, and the section name
    // matches in any case.
    EXPECT_EQ(f.readSectionValues("order"), QStringList({"3=Title", "1=Author"}));
    f.eraseSection("ORDER");
    // The header and every line of the section go, and the next section now starts the file.
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("[Next]\r\nX=1\r\n"));
    EXPECT_EQ(f.readInteger("Next", "X", 9), 1);
    // A missing key gives the default, 9.
    EXPECT_EQ(f.readInteger("Next", "Missing", 9), 9);
}

TEST(IniFile, TextOutsideWindows1252SwitchesTheFileToUtf8) {
    // The lone 8-bit byte is not well-formed UTF-8, so the file is read as Windows-1252.
    const QString path = TestEnv::writeFile(TestEnv::dataHome() + "/u.ini", "[A]\r\nName=Caf\xE9\r\n");
    IniFile f(path);
    EXPECT_EQ(f.readString("A", "Name", ""), QString::fromUtf8("Café"));
    // This character is outside Windows-1252. The expected bytes gain the UTF-8 mark, and the name
    // already in the file is re-encoded too, so the whole file is in one encoding.
    f.writeString("A", "Title", QString::fromUtf8("Ωmega"));
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("\xEF\xBB\xBF[A]\r\nName=Caf\xC3\xA9\r\nTitle=\xCE\xA9mega\r\n"));
    // A fresh object, asked with lower-case names, reads the re-encoded name back unchanged
    // through the mark.
    EXPECT_EQ(IniFile(path).readString("a", "name", ""), QString::fromUtf8("Café"));
}

// A settings or registry file that is there but cannot be read is reported
// and never taken for an empty one: no write may replace it. Root reads
// everything, so the reading runs in a child without those rights.
TEST(IniFile, UnreadableFileIsReportedAndNeverWrittenOver) {
    QTemporaryDir dir(QDir::tempPath() + "/unreadable-XXXXXX");
    ASSERT_TRUE(dir.isValid());
    // Anyone may write the folder, so only our refusal keeps the file.
    ASSERT_EQ(::chmod(dir.path().toLocal8Bit().constData(), 0777), 0);
    const QString path = dir.path() + "/Settings.ini";
    const QByteArray old = "[Main]\r\nLeft=40\r\n[Style]\r\nName=Nightfall\r\n";
    // The file exists with known content but has no read permission.
    TestEnv::writeUnreadableFile(path, old);

    // This runs in the death-test child, which gives up root first.
    const auto asUserWithoutRights = [&] {
        TestEnv::dropRootRights();
        QStringList said;
        IniFile ini(path);
        // requireReadable must throw, and its message is the first one collected.
        try {
            ini.requireReadable();
        } catch (const tavrel::Error &e) {
            said << e.message();
        }
        // Exit code 3 flags a read that returned data or sections from the unreadable file; to
        // reads it must look empty.
        if (ini.readString("Main", "Left", "none") != "none" || !ini.readSections().isEmpty())
            std::_Exit(3);
        const std::function<void()> writes[] = {
            [&] { ini.writeString("Main", "Left", "1"); },
            [&] { ini.writeInteger("New", "Key", 2); },
            [&] { ini.eraseSection("Main"); },  // sees no section: writes nothing
        };
        // Exactly three messages are wanted: the one from requireReadable and the two from the
        // writes. eraseSection finds no section, so it neither writes nor throws.
        for (const auto &w : writes) {
            try {
                w();
            } catch (const tavrel::Error &e) {
                said << e.message();
            }
        }
        // The messages go to stderr joined by " | ", which is what the EXPECT_EXIT pattern
        // matches.
        std::fprintf(stderr, "%s\n", qPrintable(said.join(" | ")));
        // std::_Exit ends the child at once, without destructors or atexit handlers.
        std::_Exit(said.size() == 3 ? 0 : 1);
    };
    // The path is escaped because it is placed verbatim in the regular expression.
    const std::string p = QRegularExpression::escape(path).toStdString();
    EXPECT_EXIT(asUserWithoutRights(), ::testing::ExitedWithCode(0),
                "Cannot open file \"" + p + "\". [^|]+ \\| Unable to write to " + p +
                    ": it could not be read \\([^)]+\\) \\| Unable to write to ");
    // Back in the parent the file is made readable, to check that no write from the child got
    // through.
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), 0600), 0);
    EXPECT_EQ(TestEnv::readFile(path), old);
    // Readable again, it is read and written as usual.
    IniFile ini(path);
    EXPECT_NO_THROW(ini.requireReadable());
    ini.writeString("Main", "Left", "41");
    EXPECT_EQ(TestEnv::readFile(path), QByteArray(old).replace("40", "41"));
}

namespace {
// A file whose name leaves no room for the temporary file a whole write goes
// through: it reads, but every write of it fails.
QString unwritablePath(const QString &folder) { return folder + "/" + QString(250, u's') + ".ini"; }
}  // namespace

TEST(IniFile, ABatchReachesTheFileInOneWriteOrNotAtAll) {
    const QByteArray before = "; kept\r\n[Order]\r\n1=Title\r\n2=Author\r\n[Main]\r\nLeft=1\r\n";
    struct Case {
        const char *what;
        QString path;
        bool commit;
    };
    // A batch that commits, one dropped without a commit, and one whose commit fails because the
    // name is too long for a whole write.
    const Case cases[] = {
        {"committed", TestEnv::dataHome() + "/batch.ini", true},
        {"left without a commit", TestEnv::dataHome() + "/dropped.ini", false},
        {"commit that fails", unwritablePath(TestEnv::dataHome()), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        TestEnv::writeFile(c.path, before);
        ASSERT_EQ(TestEnv::readFile(c.path), before);
        IniFile f(c.path);
        bool failed = false;
        {
            // While the batch lives, writes are gathered and served to reads but not written to
            // the file.
            tavrel::platform::IniBatch batch(f);
            // Erasing "Order" and writing it again swaps its two values within one batch.
            f.eraseSection("Order");
            f.writeString("Order", "1", "Author");
            f.writeString("Order", "2", "Title");
            f.writeInteger("Main", "Left", 40);
            f.writeInteger("Main", "Top", 50);
            // Deleting a key in a section that does not exist is part of the batch but changes
            // nothing.
            f.deleteKey("Nowhere", "X");
            // Reads see the gathered values; the file does not yet.
            EXPECT_EQ(f.readSectionValues("Order"), QStringList({"1=Author", "2=Title"}));
            EXPECT_EQ(f.readInteger("Main", "Top", 0), 50);
            EXPECT_EQ(TestEnv::readFile(c.path), before);
            // commits() counts writes that reached the file; none happen while the batch is open.
            EXPECT_EQ(f.commits(), 0);
            if (c.commit) {
                try {
                    batch.commit();
                } catch (const tavrel::Error &e) {
                    failed = true;
                    EXPECT_TRUE(e.message().contains("Unable to write")) << e.message().toStdString();
                }
            }
        }
        const bool written = c.commit && !failed;
        // Only the case with the long name may fail.
        EXPECT_EQ(failed, c.path.contains(QString(250, u's')));
        // A dropped or failed batch leaves the count at 0; a committed one makes it exactly 1, not
        // one per change.
        EXPECT_EQ(f.commits(), written ? 1 : 0);
        if (written) {
            // After the commit the comment stays first, "Main" gains "Top" after "Left", and
            // "Order", erased and written anew, now comes after "Main".
            EXPECT_EQ(TestEnv::readFile(c.path),
                      QByteArray("; kept\r\n[Main]\r\nLeft=40\r\nTop=50\r\n[Order]\r\n1=Author\r\n2=Title\r\n"));
        } else {
            EXPECT_EQ(TestEnv::readFile(c.path), before);
            // What was dropped is not served to later reads either.
            EXPECT_EQ(f.readSectionValues("Order"), QStringList({"1=Title", "2=Author"}));
            EXPECT_EQ(f.readInteger("Main", "Top", -1), -1);
        }
    }
}

TEST(IniFile, AWriteThatFailsIsNotReadBackLater) {
    const QString path = unwritablePath(TestEnv::dataHome());
    TestEnv::writeFile(path, "[A]\r\nK=1\r\n");
    IniFile f(path);
    // The whole write through a temporary fails for this long name, and the write throws.
    EXPECT_THROW(f.writeString("A", "K", "2"), tavrel::Error);
    // The value of the failed write is not kept for later reads; the read still gives 1, as the
    // file holds.
    EXPECT_EQ(f.readString("A", "K", ""), "1");
    EXPECT_EQ(TestEnv::readFile(path), QByteArray("[A]\r\nK=1\r\n"));
}
