#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QToolButton>

#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::ChordLibraryWindow;
using chords::ChordDatabase;
namespace Forms = chords::ChordEditRules;

namespace {

QStringList texts(const QList<QLineEdit *> &edits) {
    QStringList out;
    for (const QLineEdit *e : edits)
        out << e->text();
    return out;
}

}  // namespace

// The library with its four dialogs, reached through its buttons as a user does.
class ChordDialogsTest : public ChordDialogsFixture {
protected:
    ChordLibraryWindow &open(const QString &family, const QString &file, const QByteArray &lines,
                  const QByteArray &tuning = "E3,A3,D4,G4,B4,E5\r\n") {
        ChordLibraryWindow &w = makeOver(family, file, lines, tuning);
        joinDialogs(w);
        gchord->setPartner(uchord.get());
        uchord->setPartner(gchord.get());
        EXPECT_EQ(w.library().path(), folder(family) + file);
        return w;
    }

    // Through the library's New button, as a user adds a chord.
    void addGuitarChord(const QStringList &tab, const QString &name) {
        chords->ui().newChordButton->click();
        pump();
        fill(gchord->ui().fretEdits, tab);
        gchord->ui().nameEdit->setText(name);
        gchord->ui().addButton->click();
        pump();
    }
    // Through the library's Create button, as a user makes a database.
    void createDatabase(const QString &name, const QString &chord, const QStringList &tab) {
        chords->ui().createDatabaseButton->click();
        pump();
        create->ui().databaseNameEdit->setText(name);
        create->ui().chordNameEdit->setText(chord);
        fill(create->ui().fretEdits, tab);
        create->ui().createButton->click();
        pump();
    }

    QByteArray file(const QString &family, const QString &name) const { return TestEnv::readFile(folder(family) + name); }
    QStringList lines(const QString &family, const QString &name) const {
        return platform::LineFile::load(folder(family) + name);
    }
    QString selectedLine() const {
        return chords->chordLines().value(chords->library().chosenLine());
    }
    void noMessages() const { EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString(); }
};

// ---- add-chord dialogs ---------------------------------------------------------------------

// The guitar and ukulele dialogs are one class: each instance must keep the
// names, strings and hint of its own instrument.
TEST_F(ChordDialogsTest, EachAddChordInstanceKeepsItsInstrumentsNamesAndStrings) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    const struct {
        app::AddChordDialog *dialog;
        const char *objectName, *title, *playHint;
        int strings;
    } cases[] = {
        {gchord.get(), "GChord", "Guitar Chord", "Play the tab notes", 6},
        {uchord.get(), "UChord", "Ukulele Chord", "Play tab notes", 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.objectName);
        EXPECT_EQ(c.dialog->objectName(), c.objectName);
        EXPECT_EQ(c.dialog->windowTitle(), c.title);
        EXPECT_EQ(c.dialog->ui().playButton->toolTip(), c.playHint);
        ASSERT_EQ(c.dialog->ui().fretEdits.size(), c.strings);
        ASSERT_EQ(c.dialog->ui().tuningLabels.size(), c.strings);
        for (int k = 0; k < c.strings; ++k) {
            EXPECT_EQ(c.dialog->ui().fretEdits.at(k)->objectName(), QString("Str%1").arg(k + 1));
            EXPECT_EQ(c.dialog->ui().tuningLabels.at(k)->objectName(), QString("Label%1").arg(k + 1));
        }
    }
}

TEST_F(ChordDialogsTest, GuitarChordIsAppendedReloadedSelectedAndStruckOffTheMissingList) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n3:3,2,0,0,0,3<G>11\r\n");
    w.setMissingChords({"C", "", "D", "C"});

    w.ui().newChordButton->click();
    pump();
    ASSERT_TRUE(gchord->isVisible());
    EXPECT_FALSE(uchord->isVisible());
    noMessages();
    EXPECT_EQ(gchord->windowTitle(), "Guitar Chord");
    EXPECT_EQ(gchord->ui().databaseLabel->text(), "Database: Test");
    QStringList tuning;
    for (const QLabel *l : gchord->ui().tuningLabels)
        tuning << l->text();
    EXPECT_EQ(tuning, QStringList({"E3", "A3", "D4", "G4", "B4", "E5"}));

    struct Add {
        QStringList tab;
        QString name;
        QString line;  // written at the end of the file
    };
    const Add adds[] = {
        {{"X", "3", "2", "0", "1", "0"}, "C", "3:X,3,2,0,1,0<C>11"},
        {{"X", "3", "5", "5", "5", "3"}, "C", "5:X,3,5,5,5,3<C>02"},
        // Another name as far as the database goes: first and preferred.
        {{"X", "3", "2", "0", "1", "0"}, "c", "3:X,3,2,0,1,0<c>11"},
        // Nothing refuses a line the database already holds.
        {{"X", "3", "2", "0", "1", "0"}, "C", "3:X,3,2,0,1,0<C>03"},
        {{"3", "6", "X", "X", "X", "X"}, "Gx", "6:3,6,X,X,X,X<Gx>11"},
    };
    for (const Add &a : adds) {
        if (!gchord->isVisible()) {
            w.ui().newChordButton->click();
            pump();
        }
        EXPECT_EQ(texts(gchord->ui().fretEdits), QStringList(6, QString())) << "cleared on show";
        fill(gchord->ui().fretEdits, a.tab);
        gchord->ui().nameEdit->setText(a.name);
        // The loaded list, sorted by name, with the new line at its end.
        QStringList expected = w.database().chordLines();
        gchord->ui().addButton->click();
        pump();
        noMessages();
        expected << a.line;
        EXPECT_EQ(lines("6str", "Test.dat"), expected) << a.name.toStdString();
        EXPECT_FALSE(gchord->isVisible());
        // The library shows the database sorted again, with the new line chosen and drawn.
        EXPECT_EQ(w.chordLines().size(), expected.size());
        EXPECT_EQ(selectedLine(), a.line);
        EXPECT_EQ(w.ui().chordList->currentRow(), w.library().chosenLine());
        EXPECT_EQ(w.ui().tabEdit->text(), a.tab.join(","));
        EXPECT_EQ(gchord->lastAddedName(), a.name);
    }
    EXPECT_EQ(items(w.ui().chordList), QStringList({"A", "C", "C", "C", "G", "Gx", "c"}));
    EXPECT_EQ(w.missingChords(), QStringList({"D"}));

    // Play sounds the open strings an octave up, whatever the tab says.
    w.ui().newChordButton->click();
    pump();
    fill(gchord->ui().fretEdits, {"1", "1", "1", "1", "1", "1"});
    gchord->ui().playButton->click();
    noMessages();
    EXPECT_EQ(noteOns(*dev), QList<int>({52, 57, 62, 67, 71, 76}));
}

