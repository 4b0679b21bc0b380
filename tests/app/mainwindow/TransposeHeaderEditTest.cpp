#include "app/mainwindow/SongWindowFixture.h"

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
        {"Title", [](MainWindow &m) { typeInto(m.ui().titleEdit, "Amazing Too"); },
         [](const MainWindow &m) { return m.ui().titleEdit->text(); }, "Amazing Too"},
        {"Author", [](MainWindow &m) { typeInto(m.ui().authorEdit, "J. Newton"); },
         [](const MainWindow &m) { return m.ui().authorEdit->text(); }, "J. Newton"},
        {"Tempo", [](MainWindow &m) { typeInto(m.ui().bpmEdit, "72"); },
         [](const MainWindow &m) { return m.ui().bpmEdit->text(); }, "72"},
        {"Capo", [](MainWindow &m) { QTest::keyClick(m.ui().capoBox, Qt::Key_Down); },
         [](const MainWindow &m) { return m.ui().capoBox->currentText(); }, "Capo 1"},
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

            main->ui().transposeButton->click();
            ASSERT_EQ(main->ui().transposeButton->text(), "Done");
            c.edit(*main);
            for (int i = 0; i < steps; ++i)
                (i % 2 ? main->ui().downButton : main->ui().upButton)->click();
            main->ui().transposeButton->click();
            ASSERT_EQ(main->ui().transposeButton->text(), "Transpose");

            EXPECT_EQ(c.shown(*main), c.expected);
            EXPECT_EQ(editorLines(*main), QStringList{"[G]Amazing [D]grace"});
            EXPECT_EQ(main->ui().keyEdit->text(), "G");
            EXPECT_EQ(mark(*main), "File has been modified");

            // New asks before the edit is lost; Cancel keeps it.
            dialogs.messages.clear();
            dialogs.answers.assign({ModalResult::Cancel});
            main->ui().newButton->click();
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
    main->ui().transposeButton->click();
    typeInto(main->ui().titleEdit, "Other");
    typeInto(main->ui().titleEdit, "Amazing");
    main->ui().transposeButton->click();
    EXPECT_EQ(mark(*main), "");
    EXPECT_FALSE(main->ui().songEditor->document()->isModified());
}
