#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/MainCommands.h"
#include "songtext/SongCommands.h"

#include <QTest>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using platform::ModalResult;
using songtext::SongCommands;

namespace {

// The save question quotes this file name, so the expected message texts depend on it.
const QString kSong = "song-round-trip.dbt";

// One header control as a user changes it, and the line Save writes for it.
struct HeaderEdit {
    const char *field;
    // Runs on a window whose song is already open, through the control as a user would use it.
    std::function<void(MainWindow &)> edit;
    // Searched for anywhere in the saved file, so it carries its braces and the CRLF ending.
    QByteArray savedLine;
};

std::vector<HeaderEdit> headerEdits() {
    return {
        {"Title", [](MainWindow &m) { typeInto(widgetsOf(m).titleEdit, "Neuer Titel"); }, "{t:Neuer Titel}\r\n"},
        {"Author", [](MainWindow &m) { typeInto(widgetsOf(m).authorEdit, "Someone Else"); }, "{st:Someone Else}\r\n"},
        {"Copyright", [](MainWindow &m) { typeInto(widgetsOf(m).copyrightEdit, "(c) 2026"); }, "{cr:(c) 2026}\r\n"},
        {"CCLI", [](MainWindow &m) { typeInto(widgetsOf(m).ccliEdit, "42"); }, "{ccli:42}\r\n"},
        {"Key", [](MainWindow &m) { typeInto(widgetsOf(m).keyEdit, "E"); }, "{k:E}\r\n"},
        {"Bpm", [](MainWindow &m) { typeInto(widgetsOf(m).bpmEdit, "120"); }, "{b:120}\r\n"},
        // A deleted character is an edit too.
        {"Bpm, one character deleted",
         [](MainWindow &m) {
             // Focus and the caret at the end let the Backspace remove the field's last character,
             // like a user's key press.
             widgetsOf(m).bpmEdit->setFocus();
             widgetsOf(m).bpmEdit->end(false);
             QTest::keyClick(widgetsOf(m).bpmEdit, Qt::Key_Backspace);
         },
         "{b:9}\r\n"},
        {"Capo", [](MainWindow &m) { QTest::keyClick(widgetsOf(m).capoBox, Qt::Key_Down); }, "{ca:Capo 3}\r\n"},
    };
}

}  // namespace

// A change to a header field alone is a change to the song: the mark shows
// it and closing asks, and Yes writes the field into the file.
TEST_F(SongWindowTest, AHeaderFieldChangedAloneMarksTheSongAndIsSaved) {
    // Each case gets a new window and a new copy of the file, so a save made in one case cannot
    // show up in the next.
    for (const HeaderEdit &c : headerEdits()) {
        SCOPED_TRACE(c.field);
        auto main = songMain();
        const QString path = songCopy(kSong);
        const QByteArray original = TestEnv::readFile(path);
        openSong(*main, path);
        // Loading the song into the fields (Capo 2 among them) is no change.
        ASSERT_EQ(mark(*main), "");
        ASSERT_FALSE(widgetsOf(*main).songEditor->document()->isModified());

        c.edit(*main);
        EXPECT_EQ(mark(*main), "File has been modified");
        EXPECT_EQ(editorLines(*main), fixtureBody(kSong)) << "the song text is untouched";

        dialogs.messages.clear();
        dialogs.answers.assign({ModalResult::Yes});
        // The Yes answer saves the song, and maybeClose then returns true because the window may
        // close.
        EXPECT_TRUE(main->maybeClose());
        ASSERT_EQ(dialogs.messages.size(), 1u) << "closing asks to save";
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"song-round-trip.dbt\"\r\nfrom the Editor tab?");
        const QByteArray saved = TestEnv::readFile(path);
        EXPECT_NE(saved, original);
        EXPECT_TRUE(saved.contains(c.savedLine)) << saved.toStdString();
        EXPECT_EQ(mark(*main), "");
        // The window is destroyed before the next case builds its own.
        main.reset();
        dialogs.messages.clear();
    }
}