TEST_F(ChordDialogsTest, AddRefusalsLeaveFileAndDialogAsTheyWere) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    const QByteArray before = file("6str", "Test.dat");
    w.show();
    pump();
    w.ui().newChordButton->click();
    pump();
    ASSERT_TRUE(gchord->isVisible());
    const QPoint anchor = platform::thirdOf(&w);

    const struct {
        const char *why;
        QStringList tab;
        QString name;
        QString message;       // exact text, at the library's anchor
        QString errorContains; // a reported error instead
    } cases[] = {
        {"an empty tab field", {"X", "3", "2", "", "1", "0"}, "C", Forms::MissingNotesMessage, {}},
        {"no name", {"X", "3", "2", "0", "1", "0"}, "", Forms::NameTheChordMessage, {}},
        {"a spread of four frets", {"1", "5", "X", "0", "0", "0"}, "F", ChordDatabase::FourFretAddMessage, {}},
        {"a name the readers would split", {"X", "3", "2", "0", "1", "0"}, "C<2>", {}, "may not contain"},
        {"a comma in the name", {"X", "3", "2", "0", "1", "0"}, "C,2", {}, "may not contain"},
        {"no string played", {"X", "X", "X", "X", "X", "X"}, "E5", {}, "fretted"},
        {"a value that is no fret", {"X", "3", "q", "0", "1", "0"}, "C", {}, "\"q\" is not a string value"},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        fill(gchord->ui().fretEdits, c.tab);
        gchord->ui().nameEdit->setText(c.name);
        gchord->ui().addButton->click();
        pump();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.why;
        const platform::MessageRequest &m = dialogs.messages.front();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m.text, c.message) << c.why;
            EXPECT_EQ(m.pos, std::optional<QPoint>(anchor)) << c.why;
            EXPECT_EQ(m.type, platform::MsgType::Custom) << c.why;
        } else {
            EXPECT_TRUE(m.text.contains(c.errorContains)) << c.why << ": " << m.text.toStdString();
        }
        EXPECT_EQ(file("6str", "Test.dat"), before) << c.why;
        EXPECT_TRUE(gchord->isVisible()) << c.why;
        EXPECT_EQ(texts(gchord->ui().fretEdits), c.tab) << c.why;
        EXPECT_EQ(gchord->ui().nameEdit->text(), c.name) << c.why;
    }
    EXPECT_TRUE(gchord->lastAddedName().isEmpty());

    // Reset clears the tab and the name; Help speaks of the six-string tab.
    gchord->ui().resetButton->click();
    EXPECT_EQ(texts(gchord->ui().fretEdits), QStringList(6, QString()));
    EXPECT_TRUE(gchord->ui().nameEdit->text().isEmpty());
    dialogs.messages.clear();
    gchord->showHelp();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("If the tab for the chord is 002220, place the\r\n"));
    EXPECT_TRUE(dialogs.messages.front().text.endsWith("see the \"How to use the Chord Editor\""));
}

TEST_F(ChordDialogsTest, UkuleleChordGoesToTheFourStringDatabase) {
    ChordLibraryWindow &w = open("4str", "Uke.dat", "2:2,2,2,0<D>11\r\n", "G4,C4,E4,A4\r\n");
    w.ui().newChordButton->click();
    pump();
    ASSERT_TRUE(uchord->isVisible());
    EXPECT_FALSE(gchord->isVisible());
    noMessages();
    EXPECT_EQ(uchord->windowTitle(), "Ukulele Chord");
    ASSERT_EQ(uchord->ui().fretEdits.size(), 4);
    QStringList tuning;
    for (const QLabel *l : uchord->ui().tuningLabels)
        tuning << l->text();
    EXPECT_EQ(tuning, QStringList({"G4", "C4", "E4", "A4"}));

    uchord->ui().playButton->click();
    noMessages();
    // "32,G5,C5,E5,A5"
    EXPECT_EQ(noteOns(*dev), QList<int>({67, 60, 64, 69}));

    w.setMissingChords({"C", "G"});
    fill(uchord->ui().fretEdits, {"0", "0", "0", "3"});
    uchord->ui().nameEdit->setText("C");
    uchord->ui().addButton->click();
    pump();
    noMessages();
    EXPECT_EQ(lines("4str", "Uke.dat"), QStringList({"2:2,2,2,0<D>11", "3:0,0,0,3<C>11"}));
    EXPECT_EQ(items(w.ui().chordList), QStringList({"C", "D"}));
    EXPECT_EQ(selectedLine(), "3:0,0,0,3<C>11");
    EXPECT_EQ(uchord->lastAddedName(), "C");
    EXPECT_EQ(w.missingChords(), QStringList({"G"}));
    EXPECT_FALSE(uchord->isVisible());

    dialogs.messages.clear();
    uchord->showHelp();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains(
        "If the tab for the chord is 2220, place the\r\nfirst 2 in the left most box and progress to\r\nthe 0 into "
        "the right most box."));
}

TEST_F(ChordDialogsTest, AddDialogStringColumnsStandEvenly) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    for (app::AddChordDialog *d : {static_cast<app::AddChordDialog *>(gchord.get()),
                                   static_cast<app::AddChordDialog *>(uchord.get())}) {
        SCOPED_TRACE(d->windowTitle().toStdString());
        d->show();
        pump();
        // Every string's field stands the same step from the one before,
        // with its tuning label centred over it.
        QList<int> steps;
        for (int k = 0; k < d->ui().fretEdits.size(); ++k) {
            const QRect field = d->ui().fretEdits.at(k)->geometry();
            const QRect label = d->ui().tuningLabels.at(k)->geometry();
            EXPECT_LE(std::abs(label.center().x() - field.center().x()), 1) << k;
            if (k > 0)
                steps << field.left() - d->ui().fretEdits.at(k - 1)->geometry().left();
        }
        for (const int step : steps)
            EXPECT_EQ(step, steps.front()) << QString::number(d->ui().fretEdits.size()).toStdString();
        d->hide();
    }
    (void)w;
}

TEST_F(ChordDialogsTest, FirstLetterTypedIntoATabOrNameFieldIsACapital) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    chords->ui().newChordButton->click();
    pump();
    auto type = [](QLineEdit *e, const QString &text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(e, &press);
        }
    };
    type(gchord->ui().fretEdits.at(0), "x");
    type(gchord->ui().fretEdits.at(1), "1x");
    type(gchord->ui().nameEdit, "am");
    EXPECT_EQ(gchord->ui().fretEdits.at(0)->text(), "X");
    EXPECT_EQ(gchord->ui().fretEdits.at(1)->text(), "1x");
    EXPECT_EQ(gchord->ui().nameEdit->text(), "Am");
}

// ---- edit dialog -----------------------------------------------------------------------------

