/*
 * Tests drive the main window's transposition mode through its buttons and check what the song
 * editor, the key field and the other controls show. Each test builds a window with songMain,
 * whose argument the cases call a spelling position, and opens a song written by songFile. It then
 * clicks Transpose to enter the mode, after which the button reads Done, steps with Up and Down,
 * and clicks again to leave. While the mode is on, the editor is read-only and every button with
 * Tag 100 is disabled, and leaving must restore them exactly. The dialogs stub records every
 * message, so most tests also check that none was shown.
 */
#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongActions.h"

#include "songtext/TranspositionMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <functional>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using songtext::TranspositionMode;

namespace {

// Maps the object name of every tool button whose "Tag" property is 100 to whether it is enabled,
// so a test can take a snapshot before the mode and compare it afterwards. A button with no Tag
// converts to 0 and is left out.
QHash<QString, bool> tag100States(const MainWindow &m) {
    QHash<QString, bool> states;
    for (QToolButton *b : m.findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == 100)
            states.insert(b->objectName(), b->isEnabled());
    return states;
}

// Builds a song's bytes with CRLF line ends: title Amazing, the given key, the chord database
// line, then the body. For example, songBytes("G", "[G]x\r\n") gives
// "{t:Amazing}\r\n{k:G}\r\n{cdb:Chord.dat|6str}\r\n[G]x\r\n".
QByteArray songBytes(const QByteArray &key, const QByteArray &body) {
    return "{t:Amazing}\r\n{k:" + key + "}\r\n{cdb:Chord.dat|6str}\r\n" + body;
}

}  // namespace

TEST_F(SongWindowTest, TranspositionModeLocksTheSongAndDoneRestoresEachButton) {
    auto main = songMain("0");
    openSong(*main, songFile("amazing.dbt",
                             songBytes("G", "{c:Intro: G C}\r\n[G]Amazing [D7/F#]grace\r\n\r\n")));
    // The intro's chords are bare here, and the editor shows the file as written until the mode
    // starts.
    ASSERT_EQ(editorLines(*main), (QStringList{"{c:Intro: G C}", "[G]Amazing [D7/F#]grace", ""}));
    EXPECT_FALSE(widgetsOf(*main).upButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).downButton->isEnabled());
    const QHash<QString, bool> before = tag100States(*main);
    // After an Open, Reload is off and Open is on, so the later equality check shows that Done
    // restores each button's own state rather than enabling all of them.
    ASSERT_FALSE(before.value("btnReload", true)) << "nothing to reload after an Open";
    ASSERT_TRUE(before.value("btnOpen"));

    widgetsOf(*main).transposeButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(widgetsOf(*main).transposeButton->text(), "Done");
    EXPECT_TRUE(widgetsOf(*main).songEditor->isReadOnly());
    EXPECT_TRUE(widgetsOf(*main).upButton->isEnabled());
    EXPECT_TRUE(widgetsOf(*main).downButton->isEnabled());
    // Every Tag 100 button must be off during the mode, including those that were on before.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_FALSE(tag100States(*main).value(it.key())) << it.key().toStdString();
    EXPECT_FALSE(widgetsOf(*main).formatButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).formatAction->isEnabled());
    // No other song can be brought in under the transposer.
    for (QAction *a : {widgetsOf(*main).openAction, widgetsOf(*main).newAction, widgetsOf(*main).openChordProAction,
                       widgetsOf(*main).openProAction, widgetsOf(*main).saveAction, widgetsOf(*main).saveAsAction})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Entering the mode puts brackets around the bare chords in the comment line so they can be
    // moved. Chords that already had brackets are left as they are.
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace", ""}));
    // One key name for each of the twelve semitones.
    EXPECT_EQ(songsOf(*main).transposition().keyNames().size(), 12);

    // With position "0", one Up moves G to G# and D7/F# to Eb7/G. The key field follows to G#, and
    // the song becomes marked as modified.
    widgetsOf(*main).upButton->click();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G#] [C#]}", "[G#]Amazing [Eb7/G]grace", ""}));
    EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "G#");
    EXPECT_EQ(mark(*main), "File has been modified");
    // A step is no edit of the user's: undoing it would leave the editor
    // and the key out of step with the transposer.
    for (QToolButton *b : {widgetsOf(*main).undoButton, widgetsOf(*main).redoButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The undo action is triggered directly, not only through its disabled button, and it must
    // still leave the text unchanged.
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G#] [C#]}", "[G#]Amazing [Eb7/G]grace", ""}));

    // Eleven more Ups make twelve in all, a full octave, so the chords and the key come back to G
    // exactly.
    for (int i = 0; i < 11; ++i)
        widgetsOf(*main).upButton->click();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace", ""}));
    EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "G");
    // One Down from G gives F#, and D7/F# becomes C#7/F.
    widgetsOf(*main).downButton->click();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [F#] [B]}", "[F#]Amazing [C#7/F]grace", ""}));
    EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "F#");
    // This Up brings the net step back to zero, so Done must return the text as it was opened.
    widgetsOf(*main).upButton->click();

    // Done takes away the brackets the mode added, so the intro reads "G C" again. It makes the
    // editor writable and restores the Tag 100 snapshot. Up, Down, Undo and Redo end disabled, and
    // the transposer's bracketed lines are cleared.
    widgetsOf(*main).transposeButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: G C}", "[G]Amazing [D7/F#]grace", ""}));
    EXPECT_EQ(widgetsOf(*main).transposeButton->text(), "Transpose");
    EXPECT_EQ(widgetsOf(*main).transposeButton->toolTip(), "Click to transpose");
    EXPECT_FALSE(widgetsOf(*main).songEditor->isReadOnly());
    EXPECT_EQ(tag100States(*main), before);
    EXPECT_TRUE(widgetsOf(*main).formatButton->isEnabled());
    EXPECT_TRUE(widgetsOf(*main).formatAction->isEnabled());
    for (QAction *a : {widgetsOf(*main).openAction, widgetsOf(*main).newAction, widgetsOf(*main).openChordProAction,
                       widgetsOf(*main).openProAction, widgetsOf(*main).saveAction, widgetsOf(*main).saveAsAction})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QToolButton *b : {widgetsOf(*main).upButton, widgetsOf(*main).downButton, widgetsOf(*main).undoButton, widgetsOf(*main).redoButton})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(songsOf(*main).transposition().bracketedLines().isEmpty());
    EXPECT_TRUE(main->menusEnabled());
}