// Every way out of a song whose only change is in its header asks first;
// Cancel keeps the change, the fields and the file as they were.
TEST_F(SongWindowTest, EveryWayOutAsksBeforeAHeaderChangeIsLost) {
    auto main = songMain();
    const QString path = songCopy(kSong);
    const QByteArray original = TestEnv::readFile(path);
    const QString other = songFile("other.dbt", "{t:Other}\r\n[D]other song\r\n");
    const QString pro = songFile("other.cho", "{title: Other}\r\n[D]other song\r\n");
    int exits = 0;
    // Exit calls this counter instead of leaving the program; it must stay 0, since every Cancel
    // stops Exit.
    commandsOf(*main).exitApplication = [&] { ++exits; };

    // An empty question means the save question below; New asks its own question instead.
    const struct {
        const char *way;
        QString question;
        std::function<void(MainWindow &)> act;
    } ways[] = {
        {"New", SongCommands::NewSongQuestion, [](MainWindow &m) { widgetsOf(m).newButton->click(); }},
        {"Open", "", [&](MainWindow &m) {
             // The file answer is queued in case Open gets past its question; it is cleared after
             // each way so an unused answer cannot reach the next one.
             dialogs.fileAnswers.push_back(other);
             widgetsOf(m).openButton->click();
         }},
        {"Open Chord Pro File", "", [&](MainWindow &m) {
             dialogs.fileAnswers.push_back(pro);
             widgetsOf(m).openChordProAction->trigger();
         }},
        {"Open Pro File", "", [&](MainWindow &m) {
             dialogs.fileAnswers.push_back(pro);
             widgetsOf(m).openProAction->trigger();
         }},
        {"recent file", "", [&](MainWindow &m) { commandsOf(m).openRecentFile(other); }},
        {"close", "", [](MainWindow &m) { EXPECT_FALSE(m.maybeClose()); }},
        {"Exit", "", [](MainWindow &m) { widgetsOf(m).exitAction->trigger(); }},
    };
    const QString saveQuestion = "Save changes to\r\n\"song-round-trip.dbt\"\r\nfrom the Editor tab?";

    // The first edit is a text field (Title) and the last a combo box (Capo), so both kinds of
    // control are covered.
    for (const HeaderEdit &edit : {headerEdits().front(), headerEdits().back()}) {
        SCOPED_TRACE(edit.field);
        openSong(*main, path);
        edit.edit(*main);
        // Recorded after the edit, so each Cancel can be checked against the edited values.
        const QString title = widgetsOf(*main).titleEdit->text();
        const QString capo = widgetsOf(*main).capoBox->currentText();
        for (const auto &w : ways) {
            SCOPED_TRACE(w.way);
            dialogs.messages.clear();
            dialogs.answers.assign({ModalResult::Cancel});
            w.act(*main);
            ASSERT_EQ(dialogs.messages.size(), 1u) << "asked nothing";
            EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Confirmation);
            EXPECT_EQ(dialogs.messages[0].text, w.question.isEmpty() ? saveQuestion : w.question);
            EXPECT_EQ(widgetsOf(*main).titleEdit->text(), title);
            EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), capo);
            EXPECT_EQ(editorLines(*main), fixtureBody(kSong));
            EXPECT_EQ(mark(*main), "File has been modified");
            EXPECT_EQ(TestEnv::readFile(path), original);
            dialogs.fileAnswers.clear();
        }
        EXPECT_EQ(exits, 0);
        // No: the change is discarded on purpose, the next song opens unmarked.
        dialogs.answers.assign({ModalResult::No});
        dialogs.messages.clear();
        openSong(*main, other);
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Other");
        EXPECT_EQ(mark(*main), "");
        EXPECT_EQ(TestEnv::readFile(path), original);
    }
}

// Building the page is no way out: a header change stays marked after it.
TEST_F(SongWindowTest, AHeaderChangeStaysMarkedThroughFormatAndProcess) {
    auto main = songMain();
    openSong(*main, songCopy(kSong));
    headerEdits().front().edit(*main);
    widgetsOf(*main).formatButton->click();
    // Format, then UnFormat through the same button: neither clears the mark.
    EXPECT_EQ(mark(*main), "File has been modified");
    widgetsOf(*main).formatButton->click();
    EXPECT_EQ(mark(*main), "File has been modified");
    dialogs.messages.clear();
    widgetsOf(*main).processButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // Process switches to the page tab when it builds the page.
    EXPECT_EQ(widgetsOf(*main).tabs->currentIndex(), 1) << "the page was built";
    widgetsOf(*main).tabs->setCurrentIndex(0);
    EXPECT_EQ(mark(*main), "File has been modified");
    EXPECT_TRUE(widgetsOf(*main).songEditor->document()->isModified());
}
