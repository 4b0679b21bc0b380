/*
 * Checks that the tools working for a song keep to the song's own database after the library has
 * moved on to another. SetUp writes a guitar Chord.dat and switches the library to it as the
 * song's database. It then puts a song naming G, C and F into the editor and creates a ukulele
 * Uke.dat, which the library shows from then on. The tests run Process, New Chord, Chord
 * Variations and the chord name pick list. They compare file hashes, the missing-chords list and
 * the tools' lines against what Chord.dat holds.
 */
#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainSongEditor.h"

#include "app/Program.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/TagTemplates.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QCryptographicHash>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// A guitar song is open; the user then creates a ukulele database, which the
// library shows from then on while the song keeps its own. Every tool that
// works for the song must read the song's database, not the one shown.
class SongDatabaseToolsTest : public ChordLibraryWindowTest {
protected:
    std::unique_ptr<app::CreateDatabaseDialog> create;
    std::unique_ptr<app::ChordVariationsTool> vars;
    std::unique_ptr<app::ChordNamePalette> names;

    // Holds only G and C; the song in SetUp also names F, so F is the one chord Chord.dat lacks.
    const QByteArray guitarLines = "3:3,2,0,0,0,3<G>11\r\n3:X,3,2,0,1,0<C>11\r\n";

    void SetUp() override {
        ChordLibraryWindowTest::SetUp();
        writeDatabase("6str", "Chord.dat", guitarLines);
        setting("Instrument", "Instrument", "6str");
        setting("Instrument", "6strDB", "Chord.dat");
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        create = std::make_unique<app::CreateDatabaseDialog>(settingsOf(*main), dialogs);
        // Only the create dialog is joined here; the guitar and ukulele add dialogs are left null,
        // and a test that needs them joins its own.
        app::Program::joinChordDialogs(*chords, nullptr, nullptr, nullptr, create.get());
        vars = std::make_unique<app::ChordVariationsTool>(settingsOf(*main), dialogs);
        auto *song = &songEditorOf(*main);
        vars->setSongEditor(song);
        vars->setLibrary(chords.get());
        names = std::make_unique<app::ChordNamePalette>(settingsOf(*main), dialogs);
        names->setSongEditor(song);
        names->setLibrary(chords.get());
        main->show();
        chords->show();
        pump();
        // Opening the song switches the library to its database.
        ASSERT_TRUE(chords->useSongDatabase("Chord", "6str"));
        app::MainSongHost::putLines(widgetsOf(*main).songEditor, {"[G]Under the [C]sky of [F]home"});
        // From here on the library shows Uke.dat while the song keeps Chord.dat, the split every
        // test starts from.
        createUkuleleDatabase();
        // Messages from SetUp are dropped, so each test's checks for no message see only its own.
        dialogs.messages.clear();
    }
    // The tools and the create dialog were given the library and the song editor, so they are
    // released first, in reverse order of creation, before the base TearDown.
    void TearDown() override {
        names.reset();
        vars.reset();
        create.reset();
        ChordLibraryWindowTest::TearDown();
    }

    // Button 1 picks the four-string family, whose four fret boxes get 0 0 0 3 for C. A failing
    // ASSERT here leaves only this helper, so SetUp would carry on after it.
    void createUkuleleDatabase() {
        chords->ui().createDatabaseButton->click();
        pump();
        ASSERT_TRUE(create->isVisible());
        create->ui().familyGroup->button(1)->click();
        pump();
        create->ui().databaseNameEdit->setText("Uke");
        create->ui().chordNameEdit->setText("C");
        const QStringList frets = {"0", "0", "0", "3"};
        for (int i = 0; i < 4; ++i)
            create->ui().fretEdits.at(i)->setText(frets.at(i));
        create->ui().createButton->click();
        pump();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        ASSERT_EQ(chords->library().path(), folder("4str") + "Uke.dat") << "the library shows the new database";
    }

    // Hex MD5 of the file's bytes, taken before and after a step to show that the step wrote
    // nothing to the file.
    QByteArray md5(const QString &path) const {
        return QCryptographicHash::hash(TestEnv::readFile(path), QCryptographicHash::Md5).toHex();
    }
    // Texts of the pick list, in row order.
    QStringList pickList() const {
        QStringList out;
        for (int i = 0; i < names->ui().pickList->count(); ++i)
            out << names->ui().pickList->item(i)->text();
        return out;
    }
};