// Each case opens the song in its own key, steps Up once, then Down twice for a net step of one
// semitone down, and checks chord and key spelling. Position "1" spells with flats (G up is Ab),
// position "2" with sharps (G up is G#, D7 up is D#7). Positions "0" and "7" mix the two: Eb, but
// G# and C#.
TEST_F(SongWindowTest, TranspositionSpellsAsTheSettingSays) {
    const struct {
        const char *position;
        QByteArray key;
        QString atStart, keyAtStart;
        QString up, keyUp;
        QString down, keyDown;
    } cases[] = {
        // The start spells nothing anew: only a moved chord or key is.
        {"0", "Dbm", "[G]Amazing [D7/F#]grace", "Dbm", "[G#]Amazing [Eb7/G]grace", "Dm",
         "[F#]Amazing [C#7/F]grace", "Cm"},
        {"1", "G", "[G]Amazing [D7/F#]grace", "G", "[Ab]Amazing [Eb7/G]grace", "Ab", "[Gb]Amazing [Db7/F]grace",
         "Gb"},
        {"2", "C#", "[G]Amazing [D7/F#]grace", "C#", "[G#]Amazing [D#7/G]grace", "D",
         "[F#]Amazing [C#7/F]grace", "C"},
        // Anything else counts as the normal spelling and never wipes a chord.
        {"7", "Bb", "[G]Amazing [D7/F#]grace", "Bb", "[G#]Amazing [Eb7/G]grace", "B",
         "[F#]Amazing [C#7/F]grace", "A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.position);
        auto main = songMain(c.position);
        openSong(*main, songFile("amazing.dbt", songBytes(c.key, "[G]Amazing [D7/F#]grace\r\n")));
        widgetsOf(*main).transposeButton->click();
        // Although the key is written in another spelling here (Dbm, C#), the start shows the song
        // unchanged.
        EXPECT_EQ(editorLines(*main), QStringList{c.atStart});
        EXPECT_EQ(widgetsOf(*main).keyEdit->text(), c.keyAtStart);
        widgetsOf(*main).upButton->click();
        EXPECT_EQ(editorLines(*main), QStringList{c.up});
        EXPECT_EQ(widgetsOf(*main).keyEdit->text(), c.keyUp);
        // After one Up, two Downs leave everything one semitone below the start: G becomes F#, or
        // Gb with position "1".
        widgetsOf(*main).downButton->click();
        widgetsOf(*main).downButton->click();
        EXPECT_EQ(editorLines(*main), QStringList{c.down});
        EXPECT_EQ(widgetsOf(*main).keyEdit->text(), c.keyDown);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
}

// Both cases run on the same window, in order. The first finds it empty, and the second opens a
// song and switches to the formatted view. A refusal is one Custom message at dialogPos that
// changes nothing.
TEST_F(SongWindowTest, TranspositionRefusesWithoutASongAndInTheFormattedView) {
    auto main = songMain();
    const struct {
        const char *what;
        std::function<void(MainWindow &)> setUp;
        QString message;
    } cases[] = {
        {"empty editor", [](MainWindow &) {}, TranspositionMode::MsgNoSong},
        {"formatted view",
         [&](MainWindow &m) {
             openSong(m, songFile("amazing.dbt", songBytes("G", "[G]Amazing [D7/F#]grace\r\n")));
             widgetsOf(m).formatButton->click();
         },
         TranspositionMode::MsgFormatted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*main);
        const QStringList before = editorLines(*main);
        const QHash<QString, bool> states = tag100States(*main);
        // Cleared after setUp, so only the refusal itself is counted.
        dialogs.messages.clear();
        widgetsOf(*main).transposeButton->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
        EXPECT_EQ(dialogs.messages[0].pos, main->dialogPos());
        EXPECT_EQ(widgetsOf(*main).transposeButton->text(), "Transpose");
        EXPECT_FALSE(widgetsOf(*main).upButton->isEnabled());
        EXPECT_FALSE(widgetsOf(*main).songEditor->isReadOnly());
        // The Tag 100 states and the text are compared with those taken just before the click, not
        // with fixed values.
        EXPECT_EQ(tag100States(*main), states);
        EXPECT_EQ(editorLines(*main), before);
    }
}

TEST_F(SongWindowTest, LeavingTheSongDuringTranspositionEndsTheModeFirst) {
    // Written once and shared by both cases. Only the recent-open case loads it.
    const QString other = songFile("other.dbt", "{t:Other}\r\n[D]other\r\n");
    const struct {
        const char *what;
        std::function<void(MainWindow &)> act;
        QString titleAfter;
    } cases[] = {
        {"close", [](MainWindow &m) { EXPECT_TRUE(m.maybeClose()); }, "Amazing"},
        {"recent open", [&](MainWindow &m) { commandsOf(m).openRecentFile(other); }, "Other"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        auto main = songMain();
        // Each case writes the song again, so an earlier case's save does not carry over.
        const QString path = songFile("amazing.dbt", songBytes("G", "{c:Intro: G C}\r\n[G]Amazing grace\r\n"));
        openSong(*main, path);
        widgetsOf(*main).transposeButton->click();
        widgetsOf(*main).upButton->click();
        // Yes answers the single save question, so the transposed song is written before the
        // window is closed or the other song opens.
        dialogs.answers.assign({platform::ModalResult::Yes});
        c.act(*main);
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"amazing.dbt\"\r\nfrom the Editor tab?");
        // The song is saved without the brackets the transposer put around bare chords.
        EXPECT_TRUE(TestEnv::readFile(path).endsWith("\r\n{k:G#}\r\n{b:}\r\n{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n"
                                                     "{c:Intro: G# C#}\r\n[G#]Amazing grace\r\n"))
            << TestEnv::readFile(path).toStdString();
        // However the song was left, the mode is over: the caption is back, the editor is writable
        // and Open is enabled again.
        EXPECT_EQ(widgetsOf(*main).transposeButton->text(), "Transpose");
        EXPECT_FALSE(widgetsOf(*main).songEditor->isReadOnly());
        EXPECT_TRUE(widgetsOf(*main).openButton->isEnabled());
        EXPECT_TRUE(widgetsOf(*main).openAction->isEnabled());
        // Closing keeps the song in the window, while the recent open shows the other song's
        // title.
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), c.titleAfter);
    }
}

