/*
 * Drives the real main window through its song commands as a user would: each test builds the
 * window with songMain, queues what the fake dialogs will answer (file names in fileAnswers,
 * button results in answers) and then clicks a button or triggers an action. Results are read back
 * from the header fields, the editor's lines, the three status panels, the messages and file
 * requests the dialogs recorded, and the bytes on disk. Songs are written or copied into songDir
 * first. The tests cover Open and Save round trips, New and Save As, ChordPro import, recent-file
 * open, the database hand-off, refusals, cancelled questions and Exit.
 */
#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/SongActions.h"
#include "app/common/SettingsBinding.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainCommands.h"
#include "songtext/SongCommands.h"

#include <QFile>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>
#include <QFileInfo>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using platform::ModalResult;
using songtext::SongCommands;

namespace {

// The song most tests copy into songDir; fixtureBody reads its lines from the ninth on as the
// editor body.
const QByteArray kSongRoundTrip = "song-round-trip.dbt";

}  // namespace

TEST_F(SongWindowTest, OpenFillsTheHeaderEditorPanelsAndLabel) {
    auto main = songMain();
    QStringList recent;
    // Connected before Open, so the list records each path Open reports as used.
    QObject::connect(&songsOf(*main), &app::SongActions::songFileUsed, [&](const QString &p) { recent << p; });
    const QString path = songCopy(kSongRoundTrip);
    openSong(*main, path);

    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // Open asks for exactly one file, titled "Open Song Files" and rooted in the OpenDir that
    // songMain wrote into the settings.
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Open Song Files");
    EXPECT_EQ(dialogs.fileRequests[0].directory, songDir);

    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Far Away");
    EXPECT_EQ(widgetsOf(*main).authorEdit->text(), "A. Writer");
    EXPECT_EQ(widgetsOf(*main).copyrightEdit->text(), "(c) 2021 Somebody");
    EXPECT_EQ(widgetsOf(*main).ccliEdit->text(), "7654321");
    EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "G");
    EXPECT_EQ(widgetsOf(*main).bpmEdit->text(), "92");
    EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), "Capo 2");

    const QStringList body = fixtureBody(kSongRoundTrip);
    EXPECT_EQ(editorLines(*main), body);
    EXPECT_EQ(main->windowTitle(), "Tavrel - Far Away");
    // The first panel counts body lines, the third shows the file name without its extension, and
    // the mark panel stays empty for an unmodified song.
    EXPECT_EQ(widgetsOf(*main).songPanels[0]->text(), QString::number(body.size()) + ": Lines");
    EXPECT_EQ(mark(*main), "");
    EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "song-round-trip");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: Chord");
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
    EXPECT_FALSE(widgetsOf(*main).reloadButton->isEnabled());
    EXPECT_EQ(recent, QStringList{path});
    // Both flags are off again once Open has returned.
    EXPECT_FALSE(main->suppressModified());
    EXPECT_FALSE(main->updating());
}

TEST_F(SongWindowTest, EditingMarksTheSongAndSaveWritesItByteForByte) {
    auto main = songMain();
    const QString path = songCopy(kSongRoundTrip, "My.Song.v2.dbt");
    const QByteArray original = TestEnv::readFile(path);
    openSong(*main, path);
    // Only the final extension is dropped: "My.Song.v2.dbt" shows as "My.Song.v2".
    EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "My.Song.v2");

    // An untouched song saves as the very file it came from.
    widgetsOf(*main).saveButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(TestEnv::readFile(path), original);

    // Typing a new line sets the mark, raises the document's modified flag and adds one to the
    // line count.
    typeAtEnd(*main, "\nla la");
    EXPECT_EQ(mark(*main), "File has been modified");
    EXPECT_TRUE(widgetsOf(*main).songEditor->document()->isModified());
    EXPECT_EQ(widgetsOf(*main).songPanels[0]->text(), QString::number(fixtureBody(kSongRoundTrip).size() + 1) + ": Lines");

    // The menu's Save acts as the button; fileRequests still holds only the Open dialog, so no
    // name was asked.
    widgetsOf(*main).saveAction->trigger();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(dialogs.fileRequests.size() == 1u) << "Save asked for a name";
    // Every line is written with CRLF, so the file grows by exactly the typed line and its ending.
    EXPECT_EQ(TestEnv::readFile(path), original + "la la\r\n");
    EXPECT_EQ(mark(*main), "");
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
    // The name is not cut at its first dot.
    EXPECT_FALSE(QFileInfo::exists(songDir + "/My.dbt"));
}