TEST_F(ChordDialogsTest, EditRewritesTheLineAndKeepsOnePreferredLinePerName) {
    ChordLibraryWindow &w = open("6str", "Test.dat",
                      "2:X,0,2,2,2,0<A>11\r\n"
                      "5:X,0,2,2,2,5<A>02\r\n"
                      "3:X,3,2,0,1,0<C>11\r\n"
                      "3:3,2,0,0,0,3<G>11\r\n"
                      "3:3,2,0,0,0,3<G>012\r\n");
    w.show();
    pump();
    const QPoint anchor = platform::thirdOf(&w);
    auto editRow = [&](int row) {
        click(row);
        w.ui().editChordButton->click();
        pump();
        EXPECT_TRUE(edit->isVisible());
    };

    // The second A, not preferred, becomes the preferred one.
    editRow(1);
    EXPECT_EQ(texts(edit->ui().fretEdits), QStringList({"X", "0", "2", "2", "2", "5"}));
    EXPECT_EQ(edit->ui().nameEdit->text(), "A");
    EXPECT_FALSE(edit->ui().preferredCheck->isChecked());
    EXPECT_EQ(edit->variation(), "2");
    edit->ui().preferredCheck->setChecked(true);
    edit->ui().okButton->click();
    pump();
    noMessages();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(lines("6str", "Test.dat"), QStringList({"2:X,0,2,2,2,0<A>01", "5:X,0,2,2,2,5<A>12",
                                                      "3:X,3,2,0,1,0<C>11", "3:3,2,0,0,0,3<G>11",
                                                      "3:3,2,0,0,0,3<G>012"}));
    EXPECT_EQ(selectedLine(), "5:X,0,2,2,2,5<A>12");

    // Leaving the only preferred line of a name ticked changes nothing else.
    editRow(2);
    EXPECT_TRUE(edit->ui().preferredCheck->isChecked());
    edit->ui().fretEdits.at(5)->setText("3");
    edit->ui().okButton->click();
    pump();
    noMessages();
    EXPECT_EQ(lines("6str", "Test.dat").at(2), "3:X,3,2,0,1,3<C>11");

    // Clearing it warns with the name, and the edit goes on.
    editRow(2);
    edit->ui().preferredCheck->setChecked(false);
    edit->ui().okButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text,
              "There are no preferred \"C\" chords!\r\n\r\nIt will not show up on the finished lyric sheet without "
              "one.\r\nGo back to the list of chords and select one to be preferred.");
    EXPECT_EQ(dialogs.messages.front().pos, std::optional<QPoint>(anchor));
    EXPECT_EQ(lines("6str", "Test.dat").at(2), "3:X,3,2,0,1,3<C>01");
    dialogs.messages.clear();

    // Four frets are refused and nothing is written, the other G included;
    // the corrected values go through, the two-digit variation unchanged.
    const QByteArray before = file("6str", "Test.dat");
    editRow(4);
    EXPECT_EQ(edit->variation(), "12");
    fill(edit->ui().fretEdits, {"1", "2", "3", "5", "X", "X"});
    edit->ui().preferredCheck->setChecked(true);
    edit->ui().okButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, "You have exceded the four fret\r\nstretch. Please enter another.");
    EXPECT_EQ(dialogs.messages.front().pos, std::optional<QPoint>(anchor));
    EXPECT_TRUE(edit->refusedByFretRule());
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(file("6str", "Test.dat"), before);
    EXPECT_EQ(w.database().chordLines().at(3), "3:3,2,0,0,0,3<G>11");
    dialogs.messages.clear();
    edit->ui().fretEdits.at(3)->setText("4");
    edit->ui().okButton->click();
    pump();
    noMessages();
    EXPECT_FALSE(edit->refusedByFretRule());
    EXPECT_EQ(lines("6str", "Test.dat").mid(3), QStringList({"3:3,2,0,0,0,3<G>01", "4:1,2,3,4,X,X<G>112"}));

    // A new name moves the line to its place in the sorted list, chosen and
    // drawn; the warning speaks of the name written, which has no preferred line.
    editRow(0);
    edit->ui().nameEdit->setText("Bm");
    edit->ui().okButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.startsWith("There are no preferred \"Bm\" chords!"));
    EXPECT_EQ(items(w.ui().chordList), QStringList({"A", "Bm", "C", "G", "G"}));
    EXPECT_EQ(selectedLine(), "2:X,0,2,2,2,0<Bm>01");
    EXPECT_EQ(w.ui().chordList->currentRow(), 1);
    EXPECT_EQ(w.ui().nameEdit->text(), "Bm");
}

TEST_F(ChordDialogsTest, EditWritesTheLineItWasOpenedOnAndCancelWritesNothing) {
    ChordLibraryWindow &w = open("4str", "Uke.dat", "0:0,0,0,0<A>11\r\n2:2,2,2,0<D>11\r\n3:0,0,0,3<C>11\r\n",
                      "G4,C4,E4,A4\r\n");
    // "A" holds no fretted value, but it is another line.
    click(2);
    w.ui().editChordButton->click();
    pump();
    ASSERT_TRUE(edit->isVisible());
    EXPECT_EQ(texts(edit->ui().fretEdits), QStringList({"2", "2", "2", "0", "", ""}));
    EXPECT_FALSE(edit->ui().fretEdits.at(4)->isEnabled());
    EXPECT_FALSE(edit->ui().fretEdits.at(5)->isEnabled());

    const QByteArray before = file("4str", "Uke.dat");
    edit->ui().fretEdits.at(3)->setText("5");
    edit->ui().cancelButton->click();
    pump();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(file("4str", "Uke.dat"), before);

    // The library stays usable while the dialog is open; OK still writes
    // the chord the dialog shows, not the one chosen meanwhile.
    w.ui().editChordButton->click();
    pump();
    EXPECT_EQ(edit->ui().fretEdits.at(3)->text(), "0") << "filled again";
    click(0);
    edit->ui().fretEdits.at(3)->setText("5");
    edit->ui().okButton->click();
    pump();
    noMessages();
    EXPECT_EQ(lines("4str", "Uke.dat"), QStringList({"0:0,0,0,0<A>11", "3:0,0,0,3<C>11", "5:2,2,2,5<D>11"}));
}

TEST_F(ChordDialogsTest, EditRefusesBlankFieldsAndWarnsOnlyOfWhatItWrote) {
    ChordLibraryWindow &w = open("6str", "Test.dat",
                      "2:X,0,2,2,2,0<A>11\r\n"
                      "5:X,0,2,2,2,5<A>02\r\n"
                      "3:X,3,2,0,1,0<C>11\r\n");
    w.show();
    pump();
    const QPoint anchor = platform::thirdOf(&w);
    const QByteArray before = file("6str", "Test.dat");

    // Refused before anything is written; with the box cleared, the
    // no-preferred warning is not given for an edit that is not written.
    const struct {
        const char *why;
        QStringList values;
        QString name;
        QString message;
    } refused[] = {
        {"an empty string", {"X", "0", "2", "", "2", "0"}, "A", Forms::EditMissingNotesMessage},
        {"a string of blanks", {"X", "0", "2", "  ", "2", "0"}, "A", Forms::EditMissingNotesMessage},
        {"a blank name", {"X", "0", "2", "2", "2", "0"}, " ", Forms::NameTheChordMessage},
        {"four frets", {"1", "2", "3", "5", "X", "X"}, "A", ChordDatabase::FourFretEditMessage},
    };
    for (const auto &c : refused) {
        dialogs.messages.clear();
        click(0);
        w.ui().editChordButton->click();
        pump();
        fill(edit->ui().fretEdits, c.values);
        edit->ui().nameEdit->setText(c.name);
        edit->ui().preferredCheck->setChecked(false);
        edit->ui().okButton->click();
        pump();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.why << ": " << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages.front().text, c.message) << c.why;
        EXPECT_EQ(dialogs.messages.front().pos, std::optional<QPoint>(anchor)) << c.why;
        EXPECT_TRUE(edit->isVisible()) << c.why;
        EXPECT_EQ(file("6str", "Test.dat"), before) << c.why;
        EXPECT_EQ(w.database().chordLines().at(0), "2:X,0,2,2,2,0<A>11") << c.why;
    }

    // Corrected in the same dialog, with blanks around the values and the
    // name: they are trimmed. Renaming the only preferred A leaves the other
    // A without one, and that is said once the line is written.
    dialogs.messages.clear();
    fill(edit->ui().fretEdits, {" X", "0 ", " 2 ", "2", "2", "0"});
    edit->ui().nameEdit->setText(" Am ");
    edit->ui().preferredCheck->setChecked(true);
    edit->ui().okButton->click();
    pump();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_EQ(lines("6str", "Test.dat"),
              QStringList({"2:X,0,2,2,2,0<Am>11", "5:X,0,2,2,2,5<A>02", "3:X,3,2,0,1,0<C>11"}));
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.messages.front().text, Forms::noPreferredMessage("A"));
    EXPECT_EQ(selectedLine(), "2:X,0,2,2,2,0<Am>11");

    // Every line written can be drawn: the edited one is selected and drawn.
    EXPECT_EQ(w.ui().nameEdit->text(), "Am");
    EXPECT_EQ(w.ui().tabEdit->text(), "X,0,2,2,2,0");
}

