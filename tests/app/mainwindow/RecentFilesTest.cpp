#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainCommands.h"

#include "app/Program.h"
#include "app/Provision.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "songtext/SongCommands.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

using namespace tavrel;
using namespace tavrel::test;
using platform::ModalResult;

namespace {

const QString kKey = QStringLiteral("\\Software\\Kestmoor\\MRU");

QStringList captions(const QMenu *menu) {
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

class RecentFilesTest : public SongWindowTest {
protected:
    void writeSongSettings() {
        // The shipped settings (start-up takes a file lacking their sections
        // for a damaged one), UTF-8 with its mark for a folder with letters
        // beyond ASCII.
        writeSettings("\xEF\xBB\xBF" + TestEnv::readFile(app::shippedRoot() + "/Settings.ini"));
        platform::IniFile ini(settingsPath());
        ini.writeString("SEOpen", "OpenDir", songDir);
        ini.writeString("SESave", "SaveDir", songDir);
        ini.writeString("TagNames", "Show", "Keep");
    }
    static QByteArray song(const char *title) {
        return QByteArray("{t:") + title + "}\r\n{cdb:Chord.dat|6str}\r\n[G]Far a[C]way, " + title + "\r\n";
    }
};

}  // namespace

TEST_F(RecentFilesTest, AnOpenedSongIsFirstInTheRecentMenuAfterExitAndOpensFromThere) {
    writeSongSettings();
    const QString older = songFile("Older.dbt", song("Older"));
    const QString rock = songFile("Rock & Roll.dbt", song("Rock"));
    {
        app::Program program(dialogs);
        program.provision();
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        app::MainWindow &m = *program.mainWindow();
        openSong(m, older);
        openSong(m, rock);
        ASSERT_EQ(widgetsOf(m).titleEdit->text(), "Rock");
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        // A change that Exit asks about; the user declines to save it.
        typeAtEnd(m, "\nunsaved line");
        dialogs.answers.assign({ModalResult::No});
        program.showMain();

        // Exit from the File menu, inside the running program.
        QTimer::singleShot(0, program.mainWindow(), [&program] { widgetsOf(*program.mainWindow()).exitAction->trigger(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(qApp->exec(), 0);
        guard.stop();
        // One save question, then at once: the closing writes (the palette
        // was not showing), the song file as it was.
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("Save changes to"));
        dialogs.messages.clear();
        EXPECT_TRUE(settingsBytes().contains("[TagNames]\r\nShow=No\r\n"));
        EXPECT_EQ(TestEnv::readFile(rock), song("Rock"));
        // The list is written as the program tears its windows down.
        EXPECT_FALSE(platform::Registry().keyExists(kKey));
        program.shutdown();
    }
    const platform::Registry registry;
    EXPECT_EQ(registry.readString(kKey, "MRU1"), rock);
    EXPECT_EQ(registry.readString(kKey, "MRU2"), older);

    // The next start shows it first, by its file name, and it opens from there.
    auto main = makeMain();
    ASSERT_EQ(captions(widgetsOf(*main).recentMenu), QStringList({"Rock && Roll.dbt", "Older.dbt"}));
    widgetsOf(*main).recentMenu->actions().first()->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Rock");
    EXPECT_EQ(editorLines(*main), QStringList({"[G]Far a[C]way, Rock"}));
    EXPECT_EQ(main->windowTitle(), "Tavrel - Rock");
}

TEST_F(RecentFilesTest, RecentMenuKeepsSixSongsAndTellsNamesApartByLetterCase) {
    auto main = songMain();
    EXPECT_TRUE(widgetsOf(*main).recentMenu->actions().isEmpty());
    const QStringList names = {"a/One.dbt", "b/One.dbt", "Two.dbt", "Song.dbt", "song.dbt", "Three.dbt", "Four.dbt"};
    for (const QString &name : names) {
        const QByteArray title = ("Title of " + name).toUtf8();
        openSong(*main, songFile(name, song(title.constData())));
    }
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // Seven opened, six kept: the first one is gone; the same name in two
    // folders shows twice, and names that differ in case are two songs.
    EXPECT_EQ(captions(widgetsOf(*main).recentMenu),
              QStringList({"Four.dbt", "Three.dbt", "song.dbt", "Song.dbt", "Two.dbt", "One.dbt"}));
    EXPECT_EQ(commandsOf(*main).recentFiles()->items().last(), songDir + "/b/One.dbt");

    widgetsOf(*main).recentMenu->actions()[3]->trigger();
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Title of Song.dbt");
    widgetsOf(*main).recentMenu->actions()[2]->trigger();
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Title of song.dbt");
    widgetsOf(*main).recentMenu->actions()[5]->trigger();
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Title of b/One.dbt");
    // Opening one again moves it to the top without a second entry.
    openSong(*main, songDir + "/b/One.dbt");
    EXPECT_EQ(captions(widgetsOf(*main).recentMenu),
              QStringList({"One.dbt", "Four.dbt", "Three.dbt", "song.dbt", "Song.dbt", "Two.dbt"}));

    // A song that is gone is reported by the open and stays in the list.
    ASSERT_TRUE(QFile::remove(songDir + "/Two.dbt"));
    const QStringList before = commandsOf(*main).recentFiles()->items();
    dialogs.answers.assign({ModalResult::Cancel});
    widgetsOf(*main).recentMenu->actions()[captions(widgetsOf(*main).recentMenu).indexOf("Two.dbt")]->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, songtext::SongCommands::FileNoLongerExists);
    EXPECT_EQ(commandsOf(*main).recentFiles()->items(), before);
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Title of b/One.dbt");
}

TEST_F(RecentFilesTest, OpeningASongEmptiesTheUndoHistory) {
    auto main = songMain();
    widgetsOf(*main).songEditor->setFocus();
    typeAtEnd(*main, "typed before");
    ASSERT_TRUE(commandsOf(*main).songUndo()->canUndo());
    ASSERT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    dialogs.answers.assign({ModalResult::No});  // not saving what was typed
    openSong(*main, songFile("Fresh.dbt", song("Fresh")));
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Fresh");
    EXPECT_FALSE(commandsOf(*main).songUndo()->canUndo());
    EXPECT_FALSE(widgetsOf(*main).undoButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).redoButton->isEnabled());
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(editorLines(*main), QStringList({"[G]Far a[C]way, Fresh"}));
    // Typing then steps back to the song as loaded, not past it.
    typeAtEnd(*main, "x");
    EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    widgetsOf(*main).undoButton->click();
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(editorLines(*main), QStringList({"[G]Far a[C]way, Fresh"}));
}
