#include "app/chordlibrary/ChordsFixture.h"

#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::ChordLibraryWindow;

namespace {

// Where the keyboard is after a message: the window that is active, and the
// box in it that has the focus with what it holds selected.
struct Keyboard {
    QWidget *window = nullptr;
    QWidget *focus = nullptr;
};

// The chord library with its dialogs, shown. While a message is up the
// window manager hands the keyboard to the Chord Editor, as openbox does
// when a box over one of its tool windows closes: after the OK only what the
// program itself does brings it back.
class ChordDialogFocusTest : public ChordDialogsFixture {
protected:
    ChordLibraryWindow &open(const QString &family, const QString &file, const QByteArray &lines,
                             const QByteArray &tuning = "E3,A3,D4,G4,B4,E5\r\n") {
        ChordLibraryWindow &w = makeOver(family, file, lines, tuning);
        joinDialogs(w);
        w.show();
        pump();
        dialogs.whileShown = [this](const platform::MessageRequest &) {
            chords->activateWindow();
            pump();
        };
        return w;
    }

    // Shown by its button and made the window the user types in.
    void bringUp(QPushButton *button, QWidget *dialog) {
        button->click();
        pump();
        ASSERT_TRUE(dialog->isVisible());
        dialog->activateWindow();
        pump();
        ASSERT_EQ(QApplication::activeWindow(), dialog);
    }

    static Keyboard keyboard() {
        pump();
        return {QApplication::activeWindow(), QApplication::focusWidget()};
    }

    // `at` has the keyboard in its active window; a box with its text selected.
    void expectAt(QWidget *window, QWidget *at, const char *why) {
        const Keyboard k = keyboard();
        EXPECT_EQ(k.window, window) << why << ": the keyboard is in "
                                    << (k.window ? k.window->objectName().toStdString() : "no window");
        EXPECT_EQ(k.focus, at) << why << ": the focus is on "
                               << (k.focus ? k.focus->objectName().toStdString() : "nothing");
        if (const auto *box = qobject_cast<QLineEdit *>(at)) {
            EXPECT_EQ(box->selectedText(), box->text()) << why << ": the refused value is not selected";
        }
    }

    QString onlyMessage(const char *why) const {
        EXPECT_EQ(dialogs.messages.size(), 1u) << why << ": " << messageTexts().join(" | ").toStdString();
        return dialogs.messages.empty() ? QString() : dialogs.messages.front().text;
    }
};

QString twentyOne() { return "A" + QString(20, QLatin1Char('b')); }

}  // namespace

// Each value New Chord refuses: after the OK the dialog has the keyboard
// again, at the box that holds the refused value.
TEST_F(ChordDialogFocusTest, NewChordGivesTheKeyboardBackAtTheRefusedBox) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n3:X,0,2,0,1,3<Am7>11\r\n");
    const QByteArray before = TestEnv::readFile(w.library().path());
    bringUp(w.ui().newChordButton, gchord.get());
    const auto &frets = gchord->ui().fretEdits;
    QLineEdit *name = gchord->ui().nameEdit;
    const struct {
        const char *why;
        QStringList tab;
        QString name;
        QLineEdit *box;
        QString says;
    } cases[] = {
        {"an empty tab field", {"X", "3", "2", "", "1", "0"}, "C", frets.at(3), "unselected"},
        {"no name", {"X", "3", "2", "0", "1", "0"}, "", name, "name the chord"},
        {"a name differing only by blanks", {"X", "0", "2", "0", "1", "0"}, "Am 7", name, "only by blanks"},
        {"a spread of four frets", {"1", "5", "X", "0", "0", "0"}, "F", frets.at(1), "four fret"},
        {"fret 25", {"X", "25", "24", "23", "X", "X"}, "C", frets.at(1), "\"25\""},
        {"a value that is no fret", {"X", "3", "q", "0", "1", "0"}, "C", frets.at(2), "\"q\""},
        {"a name the readers would split", {"X", "3", "2", "0", "1", "0"}, "C<2>", name, "may not contain"},
        {"a name too long", {"X", "3", "2", "0", "1", "0"}, twentyOne(), name, "20 characters"},
        {"no string played", {"X", "X", "X", "X", "X", "X"}, "E5", frets.at(0), "fretted"},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        gchord->activateWindow();
        fill(frets, c.tab);
        name->setText(c.name);
        gchord->ui().addButton->click();
        EXPECT_TRUE(onlyMessage(c.why).contains(c.says)) << c.why << ": " << dialogs.lastText().toStdString();
        EXPECT_TRUE(gchord->isVisible()) << c.why;
        expectAt(gchord.get(), c.box, c.why);
        EXPECT_EQ(TestEnv::readFile(w.library().path()), before) << c.why;
    }

    // Help is no refusal: the keyboard comes back where it was.
    dialogs.messages.clear();
    fill(frets, {"X", "3", "2", "0", "1", "0"});
    name->setText("C");
    frets.at(4)->setFocus();
    frets.at(4)->selectAll();
    pump();
    gchord->showHelp();
    EXPECT_FALSE(onlyMessage("help").isEmpty());
    expectAt(gchord.get(), frets.at(4), "help");
}

