// Songs written elsewhere: a database this machine does not have, labels in
// other languages, through Open, the recent-files list, Process and Save.

#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/ProcessActions.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "sheet/RichDoc.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDir>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>

using namespace tavrel;

namespace tavrel::test {

class ForeignSongTest : public ChordLibraryWindowTest {
protected:
    app::MainWindow &window() {
        make();
        // Joined as the program joins them.
        app::Program::joinSongDatabase(*main, songsOf(*main), chords.get());
        app::Program::joinProcess(processOf(*main), chords.get());
        main->resize(900, 1000);
        main->show();
        return *main;
    }

    QString songFile(const QString &name, const QByteArray &bytes) {
        const QString path = TestEnv::documents() + "/" + name;
        TestEnv::writeFile(path, bytes);
        return path;
    }

    void open(app::MainWindow &m, const QString &path, bool recent) {
        // The page of an earlier song counts as saved: its save question is
        // the Preview tools' to test.
        previewFileOf(m).setModified(false);
        widgetsOf(m).tabs->setCurrentIndex(0);
        if (recent) {
            commandsOf(m).openRecentFile(path);
        } else {
            dialogs.fileAnswers.push_back(path);
            widgetsOf(m).openButton->click();
        }
    }

    QList<QSize> pagePictureSizes(const app::MainWindow &m) const {
        QList<QSize> sizes;
        for (const sheet::DocItem &it : m.previewDoc().items())
            if (it.isPicture)
                if (const sheet::Picture *p = m.previewDoc().picture(it.pictureId))
                    sizes << QImage::fromData(p->bytes, "JPEG").size();
        return sizes;
    }

