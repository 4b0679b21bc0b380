/*
 * Checks that frets outside 1 to 24, frets that are no number, and chord names over 20 characters
 * are refused in the add, edit and create dialogs. The message must name the bad value and the
 * range, and the files must stay as they were, while fret 24 and a 20-character name are stored.
 * open builds a library window over one database written for the test and joins the dialogs to it.
 * onlyMessage expects exactly one message and gives its text.
 */
#include "app/chordlibrary/ChordsFixture.h"

#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace tavrel;
using namespace tavrel::test;
using app::ChordLibraryWindow;

namespace {

// Values no instrument has are refused where they are typed, in words that
// give the range, and nothing is written.
class TypedChordValuesTest : public ChordDialogsFixture {
protected:
    ChordLibraryWindow &open(const QString &family, const QString &file, const QByteArray &lines,
                             const QByteArray &tuning) {
        ChordLibraryWindow &w = makeOver(family, file, lines, tuning);
        joinDialogs(w);
        w.show();
        pump();
        return w;
    }
    // Returns an empty QString when there is no message, so the contains checks after it fail
    // instead of reading an empty list.
    QString onlyMessage() const {
        EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        return dialogs.messages.empty() ? QString() : dialogs.messages.front().text;
    }
};

// 300 characters, far past the 20-character limit the message names.
const QString kLongName = QString(300, QLatin1Char('C'));

TEST_F(TypedChordValuesTest, AddRefusesFretsAndNamesNoInstrumentHas) {
    struct Case {
        const char *what;
        const char *family;
        QStringList tab;
        QString name;
        QStringList says;  // what the message must name
    };
    // Each tab has one entry per string of its family, six or four; for a negative or non-numeric
    // fret the message must also name "X".
    const Case cases[] = {
        {"fret 25 on a guitar", "6str", {"X", "25", "24", "23", "X", "X"}, "C", {"\"25\"", "1 to 24"}},
        {"fret 99 on a ukulele", "4str", {"99", "0", "0", "0"}, "C", {"\"99\"", "1 to 24"}},
        {"a negative fret", "6str", {"X", "-1", "2", "0", "1", "0"}, "C", {"\"-1\"", "\"X\"", "1 to 24"}},
        {"a fret that is no number", "4str", {"0", "q", "0", "0"}, "C", {"\"q\"", "\"X\"", "1 to 24"}},
        {"a 300-character name", "6str", {"X", "3", "2", "0", "1", "0"}, kLongName, {"20 characters"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool guitar = QLatin1String(c.family) == QLatin1String("6str");
        // Each case opens its own window over a freshly written database, released at the end of
        // the loop body.
        ChordLibraryWindow &w = guitar ? open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n", "E3,A3,D4,G4,B4,E5\r\n")
                                       : open("4str", "Uke.dat", "2:2,2,2,0<D>11\r\n", "G4,C4,E4,A4\r\n");
        const QString path = w.library().path();
        const QByteArray before = TestEnv::readFile(path);
        w.ui().newChordButton->click();
        pump();
        app::AddChordDialog &add = guitar ? *gchord : *uchord;
        ASSERT_TRUE(add.isVisible());
        // Cleared once the dialog is open, so onlyMessage counts only the message of this add.
        dialogs.messages.clear();
        fill(add.ui().fretEdits, c.tab);
        add.ui().nameEdit->setText(c.name);
        add.ui().addButton->click();
        pump();
        const QString text = onlyMessage();
        for (const QString &s : c.says)
            EXPECT_TRUE(text.contains(s)) << text.toStdString() << " lacks " << s.toStdString();
        EXPECT_FALSE(text.contains("valid integer")) << text.toStdString();
        // A message quoting the whole 300-character name would pass 400 characters.
        EXPECT_LT(text.size(), 400) << "the message is not the name over again";
        EXPECT_EQ(TestEnv::readFile(path), before);
        EXPECT_TRUE(add.isVisible());
        // Released so that the next case's open starts with no window.
        chords.reset();
        main.reset();
    }
}

TEST_F(TypedChordValuesTest, TheHighestFretAndALongishNameAreStored) {
    ChordLibraryWindow &w = open("6str", "Test.dat", "2:X,0,2,2,2,0<A>11\r\n", "E3,A3,D4,G4,B4,E5\r\n");
    w.ui().newChordButton->click();
    pump();
    dialogs.messages.clear();
    fill(gchord->ui().fretEdits, {"X", "24", "22", "21", "X", "X"});
    // 20 characters, A and 19 m, exactly the limit, stored as typed beside fret 24.
    const QString name = QString(20, QLatin1Char('m'));
    gchord->ui().nameEdit->setText("A" + name.mid(1));
    gchord->ui().addButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(w.chordLines().contains("24:X,24,22,21,X,X<A" + name.mid(1) + ">11"))
        << w.chordLines().join(" | ").toStdString();
}

TEST_F(TypedChordValuesTest, EditAndCreateRefuseTheSameValues) {
    ChordLibraryWindow &w = open("4str", "Uke.dat", "2:2,2,2,0<D>11\r\n", "G4,C4,E4,A4\r\n");
    const QByteArray before = TestEnv::readFile(w.library().path());
    click(0);
    w.ui().editChordButton->click();
    pump();
    ASSERT_TRUE(edit->isVisible());
    // One fret above the range and one below; messages are cleared before each, so each OK must
    // give exactly one.
    for (const QStringList &tab : {QStringList{"99", "0", "0", "0"}, QStringList{"-1", "2", "2", "0"}}) {
        dialogs.messages.clear();
        // The edit dialog's first four boxes, one per ukulele string.
        fill(edit->ui().fretEdits.mid(0, 4), tab);
        edit->ui().okButton->click();
        pump();
        EXPECT_TRUE(onlyMessage().contains("1 to 24")) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(TestEnv::readFile(w.library().path()), before);
    }
    edit->close();

    w.ui().createDatabaseButton->click();
    pump();
    ASSERT_TRUE(create->isVisible());
    // Button 0, a six-string database, refused for the 25 in its tab.
    create->ui().familyGroup->button(0)->click();
    pump();
    create->ui().databaseNameEdit->setText("Wide");
    create->ui().chordNameEdit->setText("C");
    fill(create->ui().fretEdits, {"X", "25", "24", "23", "X", "X"});
    dialogs.messages.clear();
    create->ui().createButton->click();
    pump();
    EXPECT_TRUE(onlyMessage().contains("1 to 24")) << messageTexts().join(" | ").toStdString();
    // Neither the database nor its tuning file is written, and the dialog stays open for a
    // correction.
    EXPECT_FALSE(QFile::exists(folder("6str") + "Wide.dat"));
    EXPECT_FALSE(QFile::exists(folder("6str") + "Wide.note"));
    EXPECT_TRUE(create->isVisible());
}

}  // namespace