// Each value Edit refuses, the same.
TEST_F(ChordDialogFocusTest, EditGivesTheKeyboardBackAtTheRefusedBox) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n3:X,0,2,0,1,3<Am7>11\r\n");
    const QByteArray before = TestEnv::readFile(w.library().path());
    click(0);
    bringUp(w.ui().editChordButton, edit.get());
    const auto &frets = edit->ui().fretEdits;
    QLineEdit *name = edit->ui().nameEdit;
    const struct {
        const char *why;
        QStringList tab;
        QString name;
        QLineEdit *box;
        QString says;
    } cases[] = {
        {"an empty tab field", {"X", "0", "2", "2", "", "0"}, "A", frets.at(4), "unselected"},
        {"no name", {"X", "0", "2", "2", "2", "0"}, "", name, "name the chord"},
        {"a name differing only by blanks", {"X", "0", "2", "0", "1", "3"}, "Am 7", name, "only by blanks"},
        {"a spread of four frets", {"X", "0", "1", "5", "2", "0"}, "A", frets.at(3), "four fret"},
        {"fret 99", {"X", "0", "2", "2", "99", "0"}, "A", frets.at(4), "\"99\""},
        {"a name the readers would split", {"X", "0", "2", "2", "2", "0"}, "A>1", name, "may not contain"},
        {"no string played", {"X", "X", "X", "X", "X", "X"}, "A", frets.at(0), "fretted"},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        edit->activateWindow();
        fill(frets, c.tab);
        name->setText(c.name);
        edit->ui().okButton->click();
        EXPECT_TRUE(onlyMessage(c.why).contains(c.says)) << c.why << ": " << dialogs.lastText().toStdString();
        EXPECT_TRUE(edit->isVisible()) << c.why;
        expectAt(edit.get(), c.box, c.why);
        EXPECT_EQ(TestEnv::readFile(w.library().path()), before) << c.why;
    }
}

// Each value Create Chord Database refuses, the same; a tuning file left by
// a deleted database is its name's fault too.
TEST_F(ChordDialogFocusTest, CreateDatabaseGivesTheKeyboardBackAtTheRefusedBox) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    TestEnv::writeFile(folder("6str") + "Lone.note", "D3,G3,D4,G4,B4,D5\r\n");
    bringUp(chords->ui().createDatabaseButton, create.get());
    const auto &frets = create->ui().fretEdits;
    QLineEdit *db = create->ui().databaseNameEdit;
    QLineEdit *chord = create->ui().chordNameEdit;
    const QStringList d = {"0", "0", "0", "2", "3", "2"};
    const struct {
        const char *why;
        QString db, chord;
        QStringList tab;
        QLineEdit *box;
        QString says;
    } cases[] = {
        {"no database name", "", "D", d, db, "name the database"},
        {"a database name that is a path", "../New", "D", d, db, "database name"},
        {"a database that exists", "test", "D", d, db, "already a database"},
        {"a tuning of a deleted database", "Lone", "D", d, db, "already a tuning"},
        {"no chord name", "New", "", d, chord, "name the chord"},
        {"a chord name the readers would split", "New", "D>1", d, chord, "may not contain"},
        {"a tab field empty", "New", "D", {"0", "0", "0", "", "3", "2"}, frets.at(3), "needs a value"},
        {"fret 25", "New", "D", {"X", "X", "0", "25", "24", "23"}, frets.at(3), "\"25\""},
        {"a spread of four frets", "New", "D", {"1", "5", "X", "X", "X", "X"}, frets.at(1), "four fret"},
        {"no string played", "New", "E5", {"X", "X", "X", "X", "X", "X"}, frets.at(0), "fretted"},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        create->activateWindow();
        db->setText(c.db);
        chord->setText(c.chord);
        fill(frets, c.tab);
        create->ui().createButton->click();
        EXPECT_TRUE(onlyMessage(c.why).contains(c.says)) << c.why << ": " << dialogs.lastText().toStdString();
        EXPECT_TRUE(create->isVisible()) << c.why;
        expectAt(create.get(), c.box, c.why);
        EXPECT_FALSE(QFile::exists(folder("6str") + "New.dat")) << c.why;
    }
}