    QStringList pageTexts(const app::MainWindow &m) const {
        QStringList out;
        for (QTextBlock b = m.previewDoc().document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

    // Under a real display (TAVREL_SCREENSHOTS names a folder), the page as
    // the Preview tab shows it, for a person to look at.
    void screenshot(app::MainWindow &m, const QString &name) {
        const QString dir = qEnvironmentVariable("TAVREL_SCREENSHOTS");
        if (dir.isEmpty())
            return;
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QDir().mkpath(dir);
        m.grab().save(dir + "/" + name + ".png");
    }
};

TEST_F(ForeignSongTest, MissingDatabaseKeepsTheSongsInstrumentThroughOpenProcessAndSave) {
    struct Case {
        const char *cdb;
        const char *family;
        const char *standIn;
        const char *message;
    };
    const Case cases[] = {
        {"{cdb:Banjo.dat|4str}", "4str", "Ukulele",
         "This song's chord database \"Banjo.dat\" is not installed.\r\n"
         "The four-string database \"Ukulele.dat\" is used instead."},
        {"{cdb:Jazz.dat|6str}", "6str", "Chord",
         "This song's chord database \"Jazz.dat\" is not installed.\r\n"
         "The six-string database \"Chord.dat\" is used instead."},
    };
    app::MainWindow &m = window();
    // The page diagrams of each family, from a song naming its installed database.
    QHash<QString, QList<QSize>> familyDiagrams;
    for (const char *cdb : {"{cdb:Ukulele.dat|4str}", "{cdb:Chord.dat|6str}"}) {
        open(m, songFile("installed.dbt", QByteArray("{t:Here}\r\n") + cdb + "\r\n[G]Far a[C]way [D]home\r\n"), false);
        widgetsOf(m).processButton->click();
        familyDiagrams[chords->family()] = pagePictureSizes(m);
    }
    ASSERT_EQ(familyDiagrams.value("4str").size(), 3);
    ASSERT_NE(familyDiagrams.value("4str"), familyDiagrams.value("6str"));
    dialogs.messages.clear();

    for (const bool recent : {false, true}) {
        for (const Case &c : cases) {
            const std::string what = std::string(c.cdb) + (recent ? " from the recent list" : " by Open");
            SCOPED_TRACE(what);
            // The library shows the other family before the song comes in.
            ASSERT_TRUE(chords->useSongDatabase(QString(c.family) == "4str" ? "Chord" : "Ukulele",
                                             QString(c.family) == "4str" ? "6str" : "4str"));
            dialogs.messages.clear();
            const QString path = songFile("elsewhere.dbt", QByteArray("{t:Elsewhere}\r\n") + c.cdb +
                                                               "\r\n[G]Far a[C]way [D]home\r\n");
            open(m, path, recent);
            ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
            EXPECT_EQ(dialogs.messages[0].text, c.message);
            EXPECT_EQ(chords->family(), c.family);
            EXPECT_EQ(widgetsOf(m).databaseLabel->text(), QString("Database: ") + c.standIn);

            dialogs.messages.clear();
            widgetsOf(m).processButton->click();
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_EQ(pagePictureSizes(m), familyDiagrams.value(c.family));
            if (!recent && QString(c.family) == "4str")
                screenshot(m, "ukulele-song-missing-database");

            // Save keeps the song's own database and family.
            widgetsOf(m).tabs->setCurrentIndex(0);
            widgetsOf(m).songEditor->document()->setModified(true);
            m.showSongModified(true);
            widgetsOf(m).saveButton->click();
            EXPECT_TRUE(TestEnv::readFile(path).contains(QByteArray("\r\n") + c.cdb + "\r\n[G]Far a[C]way [D]home\r\n"))
                << TestEnv::readFile(path).toStdString();
        }
    }
}

TEST_F(ForeignSongTest, LabelsInOtherLanguagesReachThePageWithoutBraces) {
    app::MainWindow &m = window();
    const QString path = songFile("etiquetas.dbt",
                                  "\xEF\xBB\xBF{t:Etiquetas}\r\n{cdb:Chord.dat|6str}\r\n{c:Strophe 2}\r\n[G]Ich bin [C]hier\r\n"
                                  "{c:Estribillo}\r\n[D]Canta [G]conmigo\r\n{c:coda}\r\n{c:Refr\xC3\xA3o}\r\n"
                                  "{c:chorus 2}\r\nA lyric with [Am\r\na diverse crowd in chorus\r\n{ll:smile :-}}\r\n");
    open(m, path, false);
    widgetsOf(m).processButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    const QStringList texts = pageTexts(m);
    for (const char *label : {"Strophe 2", "Estribillo", "coda", "Refr\xC3\xA3o", "Chorus 2"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(label))) << label << ": " << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("A lyric with [Am"));
    EXPECT_TRUE(texts.contains("a diverse crowd in chorus"));
    // The smile keeps its brace; nothing else on the page has one.
    for (const QString &t : texts) {
        if (t != "smile :-}") {
            EXPECT_FALSE(t.contains('{') || t.contains('}')) << t.toStdString();
        }
    }
    EXPECT_TRUE(texts.contains("smile :-}"));
    screenshot(m, "labels-in-other-languages");
}

}  // namespace tavrel::test

namespace tavrel::test {

// A capo the list does not hold ("Capo 11" from another program, or the
// empty "{ca:}" a song without a chosen capo is saved with) leaves no item
// chosen: the song opens, its page and its diagrams are drawn, without capo.
TEST_F(ForeignSongTest, ACapoTheListDoesNotHoldStopsNeitherTheLibraryNorThePage) {
    app::MainWindow &m = window();
    for (const char *capo : {"{ca:Capo 11}", "{ca:}"}) {
        SCOPED_TRACE(capo);
        dialogs.messages.clear();
        open(m, songFile("capo.dbt", QByteArray("{t:High}\r\n") + capo + "\r\n{cdb:Chord.dat|6str}\r\n"
                                         "[G]Far a[C]way [D]home\r\n"),
             false);
        EXPECT_EQ(widgetsOf(m).capoBox->currentIndex(), -1);
        widgetsOf(m).processButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(pagePictureSizes(m).size(), 3);
    }
}

}  // namespace tavrel::test

namespace tavrel::test {

// A guitar song is open when a four-string database is created: the library
// shows the new database, but the song keeps its own until the user picks
// another for it, in its saved file and on its page.
TEST_F(ForeignSongTest, CreatingADatabaseIsNoChoiceForTheOpenSong) {
    writeDatabase("6str", "Open.dat", "3:0,0,0,2,3,2<D>11\r\n2:0,0,2,2,2,0<A>11\r\n", "D3,A3,D4,G4,B4,D5\r\n");
    app::MainWindow &m = window();
    app::CreateDatabaseDialog create(settingsOf(m), dialogs);
    app::Program::joinChordDialogs(*chords, nullptr, nullptr, nullptr, &create);
    const QString path = songFile("open.dbt", "{t:Open}\r\n{cdb:Open.dat|6str}\r\n[D]Far a[A]way\r\n");
    open(m, path, false);
    widgetsOf(m).processButton->click();
    const QList<QSize> guitar = pagePictureSizes(m);
    ASSERT_EQ(guitar, QList<QSize>({QSize(100, 82), QSize(100, 82)}));

    chords->ui().createDatabaseButton->click();
    QCoreApplication::processEvents();
    create.ui().familyGroup->button(1)->click();
    create.ui().databaseNameEdit->setText("Banjo");
    create.ui().chordNameEdit->setText("D");
    const QStringList tab = {"0", "2", "3", "2"};
    for (int i = 0; i < 4; ++i)
        create.ui().fretEdits.at(i)->setText(tab.at(i));
    create.ui().createButton->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_EQ(chords->library().path(), folder("4str") + "Banjo.dat");
    EXPECT_EQ(widgetsOf(m).databaseLabel->text(), "Database: Open");

    widgetsOf(m).tabs->setCurrentIndex(0);
    widgetsOf(m).songEditor->document()->setModified(true);
    m.showSongModified(true);
    widgetsOf(m).saveButton->click();
    EXPECT_TRUE(TestEnv::readFile(path).contains("\r\n{cdb:Open.dat|6str}\r\n")) << TestEnv::readFile(path).toStdString();
    previewFileOf(m).setModified(false);
    widgetsOf(m).processButton->click();
    EXPECT_EQ(pagePictureSizes(m), guitar);

    // Picked in the library, the new database is the song's.
    widgetsOf(m).tabs->setCurrentIndex(0);
    chords->ui().databaseCombo->setCurrentText("Banjo.dat");
    chords->switchDatabase();
    EXPECT_EQ(widgetsOf(m).databaseLabel->text(), "Database: Banjo");
    widgetsOf(m).songEditor->document()->setModified(true);
    m.showSongModified(true);
    widgetsOf(m).saveButton->click();
    EXPECT_TRUE(TestEnv::readFile(path).contains("\r\n{cdb:Banjo.dat|4str}\r\n")) << TestEnv::readFile(path).toStdString();
}

// No database of the song's family is installed: the page shows no diagrams
// of the other family, and the message says so.
TEST_F(ForeignSongTest, WithoutADatabaseOfItsFamilyASongGetsNoDiagramsOfTheOther) {
    app::MainWindow &m = window();
    QFile::remove(folder("4str") + "Ukulele.dat");
    const QString path = songFile("banjo.dbt", "{t:Banjo}\r\n{cdb:Banjo.dat|4str}\r\n[G]Far a[C]way [D]home\r\n");
    open(m, path, false);
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.messages[0].text, "This song's chord database \"Banjo.dat\" is not installed,\r\n"
                                        "and no other four-string database is installed.\r\n"
                                        "The page will show no chord diagrams.");
    dialogs.messages.clear();
    widgetsOf(m).processButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(pageTexts(m).join("\n").contains("home"));
    EXPECT_EQ(pagePictureSizes(m), QList<QSize>());
    // Nor a caption standing over nothing.
    EXPECT_FALSE(pageTexts(m).join("\n").contains("Chords used in this song:"));

    widgetsOf(m).tabs->setCurrentIndex(0);
    widgetsOf(m).songEditor->document()->setModified(true);
    m.showSongModified(true);
    widgetsOf(m).saveButton->click();
    EXPECT_TRUE(TestEnv::readFile(path).contains("\r\n{cdb:Banjo.dat|4str}\r\n")) << TestEnv::readFile(path).toStdString();
}

}  // namespace tavrel::test
