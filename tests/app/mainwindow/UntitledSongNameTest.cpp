/*
 * Checks how the main window names a song that has no title. The caption falls back to the file
 * name with only its last extension dropped, so "no title.v2.dbt" shows as "no title.v2". The save
 * question before an import names a new song by its title or as "Untitled", and an opened song by
 * its file name. Each test walks a table of cases, builds a fresh main window per case with
 * songMain, and clears the shared scripted dialogs between cases.
 */
#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using platform::ModalResult;

// A song without a title is still named in the caption, by its file, as an
// editor names an untitled document.
TEST_F(SongWindowTest, ASongWithoutATitleTakesItsFileNameInTheCaption) {
    // Each case pairs a file and its bytes with a way of loading it, so the same caption rule is
    // checked through Open, the recent-file list and the ChordPro import.
    const struct {
        const char *what;
        QString file;
        QByteArray bytes;
        std::function<void(MainWindow &, const QString &)> load;
        QString caption;
    } cases[] = {
        {"empty file, Open", "empty-song.dbt", "",
         [this](MainWindow &m, const QString &p) { openSong(m, p); }, "Tavrel - empty-song"},
        {"body only, Open", "no title.v2.dbt", "[G]words\r\n",
         [this](MainWindow &m, const QString &p) { openSong(m, p); }, "Tavrel - no title.v2"},
        {"empty title line, recent list", "blank-title.dbt", "{t:}\r\n[G]words\r\n",
         [](MainWindow &m, const QString &p) { commandsOf(m).openRecentFile(p); }, "Tavrel - blank-title"},
        {"empty file, recent list", "empty-recent.dbt", "",
         [](MainWindow &m, const QString &p) { commandsOf(m).openRecentFile(p); }, "Tavrel - empty-recent"},
        {"import without a title", "plain.cho", "[G]words\r\n",
         [this](MainWindow &m, const QString &p) {
             // The import asks for its file through the scripted dialogs, so the path is queued as
             // the answer before the action fires.
             dialogs.fileAnswers.push_back(p);
             widgetsOf(m).openChordProAction->trigger();
         },
         "Tavrel - plain"},
        {"a title names the song", "titled.dbt", "{t:Far Away}\r\n[G]words\r\n",
         [this](MainWindow &m, const QString &p) { openSong(m, p); }, "Tavrel - Far Away"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        c.load(*main, songFile(c.file, c.bytes));
        EXPECT_EQ(main->windowTitle(), c.caption);
        // The dialogs outlive the window, so messages from this case are dropped before the next
        // one loads.
        dialogs.messages.clear();
    }
}

// The question before an import names a song that has no file yet by its
// title, or as untitled: never as a bare ".dbt".
TEST_F(SongWindowTest, TheSaveQuestionNamesASongThatHasNoFileYet) {
    // One ChordPro file serves every case, since Cancel stops each import before it is read.
    const QString pro = songFile("next.cho", "{title: Next}\r\n[D]next song\r\n");
    const struct {
        const char *what;
        std::function<void(MainWindow &)> prepare;
        QString named;
    } cases[] = {
        {"new song, no title", [](MainWindow &m) { widgetsOf(m).newButton->click(); }, "\"Untitled\""},
        {"new song with a title",
         [](MainWindow &m) {
             widgetsOf(m).newButton->click();
             widgetsOf(m).titleEdit->setText("My Tune");
         },
         "\"My Tune\""},
        {"opened song", [this](MainWindow &m) { openSong(m, songFile("mine.dbt", "[G]x\r\n")); },
         "\"mine.dbt\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto main = songMain();
        c.prepare(*main);
        // Typing marks the song modified, so the import must first ask about saving it.
        typeAtEnd(*main, "[G]la la");
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        // Cancel is the only queued answer: it answers the save question, and the import must then
        // stop without asking for a file.
        dialogs.answers.assign({ModalResult::Cancel});
        dialogs.fileAnswers.push_back(pro);
        widgetsOf(*main).openProAction->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n" + c.named + "\r\nfrom the Editor tab?");
        EXPECT_TRUE(dialogs.fileRequests.empty()) << "Cancel stops the import";
        // Cancel also leaves the typed line in the editor.
        EXPECT_TRUE(editorLines(*main).last().endsWith("[G]la la"));
        dialogs.fileAnswers.clear();
        dialogs.messages.clear();
    }
}
