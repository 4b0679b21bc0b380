// Bytes that are no text in a song file: stray control bytes are dropped and
// the user told once; text written as UTF-16 without its mark is named as
// such, not called binary data.

#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <QFileInfo>
#include <QStringEncoder>

using namespace tavrel;
using namespace tavrel::test;

TEST_F(SongWindowTest, StrayControlBytesAreDroppedWithOneMessage) {
    const struct {
        const char *what;
        const char *file;
        QByteArray bytes;
        QString told;  // how the message counts them
    } cases[] = {
        {"one control byte", "ctl.dbt", "{t:Ctl}\r\n[G]Wo\x01rds [C]on\r\n[D]and\tmore\r\n",
         "1 stray control byte; it was"},
        {"escape and bell", "esc.dbt", "{t:Ctl}\r\n[G]Wo\x1Brds [C]on\x07\r\n[D]and\tmore\r\n",
         "2 stray control bytes; they were"},
        {"with a NUL", "both.dbt", QByteArray("{t:Ctl}\r\n[G]Wo\x1Brds [C]on\0\r\n[D]and\tmore\r\n", 40),
         "1 stray NUL byte and 1 stray control byte; they were"},
        {"imported", "ctl.chopro", "{title: Ctl}\r\n[G]Wo\x7Frds [C]on\x0C\r\n[D]and\tmore\r\n",
         "2 stray control bytes; they were"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        auto main = songMain();
        const QString path = songFile(c.file, c.bytes);
        dialogs.fileAnswers.push_back(path);
        if (path.endsWith(".dbt"))
            widgetsOf(*main).openButton->click();
        else
            widgetsOf(*main).openChordProAction->trigger();

        // The chords stand where they stood; the tab is text and stays.
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Ctl");
        EXPECT_EQ(editorLines(*main).join(" / ").toStdString(), "[G]Words [C]on / [D]and\tmore");
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        const QString text = dialogs.messages[0].text;
        EXPECT_TRUE(text.contains(QFileInfo(path).fileName())) << text.toStdString();
        EXPECT_TRUE(text.contains(" held " + c.told + " left out.")) << text.toStdString();
        EXPECT_EQ(mark(*main), "");
        // The file stays as it is until the user saves.
        EXPECT_EQ(TestEnv::readFile(path), c.bytes);
    }

    // What Save writes has none of them.
    dialogs.messages.clear();
    auto main = songMain();
    const QString path = songFile("esc.dbt", "{t:Ctl}\n[G]Wo\x1Brds\n");
    openSong(*main, path);
    typeAtEnd(*main, "!");
    widgetsOf(*main).saveButton->click();
    EXPECT_TRUE(TestEnv::readFile(path).endsWith("}\n[G]Words!\n")) << TestEnv::readFile(path).toStdString();
}

TEST_F(SongWindowTest, Utf16WithoutAMarkIsNamedNotCalledBinary) {
    const QString song = QString::fromUtf8("{t:Sixteen}\r\n[G]Ma\u00f1ana\r\n");
    for (const auto encoding : {QStringConverter::Utf16LE, QStringConverter::Utf16BE}) {
        SCOPED_TRACE(encoding == QStringConverter::Utf16LE ? "little-endian" : "big-endian");
        dialogs.messages.clear();
        auto main = songMain();
        openSong(*main, songFile("before.dbt", "{t:Before}\r\n[G]kept\r\n"));
        QStringEncoder encoder(encoding);  // no byte-order mark
        const QString path = songFile("sixteen.dbt", encoder.encode(song));
        dialogs.messages.clear();
        openSong(*main, path);
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        const QString text = dialogs.messages[0].text;
        EXPECT_TRUE(text.contains("sixteen.dbt")) << text.toStdString();
        EXPECT_TRUE(text.contains("UTF-16 text without a byte-order mark")) << text.toStdString();
        EXPECT_FALSE(text.contains("binary")) << text.toStdString();
        // Nothing of the file reached the editor.
        EXPECT_EQ(editorLines(*main), QStringList{"[G]kept"});
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Before");
    }
    // A binary file is still refused as one.
    dialogs.messages.clear();
    auto main = songMain();
    openSong(*main, songCopy("song-binary-nul.dbt"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("binary data")) << dialogs.messages[0].text.toStdString();
}