TEST_F(SongWindowTest, TextTheEditorWouldNormaliseSurvivesOpenAndSave) {
    auto main = songMain();
    // A no-break space (Windows-1252 0xA0) and a trailing empty line of the body.
    const QByteArray bytes = "{t:Spaces}\r\n{st:}\r\n{cr:}\r\n{ccli:}\r\n{k:}\r\n{b:}\r\n{ca:Capo 0}\r\n"
                             "{cdb:Chord.dat|6str}\r\n[G]one\xA0two\r\n\r\n";
    const QString path = songFile("spaces.dbt", bytes);
    openSong(*main, path);
    // Both survive Open: the no-break space stays a character and the empty last line stays a
    // line.
    ASSERT_EQ(editorLines(*main), (QStringList{QString::fromUtf8("[G]one\u00A0two"), ""}));
    widgetsOf(*main).saveButton->click();
    // Saved without an edit, the file comes back byte for byte.
    EXPECT_EQ(TestEnv::readFile(path), bytes);

    // Text beyond the 8-bit code page comes back from a reopen unchanged.
    typeAtEnd(*main, QString::fromUtf8("\n{ll:\u03A9 \u20AC \u4E2D}"));
    widgetsOf(*main).saveButton->click();
    // New empties the editor, so the reopen below has to read the text back from disk.
    widgetsOf(*main).newButton->click();
    ASSERT_TRUE(editorLines(*main).isEmpty());
    openSong(*main, path);
    EXPECT_EQ(editorLines(*main).last(), QString::fromUtf8("{ll:\u03A9 \u20AC \u4E2D}"));
}

TEST_F(SongWindowTest, LineCountFollowsTheEditor) {
    auto main = songMain();
    const struct {
        const char *text;
        const char *panel;
    } cases[] = {
        {"one", "1: Lines"}, {"one\ntwo", "2: Lines"}, {"one\ntwo\n", "2: Lines"},
        {"one\n\n", "2: Lines"}, {"", "0: Lines"},
    };
    // A trailing line break adds no line: "one\ntwo\n" counts 2, "one\n\n" counts "one" and one
    // empty line, also 2, and an empty editor counts 0.
    for (const auto &c : cases) {
        widgetsOf(*main).songEditor->setPlainText(c.text);
        EXPECT_EQ(widgetsOf(*main).songPanels[0]->text(), c.panel) << c.text;
    }
    // An editor emptied by hand keeps its mark; a program change under
    // suppressModified clears it.
    widgetsOf(*main).songEditor->setPlainText("typed");
    EXPECT_EQ(mark(*main), "File has been modified");
    widgetsOf(*main).songEditor->setPlainText("");
    EXPECT_EQ(mark(*main), "File has been modified");
    {
        // While the scope lives, the program's change does not count as an edit; its end restores
        // the flag.
        const app::FlagScope quiet = main->suppressModifiedScope();
        widgetsOf(*main).songEditor->setPlainText("by program");
    }
    // The change made under the scope cleared the mark left by the earlier edits, and the document
    // is unmodified.
    EXPECT_EQ(mark(*main), "");
    EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
}

