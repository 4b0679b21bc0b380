#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include "songtext/SongCommands.h"

#include <QTest>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using platform::ModalResult;
using songtext::SongCommands;

// The header fields stay open while the song text is locked for
// transposition; what the user types there is an edit like any other, and a
// Done that gives the song text back must not take its mark away.
TEST_F(SongWindowTest, AHeaderEditDuringTranspositionKeepsTheSongMarked) {
    const struct {
        const char *field;
        std::function<void(MainWindow &)> edit;
        std::function<QString(const MainWindow &)> shown;
        QString expected;
    } cases[] = {
        {"Title", [](MainWindow &m) { typeInto(widgetsOf(m).titleEdit, "Amazing Too"); },
         [](const MainWindow &m) { return widgetsOf(m).titleEdit->text(); }, "Amazing Too"},
        {"Author", [](MainWindow &m) { typeInto(widgetsOf(m).authorEdit, "J. Newton"); },
         [](const MainWindow &m) { return widgetsOf(m).authorEdit->text(); }, "J. Newton"},
        {"Tempo", [](MainWindow &m) { typeInto(widgetsOf(m).bpmEdit, "72"); },
         [](const MainWindow &m) { return widgetsOf(m).bpmEdit->text(); }, "72"},
        {"Capo", [](MainWindow &m) { QTest::keyClick(widgetsOf(m).capoBox, Qt::Key_Down); },
         [](const MainWindow &m) { return widgetsOf(m).capoBox->currentText(); }, "Capo 1"},
    };
    // With no step, and with steps that cancel out: both give the text back.
    for (const int steps : {0, 2}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.field) + ", steps " + std::to_string(steps));
            auto main = songMain();
            const QString path =
                songFile("amazing.dbt", "{t:Amazing}\r\n{k:G}\r\n{cdb:Chord.dat|6str}\r\n[G]Amazing [D]grace\r\n");
            const QByteArray original = TestEnv::readFile(path);
            openSong(*main, path);
            ASSERT_EQ(mark(*main), "");

            widgetsOf(*main).transposeButton->click();
            ASSERT_EQ(widgetsOf(*main).transposeButton->text(), "Done");
            c.edit(*main);
            for (int i = 0; i < steps; ++i)
                (i % 2 ? widgetsOf(*main).downButton : widgetsOf(*main).upButton)->click();
            widgetsOf(*main).transposeButton->click();
            ASSERT_EQ(widgetsOf(*main).transposeButton->text(), "Transpose");

            EXPECT_EQ(c.shown(*main), c.expected);
            EXPECT_EQ(editorLines(*main), QStringList{"[G]Amazing [D]grace"});
            EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "G");
            EXPECT_EQ(mark(*main), "File has been modified");

            // New asks before the edit is lost; Cancel keeps it.
            dialogs.messages.clear();
            dialogs.answers.assign({ModalResult::Cancel});
            widgetsOf(*main).newButton->click();
            ASSERT_EQ(dialogs.messages.size(), 1u) << "New asked nothing";
            EXPECT_EQ(dialogs.messages[0].text, SongCommands::NewSongQuestion);
            EXPECT_EQ(c.shown(*main), c.expected);
            EXPECT_EQ(editorLines(*main), QStringList{"[G]Amazing [D]grace"});
            EXPECT_EQ(mark(*main), "File has been modified");
            EXPECT_EQ(TestEnv::readFile(path), original);
            dialogs.messages.clear();
        }
    }
}

// A field changed and changed back during the mode is no change: Done gives
// the mark back as it was.
TEST_F(SongWindowTest, AHeaderFieldTypedBackDuringTranspositionLeavesNoMark) {
    auto main = songMain();
    openSong(*main, songFile("amazing.dbt", "{t:Amazing}\r\n{k:G}\r\n{cdb:Chord.dat|6str}\r\n[G]Amazing\r\n"));
    widgetsOf(*main).transposeButton->click();
    typeInto(widgetsOf(*main).titleEdit, "Other");
    typeInto(widgetsOf(*main).titleEdit, "Amazing");
    widgetsOf(*main).transposeButton->click();
    EXPECT_EQ(mark(*main), "");
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
}
