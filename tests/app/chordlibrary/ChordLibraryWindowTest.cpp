#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "chords/ChordLine.h"
#include "chords/MidiPlayer.h"
#include "platform/Error.h"

#include <QAbstractScrollArea>
#include <QButtonGroup>
#include <QKeyEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace tavrel;
using namespace tavrel::test;
using app::ChordLibraryWindow;
using chords::ChordDiagram;
using chords::DiagramTarget;

namespace {

// A small six-string database, unsorted on disk, with a lower-case name and
// a name beginning with a letter outside A to Z (the file is Windows-1252).
const QByteArray kSmall = "3:X,3,2,0,1,0<C>11\r\n"
                          "2:X,0,2,2,2,0<A>11\r\n"
                          "3:3,2,0,0,0,3<G>11\r\n"
                          "5:X,0,2,2,2,5<A>02\r\n"
                          "2:X,0,2,2,1,0<am>11\r\n"
                          "3:X,X,0,2,3,2<\xc9t>11\r\n"
                          "4:X,3,X,X,4,X<Odd>11\r\n";

QStringList sortedSmall() {
    return {"2:X,0,2,2,2,0<A>11", "5:X,0,2,2,2,5<A>02", "3:X,3,2,0,1,0<C>11", "3:3,2,0,0,0,3<G>11",
            "4:X,3,X,X,4,X<Odd>11", "2:X,0,2,2,1,0<am>11", QString::fromLatin1("3:X,X,0,2,3,2<\xc9t>11")};
}

}  // namespace

TEST_F(ChordLibraryWindowTest, CreationLoadsTheShippedDatabaseOfTheRememberedFamily) {
    ChordLibraryWindow &w = make();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(w.windowTitle(), "Chord Editor");
    EXPECT_EQ(w.ui().familyCombo->currentText(), "6str");
    EXPECT_EQ(items(w.ui().databaseCombo), QStringList({"Chord.dat"}));
    EXPECT_EQ(w.ui().databaseCombo->currentText(), "Chord.dat");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Chord");
    EXPECT_EQ(w.library().path(), folder("6str") + "Chord.dat");

    // The two lists hold the whole file, sorted by name, item for item.
    const QStringList onDisk = platform::LineFile::load(folder("6str") + "Chord.dat");
    ASSERT_EQ(w.chordLines().size(), onDisk.size());
    ASSERT_EQ(w.ui().chordList->count(), onDisk.size());
    QStringList sorted = onDisk;
    chords::ChordDatabase::sortChordLines(sorted);
    EXPECT_EQ(w.chordLines(), sorted);
    for (int i = 0; i < w.chordLines().size(); ++i)
        ASSERT_EQ(w.ui().chordList->text(i), chords::ChordLine::firstName(w.chordLines().value(i))) << i;
    // Every list and text box of the window is one the user sees.
    for (const QWidget *box : w.findChildren<QAbstractScrollArea *>(Qt::FindDirectChildrenOnly))
        EXPECT_FALSE(box->isHidden()) << box->objectName().toStdString();

    // The first chord is chosen and drawn.
    EXPECT_EQ(w.ui().chordList->currentRow(), 0);
    EXPECT_EQ(w.library().chosenLine(), 0);
    const chords::ChordLine first = chords::ChordLine::readLast(sorted.first());
    EXPECT_EQ(w.ui().nameEdit->text(), first.Name);
    EXPECT_EQ(w.ui().tabEdit->text(), first.values);
    EXPECT_EQ(w.ui().variationLabel->text(), "Variation: " + first.variation);
    EXPECT_EQ(w.ui().preferredLabel->text(), first.Preferred == "1" ? "Preferred" : "Not Preferred");
    QImage expected = ChordDiagram::createImage("6str", DiagramTarget::Window);
    ChordDiagram().drawLine(expected, "6str", sorted.first(), 0);
    EXPECT_EQ(w.diagramImage(), expected);
    EXPECT_TRUE(w.ui().newChordButton->isEnabled());
    EXPECT_TRUE(w.ui().editChordButton->isEnabled());
    EXPECT_TRUE(w.ui().createDatabaseButton->isEnabled());
    EXPECT_TRUE(w.ui().deleteButton->isEnabled());
    EXPECT_TRUE(w.ui().playButton->isEnabled());
}