// Changing the caption from Transpose to Done and back must change neither the button's width nor
// where Up and Down sit. This is tested with the default font and again with a 16-point font set
// while the window shows.
TEST_F(SongWindowTest, UpAndDownStayUnderTheMouseWhenTheModeChanges) {
    auto main = songMain("0");
    openSong(*main, songFile("steady.dbt", songBytes("G", "[G]Amazing [D]grace\r\n")));
    main->resize(1200, 800);
    main->show();
    // Runs posted events several times and then processes events, so that events posted while
    // others are handled also run. This lets layout changes take effect before anything is
    // measured.
    auto settle = [&] {
        for (int i = 0; i < 4; ++i)
            QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    settle();
    // With the window's font, and with a larger one set while it shows.
    for (const int points : {0, 16}) {
        SCOPED_TRACE(points);
        if (points) {
            QFont f = widgetsOf(*main).transposeButton->font();
            f.setPointSize(points);
            widgetsOf(*main).transposeButton->setFont(f);
            settle();
        }
        const int width = widgetsOf(*main).transposeButton->width();
        const QPoint up = widgetsOf(*main).upButton->mapTo(main.get(), QPoint());
        const QPoint down = widgetsOf(*main).downButton->mapTo(main.get(), QPoint());
        // The width measured while the caption reads Transpose must fit the button's size hint.
        EXPECT_GE(width, widgetsOf(*main).transposeButton->sizeHint().width());
        // The first click enters the mode and the second leaves it. After each click, the width
        // and both positions must equal those measured before.
        for (const char *caption : {"Done", "Transpose"}) {
            widgetsOf(*main).transposeButton->click();
            settle();
            ASSERT_EQ(widgetsOf(*main).transposeButton->text(), caption);
            EXPECT_EQ(widgetsOf(*main).transposeButton->width(), width) << caption;
            EXPECT_EQ(widgetsOf(*main).upButton->mapTo(main.get(), QPoint()), up) << caption;
            EXPECT_EQ(widgetsOf(*main).downButton->mapTo(main.get(), QPoint()), down) << caption;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// Transpose and Done, or steps that cancel out, leave the song as it was:
// no respelling, no label or blank line touched, and the modified mark as
// it stood before.
TEST_F(SongWindowTest, TranspositionWithNoNetStepGivesTheSongBack) {
    // The bodies cover flat and slash chords, labels with and without chords, and blank and
    // whitespace-only lines, one song for each spelling position.
    const struct {
        const char *position;
        QByteArray key, body;
    } songs[] = {
        {"0", "Eb", "[Ab]x [Gb]y [Db]z\r\n{c:Intro}\r\n{c:Outro Ab Db}\r\n\r\n\r\n"},
        {"1", "D", "[D/F#]x [Am/G#]y\r\n{cl:F# G#}\r\n"},
        {"2", "Eb", "[Ebmaj7]x [Bb]y\r\n{c:Intro: Eb}\r\n  \r\n"},
    };
    // Each bool is one step, true for Up and false for Down. Every walk sums to zero: none,
    // up-down, down-up, and two up then two down.
    const std::vector<std::vector<bool>> walks = {{}, {true, false}, {false, true}, {true, true, false, false}};
    for (const auto &s : songs) {
        for (const bool typed : {false, true}) {
            for (const std::vector<bool> &walk : walks) {
                SCOPED_TRACE(std::string(s.position) + " typed " + std::to_string(typed) + " steps " +
                             std::to_string(walk.size()));
                auto main = songMain(s.position);
                openSong(*main, songFile("back.dbt", songBytes(s.key, s.body)));
                // Typing first makes the song modified already, which shows that the mode keeps an
                // existing mark rather than clearing it.
                if (typed)
                    typeAtEnd(*main, "x");
                const QString text = widgetsOf(*main).songEditor->toPlainText();
                const QString markBefore = mark(*main);
                widgetsOf(*main).transposeButton->click();
                for (const bool up : walk)
                    (up ? widgetsOf(*main).upButton : widgetsOf(*main).downButton)->click();
                widgetsOf(*main).transposeButton->click();
                EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
                EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), text);
                EXPECT_EQ(widgetsOf(*main).keyEdit->text(), QString(s.key));
                EXPECT_EQ(mark(*main), markBefore);
                // The document's modified flag ends set only when the user had typed.
                EXPECT_EQ(widgetsOf(*main).songEditor->document()->isModified(), typed);
            }
        }
    }
}

// A step moves the chords, and only a moved chord is spelled anew, in the
// mode's spelling; labels and blank lines stay as they are.
TEST_F(SongWindowTest, AStepMovesTheChordsAndLeavesLabelsAndBlankLines) {
    // Each case surrounds its line with a bare label, a comment with a chord, a {cl:E} line and
    // two blank lines. It steps Up once and leaves with Done.
    const struct {
        const char *position;
        QByteArray key, line;
        QString up, keyUp;
    } cases[] = {
        {"0", "Eb", "[Ab]x [Gb]y [Db]z", "[A]x [G]y [D]z", "E"},
        {"1", "D", "[D/F#]x [Am/G#]y", "[Eb/G]x [Bbm/A]y", "Eb"},
        {"2", "Eb", "[Ebmaj7]x [Db]y", "[Emaj7]x [D]y", "E"},
        {"2", "F", "[F]x [Bb]y", "[F#]x [B]y", "F#"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        auto main = songMain(c.position);
        openSong(*main, songFile("step.dbt", songBytes(c.key, "{c:Intro}\r\n{c:Outro E}\r\n" + c.line +
                                                                  "\r\n{cl:E}\r\n\r\n\r\n")));
        widgetsOf(*main).transposeButton->click();
        widgetsOf(*main).upButton->click();
        widgetsOf(*main).transposeButton->click();
        // The bare E in {c:Outro E} and {cl:E} moves to F. The bare label and the blank lines are
        // untouched, and the moved chords take the case's spelling, such as D/F# to Eb/G under
        // "1".
        EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro}", "{c:Outro F}", c.up, "{cl:F}", "", ""}));
        EXPECT_EQ(widgetsOf(*main).keyEdit->text(), c.keyUp);
        EXPECT_EQ(mark(*main), "File has been modified");
    }
}

// Every song of the tests, opened or imported, in every spelling: Transpose,
// Up, Down, Done gives it back byte for byte, and so does Down before Up.
TEST_F(SongWindowTest, TranspositionRoundTripGivesEverySongBackByteForByte) {
    // Gathers every .dbt fixture from the root and view-round-trip folders, leaving out
    // song-binary-nul.dbt, plus every ChordPro fixture and the full-song ChordPro file as imports.
    QStringList songs, imports;
    for (const QString &folder : {QString(), QString("view-round-trip")}) {
        const QDir dir(TestEnv::fixture(folder));
        for (const QString &f : dir.entryList({"*.dbt"}, QDir::Files, QDir::Name))
            if (f != "song-binary-nul.dbt")
                songs << dir.filePath(f);
    }
    const QDir chordPro(TestEnv::fixture("chordpro"));
    for (const QString &f : chordPro.entryList(QDir::Files, QDir::Name))
        imports << chordPro.filePath(f);
    imports << TestEnv::fixture("chordpro-full-song.chopro");
    // These lower bounds fail the test if the fixture folders were not found, instead of letting
    // it pass with nothing walked.
    ASSERT_GE(songs.size(), 5);
    ASSERT_GE(imports.size(), 20);

    int walked = 0;
    for (const char *position : {"0", "1", "2"}) {
        auto main = songMain(position);
        // One window per spelling position opens every file in turn.
        for (const QString &file : songs + imports) {
            SCOPED_TRACE(std::string(position) + " " + file.toStdString());
            const bool isImport = imports.contains(file);
            const QString path = songDir + "/" + QFileInfo(file).fileName();
            // QFile::copy does not overwrite, so any copy left from an earlier position is removed
            // first. Working on a copy in songDir keeps the fixture itself unchanged.
            QFile::remove(path);
            QFile::copy(file, path);
            dialogs.fileAnswers.push_back(path);
            if (isImport)
                widgetsOf(*main).openChordProAction->trigger();
            else
                widgetsOf(*main).openButton->click();
            dialogs.messages.clear();
            // A file that loads no lines is skipped and is not counted in walked.
            if (editorLines(*main).isEmpty())
                continue;
            QByteArray savedBefore;
            if (!isImport) {
                // Saving once first gives the bytes as this program writes them. The later
                // comparison then checks only the mode, not how the fixture was originally
                // written.
                widgetsOf(*main).saveButton->click();
                savedBefore = TestEnv::readFile(path);
            }
            const QString text = widgetsOf(*main).songEditor->toPlainText();
            const QString key = widgetsOf(*main).keyEdit->text();
            const QString markBefore = mark(*main);
            // Up then Down, and then Down then Up, each in its own Transpose and Done pass over
            // the same open song.
            for (const bool upFirst : {true, false}) {
                widgetsOf(*main).transposeButton->click();
                (upFirst ? widgetsOf(*main).upButton : widgetsOf(*main).downButton)->click();
                (upFirst ? widgetsOf(*main).downButton : widgetsOf(*main).upButton)->click();
                widgetsOf(*main).transposeButton->click();
                ASSERT_EQ(widgetsOf(*main).songEditor->toPlainText(), text);
                EXPECT_EQ(widgetsOf(*main).keyEdit->text(), key);
                EXPECT_EQ(mark(*main), markBefore);
            }
            if (!isImport) {
                widgetsOf(*main).saveButton->click();
                EXPECT_EQ(TestEnv::readFile(path), savedBefore);
            }
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            ++walked;
        }
    }
    // Three positions times at least 25 files that load lines.
    EXPECT_GE(walked, 3 * 25);
}