TEST_F(SongWindowTest, RefusalsLeaveTheSongAlone) {
    auto main = songMain();
    const QString path = songCopy(kSongRoundTrip);
    const QByteArray original = TestEnv::readFile(path);
    // Save on the Preview tab reaches the Preview document: it refuses an
    // empty page with its own message, or asks where to save a page.
    const auto previewSaves = [&] {
        // Counts saves that reached the Preview document, either by its empty-page message or by
        // its file dialog's title; the refusals below must produce neither.
        int n = 0;
        for (const auto &m : dialogs.messages)
            n += m.text == app::PreviewDocumentFile::NothingToSave;
        for (const auto &r : dialogs.fileRequests)
            n += r.title == app::PreviewDocumentFile::SaveTitle;
        return n;
    };

    // Each case puts the window in a state, runs one command, and names the single message that
    // command must refuse with.
    const struct {
        const char *what;
        std::function<void(MainWindow &)> setUp;
        std::function<void(MainWindow &)> act;
        QString message;
    } cases[] = {
        {"open on the Preview tab", [](MainWindow &m) { widgetsOf(m).tabs->setCurrentIndex(1); },
         [](MainWindow &m) { widgetsOf(m).openButton->click(); }, SongCommands::NotOnThisTab},
        {"new on the Preview tab", [](MainWindow &m) { widgetsOf(m).tabs->setCurrentIndex(1); },
         [](MainWindow &m) { widgetsOf(m).newAction->trigger(); }, SongCommands::NotOnThisTab},
        {"import on the Preview tab", [](MainWindow &m) { widgetsOf(m).tabs->setCurrentIndex(1); },
         [](MainWindow &m) { widgetsOf(m).openChordProAction->trigger(); }, SongCommands::NotOnThisTab},
        {"open in the formatted view", [](MainWindow &m) { widgetsOf(m).formatButton->click(); },
         [](MainWindow &m) { widgetsOf(m).openAction->trigger(); }, SongCommands::ChangeFormatButton},
        {"import in the formatted view", [](MainWindow &m) { widgetsOf(m).formatButton->click(); },
         [](MainWindow &m) { widgetsOf(m).openProAction->trigger(); }, SongCommands::ChangeFormatButton},
        {"recent open in the formatted view", [](MainWindow &m) { widgetsOf(m).formatButton->click(); },
         [&](MainWindow &m) { commandsOf(m).openRecentFile(path); }, SongCommands::ChangeFormatButton},
        {"save in the formatted view", [](MainWindow &m) { widgetsOf(m).formatButton->click(); },
         [](MainWindow &m) { widgetsOf(m).saveButton->click(); }, SongCommands::MustBeUnformatted},
        {"save as in the formatted view", [](MainWindow &m) { widgetsOf(m).formatButton->click(); },
         [](MainWindow &m) { widgetsOf(m).saveAsAction->trigger(); }, SongCommands::MustBeUnformatted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // From the second case on, the No queued at the end of the previous case answers the save
        // question this Open raises for the edit.
        openSong(*main, path);
        typeAtEnd(*main, "\n[C]mine");
        c.setUp(*main);
        const QStringList before = editorLines(*main);
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        // A file name is queued anyway, so a command that wrongly asked for a file would show up
        // in fileRequests.
        dialogs.fileAnswers.push_back(songDir + "/other.dbt");
        c.act(*main);
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].text, c.message);
        // The refusal is placed at the window's dialog position.
        EXPECT_EQ(dialogs.messages[0].pos, main->dialogPos());
        EXPECT_TRUE(dialogs.fileRequests.empty());
        EXPECT_EQ(editorLines(*main), before);
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Far Away");
        EXPECT_EQ(mark(*main), "File has been modified");
        EXPECT_EQ(TestEnv::readFile(path), original);
        EXPECT_FALSE(main->suppressModified());
        // Back to a plain Editor tab for the next case, discarding the edit.
        if (songsOf(*main).isFormatted())
            widgetsOf(*main).formatButton->click();
        widgetsOf(*main).tabs->setCurrentIndex(0);
        dialogs.fileAnswers.clear();
        // Answers No to the save question the next case's Open raises, discarding this case's
        // edit.
        dialogs.answers.push_back(ModalResult::No);
    }
    EXPECT_EQ(previewSaves(), 0);

    // On the Preview tab, Save belongs to the Preview document.
    widgetsOf(*main).tabs->setCurrentIndex(1);
    // Save on the Preview tab goes to the Preview document, and the song file stays as it was.
    widgetsOf(*main).saveButton->click();
    EXPECT_EQ(previewSaves(), 1);
    EXPECT_EQ(TestEnv::readFile(path), original);

    widgetsOf(*main).tabs->setCurrentIndex(0);
    dialogs.messages.clear();
    // The No left over from the last case is dropped first, so exactly one No meets New's save
    // question.
    dialogs.answers.clear();
    dialogs.answers.push_back(ModalResult::No);  // discards the edit
    widgetsOf(*main).newButton->click();
    widgetsOf(*main).saveButton->click();
    // Save on the emptied, unnamed song answers with NoFileLoaded.
    EXPECT_EQ(dialogs.lastText(), SongCommands::NoFileLoaded);
}