TEST_F(ChordLibraryWindowTest, BrowsingDrawsTheChosenChordWithTheSongsCapo) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    ASSERT_EQ(w.chordLines(), sortedSmall());

    click(2);
    EXPECT_EQ(w.library().chosenLine(), 2);
    EXPECT_EQ(w.ui().nameEdit->text(), "C");
    EXPECT_EQ(w.ui().tabEdit->text(), "X,3,2,0,1,0");
    EXPECT_EQ(w.ui().variationLabel->text(), "Variation: 1");
    EXPECT_EQ(w.ui().preferredLabel->text(), "Preferred");
    EXPECT_EQ(w.diagramImage().pixel(21 + 3, 44 + 3), qRgb(0, 0, 0));  // the dot of the second string's 3rd fret
    EXPECT_EQ(w.diagramImage().pixel(20, 22), qRgb(0, 0, 0));          // nut without capo

    click(1);
    EXPECT_EQ(w.ui().variationLabel->text(), "Variation: 2");
    EXPECT_EQ(w.ui().preferredLabel->text(), "Not Preferred");

    // The song's capo draws the bar and raises the fret numbers.
    widgetsOf(*main).capoBox->setCurrentText("Capo 2");
    click(2);
    EXPECT_EQ(w.diagramImage().pixel(20, 22), qRgb(0, 0, 255));
    EXPECT_EQ(w.diagramImage().pixel(21 + 3, 44 + 3), qRgb(0, 0, 0));  // the symbols stay
    EXPECT_EQ(w.diagram().drawnCapo, 2);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// The diagram on show follows the song's capo at once, as the sound does:
// no other chord needs to be clicked for the bar to come or go.
TEST_F(ChordLibraryWindowTest, TheShownDiagramFollowsTheSongsCapo) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    w.show();
    pump();
    click(2);
    ASSERT_EQ(w.ui().nameEdit->text(), "C");
    const QRect at = ChordDiagram::imageGeometry("6str", DiagramTarget::Window);
    auto shown = [&] { return w.ui().diagramPanel->pixmap().toImage().convertToFormat(QImage::Format_RGB32).copy(at); };
    // The list's "Capo n" is fret n.
    auto drawing = [](const QString &capo) {
        QImage img = ChordDiagram::createImage("6str", DiagramTarget::Window);
        ChordDiagram().drawLine(img, "6str", sortedSmall().at(2), capo.mid(5).toInt());
        return img;
    };
    for (const char *capo : {"Capo 2", "Capo 5", "Capo 0"}) {
        SCOPED_TRACE(capo);
        widgetsOf(*main).capoBox->setCurrentText(capo);
        pump();
        EXPECT_EQ(w.library().chosenLine(), 2);
        EXPECT_EQ(w.diagram().drawnCapo, QString(capo).mid(5).toInt());
        EXPECT_EQ(w.diagramImage(), drawing(capo));
        EXPECT_EQ(shown(), drawing(capo));
        EXPECT_EQ(w.diagramImage().pixel(20, 22), QString(capo) == "Capo 0" ? qRgb(0, 0, 0) : qRgb(0, 0, 255));
    }
    EXPECT_EQ(w.ui().nameEdit->text(), "C");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// A window not shown yet reads the chosen chord at once and draws its
// picture when it is asked for: the picture is the chord as it was chosen,
// capo and family included; shown, the window draws it again with the capo
// of the moment and the panel shows it.
TEST_F(ChordLibraryWindowTest, APictureAskedForLaterIsTheChordAsChosen) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    auto drawing = [](const QString &family, const QString &line, int capo) {
        QImage img = ChordDiagram::createImage(family, DiagramTarget::Window);
        ChordDiagram().drawLine(img, family, line, capo);
        return img;
    };
    widgetsOf(*main).capoBox->setCurrentText("Capo 2");
    click(2);
    widgetsOf(*main).capoBox->setCurrentText("Capo 0");
    EXPECT_EQ(w.ui().nameEdit->text(), "C");
    EXPECT_EQ(w.diagram().drawnCapo, 2);
    EXPECT_EQ(w.diagramImage(), drawing("6str", sortedSmall().at(2), 2));

    // Another family's database, chosen while hidden.
    ASSERT_TRUE(w.useSongDatabase("Ukulele", "4str"));
    EXPECT_EQ(w.diagramImage(), drawing("4str", w.chordLines().first(), 0));

    ASSERT_TRUE(w.useSongDatabase("Small", "6str"));
    click(2);
    widgetsOf(*main).capoBox->setCurrentText("Capo 2");
    w.show();
    pump();
    const QImage now = drawing("6str", sortedSmall().at(2), 2);
    EXPECT_EQ(w.diagramImage(), now);
    const QRect at = ChordDiagram::imageGeometry("6str", DiagramTarget::Window);
    EXPECT_EQ(w.ui().diagramPanel->pixmap().toImage().convertToFormat(QImage::Format_RGB32).copy(at), now);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// A line of a database that cannot be read is reported once, naming the
