/*
 * Checks LineFile's reading, where a mark or well-formed UTF-8 wins and anything else is
 * Windows-1252, and its saving as Windows-1252 with CRLF or as UTF-8 with a mark, so that text
 * loads back as saved. It also checks that a failed write leaves the old file whole. FaultyDisk
 * swaps in FullDiskTarget through LineFile::setTargetFactory for its lifetime and then puts the
 * previous factory back. Every writer from everyWriter, including IniFile, Registry and
 * CustomColorFile, must fail through that target with the file untouched. A real filled tmpfs
 * repeats this when mounting is allowed.
 */
#include "platform/CustomColorFile.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/LineFile.h"
#include "platform/Registry.h"
#include "platform/TextCodec.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/mount.h>

using namespace tavrel::platform;
using tavrel::test::TestEnv;

TEST(LineFile, SplitsAtEveryKindOfLineEnding) {
    struct Case { QByteArray bytes; QStringList lines; };
    // "\n\r" counts as two endings, giving an empty line between them, while "\r\n" counts as one.
    // A final ending adds no empty last line.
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
    // Any malformed UTF-8 makes the whole text Windows-1252, so even the well-formed sequences in
    // it are read byte by byte. This covers an overlong form, a surrogate half, a code point past
    // the maximum, a cut-off sequence or one stray 8-bit byte.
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
    // The first line fits Windows-1252, so the file is one 8-bit byte per character with CRLF and
    // no mark.
    LineFile::save(dir + "/a.txt", {QString::fromUtf8("\xE2\x82\xAC" "1"), "x"});
    EXPECT_EQ(TestEnv::readFile(dir + "/a.txt"), QByteArray("\x80" "1\r\nx\r\n"));

    const QStringList greek{QString::fromUtf8("\xCE\xB1\xCE\xB2"), "b"};
    // These letters are outside Windows-1252, so the file gets the UTF-8 mark and loads back
    // equal.
    LineFile::save(dir + "/b.txt", greek);
    EXPECT_TRUE(TestEnv::readFile(dir + "/b.txt").startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(LineFile::load(dir + "/b.txt"), greek);
}

// Text that fits the 8-bit code page may still come out as bytes a reader
// takes for UTF-8 ("É»" is 0xC9 0xBB): such a file is written as UTF-8, with
// its mark, so every line opens as it was saved.
TEST(LineFile, WhatIsSavedOpensTheSame) {
    const QString dir = TestEnv::home();
    struct Case { const char *what; const char *utf8; bool marked; };
    const Case cases[] = {
        {"accents of the code page", "caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x9Cq\xE2\x80\x9D", false},
        {"a capital before a closing guillemet", "OL\xC3\x89\xC2\xBB", true},
        {"an umlaut before a closing quote", "[C]\xC3\x96\xE2\x80\x9C la", true},
        {"text pasted from a page that mis-read UTF-8", "caf\xC3\x83\xC2\xA9", true},
        {"plain ASCII", "[G]Far away", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList lines{QString::fromUtf8(c.utf8), "[G]la"};
        const QString path = dir + "/same.txt";
        LineFile::save(path, lines);
        // The mark is expected only in the cases where the 8-bit bytes would also form well-formed
        // UTF-8; the load below confirms each line.
        EXPECT_EQ(TestEnv::readFile(path).startsWith("\xEF\xBB\xBF"), c.marked);
        EXPECT_EQ(LineFile::load(path), lines);
    }
}

TEST(LineFile, EveryByteSurvivesARoundTrip) {
    QByteArray all;
    // CR and LF are left out because they would split the text into lines.
    for (int b = 1; b < 256; ++b)
        if (b != '\r' && b != '\n')
            all.append(static_cast<char>(b));
    const QString text = fromWindows1252(all);
    bool ok = false;
    // Every other byte maps to a character and back to the same byte, and ok stays true.
    EXPECT_EQ(toWindows1252(text, &ok), all);
    EXPECT_TRUE(ok);
}

namespace {

// A device that loses what it was given the way a full disk does: the bytes
// sit in a buffer, the flush fails, and the commit still goes through and
// would put an empty file in place of the old one. Or one whose commit fails.
class FullDiskTarget final : public LineFile::Target {
public:
    // Flush: writes claim success but the flush fails. ShortWrite: each write reports half its
    // bytes. Commit: the real file is written and flushed, but the commit fails.
    enum class Fault { Flush, ShortWrite, Commit };
    FullDiskTarget(const QString &path, Fault fault) : m_file(path), m_fault(fault) {}
    bool open() override { return m_file.open(QIODevice::WriteOnly); }
    qint64 write(const QByteArray &bytes) override {
        if (m_fault == Fault::Commit)
            return m_file.write(bytes);
        if (m_fault == Fault::ShortWrite) {
            m_error = "No space left on device";
            // With 5 bytes given, 5 / 2 = 2 is returned, a short count the writer must treat as
            // failure.
            return bytes.size() / 2;
        }
        return bytes.size();
    }
    bool flush() override {
        if (m_fault == Fault::Commit)
            return m_file.flush();
        m_error = "No space left on device";
        return false;
    }
    bool commit() override {
        if (m_fault == Fault::Commit) {
            // Cancelling before the commit makes QSaveFile drop its temporary, so the old file
            // stays while the target reports an I/O error.
            m_file.cancelWriting();
            m_file.commit();
            m_error = "Input/output error";
            return false;
        }
        // For Flush and ShortWrite the QSaveFile got no bytes, so this commit would put an empty
        // file in place of the old one; the writer must not get this far after a failed write or
        // flush.
        return m_file.commit();
    }
    void cancel() override { m_file.cancelWriting(); }
    QString errorString() const override { return m_error; }

private:
    QSaveFile m_file;
    Fault m_fault;
    QString m_error;
};

// Installs the faulty factory and keeps the one it replaced, which the destructor puts back, so
// later writes use real files.
struct FaultyDisk {
    explicit FaultyDisk(FullDiskTarget::Fault fault)
        : previous(LineFile::setTargetFactory([fault](const QString &path) -> std::unique_ptr<LineFile::Target> {
              return std::make_unique<FullDiskTarget>(path, fault);
          })) {}
    ~FaultyDisk() { LineFile::setTargetFactory(previous); }
    LineFile::TargetFactory previous;
};

// Every writer of ours, each overwriting a file that is already there.
struct Writer {
    const char *name;
    QByteArray old;
    std::function<void(const QString &)> write;
};

// Each entry carries the old content that its write must replace, and that a failed write must
// leave as it is.
std::vector<Writer> everyWriter() {
    return {
        {"lines", "old\r\n", [](const QString &p) { LineFile::save(p, {"new", "text"}); }},
        {"bytes", "{\\rtf1 old}", [](const QString &p) { LineFile::writeWhole(p, "{\\rtf1 new}"); }},
        {"ini", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n", [](const QString &p) { IniFile(p).writeString("A", "x", "3"); }},
        {"registry", "[Software\\Kestmoor\\MRU]\r\nFile1=a.dbt\r\n",
         [](const QString &p) { Registry(p).writeString("\\Software\\Kestmoor\\MRU", "File1", "b.dbt"); }},
        {"colours", "A=FFFFFF\r\n", [](const QString &p) { CustomColorFile::save(p, QList<QColor>(16, Qt::red)); }},
    };
}

// The message of a write that should fail; empty when it went through.
QString failureOf(const Writer &w, const QString &path) {
    try {
        w.write(path);
    } catch (const tavrel::Error &e) {
        return e.message();
    }
    return {};
}

// After a failed write: the old file stands whole and the message names the
// file and the reason.
void expectOldFileAndReason(const Writer &w, const QString &path, const QString &message, const char *reason) {
    // The old bytes must be there unchanged, and the message must open with the path and end with
    // the device's reason.
    EXPECT_EQ(TestEnv::readFile(path), w.old);
    EXPECT_TRUE(message.startsWith("Unable to write to " + path)) << message.toStdString();
    EXPECT_TRUE(message.endsWith(reason)) << message.toStdString();
}

}  // namespace

TEST(LineFile, FailedWriteLeavesTheOldFile) {
    using Fault = FullDiskTarget::Fault;
    const struct { Fault fault; const char *reason; } faults[] = {
        {Fault::Flush, "No space left on device"},
        {Fault::ShortWrite, "No space left on device"},
        {Fault::Commit, "Input/output error"},
    };
    for (const auto &f : faults) {
        for (const Writer &w : everyWriter()) {
            SCOPED_TRACE(std::string(w.name) + " / " + f.reason);
            const QString path = TestEnv::writeFile(TestEnv::home() + "/keep-" + w.name + ".txt", w.old);
            QString message;
            {
                FaultyDisk disk(f.fault);
                message = failureOf(w, path);
            }
            expectOldFileAndReason(w, path, message, f.reason);
            // Only the file itself matches its prefix, hidden files included, so no temporary is
            // left beside it.
            EXPECT_EQ(QDir(TestEnv::home()).entryList(QDir::Files | QDir::Hidden).filter("keep-" + QString(w.name)),
                      QStringList{"keep-" + QString(w.name) + ".txt"});
            // With the device sound again the same write goes through.
            w.write(path);
            EXPECT_NE(TestEnv::readFile(path), w.old);
        }
    }
    const QString keep = TestEnv::writeFile(TestEnv::home() + "/keep.txt", "old\r\n");
    // A save into a missing folder and a load of a missing file both throw, and neither touches
    // the unrelated file.
    EXPECT_THROW(LineFile::save(TestEnv::home() + "/missing/dir/x.txt", {"a"}), tavrel::Error);
    EXPECT_THROW(LineFile::load(TestEnv::home() + "/nothing.txt"), tavrel::Error);
    EXPECT_EQ(TestEnv::readFile(keep), QByteArray("old\r\n"));
}

// A real full file system: a small tmpfs, filled up. Needs the right to
// mount, which CI has as root; elsewhere the device above stands in.
TEST(LineFile, FullDiskKeepsTheOldFileAndSaysWhy) {
    const QString mountPoint = TestEnv::home() + "/small";
    QDir().mkpath(mountPoint);
    // Without the right to mount, the test is skipped.
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
    struct Unmount {
        QString at;
        // MNT_DETACH detaches the mount even while something is still open on it.
        ~Unmount() { ::umount2(at.toLocal8Bit().constData(), MNT_DETACH); }
    } unmount{mountPoint};

    for (const Writer &w : everyWriter()) {
        SCOPED_TRACE(w.name);
        const QString path = TestEnv::writeFile(mountPoint + "/old-" + w.name, w.old);
        // Fill every block that is left.
        QFile filler(mountPoint + "/filler");
        // Unbuffered makes each write reach the file system, so the loop stops at the first write
        // that finds no room.
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) > 0) {
        }
        filler.close();
        expectOldFileAndReason(w, path, failureOf(w, path), "No space left on device");
        // Removing the filler frees the space for the retry below.
        QFile::remove(mountPoint + "/filler");
        // With room again the same write goes through.
        w.write(path);
        EXPECT_NE(TestEnv::readFile(path), w.old);
    }
}

// Going by the cases, a leftover is a file name plus a dot and six letters or digits; three
// letters, a hyphen or no suffix does not count.
TEST(LineFile, LeftoverTemporariesAreKnownByName) {
    const struct { const char *name; bool leftover; } cases[] = {
        {"Guitar.dat.aBcDeF", true},  {"Dark.qss.Xy12Zw", true},  {"Settings.ini.QWERTY", true},
        {"Guitar.dat", false},        {"Guitar.dat1", false},     {"My.Chords.dat", false},
        {"Guitar.dat.old", false},    {"Guitar.dat.a-cdef", false}, {"README", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LineFile::isLeftoverTemporary(c.name), c.leftover) << c.name;
}