// ---- database creation -----------------------------------------------------------------------

TEST_F(ChordDialogsTest, CreatesADatabaseForACustomTuningAndSwitchesToIt) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    w.ui().createDatabaseButton->click();
    pump();
    ASSERT_TRUE(create->isVisible());
    noMessages();
    EXPECT_EQ(create->windowTitle(), "Create Chord Database");
    EXPECT_EQ(create->ui().familyGroup->checkedId(), 0);
    EXPECT_EQ(items(create->ui().tuningCombo), QStringList({"Chord.note", "Test.note"}));
    EXPECT_EQ(texts(create->ui().tuningEdits), QStringList({"E3", "A3", "D4", "G4", "B4", "E5"}));

    // Played right away: 12 ticks apart, an octave up.
    create->ui().playButton->click();
    noMessages();
    EXPECT_EQ(noteOns(*dev), QList<int>({52, 57, 62, 67, 71, 76}));

    // Open D: the 6th and 1st strings two half steps down.
    for (int tag : {1, 1, 11, 11})
        create->ui().stepButtons.at(tag)->click();
    EXPECT_EQ(texts(create->ui().tuningEdits), QStringList({"D3", "A3", "D4", "G4", "B4", "D5"}));
    create->ui().databaseNameEdit->setText("Open");
    create->ui().chordNameEdit->setText("D");
    fill(create->ui().fretEdits, {"0", "0", "0", "2", "3", "2"});
    create->ui().createButton->click();
    pump();
    noMessages();
    EXPECT_EQ(file("6str", "Open.dat"), "3:0,0,0,2,3,2<D>11\r\n");
    EXPECT_EQ(file("6str", "Open.note"), "D3,A3,D4,G4,B4,D5\r\n");
    EXPECT_FALSE(create->isVisible());
    EXPECT_EQ(w.library().path(), folder("6str") + "Open.dat");
    EXPECT_EQ(w.chosenDatabaseItem(), "Open.dat");
    EXPECT_EQ(w.chordLines(), QStringList({"3:0,0,0,2,3,2<D>11"}));
    EXPECT_EQ(read("Instrument", "6strDB"), "Open.dat");
    // The header names the song's database, which creating one does not change.
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Test");

    // The same name in another letter case is refused and nothing is touched.
    createDatabase("oPEN", "E", {"0", "2", "2", "1", "0", "0"});
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text,
              "There is already a database\n\rwith that name. Please\n\rgive it a different name.");
    EXPECT_FALSE(dialogs.messages.front().pos.has_value()) << "centred";
    EXPECT_TRUE(create->isVisible());
    EXPECT_EQ(file("6str", "Open.dat"), "3:0,0,0,2,3,2<D>11\r\n");
    EXPECT_FALSE(QFile::exists(folder("6str") + "oPEN.dat"));
}

TEST_F(ChordDialogsTest, CreationRefusalsKeepWhatWasEntered) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    chords->ui().createDatabaseButton->click();
    pump();
    ASSERT_TRUE(create->isVisible());
    const struct {
        const char *why;
        QString db, chord;
        QStringList tab;
        QString message;  // exact, centred
        QString caption;
        QString errorContains;
    } cases[] = {
        {"no database name", "", "D", {"0", "0", "0", "2", "3", "2"}, Forms::NameTheDatabaseMessage, {}, {}},
        {"no chord name", "New", "", {"0", "0", "0", "2", "3", "2"}, Forms::NameTheChordMessage, {}, {}},
        {"a tab field empty", "New", "D", {"0", "0", "", "2", "3", "2"}, Forms::StringsNeedValueMessage, {}, {}},
        {"four frets", "New", "D", {"1", "5", "X", "X", "X", "X"},
         "You have exceded the four fret\rstretch. Please enter another.", "Sorry!", {}},
        {"no string played", "New", "E5", {"X", "X", "X", "X", "X", "X"}, {}, {}, "fretted"},
        {"a chord name the readers would split", "New", "D>1", {"0", "0", "0", "2", "3", "2"}, {}, {},
         "may not contain"},
        {"a database name that is a path", "../New", "D", {"0", "0", "0", "2", "3", "2"}, {}, {}, "database name"},
    };
    for (const auto &c : cases) {
        dialogs.messages.clear();
        create->ui().databaseNameEdit->setText(c.db);
        create->ui().chordNameEdit->setText(c.chord);
        fill(create->ui().fretEdits, c.tab);
        create->ui().createButton->click();
        pump();
        ASSERT_EQ(dialogs.messages.size(), 1u) << c.why;
        const platform::MessageRequest &m = dialogs.messages.front();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(m.text, c.message) << c.why;
            EXPECT_EQ(m.caption, c.caption) << c.why;
            EXPECT_FALSE(m.pos.has_value()) << c.why;
        } else {
            EXPECT_TRUE(m.text.contains(c.errorContains)) << c.why << ": " << m.text.toStdString();
        }
        EXPECT_TRUE(create->isVisible()) << c.why;
        EXPECT_EQ(create->ui().databaseNameEdit->text(), c.db) << c.why;
        EXPECT_EQ(texts(create->ui().fretEdits), c.tab) << c.why;
        EXPECT_FALSE(QFile::exists(folder("6str") + "New.dat")) << c.why;
        EXPECT_FALSE(QFile::exists(folder("6str") + "New.note")) << c.why;
    }
    EXPECT_FALSE(QFile::exists(dataFolder() + "New.dat"));
    EXPECT_EQ(chords->library().path(), folder("6str") + "Test.dat");
}

