/*
 * Checks three details of making a database: the order in which database and tuning files are
 * listed, the variation numbers of a new database's first chord and of the next chord of its name,
 * and where the fret boxes stand for four and six strings. Each test calls open first and then
 * openCreate, which presses Create Database and picks a family by its button id. centreX lets
 * widgets in different layouts be compared by their horizontal centre.
 */
#include "app/chordlibrary/ChordsFixture.h"

#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace tavrel;
using namespace tavrel::test;
using app::ChordLibraryWindow;

namespace {

class CreateDatabaseDetailsTest : public ChordDialogsFixture {
protected:
    ChordLibraryWindow &open() {
        ChordLibraryWindow &w = make();
        joinDialogs(w, false);
        w.show();
        pump();
        return w;
    }
    // family is the button id in familyGroup: 0 is the six-string family and 1 the four-string
    // one, as the tests below use them. A failing ASSERT here returns only from this helper, not
    // from the test.
    void openCreate(int family) {
        chords->ui().createDatabaseButton->click();
        pump();
        ASSERT_TRUE(create->isVisible());
        create->ui().familyGroup->button(family)->click();
        pump();
    }
    // Maps the widget's centre into its top-level window's coordinates, so boxes and labels from
    // different layouts are measured in one frame.
    static int centreX(const QWidget *w) { return w->mapTo(w->window(), w->rect().center()).x(); }
};

// Database and tuning lists come sorted as a file chooser sorts them:
// letter case ignored.
TEST_F(CreateDatabaseDetailsTest, DatabaseAndTuningListsAreSortedIgnoringCase) {
    // Mixed case on purpose: a case-sensitive sort would give Alpha, Chord, Delta, beta, gamma,
    // while the expected order, with Chord.dat among them, is Alpha, beta, Chord, Delta, gamma.
    for (const char *name : {"beta", "Alpha", "gamma", "Delta"})
        writeDatabase("6str", QString(name) + ".dat", "3:3,2,0,0,0,3<G>11\r\n");
    ChordLibraryWindow &w = open();
    w.ui().familyCombo->setCurrentText("6str");
    w.switchFamily();
    EXPECT_EQ(items(w.ui().databaseCombo), QStringList({"Alpha.dat", "beta.dat", "Chord.dat", "Delta.dat", "gamma.dat"}));
    openCreate(0);
    EXPECT_EQ(items(create->ui().tuningCombo),
              QStringList({"Alpha.note", "beta.note", "Chord.note", "Delta.note", "gamma.note"}));
}

// The first chord of a new database is its name's first variation, so the
// next chord of that name is the second.
TEST_F(CreateDatabaseDetailsTest, TheFirstChordIsVariationOneAndTheNextOfItsNameTwo) {
    ChordLibraryWindow &w = open();
    openCreate(1);
    create->ui().databaseNameEdit->setText("Uke");
    create->ui().chordNameEdit->setText("C");
    fill(create->ui().fretEdits, {"0", "0", "0", "3"});
    create->ui().createButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // The first chord is the whole file, one CRLF-ended line.
    EXPECT_EQ(TestEnv::readFile(folder("4str") + "Uke.dat"), "3:0,0,0,3<C>11\r\n");
    EXPECT_EQ(w.ui().variationLabel->text(), "Variation: 1");

    w.ui().newChordButton->click();
    pump();
    ASSERT_TRUE(uchord->isVisible());
    fill(uchord->ui().fretEdits, {"5", "4", "3", "3"});
    uchord->ui().nameEdit->setText("C");
    uchord->ui().addButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // LineFile::load gives the lines without their CRLF; the new C comes after the first one
    // rather than replacing it.
    EXPECT_EQ(platform::LineFile::load(folder("4str") + "Uke.dat"),
              QStringList({"3:0,0,0,3<C>11", "5:5,4,3,3<C>02"}));
}

// With four strings the tab boxes stand under the strings they are for:
// the captions and tuning notes of the 4th to the 1st string.
TEST_F(CreateDatabaseDetailsTest, FourStringTabBoxesStandUnderTheirStrings) {
    open();
    // Four, then six, then four again, so the same dialog must lay the boxes out afresh in both
    // directions.
    for (int family : {1, 0, 1}) {
        SCOPED_TRACE(family);
        openCreate(family);
        const int strings = family == 1 ? 4 : 6;
        // tuningEdits holds six boxes; with four strings only the last four are used, mid(2).
        const QList<QLineEdit *> tuning = create->ui().tuningEdits.mid(6 - strings);
        for (int i = 0; i < strings; ++i) {
            QLineEdit *box = create->ui().fretEdits.at(i);
            EXPECT_TRUE(box->isVisible()) << i;
            EXPECT_NEAR(centreX(box), centreX(tuning.at(i)), 1) << i;
            const QString caption = QStringList({"6th", "5th", "4th", "3rd", "2nd", "1st"}).at(6 - strings + i);
            // Captions are found by object name, offset by 3: with four strings, i = 0 is the 4th
            // caption, in Label5.
            const auto *label = create->findChild<QLabel *>(QStringLiteral("Label%1").arg(6 - strings + i + 3));
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), caption);
            EXPECT_NEAR(centreX(box), centreX(label), 1) << i;
        }
        for (int i = strings; i < 6; ++i)
            EXPECT_FALSE(create->ui().fretEdits.at(i)->isVisible()) << i;
        // Closed so that the next openCreate shows the dialog again for the next family.
        create->close();
        pump();
    }
}

}  // namespace
