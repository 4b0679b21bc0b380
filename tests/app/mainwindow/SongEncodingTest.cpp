// Songs written by other programs: the encoding a song was read in is the
// one Save writes, and stray NUL bytes do not keep a song shut.

#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <QFile>
#include <QFileInfo>

#include <QStringEncoder>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;

namespace {

// The song as Save writes it after "mine" was typed at its end.
const QString kSaved = QString::fromUtf8("{t:Ma\u00f1ana}\r\n{st:}\r\n{cr:}\r\n{ccli:}\r\n{k:}\r\n{b:}\r\n"
                                         "{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n[G]Ma\u00f1ana\r\nmine\r\n");

QByteArray encoded(const QString &text, QStringConverter::Encoding encoding, bool mark) {
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

}  // namespace

TEST_F(SongWindowTest, SaveWritesASongInTheEncodingItWasReadIn) {
    const QString song = QString::fromUtf8("{t:Ma\u00f1ana}\r\n{cdb:Chord.dat|6str}\r\n[G]Ma\u00f1ana\r\n");
    const struct {
        const char *what;
        QByteArray read;
        QByteArray saved;
    } cases[] = {
        {"UTF-8 without a mark", song.toUtf8(), kSaved.toUtf8()},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + song.toUtf8(), "\xEF\xBB\xBF" + kSaved.toUtf8()},
        {"Windows-1252", song.toLatin1(), kSaved.toLatin1()},
        {"UTF-16 little-endian", encoded(song, QStringConverter::Utf16LE, true),
         encoded(kSaved, QStringConverter::Utf16LE, true)},
        {"UTF-16 big-endian", encoded(song, QStringConverter::Utf16BE, true),
         encoded(kSaved, QStringConverter::Utf16BE, true)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        const QString path = songFile("manana.dbt", c.read);
        openSong(*main, path);
        ASSERT_EQ(editorLines(*main), QStringList{QString::fromUtf8("[G]Ma\u00f1ana")});
        typeAtEnd(*main, "\nmine");
        widgetsOf(*main).saveButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(TestEnv::readFile(path), c.saved);
    }
}

// A song that has no encoding of its own yet, or whose 8-bit code page cannot
// hold what was typed, takes the 8-bit code page where it fits and UTF-8 with
// its mark otherwise.
TEST_F(SongWindowTest, ANewSongTakesTheCodePageWhereItFits) {
    const struct {
        const char *what;
        QByteArray read;  // empty: a new song
        QString typed;
        QByteArray ending;
        bool mark;  // UTF-8's byte-order mark opens the file
    } cases[] = {
        {"new, fits", {}, QString::fromUtf8("Ma\u00f1ana"), "Ma\xF1" "ana\r\n", false},
        {"new, Greek", {}, QString::fromUtf8("\u03a9mega"), "\xCE\xA9mega\r\n", true},
        {"code page, Greek typed", "{t:x}\r\n[G]Ma\xF1" "ana\r\n", QString::fromUtf8("\n\u03a9"),
         "[G]Ma\xC3\xB1" "ana\r\n\xCE\xA9\r\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        const QString path = songDir + "/new.dbt";
        QFile::remove(path);
        if (!c.read.isEmpty())
            openSong(*main, songFile("new.dbt", c.read));
        else
            dialogs.fileAnswers.push_back(path);
        typeAtEnd(*main, c.typed);
        widgetsOf(*main).saveButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        const QByteArray bytes = TestEnv::readFile(path);
        EXPECT_TRUE(bytes.endsWith(c.ending)) << bytes.toStdString();
        EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), c.mark);
    }
}

// Stray NUL bytes (a broken editor, a bad copy) are dropped, and the user is
// told how many; a binary file is still refused.
TEST_F(SongWindowTest, AFewStrayNulBytesAreDroppedWithOneMessage) {
    auto main = songMain();
    const QString dbt = songFile("nul.dbt", QByteArray("{t:Nul}\r\n[G]Wo\0rds\0\r\n[C]more\r\n", 30));
    const QString pro = songFile("nul.chopro", QByteArray("{title: Nul}\r\n[G]Wo\0rds\r\n", 25));
    for (const QString &path : {dbt, pro}) {
        SCOPED_TRACE(path.toStdString());
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(path);
        if (path.endsWith(".dbt"))
            widgetsOf(*main).openButton->click();
        else
            widgetsOf(*main).openChordProAction->trigger();
        const int nuls = path.endsWith(".dbt") ? 2 : 1;
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Nul");
        EXPECT_EQ(editorLines(*main).value(0), "[G]Words");
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        const QString text = dialogs.messages[0].text;
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::number(nuls) + " stray NUL")) << text.toStdString();
        EXPECT_EQ(mark(*main), "");
    }
    // The file stays as it is until the user saves.
    EXPECT_EQ(TestEnv::readFile(dbt).count('\0'), 2);

    dialogs.messages.clear();
    openSong(*main, songCopy("song-binary-nul.dbt"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("binary data")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Nul");
}
