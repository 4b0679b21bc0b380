/*
 * Checks the song window's transposition mode. Entering it makes the editor read-only, disables
 * every Tag 100 button and the open, new, save and format commands, and puts brackets around bare
 * chord names in comments. Up and down then step all chords and the key field one semitone at a
 * time, spelled as the songMain setting says. Done removes the brackets and gives each button back
 * its earlier state. Further tests cover refusing without a song or in the formatted view, saving
 * before leaving a transposed song, and keeping the up and down buttons in place when the caption
 * changes.
 */
#include "SongWindowFixture.h"

#include "songtext/TransposeMode.h"

#include <QHash>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::TMain;
using songtext::TTransposeMode;

namespace {

// Snapshots each tool button whose Tag property is 100, keyed by object name, with whether it is
// enabled. Buttons with no Tag read as 0 and are left out.
QHash<QString, bool> tag100States(const TMain &m) {
    QHash<QString, bool> states;
    for (QToolButton *b : m.findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == 100)
            states.insert(b->objectName(), b->isEnabled());
    return states;
}

// Builds a song file with a title, the given key and a chord database line, followed by the body.
QByteArray songBytes(const QByteArray &key, const QByteArray &body) {
    return "{t:Amazing}\r\n{k:" + key + "}\r\n{cdb:Chord.dat|6str}\r\n" + body;
}

}  // namespace