// The tab search refuses a text without commas: the Chord Editor keeps the
// keyboard at the tab box.
TEST_F(ChordDialogFocusTest, TheTabSearchGivesTheKeyboardBackAtTheTabBox) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    dialogs.whileShown = nullptr;
    w.activateWindow();
    w.ui().tabEdit->setText("X02220");
    w.ui().tabEdit->setFocus();
    pump();
    w.ui().tabSearchButton->click();
    EXPECT_TRUE(onlyMessage("no commas").contains("separate"));
    expectAt(&w, w.ui().tabEdit, "no commas");
}

// A write that fails keeps New Chord open with everything typed, so that
// the user can add the chord once the cause is mended.
TEST_F(ChordDialogFocusTest, AFailedWriteKeepsTheDialogAndWhatWasTyped) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    const QString tuning = folder("6str") + "Test.note";
    const QByteArray before = TestEnv::readFile(w.library().path());
    bringUp(w.ui().newChordButton, gchord.get());
    ASSERT_TRUE(QFile::rename(tuning, tuning + ".away"));
    const QStringList tab = {"X", "3", "2", "0", "1", "0"};
    fill(gchord->ui().fretEdits, tab);
    gchord->ui().nameEdit->setText("C");
    gchord->ui().addButton->click();
    EXPECT_FALSE(onlyMessage("tuning moved away").isEmpty());
    EXPECT_TRUE(gchord->isVisible());
    QStringList typed;
    for (const QLineEdit *e : gchord->ui().fretEdits)
        typed << e->text();
    EXPECT_EQ(typed, tab);
    EXPECT_EQ(gchord->ui().nameEdit->text(), "C");
    EXPECT_EQ(TestEnv::readFile(w.library().path()), before);
    const Keyboard k = keyboard();
    EXPECT_EQ(k.window, gchord.get());
    EXPECT_EQ(k.focus, gchord->ui().addButton);

    // New Chord again, as one does to find the dialog: it comes back as it
    // was, and asks nothing of the tuning it no longer finds.
    dialogs.messages.clear();
    w.activateWindow();
    w.ui().newChordButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(gchord->isVisible());
    typed.clear();
    for (const QLineEdit *e : gchord->ui().fretEdits)
        typed << e->text();
    EXPECT_EQ(typed, tab);
    EXPECT_EQ(gchord->ui().nameEdit->text(), "C");
    EXPECT_EQ(keyboard().window, gchord.get());

    // Mended: the same click adds the chord.
    ASSERT_TRUE(QFile::rename(tuning + ".away", tuning));
    dialogs.messages.clear();
    gchord->ui().addButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_FALSE(gchord->isVisible());
    EXPECT_TRUE(w.chordLines().contains("3:X,3,2,0,1,0<C>11")) << w.chordLines().join(" | ").toStdString();
}