// file and the line, however often the window draws it (created, shown); the
// window shows that line as it could be read over a bare grid, never the
// chord drawn before.
TEST_F(ChordLibraryWindowTest, AnUnreadableLineIsNamedOnceAndShownAsItCouldBeRead) {
    writeDatabase("6str", "Bad.dat", "3:X,3,2,0,1,0<C>11\r\n2:X,0,,2,2,0<A>11\r\n");
    writeDatabase("6str", "Good.dat", "3:3,2,0,0,0,3<G>11\r\n");
    setting("Instrument", "6strDB", "Bad.dat");
    ChordLibraryWindow &w = make();
    w.show();
    pump();
    w.hide();
    w.show();
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    const QString text = dialogs.messages.front().text;
    EXPECT_TRUE(text.contains("\"Bad.dat\"")) << text.toStdString();
    EXPECT_TRUE(text.contains("line 2")) << text.toStdString();
    EXPECT_TRUE(text.contains("2:X,0,,2,2,0<A>11")) << text.toStdString();
    EXPECT_FALSE(text.contains("valid integer")) << text.toStdString();
    EXPECT_EQ(items(w.ui().chordList), QStringList({"A", "C"}));
    EXPECT_EQ(w.ui().nameEdit->text(), "A");
    EXPECT_EQ(w.ui().tabEdit->text(), "X,0,,2,2,0");
    EXPECT_EQ(w.ui().variationLabel->text(), "Variation: 1");
    QImage grid = ChordDiagram::createImage("6str", DiagramTarget::Window);
    ChordDiagram::clearImage(grid);
    ChordDiagram::drawGrid(grid);
    EXPECT_EQ(w.diagramImage(), grid);
    // Nothing of the unreadable chord is played.
    w.ui().playButton->click();
    EXPECT_TRUE(dev->calls.isEmpty());

    // The readable chord draws as ever.
    click(1);
    EXPECT_EQ(w.ui().nameEdit->text(), "C");
    EXPECT_EQ(dialogs.messages.size(), 1u);

    // From another database to this one: its own line, not the chord before.
    w.ui().databaseCombo->setCurrentText("Good.dat");
    w.switchDatabase();
    ASSERT_EQ(w.ui().nameEdit->text(), "G");
    dialogs.messages.clear();
    w.ui().databaseCombo->setCurrentText("Bad.dat");
    w.switchDatabase();
    EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(w.ui().nameEdit->text(), "A");
    EXPECT_EQ(w.ui().tabEdit->text(), "X,0,,2,2,0");
    EXPECT_EQ(w.diagramImage(), grid);
}

// The window's fonts are in place for its first layout and paint, however
// long after its creation that comes.
TEST_F(ChordLibraryWindowTest, FirstShownWindowHasItsFonts) {
    ChordLibraryWindow &w = make();
    pump();
    w.show();
    pump();
    EXPECT_EQ(w.font().pointSize(), 8);
    for (const QWidget *control : {static_cast<QWidget *>(w.ui().chordList), static_cast<QWidget *>(w.ui().databaseCombo),
                                   static_cast<QWidget *>(w.ui().deleteButton)})
        EXPECT_EQ(control->font().pointSize(), 8) << control->objectName().toStdString();
    for (const QWidget *field : {static_cast<QWidget *>(w.ui().nameEdit), static_cast<QWidget *>(w.ui().tabEdit),
                                 static_cast<QWidget *>(w.ui().missingChordsEdit)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_EQ(field->font().family(), "Tahoma");
        EXPECT_EQ(field->font().pointSize(), 9);
    }
    // Laid out with them: the name field is as tall as its font asks.
    EXPECT_EQ(w.ui().nameEdit->height(), w.ui().nameEdit->sizeHint().height());
}

TEST_F(ChordLibraryWindowTest, NameAndTabSearches) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    struct Case {
        const char *what;
        bool tab;
        QString text;
        int names;  // row of the chord list afterwards
        int lines;  // chosen database line afterwards
        QString name;
    };
    const Case cases[] = {
        {"first name beginning with a or A", false, "a", 0, 0, "A"},
        {"later prefix, case ignored", false, "o", 4, 4, "Odd"},
        {"lower-case name found by capitals", false, "AM", 5, 5, "am"},
        {"letters outside A-Z keep their case", false, QString::fromUtf8("\xc3\xa9"), 3, 3, "G"},
        {"no match changes nothing", false, "Zz", 3, 3, "G"},
        {"empty text changes nothing", false, "", 3, 3, "G"},
        {"a whole line moves the line list only", false, "3:x,3,2,0,1,0<c>11", 3, 2, "G"},
        {"values beginning x,3 (case ignored)", true, "x,3", 2, 2, "C"},
        {"values of a later line", true, "x,0,2,2,1", 5, 5, "am"},
        {"no values match", true, "9,9", 3, 3, "G"},
        {"one character does nothing", true, "x", 3, 3, "G"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        click(3);
        dialogs.messages.clear();
        (c.tab ? w.ui().tabEdit : w.ui().nameEdit)->setText(c.text);
        (c.tab ? w.ui().tabSearchButton : w.ui().nameSearchButton)->click();
        EXPECT_EQ(w.ui().chordList->currentRow(), c.names);
        EXPECT_EQ(w.library().chosenLine(), c.lines);
        EXPECT_EQ(w.diagram().Name, c.name);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }

    // A tab text without a comma is explained, over the window.
    click(3);
    dialogs.messages.clear();
    w.ui().tabEdit->setText("x3");
    w.ui().tabSearchButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Sorry, you need to separate\r\nThe tab with commas like this:\r\n0,0,2,2,2,0");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(&w));
    EXPECT_EQ(w.ui().chordList->currentRow(), 3);
}

TEST_F(ChordLibraryWindowTest, FirstLetterTypedIntoNameOrTabIsACapital) {
    ChordLibraryWindow &w = make();
    for (QLineEdit *edit : {w.ui().nameEdit, w.ui().tabEdit}) {
        edit->clear();
        auto type = [edit](char c) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QChar(c)));
            QCoreApplication::sendEvent(edit, &press);
        };
        type('x');
        type('m');
        EXPECT_EQ(edit->text(), "Xm");
        edit->setCursorPosition(0);
        type('b');
        EXPECT_EQ(edit->text(), "BXm");
        edit->selectAll();
        type('c');
        EXPECT_EQ(edit->text(), "C");
    }
}