TEST_F(SongWindowTest, CancelledQuestionsAndDialogsKeepTheModifiedSong) {
    auto main = songMain();
    const QString path = songCopy(kSongRoundTrip);
    const QByteArray original = TestEnv::readFile(path);
    const QString other = songFile("other.dbt", "{t:Other}\r\n[D]other song\r\n");

    const struct {
        const char *what;
        std::vector<ModalResult> answers;
        std::function<void(MainWindow &)> act;
    } cases[] = {
        {"open, save question cancelled", {ModalResult::Cancel}, [&](MainWindow &m) { 
             dialogs.fileAnswers.push_back(other);
             widgetsOf(m).openButton->click(); }},
        {"open, not saved, dialog cancelled", {ModalResult::No}, [](MainWindow &m) { widgetsOf(m).openButton->click(); }},
        {"new, question cancelled", {ModalResult::Cancel}, [](MainWindow &m) { widgetsOf(m).newButton->click(); }},
        {"import, save question cancelled", {ModalResult::Cancel}, [&](MainWindow &m) {
             dialogs.fileAnswers.push_back(other);
             widgetsOf(m).openChordProAction->trigger(); }},
        {"recent open, save question cancelled", {ModalResult::Cancel},
         [&](MainWindow &m) { commandsOf(m).openRecentFile(other); }},
        {"close, save question cancelled", {ModalResult::Cancel},
         [](MainWindow &m) { EXPECT_FALSE(m.maybeClose()); }},
    };
    // The song is opened and edited once; every case then starts from the same modified state.
    openSong(*main, path);
    typeAtEnd(*main, "\n[C]mine");
    const QStringList edited = editorLines(*main);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case's answers meet the save question in order; Cancel stops the command there.
        dialogs.answers.assign(c.answers.begin(), c.answers.end());
        c.act(*main);
        EXPECT_EQ(editorLines(*main), edited);
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Far Away");
        EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "song-round-trip");
        EXPECT_EQ(mark(*main), "File has been modified");
        EXPECT_EQ(TestEnv::readFile(path), original);
        // With no file answer queued, the Open dialog of the following case returns no file, and
        // the song stays.
        dialogs.fileAnswers.clear();
    }

    // Yes to the close question saves the song where it came from.
    dialogs.answers.assign({ModalResult::Yes});
    // Yes to the close question saves to the opened path and lets maybeClose return true.
    EXPECT_TRUE(main->maybeClose());
    EXPECT_EQ(TestEnv::readFile(path), original + "[C]mine\r\n");
}