TEST_F(ChordDialogsTest, CreationNeverDoublesTheExtensionNorWritesOverATuning) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    auto makeDatabase = [&](const QString &name) {
        dialogs.messages.clear();
        createDatabase(name, "D", {"0", "0", "0", "2", "3", "2"});
    };

    makeDatabase("Open D.dat");
    noMessages();
    EXPECT_EQ(file("6str", "Open D.dat"), "3:0,0,0,2,3,2<D>11\r\n");
    EXPECT_EQ(file("6str", "Open D.note"), "E3,A3,D4,G4,B4,E5\r\n");
    EXPECT_FALSE(QFile::exists(folder("6str") + "Open D.dat.dat"));
    EXPECT_FALSE(QFile::exists(folder("6str") + "Open D.dat.note"));
    EXPECT_EQ(w.chosenDatabaseItem(), "Open D.dat");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Test");

    // A typed extension in capitals names the same database.
    makeDatabase("OPEN D.DAT");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.front().text, Forms::DuplicateDatabaseMessage);
    EXPECT_FALSE(QFile::exists(folder("6str") + "OPEN D.DAT.dat"));
    EXPECT_FALSE(QFile::exists(folder("6str") + "OPEN D.dat"));

    // A tuning file without its database (or a tuning of that name in any
    // letter case) is someone's work: refused, the file untouched.
    TestEnv::writeFile(folder("6str") + "Lone.note", "D3,G3,D4,G4,B4,D5\r\n");
    for (const char *name : {"Lone", "LONE"}) {
        makeDatabase(name);
        ASSERT_EQ(dialogs.messages.size(), 1u) << name;
        EXPECT_EQ(dialogs.messages.front().text, Forms::DuplicateTuningMessage) << name;
        EXPECT_TRUE(create->isVisible()) << name;
        EXPECT_EQ(file("6str", "Lone.note"), "D3,G3,D4,G4,B4,D5\r\n") << name;
        EXPECT_FALSE(QFile::exists(folder("6str") + name + ".dat")) << name;
    }

    // The database list shows databases only, never a tuning or a left-over.
    TestEnv::writeFile(folder("6str") + "Odd.dat.note", "E3,A3,D4,G4,B4,E5\r\n");
    TestEnv::writeFile(folder("6str") + "Test.dat.Xy12Zw", "2:X,0,2,2,2,0<A>11\r\n");
    ASSERT_TRUE(w.useSongDatabase("Test", "6str"));
    QStringList listed = items(w.ui().databaseCombo);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Chord.dat", "Open D.dat", "Test.dat"}));

    // The first string raised to A6 would sound A7 an octave up, past the
    // end of the note list: "too high", not an unknown note.
    w.ui().createDatabaseButton->click();
    pump();
    for (int i = 0; i < 17; ++i)
        create->ui().stepButtons.at(10)->click();
    EXPECT_EQ(create->ui().tuningEdits.at(5)->text(), "A6");
    dialogs.messages.clear();
    create->ui().databaseNameEdit->setText("High");
    create->ui().chordNameEdit->setText("D");
    fill(create->ui().fretEdits, {"0", "0", "0", "2", "3", "2"});
    create->ui().createButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("\"A6\" is too high")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(QFile::exists(folder("6str") + "High.dat"));
    EXPECT_FALSE(QFile::exists(folder("6str") + "High.note"));
}

TEST_F(ChordDialogsTest, EveryDatabaseTheDialogMakesIsFoundAgainBySongsSavedWithIt) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    // Wired as the program wires them: Open switches the library, Save names
    // the database the library holds for the song.
    app::Program::joinSongDatabase(*main, songsOf(*main), &w);
    const QString songs = TestEnv::home() + "/songs/";
    QDir().mkpath(songs);

    const struct {
        QString typed, family, file;
    } made[] = {
        {"Open D", "6str", "Open D.dat"},
        {"OpenD", "6str", "OpenD.dat"},  // beside "Open D", each found as itself
        {"Drop-D.dat", "6str", "Drop-D.dat"},
        {"D,A,D,G,A,D", "6str", "D,A,D,G,A,D.dat"},
        {"My {G} Tuning", "6str", {}},  // refused: the "}" would end the song's line
        {"My {G Tuning", "6str", "My {G Tuning.dat"},
        {"G-C-E-A", "4str", "G-C-E-A.dat"},
        {"Low G", "4str", "Low G.dat"},
    };
    int n = 0;
    for (const auto &c : made) {
        SCOPED_TRACE(c.typed.toStdString());
        const bool four = c.family == "4str";
        dialogs.messages.clear();
        w.ui().createDatabaseButton->click();
        pump();
        create->ui().familyGroup->button(four ? 1 : 0)->click();
        create->ui().databaseNameEdit->setText(c.typed);
        create->ui().chordNameEdit->setText("C");
        fill(create->ui().fretEdits, four ? QStringList{"0", "0", "0", "3"} : QStringList{"X", "3", "2", "0", "1", "0"});
        create->ui().createButton->click();
        pump();
        if (c.file.isEmpty()) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_TRUE(dialogs.messages.front().text.contains("could not find it again"))
                << dialogs.lastText().toStdString();
            create->close();
            continue;
        }
        noMessages();
        ASSERT_EQ(w.library().path(), folder(c.family) + c.file);
        // Made, it is the song's once the user picks it in the list.
        w.ui().databaseCombo->setCurrentText(c.file);
        w.switchDatabase();

        // A song saved now names the database; opened while the library
        // shows another one, it brings the library back to it.
        const QString song = songs + QString::number(++n) + ".dbt";
        widgetsOf(*main).songEditor->setPlainText("[C]words");
        dialogs.fileAnswers.push_back(song);
        widgetsOf(*main).saveAsButton->click();
        ASSERT_TRUE(QFileInfo::exists(song));
        EXPECT_TRUE(TestEnv::readFile(song).contains(("{cdb:" + c.file + "|" + c.family + "}").toUtf8()));
        ASSERT_TRUE(w.useSongDatabase("Test", "6str"));
        dialogs.fileAnswers.push_back(song);
        widgetsOf(*main).openButton->click();
        pump();
        noMessages();
        EXPECT_EQ(w.library().path(), folder(c.family) + c.file);
        EXPECT_EQ(w.family(), c.family);
    }

    // Songs from before, which name a database without its blanks and
    // dashes, still find it; the name as written wins where both exist.
    const struct {
        QByteArray line;
        QString path;
    } older[] = {
        {"{cdb:OpenD.dat|6str}", folder("6str") + "OpenD.dat"},
        {"{cdb:Open D.dat|6str}", folder("6str") + "Open D.dat"},
        {"{cdb:Drop D.dat|6str}", folder("6str") + "DropD.dat"},
        {"{cdb:G-C-E-A}", folder("4str") + "G-C-E-A.dat"},
        {"{cdb:GCEA.dat|4str}", folder("4str") + "GCEA.dat"},
    };
    writeDatabase("6str", "DropD.dat", "3:X,3,2,0,1,0<C>11\r\n");
    writeDatabase("4str", "GCEA.dat", "3:0,0,0,3<C>11\r\n", "G4,C4,E4,A4\r\n");
    for (const auto &c : older) {
        SCOPED_TRACE(c.line.toStdString());
        ASSERT_TRUE(w.useSongDatabase("Test", "6str"));
        const QString song = TestEnv::writeFile(songs + "older.dbt", "{t:Old}\r\n" + c.line + "\r\n[C]words\r\n");
        dialogs.fileAnswers.push_back(song);
        widgetsOf(*main).openButton->click();
        pump();
        noMessages();
        EXPECT_EQ(w.library().path(), c.path);
    }
}

