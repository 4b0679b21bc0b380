#include "platform/LineFile.h"
#include "songtext/ChordProImport.h"
#include "support/TestEnv.h"
#include "LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::test::TestEnv;

namespace {

QStringList mapped(QStringList lines)
{
    ChordProImport::ReplaceAllTags(lines);
    ChordProImport::DeleteTheLine(lines);
    return lines;
}

TEST(ChordProImport, AliasesAndDroppedDirectivesLineByLine)
{
    struct Case {
        QString in;
        QStringList out;
    };
    const Case cases[] = {
        {"{title: Amazing}", {"{t: Amazing}"}},
        {"{Title: Amazing}", {"{Title: Amazing}"}},  // the alias test is exact
        {"{subtitle: Someone}", {"{st: Someone}"}},
        {"{start_of_chorus}", {"{soc}"}},
        {"{end_of_chorus}", {"{eoc}"}},
        {"{soc: Chorus}", {"{soc Chorus}"}},
        {"{start_of_tab}", {"{sot}"}},
        {"{start_of_verse}", {"{sov}"}},
        {"{end_of_bridge}", {"{eob}"}},
        {"{capo: 3}", {"{ca: 3}"}},
        {"{capo 3}", {"{ca: 3}"}},
        {"{c: Chorus}", {"{c:Chorus}"}},
        {"{c:   Verse 2}", {"{c:Verse 2}"}},
        {"{c: Play softly}", {"{comment:Play softly}"}},
        {"{gc: Capo up}", {"{comment: Capo up}"}},
        {"{comment:Verse 1}", {"{c:Verse 1}"}},
        {"{comment:INTRO}", {"{c:Intro}"}},
        {"{pre chorus}", {"{c:Pre-Chorus}"}},
        {"{tempo: 120}", {"{b: 120}"}},
        {"{metronome: 80}", {"{b: 80}"}},
        {"{copyright: Me}", {"{cr: Me}"}},
        {"{meta: artist Someone}", {}},
        {"{meta:key G}", {"{key G}"}},  // "{key" ran before "{meta:" made it
        {"{artist: Someone}", {}},
        {"{define: G base-fret 1 frets 3 2 0 0 0 3}", {}},
        {"{new_page}", {}},
        {"{np}", {}},
        {"watch the {time go by", {}},
        {"{footer: x}", {}},
        {"[G]Plain words", {"[G]Plain words"}},
        {"{unknown: thing}", {"{unknown: thing}"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mapped({c.in}), c.out) << c.in.toStdString();
}

TEST(ChordProImport, ExactTestButCaseFreeReplacement)
{
    // Once "{title" occurs in its own spelling every other spelling goes too;
    // "{key:" later finds nothing because "{key" already took it.
    EXPECT_EQ(mapped({"{title: A}", "{TITLE: B}", "{KEY: C}"}),
              (QStringList{"{t: A}", "{t: B}", "{KEY: C}"}));
    EXPECT_EQ(mapped({"{Key: C}", "{key: D}"}), (QStringList{"{k: C}", "{k: D}"}));
}

TEST(ChordProImport, CheckForSpaceKeepsWhatStandsBeforeTheDirective)
{
    QStringList lines{"{c: Verse 2}", "{c: Softly}", "x {c: Chorus}"};
    ChordProImport::CheckForSpace(lines);
    EXPECT_EQ(lines, (QStringList{"{c:Verse 2}", "{c: Softly}", "x {c:Chorus}"}));
}

TEST(ChordProImport, WholeSongGivesHeaderFieldsAndBody)
{
    const QStringList file =
        tavrel::platform::LineFile::load(TestEnv::fixture("chordpro-full-song.chopro"));
    const LoadedSong song = ChordProImport::import(file);
    EXPECT_EQ(song.header.title, "Morning Road");
    EXPECT_EQ(song.header.author, "Words by J. Doe");
    EXPECT_EQ(song.header.key, "G");
    EXPECT_EQ(song.header.capo, "Capo 2");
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
        "{ll:{unknown_thing: value}}",
        "{ll:Just a plain line}",
        "{comment:Play it twice}",
        "{soc Chorus}",
        "{eoc}",
    };
    EXPECT_EQ(song.body, body);
}

TEST(ChordProImport, ImportDoesNotTrimAndKeepsAnOwnDatabaseLine)
{
    // "{Title: X}" is mapped too because "{title" occurs in its own spelling,
    // and the upper title line wins.
    const LoadedSong song = ChordProImport::import(
        {"{title:Song}", "1", "2", "3", "4", "5", "{cdb:G-C-E-A}", "words  ", "{Title: X}"});
    EXPECT_EQ(song.header.title, "Song");
    EXPECT_EQ(song.database, QString("GCEA.dat|4str"));
    EXPECT_EQ(song.header.capo, "Capo 0");
    EXPECT_EQ(song.body, (QStringList{"{ll:1}", "{ll:2}", "{ll:3}", "{ll:4}", "{ll:5}",
                                      "{ll:words  }"}));
}

}  // namespace