TEST_F(SongWindowTest, NewEmptiesTheSongAndSaveAsNamesIt) {
    auto main = songMain();
    openSong(*main, songCopy(kSongRoundTrip));
    // Three clicks go into, out of and back into the formatted view.
    widgetsOf(*main).formatButton->click();
    widgetsOf(*main).formatButton->click();
    widgetsOf(*main).formatButton->click();  // formatted, then New puts the view back
    ASSERT_TRUE(songsOf(*main).isFormatted());
    // New from the formatted view: the song is unmodified, so nothing is asked.
    widgetsOf(*main).newButton->click();
    // Formatting did not set the mark, so New asks nothing.
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(editorLines(*main).isEmpty());
    for (QLineEdit *e : {widgetsOf(*main).titleEdit, widgetsOf(*main).authorEdit, widgetsOf(*main).copyrightEdit, widgetsOf(*main).ccliEdit,
                         widgetsOf(*main).keyEdit, widgetsOf(*main).bpmEdit})
        EXPECT_EQ(e->text(), "") << e->objectName().toStdString();
    // New also resets the capo choice to "Capo 0" and clears all three panels.
    EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), "Capo 0");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(widgetsOf(*main).songPanels[i]->text(), "") << i;
    EXPECT_FALSE(songsOf(*main).isFormatted());
    // The format button is back in its Format state, tag 50 with tooltip "Format file", and only
    // the Format action is enabled.
    EXPECT_EQ(widgetsOf(*main).formatButton->property("Tag").toInt(), 50);
    EXPECT_EQ(widgetsOf(*main).formatButton->toolTip(), "Format file");
    EXPECT_TRUE(widgetsOf(*main).formatAction->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).unformatAction->isEnabled());

    dialogs.fileRequests.clear();
    // A slash in the title must not reach the suggested file name, though the header keeps it.
    widgetsOf(*main).titleEdit->setText("Road/Song");
    typeAtEnd(*main, "[G]new words");
    // The answer has no extension; Save adds ".dbt".
    dialogs.fileAnswers.push_back(songDir + "/Road Song");
    widgetsOf(*main).saveButton->click();  // no name yet: Save asks
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    const QString dialogDir = dialogs.fileRequests[0].directory;
    EXPECT_EQ(dialogs.fileRequests[0].title, "Save Tavrel Files");
    EXPECT_EQ(dialogDir, songDir);
    EXPECT_FALSE(dialogs.fileRequests[0].defaultName.contains('/'));
    const QString saved = songDir + "/Road Song.dbt";
    ASSERT_TRUE(QFileInfo::exists(saved));
    // Window title and third panel now follow the file name, not the title.
    EXPECT_EQ(main->windowTitle(), "Tavrel - Road Song");
    EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "Road Song");
    EXPECT_EQ(mark(*main), "");
    // A new song's header gets all eight lines, empty fields included, each ending in CRLF.
    EXPECT_EQ(TestEnv::readFile(saved), "{t:Road/Song}\r\n{st:}\r\n{cr:}\r\n{ccli:}\r\n{k:}\r\n{b:}\r\n"
                                        "{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n[G]new words\r\n");

    // The next Save writes the same file without asking.
    typeAtEnd(*main, "\nmore");
    widgetsOf(*main).saveButton->click();
    // Still one file request: the second Save reused the name.
    EXPECT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(TestEnv::readFile(saved).endsWith("[G]new words\r\nmore\r\n"));
}

TEST_F(SongWindowTest, NewSongFileNamesNoSongInTheTitleAndLeavesNothingToRedo) {
    auto main = songMain();
    openSong(*main, songCopy(kSongRoundTrip));
    EXPECT_EQ(main->windowTitle(), "Tavrel - Far Away");
    // Redo as the Edit menu and the editor's menu offer it when they open.
    auto redoOffered = [&](QMenu *menu, QAction *redo) {
        // Opening the menu and running the event loop lets it update Redo before the state is
        // read; the menu is closed again at once.
        menu->popup(main->mapToGlobal(QPoint(40, 40)));
        QCoreApplication::processEvents();
        const bool on = redo->isEnabled();
        menu->close();
        return on;
    };
    // The Edit menu is found by its object name.
    auto *editMenu = main->findChild<QMenu *>("Edit1");
    ASSERT_NE(editMenu, nullptr);
    // Before any edit there is nothing to redo.
    EXPECT_FALSE(redoOffered(editMenu, widgetsOf(*main).redoAction));
    typeAtEnd(*main, "\nla la");
    // An undo after typing makes Redo available on the button and in both menus.
    widgetsOf(*main).undoButton->click();
    ASSERT_TRUE(widgetsOf(*main).redoButton->isEnabled());
    EXPECT_TRUE(redoOffered(editMenu, widgetsOf(*main).redoAction));
    EXPECT_TRUE(redoOffered(widgetsOf(*main).songEditorMenu, widgetsOf(*main).songRedoItem));

    // No discards the edit, and New leaves nothing to redo on the button or in either menu.
    dialogs.answers.push_back(ModalResult::No);  // do not save the change
    widgetsOf(*main).newAction->trigger();
    EXPECT_TRUE(editorLines(*main).isEmpty());
    // An unnamed empty song shows only the program's name.
    EXPECT_EQ(main->windowTitle(), "Tavrel");
    EXPECT_FALSE(widgetsOf(*main).redoButton->isEnabled());
    EXPECT_FALSE(redoOffered(editMenu, widgetsOf(*main).redoAction));
    EXPECT_FALSE(redoOffered(widgetsOf(*main).songEditorMenu, widgetsOf(*main).songRedoItem));

    // On the Preview tab the Edit menu's Redo is the page's.
    widgetsOf(*main).tabs->setCurrentIndex(1);
    // An edit and undo in the Preview document gives it a redo step of its own.
    QTextCursor(widgetsOf(*main).previewEditor->document()).insertText("page");
    widgetsOf(*main).previewEditor->undo();
    ASSERT_TRUE(widgetsOf(*main).previewEditor->document()->isRedoAvailable());
    EXPECT_TRUE(redoOffered(editMenu, widgetsOf(*main).redoAction));
}