TEST_F(SongWindowTest, TranspositionModeLocksTheSongAndDoneRestoresEachButton) {
    auto main = songMain("0");
    openSong(*main, songFile("amazing.dbt",
                             songBytes("G", "{c:Intro: G C}\r\n[G]Amazing [D7/F#]grace\r\n\r\n")));
    // Opening keeps the comment's bare chord names as they were written.
    ASSERT_EQ(editorLines(*main), (QStringList{"{c:Intro: G C}", "[G]Amazing [D7/F#]grace", ""}));
    EXPECT_FALSE(main->btnUp->isEnabled());
    EXPECT_FALSE(main->btnDown->isEnabled());
    const QHash<QString, bool> before = tag100States(*main);
    // The default of true makes a missing btnReload fail the check instead of passing it.
    ASSERT_FALSE(before.value("btnReload", true)) << "nothing to reload after an Open";
    ASSERT_TRUE(before.value("btnOpen"));

    main->btnTranspose->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(main->btnTranspose->text(), "Done");
    EXPECT_TRUE(main->MainRE->isReadOnly());
    EXPECT_TRUE(main->btnUp->isEnabled());
    EXPECT_TRUE(main->btnDown->isEnabled());
    // Each button in the snapshot is disabled in the mode, whether or not it was enabled before.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_FALSE(tag100States(*main).value(it.key())) << it.key().toStdString();
    EXPECT_FALSE(main->btnFormat->isEnabled());
    EXPECT_FALSE(main->mmFormat->isEnabled());
    // No other song can be brought in under the transposer.
    for (QAction *a : {main->mmOpen, main->mmNew, main->mmChordPro, main->mmProFile, main->mmSave, main->mmSaveAs})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // Entering the mode brackets the bare names in the comment line so they transpose with the
    // rest. The empty last line is still there at this point.
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace", ""}));
    EXPECT_EQ(main->KeyNames.size(), 12);

    main->btnUp->click();
    // One step up with setting "0": G becomes G#, D7/F# becomes Eb7/G and the key field follows to
    // G#. After the step the empty last line is gone.
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G#] [C#]}", "[G#]Amazing [Eb7/G]grace"}));
    EXPECT_EQ(main->EditKey->text(), "G#");
    EXPECT_EQ(mark(*main), "File has been modified");
    // A step is no edit of the user's: undoing it would leave the editor
    // and the key out of step with the transposer.
    for (QToolButton *b : {main->btnUndo, main->btnRedo})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The menu's Undo also leaves the stepped lines as they are.
    main->mmUndo->trigger();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G#] [C#]}", "[G#]Amazing [Eb7/G]grace"}));

    // Eleven more steps make twelve, a whole octave, which brings back G and the first spellings.
    for (int i = 0; i < 11; ++i)
        main->btnUp->click();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [G] [C]}", "[G]Amazing [D7/F#]grace"}));
    EXPECT_EQ(main->EditKey->text(), "G");
    // One step down from G gives F#, and the bass F# becomes F.
    main->btnDown->click();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: [F#] [B]}", "[F#]Amazing [C#7/F]grace"}));
    EXPECT_EQ(main->EditKey->text(), "F#");
    // Back up to G before Done, so the restored text below matches the opened song.
    main->btnUp->click();

    // Done takes the brackets off the comment again and gives each Tag 100 button the state from
    // the snapshot.
    main->btnTranspose->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(editorLines(*main), (QStringList{"{c:Intro: G C}", "[G]Amazing [D7/F#]grace"}));
    EXPECT_EQ(main->btnTranspose->text(), "Transpose");
    EXPECT_EQ(main->btnTranspose->toolTip(), "Click to transpose");
    EXPECT_FALSE(main->MainRE->isReadOnly());
    EXPECT_EQ(tag100States(*main), before);
    EXPECT_TRUE(main->btnFormat->isEnabled());
    EXPECT_TRUE(main->mmFormat->isEnabled());
    for (QAction *a : {main->mmOpen, main->mmNew, main->mmChordPro, main->mmProFile, main->mmSave, main->mmSaveAs})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    for (QToolButton *b : {main->btnUp, main->btnDown, main->btnUndo, main->btnRedo})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_TRUE(main->BracketList.isEmpty());
    EXPECT_TRUE(main->MenusEnabled);
}

TEST_F(SongWindowTest, TranspositionSpellsAsTheSettingSays) {
    // position is the spelling setting passed to songMain, and key is the key written in the file.
    // Each pair that follows is the editor line and key field after entering the mode, after one
    // step up, and after two steps down, which is one below the start.
    const struct {
        const char *position;
        QByteArray key;
        QString atStart, keyAtStart;
        QString up, keyUp;
        QString down, keyDown;
    } cases[] = {
        {"0", "Dbm", "[G]Amazing [D7/F#]grace", "C#m", "[G#]Amazing [Eb7/G]grace", "Dm",
         "[F#]Amazing [C#7/F]grace", "Cm"},
        {"1", "G", "[G]Amazing [D7/Gb]grace", "G", "[Ab]Amazing [Eb7/G]grace", "Ab", "[Gb]Amazing [Db7/F]grace",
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
        main->btnTranspose->click();
        EXPECT_EQ(editorLines(*main), QStringList{c.atStart});
        EXPECT_EQ(main->EditKey->text(), c.keyAtStart);
        main->btnUp->click();
        EXPECT_EQ(editorLines(*main), QStringList{c.up});
        EXPECT_EQ(main->EditKey->text(), c.keyUp);
        main->btnDown->click();
        main->btnDown->click();
        EXPECT_EQ(editorLines(*main), QStringList{c.down});
        EXPECT_EQ(main->EditKey->text(), c.keyDown);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
}

TEST_F(SongWindowTest, TranspositionRefusesWithoutASongAndInTheFormattedView) {
    auto main = songMain();
    const struct {
        const char *what;
        std::function<void(TMain &)> setUp;
        QString message;
    } cases[] = {
        {"empty editor", [](TMain &) {}, TTransposeMode::MsgNoSong},
        {"formatted view",
         [&](TMain &m) {
             openSong(m, songFile("amazing.dbt", songBytes("G", "[G]Amazing [D7/F#]grace\r\n")));
             // The Format button switches the opened song to the formatted view.
             m.btnFormat->click();
         },
         TTransposeMode::MsgFormatted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*main);
        const QStringList before = editorLines(*main);
        const QHash<QString, bool> states = tag100States(*main);
        dialogs.messages.clear();
        main->btnTranspose->click();
        // Each refusal shows exactly one custom message, placed at the position held in DlgLeft
        // and DlgTop.
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
        EXPECT_EQ(dialogs.messages[0].pos, QPoint(main->DlgLeft, main->DlgTop));
        // After a refusal nothing has changed: the caption, the up button, the editor, the button
        // states and the lines are as before the click.
        EXPECT_EQ(main->btnTranspose->text(), "Transpose");
        EXPECT_FALSE(main->btnUp->isEnabled());
        EXPECT_FALSE(main->MainRE->isReadOnly());
        EXPECT_EQ(tag100States(*main), states);
        EXPECT_EQ(editorLines(*main), before);
    }
}

TEST_F(SongWindowTest, LeavingTheSongDuringTranspositionEndsTheModeFirst) {
    const QString other = songFile("other.dbt", "{t:Other}\r\n[D]other\r\n");
    const struct {
        const char *what;
        std::function<void(TMain &)> act;
        QString titleAfter;
    } cases[] = {
        {"close", [](TMain &m) { EXPECT_TRUE(m.FormCloseQuery()); }, "Amazing"},
        {"recent open", [&](TMain &m) { m.openRecentFile(other); }, "Other"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        auto main = songMain();
        const QString path = songFile("amazing.dbt", songBytes("G", "{c:Intro: G C}\r\n[G]Amazing grace\r\n"));
        openSong(*main, path);
        main->btnTranspose->click();
        main->btnUp->click();
        // The scripted Yes answers the save question that leaving a changed song raises.
        dialogs.answers.assign({platform::ModalResult::Yes});
        c.act(*main);
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"amazing.dbt\"\r\nfrom the Editor tab?");
        // The song is saved without the brackets the transposer put around bare chords.
        EXPECT_TRUE(TestEnv::readFile(path).endsWith("\r\n{k:G#}\r\n{b:}\r\n{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n"
                                                     "{c:Intro: G# C#}\r\n[G#]Amazing grace\r\n"))
            << TestEnv::readFile(path).toStdString();
        // Whichever way the song was left, the mode has ended and opening is possible again.
        EXPECT_EQ(main->btnTranspose->text(), "Transpose");
        EXPECT_FALSE(main->MainRE->isReadOnly());
        EXPECT_TRUE(main->btnOpen->isEnabled());
        EXPECT_TRUE(main->mmOpen->isEnabled());
        EXPECT_EQ(main->EditTitle->text(), c.titleAfter);
    }
}

TEST_F(SongWindowTest, UpAndDownStayUnderTheMouseWhenTheModeChanges) {
    auto main = songMain("0");
    openSong(*main, songFile("steady.dbt", songBytes("G", "[G]Amazing [D]grace\r\n")));
    main->resize(1200, 800);
    main->show();
    // Sends posted events several times and then processes the rest, so layout requests that post
    // further requests are all handled before anything is measured.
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
            QFont f = main->btnTranspose->font();
            f.setPointSize(points);
            main->btnTranspose->setFont(f);
            settle();
        }
        // The width and the up and down positions are measured with the caption "Transpose". Both
        // caption changes below must leave them as they are.
        const int width = main->btnTranspose->width();
        const QPoint up = main->btnUp->mapTo(main.get(), QPoint());
        const QPoint down = main->btnDown->mapTo(main.get(), QPoint());
        // The button is at least as wide as its own size hint asks.
        EXPECT_GE(width, main->btnTranspose->sizeHint().width());
        for (const char *caption : {"Done", "Transpose"}) {
            // The first click enters the mode (caption "Done") and the second leaves it (caption
            // "Transpose").
            main->btnTranspose->click();
            settle();
            ASSERT_EQ(main->btnTranspose->text(), caption);
            EXPECT_EQ(main->btnTranspose->width(), width) << caption;
            EXPECT_EQ(main->btnUp->mapTo(main.get(), QPoint()), up) << caption;
            EXPECT_EQ(main->btnDown->mapTo(main.get(), QPoint()), down) << caption;
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}
