// A ChordPro file's artists and composers, and the first title of a file
// that holds several songs, reach the header through the import command.

#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <QFile>

using namespace tavrel;
using namespace tavrel::test;

// Imports each case's file through the Open ChordPro action, checks the header, body and message,
// then saves and checks that the header leads the saved file.
TEST_F(SongWindowTest, ChordProAuthorsFillTheAuthorAndTheFirstSongGivesTheTitle) {
    const struct {
        const char *what;
        QByteArray file;
        QString title, author;
        QStringList body;
        QString message;  // empty: none
    } cases[] = {
        {"authors, several songs",
         "{new_song}\r\n{title: First}\r\n{artist: Ann}\r\n{composer: Bob}\r\n{meta: artist Cy}\r\n{artist: Ann}\r\n"
         "[G]la\r\n{new_song}\r\n{title: Second}\r\n[C]lo\r\n",
         "First", "Ann, Bob, Cy", {"[G]la", "{comment:Second}", "[C]lo"},
         QString::fromUtf8("These directives have no place in a song here and were left out:\r\n{new_song} 2\u00D7")},
        {"the subtitle is the author", "{title: T}\r\n{artist: Ann}\r\n{subtitle: Sub}\r\n[G]la\r\n", "T", "Sub",
         {"[G]la"}, QString::fromUtf8("These directives have no place in a song here and were left out:\r\n{artist} 1\u00D7")},
        {"only an artist", "{artist: Ann}\r\n{t: T}\r\n[G]la\r\n", "T", "Ann", {"[G]la"}, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so one case's song and state never reach the next.
        auto main = songMain();
        // Queued before the trigger; the action takes its path from this answer.
        dialogs.fileAnswers.push_back(songFile("authors.chopro", c.file));
        widgetsOf(*main).openChordProAction->trigger();
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), c.title);
        EXPECT_EQ(widgetsOf(*main).authorEdit->text(), c.author);
        EXPECT_EQ(editorLines(*main), c.body);
        // In the first case, Ann appears twice (once as artist, again later) yet the author holds
        // her once, in the order first seen: Ann, Bob, Cy.
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        } else {
            // Exactly one message when one is expected; several would fail here before the text is
            // compared.
            ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
            EXPECT_EQ(dialogs.messages[0].text, c.message);
        }
        // Cleared so the save below starts with no messages left over.
        dialogs.messages.clear();
        const QString saved = songDir + "/authors.dbt";
        // Removed first, so the check reads only what this save writes.
        QFile::remove(saved);
        dialogs.fileAnswers.push_back(saved);
        widgetsOf(*main).saveButton->click();
        // The saved file must begin with the title line and then the author line, e.g. {t:First}
        // and {st:Ann, Bob, Cy}.
        EXPECT_TRUE(TestEnv::readFile(saved).startsWith(("{t:" + c.title + "}\r\n{st:" + c.author + "}\r\n").toUtf8()))
            << TestEnv::readFile(saved).toStdString();
    }
}