TEST_F(SongWindowTest, ChordProImportFillsTheHeaderAndAsksForANameOnSave) {
    auto main = songMain();
    // Both menu items import; each offers its own kind of file.
    const QString pro = songFile("short.pro", "{title: Short}\r\n[A]la\r\n");
    dialogs.fileAnswers.push_back(pro);
    // The .pro item offers a filter with *.pro.
    widgetsOf(*main).openProAction->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_TRUE(dialogs.fileRequests[0].filter.contains("*.pro"));
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Short");
    EXPECT_EQ(editorLines(*main), QStringList{"[A]la"});

    dialogs.fileRequests.clear();
    // A .dbt song is open first, so the import must also drop that song's name.
    openSong(*main, songCopy(kSongRoundTrip));
    const QString source = songCopy("chordpro-full-song.chopro");
    dialogs.fileAnswers.push_back(source);
    widgetsOf(*main).openChordProAction->trigger();
    // One message names the directives that had no place in the song.
    ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    // The one message counts the directives that had no place: one {define}.
    EXPECT_TRUE(dialogs.messages[0].text.contains("{define} 1")) << messageTexts().join(" | ").toStdString();
    dialogs.messages.clear();
    // The second file request is the import's, offering *.chopro.
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_TRUE(dialogs.fileRequests[1].filter.contains("*.chopro"));

    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Morning Road");
    EXPECT_EQ(widgetsOf(*main).authorEdit->text(), "Words by J. Doe");
    EXPECT_EQ(widgetsOf(*main).keyEdit->text(), "G");
    EXPECT_EQ(widgetsOf(*main).bpmEdit->text(), "96");
    EXPECT_EQ(widgetsOf(*main).copyrightEdit->text(), "2024 Example Music");
    EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), "Capo 2");
    EXPECT_EQ(editorLines(*main),
              (QStringList{"{comment: Play softly}", "{c:Verse 1}", "[G]Down the morning [C]road",
                           "[G]Walking [D]slow", "", "{soc}", "[C]Sing it [G]loud", "[D]Sing it [G]now", "{eoc}",
                           "{c:Intro}", "{ll:Just a plain line}", "{comment:Play it twice}", "{soc}",
                           "{eoc}"}));
    // The imported song starts unmodified.
    EXPECT_EQ(mark(*main), "");
    // No earlier song's name is left for Save to overwrite.
    EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "");
    EXPECT_EQ(main->windowTitle(), "Tavrel - Morning Road");

    // The earlier song's bytes, kept to show that Save does not write there.
    const QByteArray earlier = TestEnv::readFile(songDir + "/song-round-trip.dbt");
    typeAtEnd(*main, "\nmine");
    widgetsOf(*main).saveButton->click();
    // Save asks for a name, the third request, offering the title with ".dbt".
    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs.fileRequests[2].title, "Save Tavrel Files");
    EXPECT_EQ(dialogs.fileRequests[2].defaultName, "Morning Road.dbt");
    EXPECT_EQ(TestEnv::readFile(songDir + "/song-round-trip.dbt"), earlier);
}