TEST_F(ChordLibraryWindowTest, DeleteAsksThenRewritesTheFileAndReloads) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    int changed = 0;
    QObject::connect(&w, &ChordLibraryWindow::chordLinesChanged, [&] { ++changed; });

    // Nothing chosen.
    w.ui().chordList->clearSelection();
    w.ui().chordList->setCurrentRow(-1);
    w.ui().deleteButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You must select a chord");
    EXPECT_FALSE(dialogs.messages[0].pos.has_value());  // centred on the screen
    EXPECT_EQ(TestEnv::readFile(folder("6str") + "Small.dat"), kSmall);

    // Answered No.
    click(2);
    dialogs.messages.clear();
    dialogs.answers = {platform::ModalResult::No};
    w.ui().deleteButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // The question names the chord, its variation and fingering.
    EXPECT_EQ(dialogs.messages[0].text,
              "Are you sure you want to delete this chord?\r\n\r\n\"C\", Variation: 1 (X,3,2,0,1,0)");
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Warning);
    EXPECT_EQ(dialogs.messages[0].buttons, platform::mbYesNo);
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(&w));
    EXPECT_EQ(TestEnv::readFile(folder("6str") + "Small.dat"), kSmall);
    EXPECT_EQ(changed, 0);

    // Yes: the file holds the other lines, sorted; both lists follow; the first chord is drawn.
    dialogs.messages.clear();
    dialogs.answers = {platform::ModalResult::Yes};
    w.ui().deleteButton->click();
    QStringList rest = sortedSmall();
    rest.removeAt(2);
    EXPECT_EQ(platform::LineFile::load(folder("6str") + "Small.dat"), rest);
    EXPECT_EQ(w.chordLines(), rest);
    EXPECT_EQ(items(w.ui().chordList), QStringList({"A", "A", "G", "Odd", "am", QString::fromLatin1("\xc9t")}));
    EXPECT_EQ(w.ui().chordList->currentRow(), 0);
    EXPECT_EQ(w.ui().nameEdit->text(), "A");
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