TEST_F(SongDatabaseToolsTest, AddTheseChordsListsWhatTheSongsDatabaseLacks) {
    const QByteArray guitar = md5(folder("6str") + "Chord.dat");
    const QByteArray uke = md5(folder("4str") + "Uke.dat");
    // Process runs while Uke.dat is shown, yet the missing list must come from Chord.dat.
    widgetsOf(*main).processButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // The page draws G and C from the song's Chord.dat: only F is missing.
    EXPECT_EQ(chords->missingChords(), QStringList({"F"}));
    EXPECT_EQ(chords->ui().missingChordsEdit->toPlainText(), "F");
    EXPECT_EQ(md5(folder("6str") + "Chord.dat"), guitar);
    // Process writes to neither database.
    EXPECT_EQ(md5(folder("4str") + "Uke.dat"), uke);
}

// The list and New Chord each name the database they mean, and a chord added
// to the one shown is struck off the list only when that is the database
// the list is about.
TEST_F(SongDatabaseToolsTest, AddTheseChordsAndNewChordNameTheDatabaseEachMeans) {
    app::AddChordDialog guitar(app::AddChordDialog::Guitar, settingsOf(*main), dialogs);
    app::AddChordDialog ukulele(app::AddChordDialog::Ukulele, settingsOf(*main), dialogs);
    // Joined again, now with real add dialogs, so New Chord can open the one for the shown
    // database's family.
    app::Program::joinChordDialogs(*chords, &guitar, &ukulele, nullptr, create.get());
    guitar.setPartner(&ukulele);
    ukulele.setPartner(&guitar);
    widgetsOf(*main).processButton->click();
    pump();
    ASSERT_EQ(chords->missingChords(), QStringList({"F"}));
    const auto *to = chords->findChild<QLabel *>("MissingFrom");
    ASSERT_NE(to, nullptr) << "the list does not say which database it is about";
    EXPECT_TRUE(to->isVisible());
    EXPECT_EQ(to->text(), "to \"Chord\" (6str)");

    // The library shows the ukulele database made since: New Chord says so,
    // and F added there is still missing where the song looks for it.
    chords->ui().newChordButton->click();
    pump();
    ASSERT_TRUE(ukulele.isVisible());
    EXPECT_EQ(ukulele.ui().databaseLabel->text(), "Database: Uke");
    const QStringList uke = {"2", "0", "1", "0"};
    for (int i = 0; i < 4; ++i)
        ukulele.ui().fretEdits.at(i)->setText(uke.at(i));
    ukulele.ui().nameEdit->setText("F");
    ukulele.ui().addButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(platform::LineFile::load(folder("4str") + "Uke.dat").contains("2:2,0,1,0<F>11"));
    // F went into Uke.dat, but the list is about Chord.dat, so F stays on it.
    EXPECT_EQ(chords->missingChords(), QStringList({"F"}));
    EXPECT_EQ(chords->ui().missingChordsEdit->toPlainText(), "F");
    EXPECT_EQ(to->text(), "to \"Chord\" (6str)");

    // Back on the song's database, the same add strikes it off.
    chords->ui().familyCombo->setCurrentText("6str");
    // setCurrentText alone does not emit activated, which Qt sends only for a user's choice, so
    // the test emits it to switch the library as a user would.
    Q_EMIT chords->ui().familyCombo->activated(chords->ui().familyCombo->currentIndex());
    pump();
    ASSERT_EQ(chords->library().path(), folder("6str") + "Chord.dat");
    chords->ui().newChordButton->click();
    pump();
    ASSERT_TRUE(guitar.isVisible());
    EXPECT_EQ(guitar.ui().databaseLabel->text(), "Database: Chord");
    // Six fret boxes for the guitar F; this add goes to Chord.dat, the list's database, so the
    // list ends up empty.
    const QStringList f = {"1", "3", "3", "2", "1", "1"};
    for (int i = 0; i < 6; ++i)
        guitar.ui().fretEdits.at(i)->setText(f.at(i));
    guitar.ui().nameEdit->setText("F");
    guitar.ui().addButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(chords->missingChords().isEmpty()) << chords->missingChords().join(" | ").toStdString();
}

