/*
 * Google tests drive SongCommands against FakeSongHost. Each test queues dialog answers and file
 * paths, runs a command, then reads the host's fields, the dialog log and the files written under
 * the test home. Fixtures are copied into a songs folder first, so saves never touch the fixture
 * files. Tests for refused, cancelled or failed commands compare a snapshot taken before the
 * command with one taken after, which shows that nothing changed.
 */
#include "songtext/SongCommands.h"
#include "support/TestEnv.h"
#include "songtext/LoadTestSupport.h"
#include "songtext/SongCommandsFakeHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::platform::ModalResult;
using tavrel::platform::MsgType;
using tavrel::test::FakeSongHost;
using tavrel::test::TestEnv;

namespace {

// Called freely: mkpath also succeeds when the folder already exists, so every call returns a
// usable folder.
QString songsDir()
{
    const QString dir = TestEnv::home() + "/songs";
    QDir().mkpath(dir);
    return dir;
}

// Returns the path writeFile reports, which is the copy inside songsDir.
QString copyFixture(const QString &fixture, const QString &as)
{
    const QString path = songsDir() + "/" + as;
    return TestEnv::writeFile(path, TestEnv::readFile(TestEnv::fixture(fixture)));
}

// The editor lines expected after opening the song-round-trip.dbt fixture, in file order.
const QStringList roundTripBody{
    "{c:Intro: G C D}", "{c:Verse 1:}", "[G]Far a[C]way [G]home", "{ll:No chords here}", "",
    "{soc}", "[C]Sing it [G]out", "{eoc}", "{solb}", "A lyric block line", "{eolb}", "{sot}",
    "e|--0--3--|", "{eot}", "{comment:Slowly}", "{cl:G C D}", "{c:;line}", "{scv}",
    "cv:G 3 2 0 0 0 3", "{ecv}"};

TEST(SongCommands, OpenFillsEverythingAndSaveWritesTheSameBytes)
{
    FakeSongHost host;
    SongCommands cmd(host);
    const QString path = copyFixture("song-round-trip.dbt", "My.Song.v2.dbt");
    const QByteArray original = TestEnv::readFile(path);
    // The Open dialog takes its answer from this queue.
    host.dlg.fileAnswers = {path};

    cmd.open();

    ASSERT_EQ(host.dlg.fileRequests.size(), 1u);
    EXPECT_EQ(host.dlg.fileRequests[0].title, "Open Song Files");
    // The filter is expected verbatim, with the pattern written twice.
    EXPECT_EQ(host.dlg.fileRequests[0].filter, "Tavrel Files (*.dbt) (*.dbt)");
    EXPECT_EQ(host.dlg.fileRequests[0].directory, "/songs/open");
    EXPECT_TRUE(host.dlg.messages.empty());
    EXPECT_EQ(host.editor(), roundTripBody);
    EXPECT_EQ(host.fields().title, "Far Away");
    EXPECT_EQ(host.fields().author, "A. Writer");
    EXPECT_EQ(host.fields().copyright, "(c) 2021 Somebody");
    EXPECT_EQ(host.fields().ccli, "7654321");
    EXPECT_EQ(host.fields().key, "G");
    EXPECT_EQ(host.fields().tempo, "92");
    EXPECT_EQ(tavrel::songtext::capoText(host.fields().capo), "Capo 2");
    EXPECT_EQ(host.namePanel, "My.Song.v2");
    EXPECT_EQ(host.caption, "Tavrel - Far Away");
    EXPECT_EQ(host.undoClears, 1);
    EXPECT_FALSE(host.modified());
    EXPECT_FALSE(host.reloadEnabled);
    EXPECT_EQ(host.menuUpdates, 1);
    ASSERT_EQ(host.handOffs.size(), 1);
    // The library receives the database name without ".dat", together with its family.
    EXPECT_EQ(host.handOffs[0], qMakePair(QString("Chord"), QString("6str")));
    EXPECT_EQ(host.recent, QStringList{path});
    EXPECT_EQ(cmd.songFileName(), path);

    // Save writes the file it came from, keeping every dot of its name.
    host.model.setModified(true);
    cmd.save();
    EXPECT_TRUE(host.dlg.messages.empty());
    // The count is still 1 from Open, so Save wrote straight to the opened file.
    EXPECT_EQ(host.dlg.fileRequests.size(), 1u);  // no Save As dialog
    EXPECT_FALSE(host.modified());
    EXPECT_EQ(TestEnv::readFile(path), original);
    // A name cut at its first dot would have produced My.dbt.
    EXPECT_FALSE(QFileInfo::exists(songsDir() + "/My.dbt"));
}

TEST(SongCommands, UnmarkedUtf8IsReadAsUtf8AndSavedWithoutLoss)
{
    // A song file another program wrote as UTF-8 without a byte-order mark
    // is saved that way again, whether its characters fit Windows-1252 or not.
    const QByteArray header = "{st:}\r\n{cr:}\r\n{ccli:}\r\n{k:}\r\n{b:}\r\n{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n";
    struct Case {
        QByteArray body;
        QString line;
        QByteArray saved;
    };
    const Case cases[] = {
        {"[G]Stra\xc3\x9f" "e \xe2\x99\xab\r\n", QString::fromUtf8("[G]Stra\xc3\x9f" "e \xe2\x99\xab"),
         "{t:Caf\xc3\xa9}\r\n" + header + "[G]Stra\xc3\x9f" "e \xe2\x99\xab\r\n"},
        {"[G]Stra\xc3\x9f" "e\r\n", QString::fromUtf8("[G]Stra\xc3\x9f" "e"),
         "{t:Caf\xc3\xa9}\r\n" + header + "[G]Stra\xc3\x9f" "e\r\n"},
    };
    for (const Case &c : cases) {
        // Each case overwrites the same file. The expected bytes are the title, the header and the
        // body exactly as read, so Save must rewrite every field in that order.
        const QString path = TestEnv::writeFile(songsDir() + "/utf8.dbt", "{t:Caf\xc3\xa9}\r\n" + header + c.body);
        FakeSongHost host;
        SongCommands cmd(host);
        host.dlg.fileAnswers = {path};
        cmd.open();
        EXPECT_EQ(host.fields().title, QString::fromUtf8("Caf\xc3\xa9"));
        EXPECT_EQ(host.editor(), QStringList{c.line});
        host.model.setModified(true);
        cmd.save();
        EXPECT_TRUE(host.dlg.messages.empty());
        EXPECT_EQ(TestEnv::readFile(path), c.saved);
    }
}

TEST(SongCommands, CancelledOrFailedOpenChangesNothing)
{
    struct Case {
        const char *what;
        QString answer;  // empty: the dialog is cancelled
        bool message;
    };
    const Case cases[] = {
        {"cancelled", QString(), false},
        {"binary file", TestEnv::fixture("song-binary-nul.dbt"), true},
        {"vanished file", TestEnv::home() + "/gone.dbt", true},
        {"a folder", TestEnv::home(), true},
        {"a line too long", TestEnv::writeFile(TestEnv::home() + "/long.dbt", QByteArray(70000, 'a')), true},
    };
    for (const Case &c : cases) {
        FakeSongHost host;
        host.editing();
        // editing() leaves the song modified. Clearing the mark keeps Open from asking to save, so
        // an error is the only message a case can show.
        host.model.setModified(false);
        SongCommands cmd(host);
        const auto before = host.snapshot();
        // With no file answer queued, the Open dialog counts as cancelled.
        if (!c.answer.isEmpty())
            host.dlg.fileAnswers = {c.answer};
        cmd.open();
        EXPECT_TRUE(host.snapshot() == before) << c.what;
        // Open clears reloadEnabled only when it succeeds (see the first test), so it must still
        // be true here.
        EXPECT_TRUE(host.reloadEnabled) << c.what;
        EXPECT_TRUE(host.recent.isEmpty()) << c.what;
        EXPECT_TRUE(host.handOffs.isEmpty()) << c.what;
        // ASSERT rather than EXPECT, because the next line indexes messages[0].
        ASSERT_EQ(host.dlg.messages.size(), c.message ? 1u : 0u) << c.what;
        if (c.message) {
            EXPECT_EQ(host.dlg.messages[0].type, MsgType::Error);
        }
    }
}

// Any command that would replace the song first asks to save it; when the
// user cancels, or the save fails or is itself cancelled, the command stops
// and the modified song is still there.
TEST(SongCommands, SaveThatDoesNotHappenStopsTheAskingCommand)
{
    // Queued after the Save As choice, so a command that went on past a failed save would find a
    // ChordPro file to import.
    const QString chordPro = TestEnv::fixture("chordpro-full-song.chopro");
    struct Command {
        const char *name;
        std::function<void(SongCommands &)> run;
    };
    const Command commands[] = {
        {"open", [](SongCommands &c) { c.open(); }},
        {"recent", [](SongCommands &c) { c.openRecent(TestEnv::fixture("song-round-trip.dbt")); }},
        {"new", [](SongCommands &c) { c.newSong(); }},
        {"import", [](SongCommands &c) { c.importChordPro(SongCommands::ChordProKind::ChordPro); }},
        {"close question", [](SongCommands &c) { EXPECT_FALSE(c.maybeSaveSong()); }},
    };
    struct Scenario {
        const char *name;
        ModalResult answer;
        QString saveAsChoice;  // empty: Save As cancelled
    };
    const Scenario scenarios[] = {
        {"cancel", ModalResult::Cancel, QString()},
        {"yes, save as cancelled", ModalResult::Yes, QString()},
        {"yes, write fails", ModalResult::Yes, TestEnv::home() + "/no/such/folder/x.dbt"},
    };
    for (const Command &command : commands) {
        for (const Scenario &s : scenarios) {
            FakeSongHost host;
            host.editing();
            SongCommands cmd(host);
            const auto before = host.snapshot();
            // The answer to the save question every command asks first.
            host.dlg.answers = {s.answer};
            if (!s.saveAsChoice.isEmpty())
                host.dlg.fileAnswers = {s.saveAsChoice, chordPro};
            command.run(cmd);
            const std::string where = std::string(command.name) + " / " + s.name;
            // An unchanged snapshot with the song still modified shows that the command stopped
            // once the save did not happen.
            EXPECT_TRUE(host.snapshot() == before) << where;
            EXPECT_TRUE(host.modified()) << where;
            // No file dialog other than Save As was shown.
            for (const auto &r : host.dlg.fileRequests)
                EXPECT_EQ(r.title, "Save Tavrel Files") << where;
            // Recent open reaches the preview check only on success, so a count of 0 shows it
            // stopped earlier.
            EXPECT_EQ(host.previewChecks, 0) << where;
        }
    }
}

TEST(SongCommands, SaveQuestionTextAndAnswers)
{
    FakeSongHost host;
    host.editing();
    SongCommands cmd(host);
    host.dlg.answers = {ModalResult::No};
    // No means "go on without saving", so the question returns true.
    EXPECT_TRUE(cmd.maybeSaveSong());
    ASSERT_EQ(host.dlg.messages.size(), 1u);
    const auto &q = host.dlg.messages[0];
    // Nothing saved yet: the song goes by its title, not by a bare ".dbt".
    EXPECT_EQ(q.text, "Save changes to\r\n\"Mine\"\r\nfrom the Editor tab?");
    EXPECT_EQ(q.type, MsgType::Confirmation);
    EXPECT_EQ(q.buttons, tavrel::platform::mbYesNoCancel);
    // The save question has no position, unlike the refusals, which appear at messagePosition.
    EXPECT_FALSE(q.pos.has_value());

    // Without changes, maybeSaveSong returns true without asking, so the message count stays at 1.
    host.model.setModified(false);
    EXPECT_TRUE(cmd.maybeSaveSong());
    EXPECT_EQ(host.dlg.messages.size(), 1u);
}

TEST(SongCommands, SaveAsNamesAndLaterSaves)
{
    struct Case {
        QString title;
        QString proposed;
        QString chosen;
        QString written;
        QString name;
    };
    const QString dir = songsDir();
    // Traced cases: an empty title proposes "default.dbt"; "/" and "\\" in a title become "_";
    // ".dbt" is added when the chosen name lacks it, even after another dot, as in "Two.Dots";
    // "acdc.DBT" is kept as it is. The name panel drops only the final suffix.
    const Case cases[] = {
        {"", "default.dbt", dir + "/Plain", dir + "/Plain.dbt", "Plain"},
        {"Far Away", "Far Away.dbt", dir + "/My.Song.v2.dbt", dir + "/My.Song.v2.dbt", "My.Song.v2"},
        {"AC/DC \\ live", "AC_DC _ live.dbt", dir + "/acdc.DBT", dir + "/acdc.DBT", "acdc"},
        {"x", "x.dbt", dir + "/Two.Dots", dir + "/Two.Dots.dbt", "Two.Dots"},
    };
    for (const Case &c : cases) {
        FakeSongHost host;
        host.setEditorLines({"[G]one"});
        // Captures c by reference to set this case's title.
        host.editFields([&](SongHeader &h) { h.title = c.title; });
        host.model.setModified(true);
        SongCommands cmd(host);
        host.dlg.fileAnswers = {c.chosen};
        cmd.saveAs();
        ASSERT_EQ(host.dlg.fileRequests.size(), 1u);
        const auto &r = host.dlg.fileRequests[0];
        EXPECT_EQ(r.title, "Save Tavrel Files");
        EXPECT_EQ(r.defaultName, c.proposed);
        EXPECT_EQ(r.directory, "/songs/save");
        EXPECT_TRUE(QFileInfo::exists(c.written)) << c.written.toStdString();
        EXPECT_EQ(host.namePanel, c.name);
        EXPECT_EQ(host.caption, "Tavrel - " + c.name);
        EXPECT_FALSE(host.modified());

        // The next Save writes that same file without asking.
        host.setEditorLines({"[G]one", "[C]two"});
        host.model.setModified(true);
        cmd.save();
        EXPECT_EQ(host.dlg.fileRequests.size(), 1u);
        // Lines are saved with CRLF endings, and the body comes last in the file.
        EXPECT_TRUE(TestEnv::readFile(c.written).endsWith("[G]one\r\n[C]two\r\n"));
        // Removes this case's file after it is checked.
        QFile::remove(c.written);
    }
}

TEST(SongCommands, SaveAsAddingTheSuffixAsksBeforeReplacing)
{
    const QString existing = TestEnv::writeFile(songsDir() + "/Taken.dbt", "keep me");
    FakeSongHost host;
    host.setEditorLines({"[G]one"});
    host.model.setModified(true);
    SongCommands cmd(host);
    // Adding ".dbt" turns this choice into the existing Taken.dbt, so a replace question appears.
    host.dlg.fileAnswers = {songsDir() + "/Taken"};
    // No to replacing: saveToNewFile returns false, and both the old bytes and the modified mark
    // survive.
    host.dlg.answers = {ModalResult::No};
    EXPECT_FALSE(cmd.saveToNewFile());
    EXPECT_EQ(TestEnv::readFile(existing), "keep me");
    ASSERT_EQ(host.dlg.messages.size(), 1u);
    EXPECT_TRUE(host.dlg.messages[0].text.contains("Taken.dbt"));
    EXPECT_TRUE(host.modified());
}

TEST(SongCommands, FailedWriteIsReportedAndTheSongStaysModified)
{
    FakeSongHost host;
    host.setEditorLines({"[G]one"});
    host.model.setModified(true);
    SongCommands cmd(host);
    // The song has never been saved, so Save goes through the Save As dialog, which gets this path
    // in a missing folder.
    host.dlg.fileAnswers = {TestEnv::home() + "/missing/folder/song.dbt"};
    cmd.save();
    ASSERT_EQ(host.dlg.messages.size(), 1u);
    EXPECT_EQ(host.dlg.messages[0].type, MsgType::Error);
    EXPECT_TRUE(host.dlg.messages[0].text.contains("song.dbt"));
    EXPECT_TRUE(host.modified());
    EXPECT_EQ(host.namePanel, "");
    // A failed first save leaves no save path behind.
    EXPECT_EQ(cmd.savePath(), "");
}

TEST(SongCommands, RefusalsOnThePreviewTabAndInTheFormattedView)
{
    struct Case {
        const char *name;
        bool preview, formatted;
        std::function<void(SongCommands &)> run;
        QString text;  // empty: no message
    };
    const auto open = [](SongCommands &c) { c.open(); };
    const auto newSong = [](SongCommands &c) { c.newSong(); };
    const auto recent = [](SongCommands &c) { c.openRecent(TestEnv::fixture("song-round-trip.dbt")); };
    const auto import = [](SongCommands &c) { c.importChordPro(SongCommands::ChordProKind::Pro); };
    const auto save = [](SongCommands &c) { c.save(); };
    const auto saveAs = [](SongCommands &c) { c.saveAs(); };
    // On the preview tab, open, new and import refuse with NotOnThisTab. In the formatted view,
    // open, recent and import refuse with ChangeFormatButton, and save and save as refuse with
    // MustBeUnformatted.
    const Case cases[] = {
        {"open on preview", true, false, open, SongCommands::NotOnThisTab},
        {"new on preview", true, false, newSong, SongCommands::NotOnThisTab},
        {"import on preview", true, false, import, SongCommands::NotOnThisTab},
        {"open formatted", false, true, open, SongCommands::ChangeFormatButton},
        {"recent formatted", false, true, recent, SongCommands::ChangeFormatButton},
        {"import formatted", false, true, import, SongCommands::ChangeFormatButton},
        {"save formatted", false, true, save, SongCommands::MustBeUnformatted},
        {"save as formatted", false, true, saveAs, SongCommands::MustBeUnformatted},
    };
    for (const Case &c : cases) {
        FakeSongHost host;
        host.editing();
        host.preview = c.preview;
        // The formatted flag lives in the model, not in the host.
        host.model.setFormatted(c.formatted);
        SongCommands cmd(host);
        const auto before = host.snapshot();
        c.run(cmd);
        ASSERT_EQ(host.dlg.messages.size(), 1u) << c.name;
        EXPECT_EQ(host.dlg.messages[0].text, c.text) << c.name;
        // Every refusal appears at the host's messagePosition.
        EXPECT_EQ(host.dlg.messages[0].pos, QPoint(100, 50)) << c.name;
        EXPECT_TRUE(host.dlg.fileRequests.empty()) << c.name;
        EXPECT_TRUE(host.snapshot() == before) << c.name;
    }
    EXPECT_EQ(SongCommands::NotOnThisTab, "Not available on this tab.\r\nPlease go to the Editor tab.");
    EXPECT_EQ(SongCommands::ChangeFormatButton, "Please change the Format button\r\nto the UnFormatted mode.");
    EXPECT_EQ(SongCommands::MustBeUnformatted, "The file must be in\r\nthe UnFormatted view.");
}

TEST(SongCommands, SaveOnThePreviewTabOrWithAnEmptyEditor)
{
    FakeSongHost host;
    SongCommands cmd(host);
    // On the preview tab, Save and Save As go to the preview's own handlers and show no message.
    host.preview = true;
    cmd.save();
    cmd.saveAs();
    EXPECT_EQ(host.previewSaves, 1);
    EXPECT_EQ(host.previewSaveAses, 1);
    EXPECT_TRUE(host.dlg.messages.empty());

    // Back on the Editor tab with nothing loaded, each command shows the same message and no file
    // dialog.
    host.preview = false;
    cmd.save();
    cmd.saveAs();
    ASSERT_EQ(host.dlg.messages.size(), 2u);
    EXPECT_EQ(host.dlg.messages[0].text, "You must have a file loaded\r\nin the Editor to use this feature");
    EXPECT_EQ(host.dlg.messages[1].text, host.dlg.messages[0].text);
    EXPECT_TRUE(host.dlg.fileRequests.empty());
}

TEST(SongCommands, NewClearsTheSongAndTheNextSaveAsksForAName)
{
    FakeSongHost host;
    SongCommands cmd(host);
    host.dlg.fileAnswers = {copyFixture("song-round-trip.dbt", "old.dbt")};
    cmd.open();
    host.model.setModified(true);
    // No to the save question, so New goes on and discards the change.
    host.dlg.answers = {ModalResult::No};

    cmd.newSong();

    ASSERT_EQ(host.dlg.messages.size(), 1u);
    // New asks with its own wording, which is checked verbatim, "?." included; it is not the
    // maybeSaveSong text.
    EXPECT_EQ(host.dlg.messages[0].text, "The current file has been changed.\r\nDo you want to save it?.");
    EXPECT_EQ(host.dlg.messages[0].buttons, tavrel::platform::mbYesNoCancel);
    EXPECT_TRUE(host.editor().isEmpty());
    EXPECT_EQ(host.fields(), SongHeader{});
    EXPECT_EQ(tavrel::songtext::capoText(host.fields().capo), "Capo 0");
    EXPECT_EQ(host.namePanel, "");
    EXPECT_EQ(host.lineCount, "");
    EXPECT_FALSE(host.modified());
    EXPECT_EQ(host.unformattedCalls, 1);
    // One clear from the earlier Open and one from New.
    EXPECT_EQ(host.undoClears, 2);
    // songFileName still names the old file, but the next Save asks for a name, so New drops the
    // save target.
    EXPECT_EQ(cmd.songFileName(), songsDir() + "/old.dbt");

    host.setEditorLines({"[G]new song"});
    cmd.save();
    ASSERT_EQ(host.dlg.fileRequests.size(), 2u);
    EXPECT_EQ(host.dlg.fileRequests[1].title, "Save Tavrel Files");
}

TEST(SongCommands, RecentOpenSavesIntoTheFileThatWasOpened)
{
    const QString path = songsDir() + "/setlist-03.dbt";
    // Long directive names, a database given without ".dat" or family, and a trailing-space lyric
    // line.
    TestEnv::writeFile(path, "{title: Far Away}\r\n{cdb:G-C-E-A}\r\n{artist: Nobody}\r\nWords   \r\n| G | C |\r\n");
    FakeSongHost host;
    // A capo set before opening shows that the recent open resets it rather than keeping it.
    host.editFields([](SongHeader &h) { h.capo = 4; });
    SongCommands cmd(host);

    cmd.openRecent(path);

    // The artist is the song's author: nothing was left out.
    EXPECT_TRUE(host.dlg.messages.empty());
    // The recent open checks the preview page once.
    EXPECT_EQ(host.previewChecks, 1);
    EXPECT_EQ(host.fields().title, "Far Away");
    EXPECT_EQ(host.fields().author, "Nobody");
    // No capo line: Capo 0, as on Open, not the capo shown before.
    EXPECT_EQ(tavrel::songtext::capoText(host.fields().capo), "Capo 0");
    EXPECT_EQ(host.editor(), (QStringList{"{ll:Words}", "{ll:| G | C |}"}));  // cleaned as on Open
    EXPECT_FALSE(host.reloadEnabled);
    EXPECT_EQ(host.caption, "Tavrel - Far Away");
    // As Open does, the library gets the song's database and family.
    ASSERT_EQ(host.handOffs.size(), 1);
    // The name as the song spells it; a library falls back on "GCEA".
    EXPECT_EQ(host.handOffs[0], qMakePair(QString("G-C-E-A"), QString("4str")));
    EXPECT_EQ(cmd.database().name, "GCEA");
    EXPECT_EQ(cmd.database().family, "4str");
    EXPECT_EQ(host.undoClears, 1);
    // Opening from the recent list adds nothing to it, unlike Open.
    EXPECT_TRUE(host.recent.isEmpty());

    host.model.setModified(true);
    cmd.save();
    EXPECT_TRUE(host.dlg.fileRequests.empty());
    EXPECT_FALSE(QFileInfo::exists(songsDir() + "/Far Away.dbt"));
    const QByteArray saved = TestEnv::readFile(path);
    // {title} and {artist} come back as {t} and {st}.
    EXPECT_TRUE(saved.startsWith("{t:Far Away}\r\n{st:Nobody}\r\n"));
    // The database is not installed and the library shows the family's
    // database instead; Save keeps the song's own name and family.
    EXPECT_EQ(host.libraryItem, "Ukulele.dat");
    EXPECT_TRUE(saved.contains("{ca:Capo 0}\r\n{cdb:G-C-E-A.dat|4str}\r\n{ll:Words}\r\n{ll:| G | C |}\r\n"));
}

TEST(SongCommands, SongNamingAMissingDatabaseKeepsItUntilAnotherIsChosen)
{
    struct Case {
        const char *what;
        const char *cdb;
        const char *chosenItem;    // the user's choice in the library after opening, if any
        const char *chosenFamily;
        const char *savedCdb;
    };
    // A database that is not installed is written back unchanged unless a different library item
    // or family is chosen after opening. Each case runs once through Open and once through the
    // recent list.
    const Case cases[] = {
        {"missing 4str, nothing chosen", "{cdb:Banjo.dat|4str}", nullptr, nullptr, "{cdb:Banjo.dat|4str}"},
        {"missing 6str, nothing chosen", "{cdb:Other.dat|6str}", nullptr, nullptr, "{cdb:Other.dat|6str}"},
        {"missing 4str, another chosen", "{cdb:Banjo.dat|4str}", "Baritone.dat", "4str", "{cdb:Baritone.dat|4str}"},
        {"missing 4str, family changed", "{cdb:Banjo.dat|4str}", "Chord.dat", "6str", "{cdb:Chord.dat|6str}"},
        {"installed 4str", "{cdb:Ukulele.dat|4str}", nullptr, nullptr, "{cdb:Ukulele.dat|4str}"},
    };
    for (const bool recent : {false, true}) {
        for (const Case &c : cases) {
            const std::string what = std::string(c.what) + (recent ? ", recent list" : ", Open");
            const QString path = songsDir() + "/other-machine.dbt";
            TestEnv::writeFile(path, QByteArray("{t:Other}\r\n") + c.cdb + "\r\n[G]words\r\n");
            FakeSongHost host;
            SongCommands cmd(host);
            if (recent) {
                cmd.openRecent(path);
            } else {
                host.dlg.fileAnswers = {path};
                cmd.open();
            }
            ASSERT_EQ(host.handOffs.size(), 1) << what;
            if (c.chosenItem) {
                // Stands in for a user's choice in the library after the song was opened.
                host.libraryItem = c.chosenItem;
                host.settings["Instrument/Instrument"] = c.chosenFamily;
            }
            host.model.setModified(true);
            cmd.save();
            const QByteArray saved = TestEnv::readFile(path);
            EXPECT_TRUE(saved.contains(QByteArray("{ca:Capo 0}\r\n") + c.savedCdb + "\r\n[G]words\r\n"))
                << what << ": " << saved.toStdString();
        }
    }
}

TEST(SongCommands, RecentFileThatIsGoneOrEmpty)
{
    // The answer to the "no longer exists" message: OK opens the recent-files editor, and Cancel
    // does not.
    for (ModalResult answer : {ModalResult::OK, ModalResult::Cancel}) {
        FakeSongHost host;
        host.editing();
        host.model.setModified(false);
        SongCommands cmd(host);
        const auto before = host.snapshot();
        host.dlg.answers = {answer};
        cmd.openRecent(TestEnv::home() + "/moved-away.dbt");
        ASSERT_EQ(host.dlg.messages.size(), 1u);
        EXPECT_EQ(host.dlg.messages[0].text, "This file no longer\r\nexists at this location.");
        EXPECT_EQ(host.dlg.messages[0].type, MsgType::Error);
        EXPECT_EQ(host.dlg.messages[0].buttons, tavrel::platform::mbOKCancel);
        EXPECT_EQ(host.recentEditorShown, answer == ModalResult::OK ? 1 : 0);
        EXPECT_TRUE(host.snapshot() == before);
        // A failed recent open sets no save path.
        EXPECT_EQ(cmd.savePath(), "");
    }

    // Only header lines: the fields load, the editor stays empty, and a message without a position
    // says so.
    const QString headerOnly = TestEnv::writeFile(songsDir() + "/h.dbt", "{t:Only}\r\n{k:C}\r\n");
    FakeSongHost host;
    SongCommands cmd(host);
    cmd.openRecent(headerOnly);
    EXPECT_TRUE(host.editor().isEmpty());
    EXPECT_EQ(host.fields().title, "Only");
    ASSERT_EQ(host.dlg.messages.size(), 1u);
    EXPECT_EQ(host.dlg.messages[0].text, "There are no Lyrics\r\nor Chords in this file.");
    EXPECT_FALSE(host.dlg.messages[0].pos.has_value());
}

TEST(SongCommands, ImportAsksFirstEmptiesUndoAndLeavesNoOldName)
{
    FakeSongHost host;
    SongCommands cmd(host);
    const QString old = copyFixture("song-round-trip.dbt", "old.dbt");
    const QByteArray oldBytes = TestEnv::readFile(old);
    host.dlg.fileAnswers = {old};
    cmd.open();
    host.model.setModified(true);
    // No to the save question. The next file answer is the ChordPro file to import.
    host.dlg.answers = {ModalResult::No};
    host.dlg.fileAnswers = {TestEnv::fixture("chordpro-full-song.chopro")};

    cmd.importChordPro(SongCommands::ChordProKind::ChordPro);

    // The save question, then one message naming what the import left out.
    ASSERT_EQ(host.dlg.messages.size(), 2u);
    // The file is named in the question, because the song now has a saved file.
    EXPECT_EQ(host.dlg.messages[0].text, "Save changes to\r\n\"old.dbt\"\r\nfrom the Editor tab?");
    EXPECT_EQ(host.dlg.messages[1].text,
              QString::fromUtf8("These directives have no place in a song here and were left out:\r\n"
                                "{artist} 1\u00D7, {define} 1\u00D7, {new_page} 1\u00D7, {np} 1\u00D7, "
                                "{time} 1\u00D7, {unknown_thing} 1\u00D7"));
    EXPECT_EQ(host.dlg.messages[1].pos, QPoint(100, 50));
    ASSERT_EQ(host.dlg.fileRequests.size(), 2u);
    EXPECT_EQ(host.dlg.fileRequests[1].filter, "ChordPro Files (*.cho *.crd *.chopro *.chordpro *.pro) "
                                               "(*.cho *.crd *.chopro *.chordpro *.pro);;All Files (*)");
    EXPECT_EQ(host.dlg.fileRequests[1].directory, "/songs/open");
    EXPECT_EQ(host.fields().title, "Morning Road");
    EXPECT_EQ(tavrel::songtext::capoText(host.fields().capo), "Capo 2");
    EXPECT_EQ(host.editor().front(), "{comment: Play softly}");
    // One clear from Open and one from the import.
    EXPECT_EQ(host.undoClears, 2);
    EXPECT_FALSE(host.modified());
    // An import leaves no file name, so the panel is empty and the next Save asks for a name.
    EXPECT_EQ(host.namePanel, "");
    EXPECT_EQ(host.caption, "Tavrel - Morning Road");
    // The import's "{cdb:Chord.dat|6str}", split where it was read.
    EXPECT_EQ(cmd.database(), (tavrel::songtext::SongDatabase{"Chord", "6str"}));
    // The import sets the command's database without calling chooseDatabase.
    EXPECT_EQ(host.handOffs.size(), 1);  // only the earlier Open switched the library

    // Save asks for a name; the song opened before stays untouched.
    cmd.save();
    ASSERT_EQ(host.dlg.fileRequests.size(), 3u);
    EXPECT_EQ(host.dlg.fileRequests[2].title, "Save Tavrel Files");
    // The proposed name comes from the imported title.
    EXPECT_EQ(host.dlg.fileRequests[2].defaultName, "Morning Road.dbt");
    EXPECT_EQ(TestEnv::readFile(old), oldBytes);

    FakeSongHost proHost;
    SongCommands proCmd(proHost);
    // No file answer is queued, so this import's dialog is cancelled.
    proCmd.importChordPro(SongCommands::ChordProKind::Pro);
    ASSERT_EQ(proHost.dlg.fileRequests.size(), 1u);
    EXPECT_EQ(proHost.dlg.fileRequests[0].filter, host.dlg.fileRequests[1].filter);
    // The first import after start opens in the songs folder.
    EXPECT_EQ(proHost.dlg.fileRequests[0].directory, proHost.readFolder("SEOpen", "OpenDir"));
    EXPECT_FALSE(proHost.dlg.fileRequests[0].directory.isEmpty());
    EXPECT_EQ(proHost.undoClears, 0);  // cancelled: nothing happened
}

}  // namespace