TEST_F(ChordLibraryWindowTest, PlayStrumsTheDrawnChordWithDelayCapoAndSound) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();
    w.show();  // reads the sound and delay from the settings
    pump();
    click(2);  // C: X,3,2,0,1,0 over E3 A3 D4 G4 B4 E5
    w.ui().noteDelayCombo->setCurrentText("6");
    w.ui().soundGroup->button(0)->setChecked(true);
    w.ui().playButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_EQ(dev->queued.size(), 1);
    // "6,,C5,E5,G5,C6,E6": C5 is MIDI key 60 for the player.
    EXPECT_EQ(noteOns(*dev), QList<int>({60, 64, 67, 72, 76}));
    EXPECT_EQ(w.midi()->instrument(), chords::mgAcousticNylonGuitar);
    EXPECT_EQ(w.midi()->channel(), chords::mgCh06);
    EXPECT_EQ(w.midi()->octave(), 3);
    EXPECT_EQ(w.midi()->duration(), 440u);
    // The strum delay between the strings, in ticks.
    QList<quint32> deltas;
    for (const chords::MidiStreamEvent &e : dev->queued.first())
        if ((e.status() & 0xF0) == 0x90 && e.data2() > 0)
            deltas << e.deltaTime;
    EXPECT_EQ(deltas.mid(1), QList<quint32>({6, 6, 6, 6}));

    // The capo raises every note; the electric piano is program 2.
    dev->advance(10000);
    pump();
    widgetsOf(*main).capoBox->setCurrentText("Capo 3");
    click(2);
    w.ui().soundGroup->button(3)->setChecked(true);
    dev->queued.clear();
    w.ui().playButton->click();
    EXPECT_EQ(noteOns(*dev), QList<int>({63, 67, 70, 75, 79}));
    EXPECT_EQ(w.midi()->instrument(), chords::mgElectricGrandPiano);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ChordLibraryWindowTest, PlayFailuresAndChordsWithNothingToPlay) {
    writeDatabase("6str", "Small.dat", kSmall + "99:X,99,X,X,X,X<Zhigh>11\r\n");
    writeDatabase("4str", "Mute.dat", "0:X,X,X,X<N>11\r\n", "G4,C4,E4,A4\r\n");
    setting("Instrument", "6strDB", "Small.dat");
    ChordLibraryWindow &w = make();

    // No audio output: one box, centred, that says why in the output's own
    // words (no class names), and the next request plays.
    click(2);
    dev->probeFails = true;
    w.ui().playButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.messages[0].text.contains("no output here")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(dialogs.messages[0].text.contains("Exception")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(dialogs.messages[0].text.contains("EMidiError")) << dialogs.messages[0].text.toStdString();
    EXPECT_FALSE(dialogs.messages[0].pos.has_value());
    dev->probeFails = false;
    dialogs.messages.clear();
    w.ui().playButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dev->queued.size(), 1);

    // A note above the player's range is the command's own error, not the player's.
    dev->advance(10000);
    pump();
    dev->queued.clear();
    dev->calls.clear();
    click(int(items(w.ui().chordList).indexOf("Zhigh")));
    ASSERT_EQ(w.ui().nameEdit->text(), "Zhigh");
    w.ui().playButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The chord \"Zhigh\" cannot be played with Capo 0:\r\n"
                                        "string 5 (fret 99) would sound above G#7,\r\n"
                                        "the highest note the program knows.");
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(&w));
    EXPECT_TRUE(dev->calls.isEmpty());

    // Four muted strings play nothing.
    dialogs.messages.clear();
    ASSERT_TRUE(w.useSongDatabase("Mute", "4str"));
    ASSERT_EQ(w.ui().tabEdit->text(), "X,X,X,X");
    w.ui().playButton->click();
    EXPECT_TRUE(dev->calls.isEmpty());
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ChordLibraryWindowTest, SongDatabaseSwitchesFamilyAndIsRecordedOnlyOnceLoaded) {
    writeDatabase("6str", "My.G.dat", "3:X,3,2,0,1,0<C>11\r\n");
    ChordLibraryWindow &w = make();
    QDir().mkpath(folder("Extra"));

    // Another family does nothing.
    EXPECT_FALSE(w.useSongDatabase("Ukulele", "5str"));
    EXPECT_EQ(w.library().path(), folder("6str") + "Chord.dat");

    // A song of the other family.
    ASSERT_TRUE(w.useSongDatabase("Ukulele", "4str"));
    EXPECT_EQ(w.ui().familyCombo->currentText(), "4str");
    EXPECT_EQ(items(w.ui().databaseCombo), QStringList({"Ukulele.dat"}));
    EXPECT_EQ(w.chosenDatabaseItem(), "Ukulele.dat");
    EXPECT_EQ(w.family(), "4str");
    EXPECT_EQ(w.chordLines().size(), platform::LineFile::load(folder("4str") + "Ukulele.dat").size());
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Ukulele");
    EXPECT_EQ(read("Instrument", "Instrument"), "4str");
    EXPECT_EQ(read("Instrument", "4strDB"), "Ukulele.dat");
    EXPECT_EQ(w.diagramImage().size(), QSize(72, 82));

    // A name with a dot of its own keeps it.
    ASSERT_TRUE(w.useSongDatabase("My.G", "6str"));
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: My.G");
    EXPECT_EQ(read("Instrument", "6strDB"), "My.G.dat");
    EXPECT_EQ(w.ui().nameEdit->text(), "C");

    // A database the song names but that is not there: the song's family
    // stays, with the family's database of the settings, and one plain
    // message says which database stands in for which.
    dialogs.messages.clear();
    EXPECT_FALSE(w.useSongDatabase("Banjo", "4str"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "This song's chord database \"Banjo.dat\" is not installed.\r\n"
                                        "The four-string database \"Ukulele.dat\" is used instead.");
    EXPECT_EQ(w.library().path(), folder("4str") + "Ukulele.dat");
    EXPECT_EQ(w.ui().familyCombo->currentText(), "4str");
    EXPECT_EQ(w.ui().databaseCombo->currentText(), "Ukulele.dat");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Ukulele");
    EXPECT_EQ(read("Instrument", "Instrument"), "4str");
    EXPECT_EQ(read("Instrument", "4strDB"), "Ukulele.dat");
    EXPECT_EQ(read("Instrument", "6strDB"), "My.G.dat");
    EXPECT_EQ(w.diagramImage().size(), QSize(72, 82));

    // Back to the six-string database for the next start.
    dialogs.messages.clear();
    ASSERT_TRUE(w.useSongDatabase("My.G", "6str"));
    EXPECT_TRUE(dialogs.messages.empty());

    // The next start opens what was recorded.
    chords.reset();
    ChordLibraryWindow &next = make();
    EXPECT_EQ(next.library().path(), folder("6str") + "My.G.dat");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: My.G");
}

TEST_F(ChordLibraryWindowTest, FamilyAndDatabaseListsSwitchAndRecordAfterTheLoad) {
    setting("Instrument", "4strDB", "Gone.dat");
    writeDatabase("4str", "Baritone.dat", "2:0,2,3,2<D>11\r\n", "D3,G3,B3,E4\r\n");
    ChordLibraryWindow &w = make();
    const int guitarLines = w.chordLines().size();

    // The family's remembered database is missing: the family is listed so
    // that another of its databases can be chosen, but nothing is recorded
    // and the loaded database stays.
    w.ui().familyCombo->setCurrentText("4str");
    Q_EMIT w.ui().familyCombo->activated(w.ui().familyCombo->currentIndex());
    pump();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("Gone.dat")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(read("Instrument", "Instrument"), "6str");
    EXPECT_EQ(read("Instrument", "4strDB"), "Gone.dat");
    EXPECT_EQ(w.chordLines().size(), guitarLines);
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Chord");
    QStringList listed = items(w.ui().databaseCombo);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Baritone.dat", "Ukulele.dat"}));
    EXPECT_EQ(w.ui().databaseCombo->currentIndex(), -1);
    EXPECT_EQ(w.chosenDatabaseItem(), "");

    // Choosing one in the database list loads it, then records it.
    dialogs.messages.clear();
    w.ui().databaseCombo->showPopup();
    w.ui().databaseCombo->setCurrentText("Baritone.dat");
    w.ui().databaseCombo->hidePopup();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(items(w.ui().chordList), QStringList({"D"}));
    EXPECT_EQ(w.family(), "4str");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Baritone");
    EXPECT_EQ(read("Instrument", "Instrument"), "4str");
    EXPECT_EQ(read("Instrument", "4strDB"), "Baritone.dat");

    // Closing the list without a new choice loads the chosen database again.
    TestEnv::writeFile(folder("4str") + "Baritone.dat", "2:0,2,3,2<D>11\r\n0:0,0,0,3<C>11\r\n");
    w.ui().databaseCombo->showPopup();
    w.ui().databaseCombo->hidePopup();
    pump();
    EXPECT_EQ(items(w.ui().chordList), QStringList({"C", "D"}));

    // Back to the six strings: their remembered database.
    w.ui().familyCombo->setCurrentText("6str");
    Q_EMIT w.ui().familyCombo->activated(w.ui().familyCombo->currentIndex());
    pump();
    EXPECT_EQ(w.chordLines().size(), guitarLines);
    EXPECT_EQ(w.ui().databaseCombo->currentText(), "Chord.dat");
    EXPECT_EQ(read("Instrument", "Instrument"), "6str");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ChordLibraryWindowTest, MissingDatabaseAtStartLeavesAnEmptyWorkingWindow) {
    setting("Instrument", "6strDB", "Gone.dat");
    ChordLibraryWindow &w = make();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.contains("Gone.dat")) << dialogs.messages[0].text.toStdString();
    EXPECT_EQ(w.ui().chordList->count(), 0);
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: ");
    EXPECT_EQ(w.ui().databaseCombo->currentIndex(), -1);

    // Nothing to delete or play; showing it reports nothing more.
    dialogs.messages.clear();
    w.show();
    pump();
    w.ui().playButton->click();
    EXPECT_TRUE(dev->calls.isEmpty());
    w.ui().deleteButton->click();
    EXPECT_EQ(messageTexts(), QStringList({"You must select a chord"}));
    w.close();
    EXPECT_EQ(read("Instrument", "6strDB"), "Gone.dat");
    EXPECT_EQ(read("Instrument", "Instrument"), "6str");

    // The user picks the database that is there.
    dialogs.messages.clear();
    w.ui().databaseCombo->setCurrentText("Chord.dat");
    w.switchDatabase();
    EXPECT_GT(w.ui().chordList->count(), 100);
    EXPECT_EQ(read("Instrument", "6strDB"), "Chord.dat");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ChordLibraryWindowTest, FamilyOrDatabaseNeverChosenOrUnknownAtStart) {
    struct Case {
        const char *what;
        QString family, database;
        int messages;
    };
    const Case cases[] = {
        {"family never chosen", "0", "Chord.dat", 0},
        {"database never chosen", "6str", "0", 0},
        {"no such family", "5str", "Chord.dat", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        setting("Instrument", "Instrument", c.family);
        setting("Instrument", "6strDB", c.database);
        dialogs.messages.clear();
        ChordLibraryWindow &w = make();
        ASSERT_EQ(int(dialogs.messages.size()), c.messages) << messageTexts().join(" | ").toStdString();
        if (c.messages) {
            EXPECT_TRUE(dialogs.messages[0].text.contains(c.family)) << dialogs.messages[0].text.toStdString();
        }
        EXPECT_EQ(w.ui().chordList->count(), 0);
        EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: ");
        // Choosing a family from the list recovers and records it.
        setting("Instrument", "6strDB", "Chord.dat");
        w.ui().familyCombo->setCurrentText("6str");
        w.switchFamily();
        EXPECT_EQ(w.library().path(), folder("6str") + "Chord.dat");
        EXPECT_EQ(read("Instrument", "Instrument"), "6str");
        EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Chord");
        EXPECT_EQ(int(dialogs.messages.size()), c.messages) << messageTexts().join(" | ").toStdString();
        chords.reset();
    }
}

TEST_F(ChordLibraryWindowTest, ChoicesAreReadOnShowAndWrittenWhenMade) {
    setting("Transpose", "Position", "2");
    setting("Notes", "Kind", "3");
    setting("Duration", "Value", "14");
    setting("Crds", "Left", "210");
    setting("Crds", "Top", "130");
    ChordLibraryWindow &w = make();
    int scales = 0;
    QObject::connect(&w, &ChordLibraryWindow::spellingChosen, &w, [&] {
        ++scales;
        EXPECT_EQ(read("Transpose", "Position"), "1");  // written before the song engine hears of it
    });
    w.show();
    pump();
    EXPECT_EQ(w.ui().spellingGroup->checkedId(), 2);
    EXPECT_EQ(w.ui().soundGroup->checkedId(), 3);
    EXPECT_EQ(w.ui().noteDelayCombo->currentText(), "14");
    EXPECT_EQ(w.geometry().topLeft(), QPoint(210, 130));

    w.ui().spellingGroup->button(1)->click();
    EXPECT_EQ(scales, 1);
    w.ui().soundGroup->button(1)->click();
    EXPECT_EQ(read("Notes", "Kind"), "1");
    w.ui().noteDelayCombo->showPopup();
    w.ui().noteDelayCombo->setCurrentText("22");
    w.ui().noteDelayCombo->hidePopup();
    pump();
    EXPECT_EQ(read("Duration", "Value"), "22");

    w.move(240, 150);
    w.ui().noteDelayCombo->setCurrentText("30");
    w.close();
    EXPECT_EQ(read("Notes", "Duration"), "30");
    EXPECT_EQ(read("Crds", "Left"), QString::number(w.geometry().left()));
    EXPECT_EQ(read("Crds", "Top"), QString::number(w.geometry().top()));
    EXPECT_EQ(read("Duration", "Value"), "22");
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ChordLibraryWindowTest, PageDiagramsAndTheSongsChordLists) {
    writeDatabase("6str", "Small.dat", kSmall);
    setting("Instrument", "6strDB", "Small.dat");
    setting("AllowLS", "Chord diagrams", "1");
    setting("AllowLS", "Chord vars", "0");
    ChordLibraryWindow &w = make();
    w.setSongChordNames({"G", "Nope", "A"});
    EXPECT_EQ(w.songChordNames(), QStringList({"G", "Nope", "A"}));
    QList<QImage> page;
    QStringList names;
    w.insertPageDiagrams({}, [&](const QImage &img) {
        page << img;
        names << w.pageDiagrams().diagram.Name;
    });
    // Preferred lines only, in the song's order; an unknown chord gives none.
    EXPECT_EQ(names, QStringList({"G", "A"}));
    ASSERT_EQ(page.size(), 2);
    EXPECT_EQ(page[0].size(), QSize(100, 82));
    QImage g = ChordDiagram::createImage("6str", DiagramTarget::Page);
    ChordDiagram().drawPageLine(g, "6str", "3:3,2,0,0,0,3<G>11", 0);
    EXPECT_EQ(page[0], g);

    // The missing list loses the chords just added and its empty lines.
    struct Case {
        QStringList before;
        QString six, four;
        QStringList after;
    };
    const Case cases[] = {
        {{"Bm", "", "F#", "Bm"}, "Bm", "", {"F#"}},
        {{"Bm", "", "F#", "C9"}, "", "C9", {"Bm", "F#"}},
        {{"bm", "Bm7"}, "Bm", "Zz", {"bm", "Bm7"}},
    };
    for (const Case &c : cases) {
        w.setMissingChords(c.before);
        w.dropAddedFromMissing(c.six, c.four);
        EXPECT_EQ(w.missingChords(), c.after) << c.before.join(",").toStdString();
    }
}

// Under a real display (xvfb-run) this shows what the user sees; offscreen it
// checks the same. TAVREL_SHOT_DIR, when set, receives the pictures.
TEST_F(ChordLibraryWindowTest, ShownWindowBrowsesSearchesDrawsAndDeletes) {
    ChordLibraryWindow &w = make();
    w.show();
    pump();
    const QString shots = qEnvironmentVariable("TAVREL_SHOT_DIR");
    int shot = 0;
    // The diagram on screen is the window's picture, pixel for pixel.
    auto check = [&](const char *what) {
        SCOPED_TRACE(what);
        pump();
        const QImage screen = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!shots.isEmpty())
            screen.save(QStringLiteral("%1/chords-%2-%3.png").arg(shots).arg(++shot).arg(what));
        const QPoint at = w.ui().diagramPanel->mapTo(&w, QPoint(1, 1)) +
                          ChordDiagram::imageGeometry(w.family(), DiagramTarget::Window).topLeft();
        const qreal ratio = screen.devicePixelRatio();
        int differing = 0;
        for (int y = 0; y < w.diagramImage().height(); ++y)
            for (int x = 0; x < w.diagramImage().width(); ++x)
                if (screen.pixel(QPoint(int((at.x() + x) * ratio), int((at.y() + y) * ratio))) != w.diagramImage().pixel(x, y))
                    ++differing;
        EXPECT_EQ(differing, 0);
    };
    check("first");
    EXPECT_EQ(w.ui().nameEdit->text(), "A");

    w.ui().nameEdit->setText("Em");
    w.ui().nameSearchButton->click();
    EXPECT_EQ(w.ui().nameEdit->text(), "Em");
    check("name-search");

    w.ui().tabEdit->setText("x,3,2,0,1");
    w.ui().tabSearchButton->click();
    EXPECT_EQ(w.ui().nameEdit->text(), "C");
    EXPECT_TRUE(w.ui().tabEdit->text().startsWith("X,3,2,0,1"));
    check("tab-search");

    const int before = w.ui().chordList->count();
    dialogs.answers = {platform::ModalResult::Yes};
    w.ui().deleteButton->click();
    EXPECT_EQ(w.ui().chordList->count(), before - 1);
    EXPECT_EQ(w.ui().chordList->currentRow(), 0);
    check("deleted");
    ASSERT_EQ(messageTexts().size(), 1);
    EXPECT_TRUE(messageTexts().first().startsWith("Are you sure you want to delete this chord?\r\n\r\n\""));
}