TEST_F(ChordDialogsTest, FourStringDatabaseAndTheRememberedFamily) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    w.ui().createDatabaseButton->click();
    pump();
    create->ui().familyGroup->button(1)->click();
    pump();
    noMessages();
    EXPECT_EQ(read("6strOr4str", "Kind"), "1");
    EXPECT_EQ(items(create->ui().tuningCombo), QStringList({"Ukulele.note"}));
    EXPECT_EQ(texts(create->ui().tuningEdits), QStringList({"X", "X", "G4", "C4", "E4", "A4"}));
    for (int tag = 0; tag < 12; ++tag)
        EXPECT_EQ(create->ui().stepButtons.at(tag)->isEnabled(), tag > 3) << tag;
    EXPECT_TRUE(create->ui().fretEdits.at(4)->isHidden());
    EXPECT_TRUE(create->ui().fretEdits.at(5)->isHidden());

    // Leaving the dialog remembers the family; the next show starts afresh with it.
    create->ui().databaseNameEdit->setText("Half");
    create->close();
    w.ui().createDatabaseButton->click();
    pump();
    EXPECT_EQ(create->ui().familyGroup->checkedId(), 1);
    EXPECT_TRUE(create->ui().databaseNameEdit->text().isEmpty());
    EXPECT_EQ(texts(create->ui().tuningEdits), QStringList({"X", "X", "G4", "C4", "E4", "A4"}));

    create->ui().stepButtons.at(4)->click();  // the 4th string, G4, up to G#4
    create->ui().databaseNameEdit->setText("Uke2");
    create->ui().chordNameEdit->setText("C");
    fill(create->ui().fretEdits, {"0", "0", "0", "3"});
    create->ui().createButton->click();
    pump();
    noMessages();
    EXPECT_EQ(file("4str", "Uke2.dat"), "3:0,0,0,3<C>11\r\n");
    EXPECT_EQ(file("4str", "Uke2.note"), "G#4,C4,E4,A4\r\n");
    EXPECT_EQ(w.family(), "4str");
    EXPECT_EQ(w.ui().familyCombo->currentText(), "4str");
    EXPECT_EQ(read("Instrument", "Instrument"), "4str");
    EXPECT_EQ(read("Instrument", "4strDB"), "Uke2.dat");
    EXPECT_EQ(read("6strOr4str", "Kind"), "1");

    // Back to six strings: every button again.
    w.ui().createDatabaseButton->click();
    pump();
    create->ui().familyGroup->button(0)->click();
    pump();
    EXPECT_EQ(read("6strOr4str", "Kind"), "0");
    for (QToolButton *b : create->ui().stepButtons)
        EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(create->ui().fretEdits.at(5)->isHidden());
    EXPECT_EQ(items(create->ui().tuningCombo).contains("Chord.note"), true);
}

// Shown without its button, the creation dialog is as complete as when the
// button opens it; one never opened leaves the remembered family alone.
TEST_F(ChordDialogsTest, CreationDialogShownAnyWayStartsFromTheRememberedFamily) {
    open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    setting("6strOr4str", "Kind", "1");
    pump();
    create->close();
    EXPECT_EQ(read("6strOr4str", "Kind"), "1");

    create->show();
    pump();
    noMessages();
    EXPECT_EQ(create->ui().familyGroup->checkedId(), 1);
    EXPECT_EQ(items(create->ui().tuningCombo), QStringList({"Ukulele.note"}));
    EXPECT_EQ(texts(create->ui().tuningEdits), QStringList({"X", "X", "G4", "C4", "E4", "A4"}));
    EXPECT_TRUE(create->ui().fretEdits.at(5)->isHidden());
}

TEST_F(ChordDialogsTest, SwitchingTheDatabaseClosesTheDialogsOpenOnIt) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    w.ui().newChordButton->click();
    w.ui().editChordButton->click();
    pump();
    ASSERT_TRUE(gchord->isVisible());
    ASSERT_TRUE(edit->isVisible());
    ASSERT_TRUE(w.useSongDatabase("Chord", "6str"));
    EXPECT_FALSE(gchord->isVisible());
    EXPECT_FALSE(edit->isVisible());

    // Opened again, the add dialog writes to the database now current.
    w.ui().newChordButton->click();
    pump();
    EXPECT_EQ(gchord->ui().databaseLabel->text(), "Database: Chord");
    const int before = static_cast<int>(lines("6str", "Chord.dat").size());
    fill(gchord->ui().fretEdits, {"X", "X", "9", "9", "9", "9"});
    gchord->ui().nameEdit->setText("Zz");
    gchord->ui().addButton->click();
    pump();
    noMessages();
    EXPECT_EQ(lines("6str", "Chord.dat").size(), before + 1);
    EXPECT_EQ(lines("6str", "Test.dat"), QStringList({"2:X,0,2,2,2,0<A>11"}));
}

TEST_F(ChordDialogsTest, AnAddDialogWithoutItsKindOfDatabaseReportsAndCloses) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    const QByteArray before = file("6str", "Test.dat");
    // The four-string dialog over a six-string database.
    uchord->openUnder(w, app::ScreenEdges(w.ui().newChordButton));
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("not a 4str database")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(uchord->isVisible());
    EXPECT_EQ(file("6str", "Test.dat"), before);

    // A family folder without a tuning file to start a new database from.
    dialogs.messages.clear();
    QFile::remove(folder("4str") + "Ukulele.note");
    setting("6strOr4str", "Kind", "1");
    w.ui().createDatabaseButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("no tuning file")) << dialogs.lastText().toStdString();
    EXPECT_FALSE(create->isVisible());
}

