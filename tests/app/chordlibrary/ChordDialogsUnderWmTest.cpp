#include "app/chordlibrary/ChordsFixture.h"
#include "app/common/UnderWindowManager.h"
#include "support/MainWindowWidgets.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// Runs `press`, which shows a real message box; once the window manager has
// framed it, clicks its OK. The box's text, empty when none came up.
QString okTheBox(const std::function<void()> &press) {
    QString text;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box && clock.elapsed() < 5000)
            return;
        poll.stop();
        if (!box)
            return;
        waitFramed(box);
        text = box->text();
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
    });
    poll.start();
    press();
    poll.stop();
    return text;
}

// The chord library and its dialogs with the real message boxes, under
// openbox, which hands the keyboard to the Chord Editor when a box over one
// of the dialogs closes.
class ChordDialogsUnderWm : public ChordDialogsFixture {
protected:
    platform::QtDialogs real;

    void SetUp() override {
        if (!underWindowManager())
            GTEST_SKIP() << "needs a window manager";
        ChordDialogsFixture::SetUp();
        writeDatabase("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n");
        setting("Instrument", "Instrument", "6str");
        setting("Instrument", "6strDB", "Test.dat");
        main = makeMain();
        app::SettingsBinding &ini = settingsOf(*main);
        chords = std::make_unique<app::ChordLibraryWindow>(ini, real);
        gchord = std::make_unique<app::AddChordDialog>(app::AddChordDialog::Guitar, ini, real);
        edit = std::make_unique<app::EditChordDialog>(ini, real);
        create = std::make_unique<app::CreateDatabaseDialog>(ini, real);
        app::Program::joinChordDialogs(*chords, gchord.get(), nullptr, edit.get(), create.get());
        chords->show();
        waitFramed(chords.get());
    }

    // Shown by its button in the Chord Editor and typed into.
    static void bringUp(QPushButton *button, QWidget *dialog) {
        button->window()->activateWindow();
        settleFor(200);
        button->click();
        waitFramed(dialog);
        dialog->activateWindow();
        settleFor(300);
        ASSERT_EQ(QApplication::activeWindow(), dialog);
    }

    // The keyboard is in `window`, at `box` with what it holds selected.
    static void expectAt(QWidget *window, QWidget *box) {
        // As long as the window manager may take to move the keyboard.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 3000 && (QApplication::activeWindow() != window || QApplication::focusWidget() != box))
            settleFor(50);
        settleFor(300);
        const QWidget *active = QApplication::activeWindow();
        const QWidget *focus = QApplication::focusWidget();
        EXPECT_EQ(active, window) << "the keyboard is in " << (active ? active->objectName().toStdString() : "no window");
        EXPECT_EQ(focus, box) << "the focus is on " << (focus ? focus->objectName().toStdString() : "nothing");
        if (auto *line = qobject_cast<QLineEdit *>(box)) {
            EXPECT_EQ(line->selectedText(), line->text());
        }
    }
};

}  // namespace

// New Chord, fret 25, Add to Database, the range message, OK: the dialog
// has the keyboard at the refused box, and Escape closes the dialog, not
// the Chord Editor.
TEST_F(ChordDialogsUnderWm, NewChordHasTheKeyboardAfterARefusal) {
    bringUp(chords->ui().newChordButton, gchord.get());
    fill(gchord->ui().fretEdits, {"X", "25", "24", "23", "X", "X"});
    gchord->ui().nameEdit->setText("C");
    EXPECT_TRUE(okTheBox([&] { gchord->ui().addButton->click(); }).contains("\"25\""));
    expectAt(gchord.get(), gchord->ui().fretEdits.at(1));

    // The failed write: the dialog stays, the keyboard at Add.
    const QString tuning = folder("6str") + "Test.note";
    ASSERT_TRUE(QFile::rename(tuning, tuning + ".away"));
    fill(gchord->ui().fretEdits, {"X", "3", "2", "0", "1", "0"});
    EXPECT_FALSE(okTheBox([&] { gchord->ui().addButton->click(); }).isEmpty());
    EXPECT_TRUE(gchord->isVisible());
    expectAt(gchord.get(), gchord->ui().addButton);
    ASSERT_TRUE(QFile::rename(tuning + ".away", tuning));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    settleFor(300);
    EXPECT_FALSE(gchord->isVisible());
    EXPECT_TRUE(chords->isVisible());
}

// Edit Chord, fret 99, OK, the range message, OK.
TEST_F(ChordDialogsUnderWm, EditHasTheKeyboardAfterARefusal) {
    click(0);
    bringUp(chords->ui().editChordButton, edit.get());
    edit->ui().fretEdits.at(4)->setText("99");
    EXPECT_TRUE(okTheBox([&] { edit->ui().okButton->click(); }).contains("\"99\""));
    expectAt(edit.get(), edit->ui().fretEdits.at(4));
}

// Create Chord Database, a spread of four frets, Create, "Sorry!", OK.
TEST_F(ChordDialogsUnderWm, CreateDatabaseHasTheKeyboardAfterARefusal) {
    bringUp(chords->ui().createDatabaseButton, create.get());
    create->ui().databaseNameEdit->setText("New");
    create->ui().chordNameEdit->setText("D");
    fill(create->ui().fretEdits, {"1", "5", "X", "X", "X", "X"});
    EXPECT_TRUE(okTheBox([&] { create->ui().createButton->click(); }).contains("four fret"));
    expectAt(create.get(), create->ui().fretEdits.at(1));
}

// The tab search without commas: the Chord Editor, at its tab box.
TEST_F(ChordDialogsUnderWm, TheTabSearchHasTheKeyboardAfterItsMessage) {
    chords->activateWindow();
    settleFor(200);
    chords->ui().tabEdit->setText("X02220");
    EXPECT_TRUE(okTheBox([&] { chords->ui().tabSearchButton->click(); }).contains("commas"));
    expectAt(chords.get(), chords->ui().tabEdit);
}

// Runs the tests above under Xvfb with openbox, at scale 1 and 1.5.
TEST(ChordDialogsFocus, HoldsUnderAWindowManagerAtEveryScale) { runUnderWindowManager("ChordDialogsUnderWm.*", 4); }