TEST_F(ChordLibraryWindowTest, SwitchingDatabasesClosesTheDialogsThatWriteToIt) {
    ChordLibraryWindow &w = make();
    app::SettingsBinding &ini = settingsOf(*main);
    auto gchord = std::make_unique<app::AddChordDialog>(app::AddChordDialog::Guitar, ini, dialogs);
    auto uchord = std::make_unique<app::AddChordDialog>(app::AddChordDialog::Ukulele, ini, dialogs);
    auto edit = std::make_unique<app::EditChordDialog>(ini, dialogs);
    app::Program::joinChordDialogs(w, gchord.get(), uchord.get(), edit.get(), nullptr);
    auto openAll = [&] {
        for (QWidget *d : {static_cast<QWidget *>(gchord.get()), static_cast<QWidget *>(uchord.get()),
                           static_cast<QWidget *>(edit.get())})
            d->show();
        pump();
    };
    auto anyOpen = [&] { return gchord->isVisible() || uchord->isVisible() || edit->isVisible(); };

    openAll();
    ASSERT_TRUE(w.useSongDatabase("Ukulele", "4str"));
    EXPECT_FALSE(anyOpen());

    // Even a switch that then fails: the dialogs were open on the old database.
    openAll();
    EXPECT_FALSE(w.useSongDatabase("Gone", "6str"));
    EXPECT_FALSE(anyOpen());

    openAll();
    w.ui().databaseCombo->setCurrentText("Ukulele.dat");
    w.switchDatabase();
    EXPECT_FALSE(anyOpen());

    openAll();
    w.ui().familyCombo->setCurrentText("6str");
    w.switchFamily();
    EXPECT_FALSE(anyOpen());

    // Closing the library closes the edit dialog only.
    openAll();
    w.show();
    pump();
    w.close();
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(gchord->isVisible());
}