TEST_F(SongWindowTest, RecentOpenAndTheDatabaseHandOff) {
    auto main = songMain();
    // Records the name and family of every database the song model chooses.
    QList<QPair<QString, QString>> chosen;
    QObject::connect(&songsOf(*main).model(), &songtext::SongModel::databaseChosen,
                     [&](const songtext::SongDatabase &db) { chosen.append({db.name, db.family}); });
    // A library that stays on its own database, of the family of the settings.
    struct StaysOnItsOwn : songtext::SongDatabaseSource {
        app::SettingsBinding &settings;
        explicit StaysOnItsOwn(app::SettingsBinding &s) : settings(s) {}
        QString songDatabaseItem() const override { return QStringLiteral("Library.dat"); }
        QString songFamily() const override { return settings.value("Instrument", "Instrument"); }
    } library(settingsOf(*main));
    // Installed on the song model, so later opens hand their database to it.
    songsOf(*main).model().setDatabaseSource(&library);
    // Stands in for the recent-files list's editor.
    QWidget recentEditor;
    // The recent-files editor is swapped for a plain widget whose visibility can be read.
    app::MainWindow::Windows windows = main->windows();
    windows.recentFiles = &recentEditor;
    main->setWindows(windows);

    const QString ukulele = songFile("uke.dbt", "{t:Uke}\r\n{cdb:G-C-E-A}\r\n[C]strum\r\n");
    openSong(*main, ukulele);
    // One choice per open.
    ASSERT_EQ(chosen.size(), 1);
    // The name as the song spells it; the library falls back on "GCEA".
    EXPECT_EQ(chosen[0], (QPair<QString, QString>{"G-C-E-A", "4str"}));

    // The recent-file open hands the song's database to the library as Open does.
    const QString recent = songFile("recent.dbt", "{t:Recent}\r\n{ca:3}\r\n{cdb:Mine.dat|6str}\r\n[Am]words\r\n");
    // The recent-file path is opened directly, with no file dialog.
    commandsOf(*main).openRecentFile(recent);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_EQ(chosen.size(), 2);
    // The chosen name drops ".dat", and "{ca:3}" shows as "Capo 3".
    EXPECT_EQ(chosen[1], (QPair<QString, QString>{"Mine", "6str"}));
    EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Recent");
    EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), "Capo 3");
    EXPECT_EQ(main->windowTitle(), "Tavrel - Recent");
    EXPECT_EQ(editorLines(*main), QStringList{"[Am]words"});

    // Save writes the file that was opened. The library did not take the
    // song's database (it stays on its own), so the song keeps naming its own.
    typeAtEnd(*main, "\nmore");
    widgetsOf(*main).saveButton->click();
    EXPECT_TRUE(dialogs.fileRequests.size() == 1u) << "Save asked for a name";
    // Header fields the song lacked are written empty.
    EXPECT_EQ(TestEnv::readFile(recent), "{t:Recent}\r\n{st:}\r\n{cr:}\r\n{ccli:}\r\n{k:}\r\n{b:}\r\n"
                                         "{ca:Capo 3}\r\n{cdb:Mine.dat|6str}\r\n[Am]words\r\nmore\r\n");

    // A recent song that is gone: OK shows the list's editor, the song stays.
    const QStringList before = editorLines(*main);
    // OK to the missing-file message shows the recent-files editor, and the song is not replaced.
    dialogs.answers.assign({ModalResult::OK});
    commandsOf(*main).openRecentFile(songDir + "/gone.dbt");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, SongCommands::FileNoLongerExists);
    EXPECT_EQ(editorLines(*main), before);
    EXPECT_TRUE(recentEditor.isVisible());
    recentEditor.hide();
    dialogs.answers.assign({ModalResult::Cancel});
    commandsOf(*main).openRecentFile(songDir + "/gone.dbt");
    // Cancel leaves the editor hidden.
    EXPECT_FALSE(recentEditor.isVisible());
}

