/*
 * Checks that ChordProImport::import turns the lines of a ChordPro file into a LoadedSong: header
 * fields, a chord database entry, the body lines the song keeps, and the directives it drops with
 * their counts. Input comes either from a fixture read through LineFile or from lines written in
 * the test. The whole header, body and dropped list are compared, so any line kept, moved or lost
 * shows up.
 */
#include "platform/LineFile.h"
#include "songtext/ChordProImport.h"
#include "support/TestEnv.h"
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::test::TestEnv;

namespace {

TEST(ChordProImport, WholeSongGivesHeaderFieldsAndBody)
{
    const QStringList file =
        tavrel::platform::LineFile::load(TestEnv::fixture("chordpro-full-song.chopro"));
    const LoadedSong song = ChordProImport::import(file);
    EXPECT_EQ(song.header.title, "Morning Road");
    EXPECT_EQ(song.header.author, "Words by J. Doe");
    EXPECT_EQ(song.header.key, "G");
    EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), "Capo 2");
    EXPECT_EQ(song.header.tempo, "96");
    EXPECT_EQ(song.header.copyright, "2024 Example Music");
    EXPECT_EQ(song.header.ccli, "");
    EXPECT_EQ(song.database, QString("Chord.dat|6str"));
    const QStringList body{
        "{comment: Play softly}",
        "{c:Verse 1}",
        "[G]Down the morning [C]road",
        "[G]Walking [D]slow",
        "",
        "{soc}",
        "[C]Sing it [G]loud",
        "[D]Sing it [G]now",
        "{eoc}",
        "{c:Intro}",
        "{ll:Just a plain line}",
        "{comment:Play it twice}",
        "{soc}",
        "{eoc}",
    };
    EXPECT_EQ(song.body, body);
    // Each dropped directive is listed once with its count, in name order here; np and new_page
    // are counted apart, so the two spellings are not merged.
    EXPECT_EQ(song.dropped, (QList<DroppedDirective>{{"artist", 1}, {"define", 1}, {"new_page", 1}, {"np", 1},
                                                     {"time", 1}, {"unknown_thing", 1}}));
}

TEST(ChordProImport, ImportDoesNotTrimAndKeepsAnOwnDatabaseLine)
{
    // The upper title is the title; the lower one stays in the song, as a label.
    const LoadedSong song = ChordProImport::import(
        {"{title:Song}", "1", "2", "3", "4", "5", "{cdb:G-C-E-A}", "words  ", "{Title: X}"});
    EXPECT_EQ(song.header.title, "Song");
    // The cdb value G-C-E-A gives a database named from its notes without the dashes, GCEA.dat,
    // and its four notes give 4str.
    EXPECT_EQ(song.database, QString("GCEA.dat|4str"));
    EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), "Capo 0");
    // Plain lines come back wrapped as {ll:...} with their trailing spaces kept; the second title,
    // written {Title: X}, still counts as a title and becomes {comment:X} without its leading
    // space.
    EXPECT_EQ(song.body, (QStringList{"{ll:1}", "{ll:2}", "{ll:3}", "{ll:4}", "{ll:5}",
                                      "{ll:words  }", "{comment:X}"}));
}

// Songs that change key or tempo on the way: the header takes the first value,
// and every later one stays where it was written, as a label.
TEST(ChordProImport, ALaterKeyTempoOrTitleStaysInTheSongAsALabel)
{
    // Each case pairs a file with the header and body import should give; what names the case in
    // the failure trace.
    struct Case {
        const char *what;
        QStringList file;
        SongHeader header;
        QStringList body;
    };
    SongHeader changing;
    changing.title = "Rising";
    changing.key = "G";
    changing.tempo = "90";
    changing.capo = 2;
    // latest keeps the title and capo of changing but has key D, since the empty {key:} before it
    // names nothing, and no tempo, since the only tempo given is empty.
    SongHeader latest = changing;
    latest.key = "D";
    latest.tempo = "";
    const Case cases[] = {
        {"key, tempo and capo change",
         {"{title: Rising}", "{key: G}", "{tempo: 90}", "{capo: 2}", "[G]Low [C]verse", "{key: A}", "{tempo: 100}",
          "{capo: 4}", "[A]High [D]chorus"},
         changing,
         {"[G]Low [C]verse", "{comment:Key: A}", "{comment:Tempo: 100}", "{comment:Capo: 4}", "[A]High [D]chorus"}},
        {"a second title without a new song",
         {"{title: Rising}", "{key: G}", "{tempo: 90}", "{capo: 2}", "[G]Low", "{title: Rising, reprise}", "[G]Again"},
         changing,
         {"[G]Low", "{comment:Rising, reprise}", "[G]Again"}},
        // An empty value names nothing; a repeated value changes nothing.
        {"an empty key before the real one, a repeated tempo",
         {"{title: Rising}", "{key:}", "{capo: 2}", "{key: D}", "[D]Words", "{key: D}", "{tempo:}"},
         latest,
         {"[D]Words"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const LoadedSong song = ChordProImport::import(c.file);
        EXPECT_EQ(song.header, c.header) << song.header.key.toStdString() << " " << song.header.tempo.toStdString();
        EXPECT_EQ(song.body, c.body);
        // None of these files holds a directive that import drops.
        EXPECT_TRUE(song.dropped.isEmpty());
    }
}

}  // namespace