// The messages that refuse no typed value: after each, the dialog still
// open has the keyboard at the control the user acted on.
TEST_F(ChordDialogFocusTest, OtherMessagesGiveTheKeyboardBackWhereTheUserActed) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    const QString tuning = folder("6str") + "Test.note";

    // New Chord: no sound output for Play Open String Notes.
    bringUp(w.ui().newChordButton, gchord.get());
    dev->probeFails = true;
    gchord->ui().playButton->click();
    EXPECT_TRUE(onlyMessage("no output").contains("no output here")) << dialogs.lastText().toStdString();
    expectAt(gchord.get(), gchord->ui().playButton, "no output");
    dev->probeFails = false;
    gchord->close();

    // Edit: the write fails; then a write that leaves the name without a
    // preferred line, whose warning comes once the dialog has closed.
    click(0);
    bringUp(w.ui().editChordButton, edit.get());
    ASSERT_TRUE(QFile::rename(tuning, tuning + ".away"));
    dialogs.messages.clear();
    edit->ui().okButton->click();
    EXPECT_TRUE(onlyMessage("tuning moved away").contains("Test.note")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(edit->isVisible());
    expectAt(edit.get(), edit->ui().okButton, "tuning moved away");
    ASSERT_TRUE(QFile::rename(tuning + ".away", tuning));
    dialogs.messages.clear();
    edit->ui().preferredCheck->setChecked(false);
    edit->ui().okButton->click();
    EXPECT_TRUE(onlyMessage("no preferred line").contains("no preferred")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(keyboard().window, &w);
}

// Create Chord Database: the tuning, the family and the files it writes.
TEST_F(ChordDialogFocusTest, CreateDatabaseGivesTheKeyboardBackWhereTheUserActed) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    // A tuning with a flat, which the note list does not name.
    TestEnv::writeFile(folder("6str") + "Flat.note", "Bb2,A3,D4,G4,B4,E5\r\n");
    bringUp(chords->ui().createDatabaseButton, create.get());
    const int flat = create->ui().tuningCombo->findText("Flat.note");
    ASSERT_GE(flat, 0);
    create->ui().tuningCombo->setCurrentIndex(flat);
    Q_EMIT create->ui().tuningCombo->activated(flat);
    pump();
    ASSERT_EQ(create->ui().tuningEdits.at(0)->text(), "Bb2");

    // No sound output for Play Notes.
    dev->probeFails = true;
    dialogs.messages.clear();
    create->ui().playButton->click();
    EXPECT_TRUE(onlyMessage("no output").contains("no output here")) << dialogs.lastText().toStdString();
    expectAt(create.get(), create->ui().playButton, "no output");
    dev->probeFails = false;

    QToolButton *down6 = create->ui().stepButtons.at(1);
    dialogs.messages.clear();
    down6->click();
    EXPECT_FALSE(onlyMessage("a flat stepped down").isEmpty());
    expectAt(create.get(), down6, "a flat stepped down");

    create->ui().databaseNameEdit->setText("New");
    create->ui().chordNameEdit->setText("D");
    fill(create->ui().fretEdits, {"0", "0", "0", "2", "3", "2"});
    dialogs.messages.clear();
    create->ui().createButton->click();
    EXPECT_TRUE(onlyMessage("a flat in the tuning").contains("Bb2")) << dialogs.lastText().toStdString();
    expectAt(create.get(), create->ui().tuningEdits.at(0), "a flat in the tuning");

    // A tuning file gone since the list was made.
    const int standard = create->ui().tuningCombo->findText("Chord.note");
    ASSERT_GE(standard, 0);
    create->ui().tuningCombo->setCurrentIndex(standard);
    ASSERT_TRUE(QFile::remove(folder("6str") + "Flat.note"));
    create->ui().tuningCombo->setCurrentIndex(flat);
    dialogs.messages.clear();
    Q_EMIT create->ui().tuningCombo->activated(flat);
    EXPECT_TRUE(onlyMessage("a tuning file gone").contains("Flat.note")) << dialogs.lastText().toStdString();
    expectAt(create.get(), create->ui().tuningCombo, "a tuning file gone");
    create->ui().tuningCombo->setCurrentIndex(standard);
    Q_EMIT create->ui().tuningCombo->activated(standard);
    pump();

    // Something in the tuning file's place: nothing can be written.
    QDir().mkpath(folder("6str") + "New.note");
    dialogs.messages.clear();
    create->ui().createButton->click();
    EXPECT_TRUE(onlyMessage("a folder in the way").contains("New.note")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(create->isVisible());
    expectAt(create.get(), create->ui().createButton, "a folder in the way");
    EXPECT_FALSE(QFile::exists(folder("6str") + "New.dat"));

    // No four-string tuning to start from.
    for (const QString &f : QDir(folder("4str")).entryList({"*.note"}))
        ASSERT_TRUE(QFile::remove(folder("4str") + f));
    QAbstractButton *four = create->ui().familyGroup->button(1);
    dialogs.messages.clear();
    four->click();
    EXPECT_TRUE(onlyMessage("no four-string tuning").contains("no tuning file")) << dialogs.lastText().toStdString();
    expectAt(create.get(), four, "no four-string tuning");
}

// The name search finds a chord whose line cannot be drawn: after the
// warning the Chord Editor has the keyboard at the name box.
TEST_F(ChordDialogFocusTest, TheNameSearchGivesTheKeyboardBackAtTheNameBox) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n3:X,3,q,0,1,0<B>11\r\n");
    dialogs.whileShown = nullptr;
    w.activateWindow();
    dialogs.messages.clear();
    w.ui().nameEdit->setText("B");
    w.ui().nameSearchButton->click();
    EXPECT_TRUE(onlyMessage("an unreadable line").contains("cannot be drawn")) << dialogs.lastText().toStdString();
    expectAt(&w, w.ui().nameEdit, "an unreadable line");
}