TEST_F(SongWindowTest, DefaultHandOffWritesTheLabelAndSaveNamesTheSongsDatabase) {
    auto main = songMain();
    const QString uke = songFile("uke.dbt", "{t:Uke}\r\n{cdb:G-C-E-A}\r\n[C]strum\r\n");
    openSong(*main, uke);
    // Without a library to look it up, the song keeps its own spelling, which
    // a library finds again by its cleaned form "GCEA".
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database: G-C-E-A");
    // With no library installed, the saved database line adds ".dat" to the song's spelling and
    // the family "4str".
    widgetsOf(*main).saveButton->click();
    // No library took the song's database: the song keeps its name and family.
    EXPECT_TRUE(TestEnv::readFile(uke).contains("\r\n{cdb:G-C-E-A.dat|4str}\r\n"));
}

TEST_F(SongWindowTest, AFileThatCannotBeOpenedIsReportedAndTheSongStays) {
    auto main = songMain();
    const QString path = songCopy(kSongRoundTrip);
    openSong(*main, path);
    typeAtEnd(*main, "\n[C]mine");
    const QStringList edited = editorLines(*main);
    const QString binary = songCopy("song-binary-nul.dbt");
    const QString unreadable = songDir + "/folder.dbt";
    // A folder named like a song cannot be read as one.
    QDir().mkpath(unreadable);
    for (const QString &bad : {binary, unreadable}) {
        SCOPED_TRACE(bad.toStdString());
        dialogs.messages.clear();
        dialogs.answers.assign({ModalResult::No});
        openSong(*main, bad);
        // Two messages: the save question, answered No, and then the Error naming the file.
        ASSERT_EQ(dialogs.messages.size(), 2u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[1].type, platform::MsgType::Error);
        EXPECT_TRUE(dialogs.messages[1].text.contains(QFileInfo(bad).fileName()))
            << dialogs.messages[1].text.toStdString();
        EXPECT_EQ(editorLines(*main), edited);
        EXPECT_EQ(widgetsOf(*main).titleEdit->text(), "Far Away");
        EXPECT_EQ(widgetsOf(*main).songPanels[2]->text(), "song-round-trip");
        EXPECT_EQ(mark(*main), "File has been modified");
    }
    // Save still writes the song's own file.
    widgetsOf(*main).saveButton->click();
    // Save still writes to the song's own path.
    EXPECT_TRUE(TestEnv::readFile(path).endsWith("[C]mine\r\n"));
}

// Exit skips the closing writes but never throws a modified song away unasked:
// Cancel keeps the program running, Yes saves and then ends it.
TEST_F(SongWindowTest, ExitAsksBeforeAModifiedSongIsLost) {
    auto main = songMain();
    const QString path = songCopy(kSongRoundTrip);
    const QByteArray original = TestEnv::readFile(path);
    int exits = 0;
    // Exit calls this instead of ending the process, so each exit is counted.
    commandsOf(*main).exitApplication = [&] { ++exits; };

    widgetsOf(*main).exitAction->trigger();
    EXPECT_EQ(exits, 1) << "an empty, unmodified song ends the run at once";
    EXPECT_TRUE(dialogs.messages.empty());

    openSong(*main, path);
    typeAtEnd(*main, "\n[C]mine");
    dialogs.answers.assign({ModalResult::Cancel});
    // Cancel gives one Confirmation, no exit, an unchanged file and the mark still set.
    widgetsOf(*main).exitAction->trigger();
    EXPECT_EQ(exits, 1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Confirmation);
    EXPECT_EQ(TestEnv::readFile(path), original);
    EXPECT_EQ(mark(*main), "File has been modified");

    dialogs.answers.assign({ModalResult::Yes});
    // Yes saves the edit to the opened file and then exits.
    widgetsOf(*main).exitAction->trigger();
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(TestEnv::readFile(path), original + "[C]mine\r\n");
}
