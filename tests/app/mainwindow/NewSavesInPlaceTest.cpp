#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include "songtext/SongCommands.h"

#include <QFileInfo>

using namespace tavrel;
using namespace tavrel::test;
using platform::ModalResult;
using songtext::SongCommands;

// Yes to New's question saves the song where Save would: into its own file,
// without a dialog. Only a song that has no file yet asks for a name.
TEST_F(SongWindowTest, NewSavesAChangedSongIntoItsOwnFile) {
    auto main = songMain();
    const QString path = songFile("mine.dbt", "{t:Mine}\r\n[G]first line\r\n");
    openSong(*main, path);
    typeAtEnd(*main, "\n[C]added line");
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    dialogs.answers.assign({ModalResult::Yes});
    widgetsOf(*main).newButton->click();

    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.messages[0].text, SongCommands::NewSongQuestion);
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "a Save As dialog opened";
    EXPECT_TRUE(TestEnv::readFile(path).endsWith("[G]first line\r\n[C]added line\r\n"))
        << TestEnv::readFile(path).toStdString();
    EXPECT_EQ(QDir(songDir).entryList(QDir::Files), QStringList{"mine.dbt"}) << "no other file was written";
    EXPECT_TRUE(editorLines(*main).isEmpty());
    EXPECT_EQ(mark(*main), "");

    // The new song has no file: its changes go where the user names.
    typeAtEnd(*main, "[D]brand new");
    dialogs.messages.clear();
    dialogs.answers.assign({ModalResult::Yes});
    dialogs.fileAnswers.push_back(songDir + "/fresh.dbt");
    widgetsOf(*main).newButton->click();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Tavrel Files");
    EXPECT_EQ(TestEnv::readFile(songDir + "/fresh.dbt").right(14), "[D]brand new\r\n");
    EXPECT_TRUE(TestEnv::readFile(path).endsWith("[C]added line\r\n"));
    EXPECT_TRUE(editorLines(*main).isEmpty());
}
