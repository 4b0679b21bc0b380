// What Save does to the bytes of a song it did not write: a plain-ASCII song
// that gains an accent becomes UTF-8, as every other program on Linux reads
// it; the line ends stay the ones the song was read with.

#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The eight header lines Save writes for the song "{t:Plain}" ...
QByteArray header(const QByteArray &end) {
    QByteArray h;
    for (const char *line : {"{t:Plain}", "{st:}", "{cr:}", "{ccli:}", "{k:}", "{b:}", "{ca:Capo 0}",
                             "{cdb:Chord.dat|6str}"})
        h += QByteArray(line) + end;
    return h;
}

QByteArray utf16(const QByteArray &utf8, QStringConverter::Encoding encoding) {
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder.encode(QString::fromUtf8(utf8));
}

}  // namespace

TEST_F(SongWindowTest, APlainAsciiSongThatGainsAnAccentIsSavedAsUtf8) {
    const struct {
        const char *what;
        QByteArray read;
        QByteArray saved;
    } cases[] = {
        {"plain ASCII", "{t:Plain}\r\n[G]la la\r\n", header("\r\n") + "[G]la la\r\ncaf\xC3\xA9\r\n"},
        // The code page a song was read in stays: its "ñ" is one byte.
        {"Windows-1252", "{t:Plain}\r\n[G]ma\xF1" "ana\r\n",
         header("\r\n") + "[G]ma\xF1" "ana\r\ncaf\xE9\r\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        const QString path = songFile("plain.dbt", c.read);
        openSong(*main, path);
        typeAtEnd(*main, QString::fromUtf8("\ncaf\u00e9"));
        widgetsOf(*main).saveButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(TestEnv::readFile(path).toHex(' ').toStdString(), c.saved.toHex(' ').toStdString());
    }

    // What the rest of the system makes of it.
    const QString fileTool = QStandardPaths::findExecutable("file");
    if (fileTool.isEmpty())
        return;
    QProcess file;
    file.start(fileTool, {"--brief", "--mime-encoding", songDir + "/plain.dbt"});
    ASSERT_TRUE(file.waitForFinished(10000));
    EXPECT_EQ(file.readAllStandardOutput().trimmed().toStdString(), "iso-8859-1");  // the Windows-1252 song, last saved
    auto main = songMain();
    const QString path = songFile("ascii.dbt", "{t:Plain}\n[G]la la\n");
    openSong(*main, path);
    typeAtEnd(*main, QString::fromUtf8("\ncaf\u00e9"));
    widgetsOf(*main).saveButton->click();
    file.start(fileTool, {"--brief", "--mime-encoding", path});
    ASSERT_TRUE(file.waitForFinished(10000));
    EXPECT_EQ(file.readAllStandardOutput().trimmed().toStdString(), "utf-8");
}

TEST_F(SongWindowTest, SaveKeepsTheLineEndsTheSongWasReadWith) {
    const QByteArray body = "[G]la la\r\n";
    const struct {
        const char *what;
        QByteArray read;
        QByteArray saved;
    } cases[] = {
        {"LF", "{t:Plain}\n[G]la la\n", header("\n") + "[G]la la\nmore\n"},
        {"CRLF", "{t:Plain}\r\n[G]la la\r\n", header("\r\n") + "[G]la la\r\nmore\r\n"},
        {"CR", "{t:Plain}\r[G]la la\r", header("\r") + "[G]la la\rmore\r"},
        {"LF, last line without one", "{t:Plain}\n[G]la la", header("\n") + "[G]la la\nmore\n"},
        // A stray CRLF among LFs does not decide for the whole song.
        {"mostly LF", "{t:Plain}\r\n[G]la la\n{ll:x}\n", header("\n") + "[G]la la\n{ll:x}\nmore\n"},
        {"UTF-16, LF", utf16("{t:Plain}\n[G]la la\n", QStringConverter::Utf16LE),
         utf16(header("\n") + "[G]la la\nmore\n", QStringConverter::Utf16LE)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        const QString path = songFile("ends.dbt", c.read);
        openSong(*main, path);
        typeAtEnd(*main, "\nmore");
        widgetsOf(*main).saveButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(TestEnv::readFile(path).toHex(' ').toStdString(), c.saved.toHex(' ').toStdString());
    }

    // A new song, and one after New, take CRLF as before.
    auto main = songMain();
    openSong(*main, songFile("lf.dbt", "{t:Plain}\n[G]la la\n"));
    widgetsOf(*main).newButton->click();
    ASSERT_TRUE(widgetsOf(*main).songEditor->toPlainText().isEmpty());
    widgetsOf(*main).titleEdit->setText("Plain");
    typeAtEnd(*main, "[G]la la");
    const QString path = songDir + "/Plain.dbt";
    dialogs.fileAnswers.push_back(path);
    widgetsOf(*main).saveButton->click();
    EXPECT_EQ(TestEnv::readFile(path), header("\r\n") + body);
}