// A second copy of the program adds a chord to the same database while this
// one has it open. Adding, editing or deleting here is refused with the
// reason instead of writing the old lines over it; the library shows the
// file as it now is, and the same change made again keeps both.
TEST_F(ChordDialogsTest, ChangesOverADatabaseWrittenElsewhereAreRefusedThenGoThrough) {
    const QByteArray original = "2:X,0,2,2,2,0<A>11\r\n3:3,2,0,0,0,3<G>11\r\n";
    const QString theirLine = "2:0,2,2,1,0,0<E>11";
    struct Case {
        const char *what;
        std::function<void(ChordLibraryWindow &)> change;
        QString written;  // a line only this change writes ("" : a line it removes)
    };
    const Case cases[] = {
        {"add", [this](ChordLibraryWindow &w) {
             if (!gchord->isVisible()) {
                 w.ui().newChordButton->click();
                 pump();
             }
             fill(gchord->ui().fretEdits, {"X", "3", "2", "0", "1", "0"});
             gchord->ui().nameEdit->setText("C");
             gchord->ui().addButton->click();
         }, "3:X,3,2,0,1,0<C>11"},
        {"edit", [this](ChordLibraryWindow &w) {
             if (!edit->isVisible()) {
                 click(0);
                 w.ui().editChordButton->click();
                 pump();
             }
             fill(edit->ui().fretEdits, {"5", "7", "7", "6", "5", "5"});
             edit->ui().okButton->click();
         }, "7:5,7,7,6,5,5<A>11"},
        {"delete", [this](ChordLibraryWindow &w) {
             const int row = int(w.database().chordNames().indexOf("G"));
             click(row);
             dialogs.answers = {platform::ModalResult::Yes};
             w.ui().deleteButton->click();
         }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ChordLibraryWindow &w = open("6str", "Shared.dat", original);
        w.show();
        pump();
        QThread::msleep(20);  // file times have a millisecond grain
        ChordDatabase elsewhere;
        elsewhere.load(folder("6str") + "Shared.dat");
        ASSERT_TRUE(elsewhere.addChord({"0", "2", "2", "1", "0", "0"}, "E"));
        const QByteArray withTheirs = file("6str", "Shared.dat");
        dialogs.messages.clear();

        c.change(w);
        pump();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_TRUE(dialogs.messages.back().text.contains("\"Shared.dat\" was changed by another program"))
            << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(file("6str", "Shared.dat"), withTheirs);
        EXPECT_TRUE(w.chordLines().contains(theirLine)) << w.chordLines().join(" | ").toStdString();

        dialogs.messages.clear();
        c.change(w);
        pump();
        if (!dialogs.messages.empty() && dialogs.messages.front().buttons == platform::mbYesNo)
            dialogs.messages.erase(dialogs.messages.begin());  // the delete question
        noMessages();
        const QStringList now = lines("6str", "Shared.dat");
        EXPECT_TRUE(now.contains(theirLine)) << now.join(" | ").toStdString();
        if (c.written.isEmpty())
            EXPECT_EQ(now.size(), 2) << now.join(" | ").toStdString();
        else
            EXPECT_TRUE(now.contains(c.written)) << now.join(" | ").toStdString();
        EXPECT_EQ(items(w.ui().chordList), w.database().chordNames());
        w.close();
    }
}

// A second copy of the program changes the database between the question and
// the write. The refused Delete leaves the chosen chord chosen after the
// database is read again, so repeating it deletes that chord and no other;
// a chord that is gone from the file leaves nothing chosen.
TEST_F(ChordDialogsTest, ARefusedDeleteKeepsItsChordChosenAndNeverDeletesAnother) {
    const QByteArray original =
        "2:X,0,2,2,2,0<A>11\r\n5:X,0,2,2,2,5<A>02\r\n4:X,0,2,4,2,0<Atest>11\r\n3:3,2,0,0,0,3<G>11\r\n";
    ChordLibraryWindow &w = open("6str", "Shared.dat", original);
    w.show();
    pump();
    click(int(w.database().chordLines().indexOf("4:X,0,2,4,2,0<Atest>11")));
    ASSERT_EQ(w.ui().nameEdit->text(), "Atest");
    QThread::msleep(20);  // file times have a millisecond grain
    {
        ChordDatabase elsewhere;
        elsewhere.load(folder("6str") + "Shared.dat");
        ASSERT_TRUE(elsewhere.addChord({"0", "2", "2", "1", "0", "0"}, "E"));
    }
    const QByteArray withTheirs = file("6str", "Shared.dat");

    dialogs.messages.clear();
    dialogs.answers = {platform::ModalResult::Yes};
    w.ui().deleteButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 2u) << messageTexts().join(" | ").toStdString();
    // The question says which chord goes.
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYesNo);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Are you sure you want to delete this chord?"));
    EXPECT_TRUE(dialogs.messages[0].text.contains("\"Atest\"")) << dialogs.messages[0].text.toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("Variation: 1")) << dialogs.messages[0].text.toStdString();
    // The refusal tells what happened, not to do what was done already.
    EXPECT_TRUE(dialogs.messages[1].text.contains("\"Shared.dat\" was changed by another program"));
    EXPECT_FALSE(dialogs.messages[1].text.contains("read it again")) << dialogs.messages[1].text.toStdString();
    EXPECT_EQ(file("6str", "Shared.dat"), withTheirs);
    EXPECT_TRUE(w.chordLines().contains("2:0,2,2,1,0,0<E>11"));
    EXPECT_EQ(selectedLine(), "4:X,0,2,4,2,0<Atest>11");
    EXPECT_EQ(w.ui().nameEdit->text(), "Atest");

    // Repeated: Atest goes, everything else stays.
    dialogs.messages.clear();
    dialogs.answers = {platform::ModalResult::Yes};
    w.ui().deleteButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(lines("6str", "Shared.dat"),
              QStringList({"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "2:0,2,2,1,0,0<E>11", "3:3,2,0,0,0,3<G>11"}));

    // The chosen chord deleted elsewhere: nothing is chosen, nothing more goes.
    click(int(w.database().chordLines().indexOf("3:3,2,0,0,0,3<G>11")));
    QThread::msleep(20);
    TestEnv::writeFile(folder("6str") + "Shared.dat", "2:X,0,2,2,2,0<A>11\r\n5:X,0,2,2,2,5<A>02\r\n2:0,2,2,1,0,0<E>11\r\n");
    const QByteArray withoutG = file("6str", "Shared.dat");
    dialogs.messages.clear();
    dialogs.answers = {platform::ModalResult::Yes, platform::ModalResult::Yes};
    w.ui().deleteButton->click();
    pump();
    EXPECT_EQ(w.ui().chordList->currentRow(), -1);
    EXPECT_EQ(w.ui().nameEdit->text(), "");
    dialogs.messages.clear();
    w.ui().deleteButton->click();
    pump();
    EXPECT_EQ(messageTexts(), QStringList({"You must select a chord"}));
    EXPECT_EQ(file("6str", "Shared.dat"), withoutG);
    w.close();
}

// "A " and " 3" are what a stray blank makes of "A" and "3": every dialog
// that writes a line stores them as the chord and fret they are, and a name
// that only blanks tell from a stored one is refused.
TEST_F(ChordDialogsTest, AddAndCreateTrimNamesAndValuesAndRefuseNamesThatDifferOnlyByBlanks) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n3:X,0,2,0,1,3<Am7>11\r\n");
    addGuitarChord({"X", " 3", "2 ", "0", "1", "0"}, "C ");
    noMessages();
    EXPECT_EQ(lines("6str", "Test.dat").last(), "3:X,3,2,0,1,0<C>11");

    addGuitarChord({"5", "7", "7", "6", "5", "5"}, " A ");
    noMessages();
    EXPECT_TRUE(lines("6str", "Test.dat").contains("7:5,7,7,6,5,5<A>02"));
    EXPECT_EQ(items(w.ui().chordList), QStringList({"A", "A", "Am7", "C"}));
    // A tab search for the trimmed values finds the chord.
    w.ui().tabEdit->setText("X,3,2");
    w.ui().tabSearchButton->click();
    EXPECT_EQ(w.ui().nameEdit->text(), "C");

    // Only blanks tell "Am 7" from "Am7": refused by Add and by Edit.
    const QByteArray before = file("6str", "Test.dat");
    addGuitarChord({"X", "0", "2", "0", "1", "0"}, "Am 7");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("only by blanks")) << dialogs.lastText().toStdString();
    EXPECT_TRUE(gchord->isVisible());
    EXPECT_EQ(file("6str", "Test.dat"), before);
    gchord->close();
    dialogs.messages.clear();
    click(0);
    w.ui().editChordButton->click();
    pump();
    edit->ui().nameEdit->setText("Am 7");
    edit->ui().okButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("only by blanks")) << dialogs.lastText().toStdString();
    EXPECT_EQ(file("6str", "Test.dat"), before);
    edit->close();

    // Create: the first chord's name and values trimmed too.
    dialogs.messages.clear();
    createDatabase("Trim", " G ", {" 3", "2", "0 ", "0", "0", "3"});
    noMessages();
    EXPECT_EQ(file("6str", "Trim.dat"), "3:3,2,0,0,0,3<G>11\r\n");
}