TEST_F(SongDatabaseToolsTest, ChordVariationsAndThePickListOfferTheSongsFingerings) {
    vars->show();
    pump();
    // Both lines of Chord.dat, though Uke.dat is the database shown.
    EXPECT_EQ(vars->lines(), QStringList({"3:X,3,2,0,1,0<C>11", "3:3,2,0,0,0,3<G>11"}));

    names->show();
    names->ui().pickButton->click();
    pump();
    // Only G and C, the names in Chord.dat; the song's F is not offered.
    EXPECT_EQ(pickList(), app::TagTemplates::sortedUnique({"C", "G"}));

    // A ukulele song opened next: both lists follow the song's database at once.
    writeDatabase("4str", "Banjo.dat", "2:0,2,2,2<A>11\r\n2:2,2,2,0<Bm>11\r\n", "G3,C4,E4,A4\r\n");
    // Switching the song's database changes both lists with no further click.
    ASSERT_TRUE(chords->useSongDatabase("Banjo", "4str"));
    pump();
    EXPECT_EQ(pickList(), app::TagTemplates::sortedUnique({"A", "Bm"}));
    EXPECT_EQ(vars->lines(), QStringList({"2:0,2,2,2<A>11", "2:2,2,2,0<Bm>11"}));

    // A database created meanwhile changes neither.
    chords->ui().createDatabaseButton->click();
    pump();
    // Button 0: a six-string Open.dat, which the library then shows.
    create->ui().familyGroup->button(0)->click();
    pump();
    create->ui().databaseNameEdit->setText("Open");
    create->ui().chordNameEdit->setText("D");
    const QStringList frets = {"0", "0", "0", "2", "3", "2"};
    for (int i = 0; i < 6; ++i)
        create->ui().fretEdits.at(i)->setText(frets.at(i));
    create->ui().createButton->click();
    pump();
    ASSERT_EQ(chords->library().path(), folder("6str") + "Open.dat");
    EXPECT_EQ(pickList(), app::TagTemplates::sortedUnique({"A", "Bm"}));
    EXPECT_EQ(vars->lines(), QStringList({"2:0,2,2,2<A>11", "2:2,2,2,0<Bm>11"}));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(SongDatabaseToolsTest, ChordVariationsPutTheSongsFingeringIntoTheSong) {
    vars->show();
    pump();
    // Exactly one item must match the Chord.dat C fingering before it is checked.
    const auto found = vars->ui().chordList->findItems("3:X,3,2,0,1,0<C>11", Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    found.first()->setCheckState(Qt::Checked);
    vars->ui().addButton->click();
    pump();
    const QStringList song = app::MainSongHost::linesOf(widgetsOf(*main).songEditor);
    EXPECT_TRUE(song.contains("cv:C X 3 2 0 1 0")) << song.join(" | ").toStdString();
    // The C fingering of Uke.dat, 0 0 0 3, must not be what goes into the song.
    EXPECT_FALSE(song.contains("cv:C 0 0 0 3")) << song.join(" | ").toStdString();
}

// What the user checked in Chord Variations stays checked while the song's
// database changes under it only elsewhere (a database created, a chord
// added to the shown one).
TEST_F(SongDatabaseToolsTest, ChecksSurviveChangesToOtherDatabases) {
    vars->show();
    pump();
    // Returns null unless exactly one item matches, so each ASSERT_TRUE below guards the
    // dereference after it.
    auto item = [this](const QString &line) {
        const auto found = vars->ui().chordList->findItems(line, Qt::MatchExactly);
        return found.size() == 1 ? found.first() : nullptr;
    };
    ASSERT_TRUE(item("3:3,2,0,0,0,3<G>11"));
    item("3:3,2,0,0,0,3<G>11")->setCheckState(Qt::Checked);

    chords->ui().createDatabaseButton->click();
    pump();
    // Button 1: a four-string Mandola.dat, which becomes the shown database while the song keeps
    // Chord.dat.
    create->ui().familyGroup->button(1)->click();
    pump();
    create->ui().databaseNameEdit->setText("Mandola");
    create->ui().chordNameEdit->setText("G");
    const QStringList frets = {"0", "0", "2", "3"};
    for (int i = 0; i < 4; ++i)
        create->ui().fretEdits.at(i)->setText(frets.at(i));
    create->ui().createButton->click();
    pump();
    ASSERT_EQ(chords->library().path(), folder("4str") + "Mandola.dat");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(vars->lines(), QStringList({"3:X,3,2,0,1,0<C>11", "3:3,2,0,0,0,3<G>11"}));
    ASSERT_TRUE(item("3:3,2,0,0,0,3<G>11"));
    // The item is looked up again after the change, so a rebuilt list with the item unchecked
    // would fail here.
    EXPECT_EQ(item("3:3,2,0,0,0,3<G>11")->checkState(), Qt::Checked);
}

}  // namespace