TEST_F(ChordLibraryWindowTest, DiagramDragsOntoThePreviewOnly) {
    ChordLibraryWindow &w = make();
    for (int tab : {0, 1, 0}) {
        widgetsOf(*main).tabs->setCurrentIndex(tab);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(w.ui().diagramPanel, &enter);
        EXPECT_EQ(w.diagramDraggable(), tab == 1) << tab;
    }
    std::unique_ptr<QMimeData> data(w.diagramMimeData());
    EXPECT_TRUE(data->hasFormat(ChordLibraryWindow::DiagramMimeType));
    EXPECT_EQ(qvariant_cast<QImage>(data->imageData()), w.diagramImage());
}

// A shipped kind of line, six two-digit frets: in the window every value is
// drawn inside the diagram, each one telling its chord from its neighbour's.
TEST_F(ChordLibraryWindowTest, TwoDigitValuesAllShowUnderTheWindowsDiagram) {
    writeDatabase("6str", "High.dat", "12:10,10,12,10,11,10<D>11\r\n12:10,10,12,10,11,12<D>02\r\n"
                                      "12:12,10,12,10,11,10<D>03\r\n");
    setting("Instrument", "6strDB", "High.dat");
    ChordLibraryWindow &w = make();
    w.show();
    pump();
    QList<QImage> rows;
    for (int i = 0; i < 3; ++i) {
        click(i);
        const QImage img = w.diagramImage();
        const int width = img.width();
        const QImage row = img.copy(0, 68, width, 14);
        int left = width, right = -1;
        for (int y = 0; y < row.height(); ++y)
            for (int x = 0; x < row.width(); ++x)
                if (row.pixel(x, y) == qRgb(0, 0, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        EXPECT_GT(left, 0) << "line " << i << " is cut at the left";
        EXPECT_LT(right, width - 1) << "line " << i << " is cut at the right";
        EXPECT_LT(left, 20) << "line " << i;
        EXPECT_GT(right, width - 21) << "line " << i;
        rows << row;
    }
    EXPECT_NE(rows.at(0), rows.at(1)) << "the last value does not show";
    EXPECT_NE(rows.at(0), rows.at(2)) << "the first value does not show";
    w.close();
}