// A database the list offers is one a song saved with it opens again:
// "Upper.DAT" is no ".dat" file on a case-sensitive file system, a "|" in
// the name would end the song's database name early, and a song reads a
// database name up to its first ".".
TEST_F(ChordDialogsTest, TheDatabaseListOffersOnlyWhatASongCanNameAndFindAgain) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
    app::Program::joinSongDatabase(*main, songsOf(*main), &w);
    for (const char *name : {"Upper.DAT", "Bar|Line.dat", "Brace}.dat", "My.G.dat", "Open D.dat"})
        writeDatabase("6str", name, "3:X,3,2,0,1,0<C>11\r\n");
    ASSERT_TRUE(w.useSongDatabase("Test", "6str"));
    QStringList listed = items(w.ui().databaseCombo);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Brace}.dat", "Chord.dat", "Open D.dat", "Test.dat"}));

    const QString songs = TestEnv::home() + "/songs/";
    QDir().mkpath(songs);
    for (const QString &item : listed) {
        SCOPED_TRACE(item.toStdString());
        dialogs.messages.clear();
        w.ui().databaseCombo->setCurrentText(item);
        w.switchDatabase();
        const QString song = songs + "list.dbt";
        widgetsOf(*main).songEditor->setPlainText("[C]words");
        dialogs.fileAnswers.push_back(song);
        widgetsOf(*main).saveAsButton->click();
        ASSERT_TRUE(w.useSongDatabase(item == "Test.dat" ? "Chord" : "Test", "6str"));
        dialogs.fileAnswers.push_back(song);
        widgetsOf(*main).openButton->click();
        pump();
        noMessages();
        EXPECT_EQ(w.library().path(), folder("6str") + item);
    }
}

// The tonic of an open tuning has every string open: stored by every dialog
// and drawn with no dot; a line with no string played stays refused.
TEST_F(ChordDialogsTest, AnAllOpenChordIsStoredAndDrawnWithoutDotsAnAllMutedOneIsNot) {
    ChordLibraryWindow &w = open("6str", "OpenD.dat", "3:0,0,0,2,3,2<Dsus>11\r\n", "D3,A3,D4,F#4,A4,D5\r\n");
    w.show();
    pump();
    addGuitarChord({"0", "0", "0", "0", "0", "0"}, "D");
    noMessages();
    EXPECT_EQ(lines("6str", "OpenD.dat").last(), "0:0,0,0,0,0,0<D>11");
    EXPECT_EQ(selectedLine(), "0:0,0,0,0,0,0<D>11");
    const QImage img = w.diagramImage();
    for (int k = 0; k < 6; ++k) {
        const int x = 11 + 10 * k;
        EXPECT_EQ(img.pixel(x, 18), qRgb(0, 0, 0)) << "a ring over string " << k + 1;
        EXPECT_EQ(img.pixel(x + 3, 18), qRgb(255, 255, 255)) << "a ring over string " << k + 1;
        for (int y : {24, 34, 44, 54})
            EXPECT_EQ(img.pixel(x + 1, y + 3), qRgb(255, 255, 255)) << "no dot on string " << k + 1 << " at " << y;
    }

    // Edited into an all-open chord.
    click(int(w.database().chordLines().indexOf("3:0,0,0,2,3,2<Dsus>11")));
    w.ui().editChordButton->click();
    pump();
    fill(edit->ui().fretEdits, {"0", "0", "0", "0", "0", "0"});
    edit->ui().okButton->click();
    pump();
    noMessages();
    EXPECT_TRUE(lines("6str", "OpenD.dat").contains("0:0,0,0,0,0,0<Dsus>11"));

    // Every string muted is no chord.
    const QByteArray before = file("6str", "OpenD.dat");
    addGuitarChord({"X", "X", "X", "X", "X", "X"}, "N");
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(file("6str", "OpenD.dat"), before);
    gchord->close();

    // A new database whose first chord is all open.
    dialogs.messages.clear();
    createDatabase("OpenE", "E", {"0", "0", "0", "0", "0", "0"});
    noMessages();
    EXPECT_EQ(file("6str", "OpenE.dat"), "0:0,0,0,0,0,0<E>11\r\n");
}

// A write the program rolled back itself (the tuning went missing, so the
// database could not be read back and the old file was put back) is no
// change by another program: once the tuning is back the same Add goes through.
TEST_F(ChordDialogsTest, AWriteTheProgramRolledBackDoesNotBlockTheNextOne) {
    const QByteArray original = "2:X,0,2,2,2,0<A>11\r\n3:3,2,0,0,0,3<G>11\r\n";
    ChordLibraryWindow &w = open("6str", "Shared.dat", original);
    w.show();
    w.ui().newChordButton->click();
    pump();
    ASSERT_TRUE(gchord->isVisible());
    const QString tuning = folder("6str") + "Shared.note";
    const QByteArray tuningBytes = TestEnv::readFile(tuning);
    ASSERT_TRUE(QFile::remove(tuning));
    QThread::msleep(20);  // file times have a millisecond grain
    dialogs.messages.clear();

    fill(gchord->ui().fretEdits, {"X", "3", "2", "0", "1", "0"});
    gchord->ui().nameEdit->setText("C");
    gchord->ui().addButton->click();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages.front().text.contains("Shared.note")) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(file("6str", "Shared.dat"), original);

    TestEnv::writeFile(tuning, tuningBytes);
    dialogs.messages.clear();
    if (!gchord->isVisible()) {
        w.ui().newChordButton->click();
        pump();
        fill(gchord->ui().fretEdits, {"X", "3", "2", "0", "1", "0"});
        gchord->ui().nameEdit->setText("C");
    }
    gchord->ui().addButton->click();
    pump();
    noMessages();
    EXPECT_EQ(file("6str", "Shared.dat"), original + "3:X,3,2,0,1,0<C>11\r\n");
    EXPECT_TRUE(w.chordLines().contains("3:X,3,2,0,1,0<C>11"));
}
