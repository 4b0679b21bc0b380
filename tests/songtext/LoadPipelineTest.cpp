/*
 * Checks each step of song loading on its own and then the whole Open and recent-list pipelines.
 * Most steps edit a QStringList in place: trimLines, supplyDatabaseLine, findNoTagLyricLines and
 * findStartEnd. findNoTagLines returns a new list. takeHeader removes header lines from anywhere
 * and returns a FoundHeader, which applyInfo then folds into an existing SongHeader. The last
 * group builds a file with SongFile and LineFile and opens it again, expecting the same header,
 * body and bytes; show labels each failing case with its input.
 */
#include "platform/LineFile.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;
using tavrel::platform::LineFile;

namespace {

using tavrel::test::show;

TEST(LoadSteps, TrimTheLinesCutsOnlyTrailingBlanksAndControls)
{
    // Tab and control characters count as trailing junk, so "b\t\x01" becomes "b". An all-blank
    // line ends up empty, and leading blanks stay.
    QStringList lines{"a  ", "b\t\x01", "  c", "", "   ", "[G]x "};
    SongLoader::trimLines(lines);
    EXPECT_EQ(lines, (QStringList{"a", "b", "  c", "", "", "[G]x"}));
}

TEST(LoadSteps, CheckForDBLooksOnlyAtTheSeventhAndEighthLine)
{
    const QString db = "{cdb:Mine.dat|4str}";
    struct Case {
        QStringList in;
        bool appended;
    };
    const QStringList six{"1", "2", "3", "4", "5", "6"};
    // Indices are zero-based: six + {db} puts the line at index 6 (the seventh line), and six +
    // {"7", db} puts it at index 7. Both are left alone. At index 8 or index 0 the line is not
    // recognised, so the default is appended anyway.
    const Case cases[] = {
        {{}, true},
        {{"only a body"}, true},
        {six + QStringList{db}, false},
        {six + QStringList{"7", db}, false},
        {six + QStringList{"7", "8", db}, true},
        {QStringList{db} + six, true},
    };
    for (const Case &c : cases) {
        QStringList lines = c.in;
        SongLoader::supplyDatabaseLine(lines);
        // The default is always appended at the end, never inserted where the search looked.
        if (c.appended)
            EXPECT_EQ(lines, c.in + QStringList{SongLoader::DefaultDatabaseLine}) << show(c.in);
        else
            EXPECT_EQ(lines, c.in) << show(c.in);
    }
}

TEST(LoadSteps, FindNoTagLyricLinesWrapsOnlyPlainLines)
{
    struct Case {
        QString in, out;
    };
    // Compare "{c:Verse:}" and "{c:prechorus}", which stay as they are, with "{c:Coda}", which is
    // wrapped. Block markers such as "{solb}" are wrapped here too; findStartEnd unwraps them
    // later.
    const Case cases[] = {
        {"Amazing grace", "{ll:Amazing grace}"},
        {"", ""},
        {"[G]Far a[C]way", "[G]Far a[C]way"},
        {"{c:Verse:}", "{c:Verse:}"},
        {"{c:Coda}", "{ll:{c:Coda}}"},
        {"sing the chorus now", "sing the chorus now"},  // a section word keeps a lyric as it is
        {"| G | C |", "| G | C |"},
        {"-----", "-----"},
        {"{comment:Softly}", "{comment:Softly}"},
        {"{cl:G C D}", "{cl:G C D}"},
        {"{ll:already}", "{ll:already}"},
        {"{c:;line}", "{c:;line}"},
        {"{c:prechorus}", "{c:prechorus}"},
        {"{solb}", "{ll:{solb}}"},
        {"cv:G 3 2 0 0 0 3", "cv:G 3 2 0 0 0 3"},
        {"{Title: Amazing}", "{ll:{Title: Amazing}}"},
    };
    for (const Case &c : cases) {
        QStringList lines{c.in};
        SongLoader::findNoTagLyricLines(lines);
        EXPECT_EQ(lines, QStringList{c.out}) << c.in.toStdString();
    }
}

TEST(LoadSteps, FindStartEndUnwrapsLyricBlocks)
{
    // Only the markers and the lines between {solb} and {eolb} lose their {ll:...} wrapper.
    // "{ll:before}" and "{ll:after}" lie outside the block and keep theirs.
    QStringList lines{"{ll:before}", "{ll:{solb}}", "{ll:one}", "[G]two", "{ll:{eolb}}", "{ll:after}"};
    SongLoader::findStartEnd(lines);
    EXPECT_EQ(lines, (QStringList{"{ll:before}", "{solb}", "one", "[G]two", "{eolb}", "{ll:after}"}));

    // A line in a block that was never wrapped still loses its first "}".
    QStringList kept{"{ll:{solb}}", "{c:Verse}", "{ll:{eolb}}"};
    SongLoader::findStartEnd(kept);
    EXPECT_EQ(kept, (QStringList{"{solb}", "{c:Verse", "{eolb}"}));
}

TEST(LoadSteps, FindNoTagLinesCopiesBlocksAndWrapsTheRest)
{
    struct Case {
        QStringList in, out;
    };
    // Unlike findNoTagLyricLines, this step wraps a bar line such as "| G |". Lines between
    // {sot}/{eot}, {scv}/{ecv} and {solb}/{eolb} are copied unchanged, and so are the markers
    // themselves.
    const Case cases[] = {
        {{"plain", "", "[G]x", "| G |"}, {"{ll:plain}", "", "[G]x", "{ll:| G |}"}},
        {{"{sot}", "e|--3--|", "plain tab", "{eot}", "after"},
         {"{sot}", "e|--3--|", "plain tab", "{eot}", "{ll:after}"}},
        // An unterminated block runs to the end.
        {{"{sot}", "a", "b"}, {"{sot}", "a", "b"}},
        {{"{scv}", "cv:G 3 2 0 0 0 3", "{ecv}", "x"}, {"{scv}", "cv:G 3 2 0 0 0 3", "{ecv}", "{ll:x}"}},
        {{"{solb}", "words", "{eolb}", "words"}, {"{solb}", "words", "{eolb}", "{ll:words}"}},
        {{"{c:Chorus}", "{soc}", "{comment:hi}", "{cl:G}", "{c:;line}"},
         {"{c:Chorus}", "{soc}", "{comment:hi}", "{cl:G}", "{c:;line}"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SongLoader::findNoTagLines(c.in), c.out) << show(c.in);
}

TEST(TakeHeader, TakesHeaderLinesFromAnywhereTopmostWins)
{
    QStringList lines{"{t:Upper}", "[G]body", "{k: A }", "{t:Lower}", "{st:Someone}", "{ccli:123}",
                      "{cr:(c) 2020}", "{b:100}", "{cdb:Chord.dat|6str}"};
    const FoundHeader info = SongLoader::takeHeader(lines);
    EXPECT_EQ(lines, QStringList{"[G]body"});
    EXPECT_EQ(info.header.title, "Upper");
    EXPECT_EQ(info.header.author, "Someone");
    EXPECT_EQ(info.header.key, "A");
    EXPECT_EQ(info.header.copyright, "(c) 2020");
    EXPECT_EQ(info.header.tempo, "100");
    EXPECT_EQ(info.header.ccli, "123");
    // No {ca:} line is present, so capoFound stays false and applyInfo would keep the previous
    // capo.
    EXPECT_FALSE(info.capoFound);
    EXPECT_EQ(info.database, QString("Chord.dat|6str"));
}

TEST(TakeHeader, CapoLinesAndTheCapoList)
{
    struct Case {
        QString line;
        QString value;  // as found
        QString item;   // selected item, empty for none
    };
    // The found value is normalised to "Capo N" whether the line says "2" or "Capo 2". Compare
    // "{ca:Capo 11}", which is found but matches no list item, so capoText gives "". An empty
    // "{ca:}" yields "Capo" with no item.
    const Case cases[] = {
        {"{ca:2}", "Capo 2", "Capo 2"},
        {"{ca: 3}", "Capo 3", "Capo 3"},
        {"{ca:Capo 2}", "Capo 2", "Capo 2"},
        {"{ca:Capo 11}", "Capo 11", ""},
        {"{ca:10}", "Capo 10", "Capo 10"},
        {"{ca:}", "Capo", ""},
    };
    for (const Case &c : cases) {
        QStringList lines{c.line};
        const FoundHeader info = SongLoader::takeHeader(lines);
        EXPECT_TRUE(lines.isEmpty());
        ASSERT_TRUE(info.capoFound) << c.line.toStdString();
        EXPECT_EQ(info.capo, c.value) << c.line.toStdString();
        // Starting from capo 5 shows that a found capo line replaces the earlier selection even
        // when it selects nothing.
        SongHeader base;
        base.capo = 5;
        EXPECT_EQ(tavrel::songtext::capoText(SongLoader::applyInfo(info, base).capo), c.item) << c.line.toStdString();
    }
    // Without a capo line the list keeps its selection.
    QStringList none{"x"};
    SongHeader base;
    base.capo = 5;
    // With no capo line, applyInfo leaves base.capo at 5.
    EXPECT_EQ(tavrel::songtext::capoText(SongLoader::applyInfo(SongLoader::takeHeader(none), base).capo), "Capo 5");
}

TEST(TakeHeader, DatabaseSpellingsAndTheirSplit)
{
    // The value as written is kept beside the cleaned one: the name it gives
    // is the one a database made with blanks or dashes is found by, the
    // cleaned name the one older songs were read by.
    struct Case {
        // crdDb is the normalised "name.dat|instrument" form, and asWritten is the name part of
        // the raw value before cleaning.
        QString line, crdDb, database, instrument, asWritten, cleanedName;
    };
    // Take "{cdb:G-C-E-A}": the dashes go, giving "GCEA", and ".dat|4str" is added. In
    // "{cdb:Drop-D.dat|6 str}" the blank inside the instrument is also removed, giving "6str".
    const Case cases[] = {
        {"{cdb:Chord.dat|6str}", "Chord.dat|6str", "Chord", "6str", "Chord", "Chord"},
        {"{cdb:G-C-E-A}", "GCEA.dat|4str", "GCEA", "4str", "G-C-E-A", "GCEA"},
        {"{cdb:D, G, B, E}", "DGBE.dat|4str", "DGBE", "4str", "D, G, B, E", "DGBE"},
        {"{cdb:GCEA Low G}", "GCEALow.dat|4str", "GCEALow", "4str", "GCEA Low G", "GCEALow"},
        {"{cdb:Jazz.dat}", "Jazz.dat", "Jazz", "Jazz.dat", "Jazz", "Jazz"},
        {"{cdb:Open D.dat|6str}", "OpenD.dat|6str", "OpenD", "6str", "Open D", "OpenD"},
        {"{cdb:Drop-D.dat|6 str}", "DropD.dat|6str", "DropD", "6str", "Drop-D", "DropD"},
        {"{cdb:}", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        QStringList lines{c.line};
        const FoundHeader info = SongLoader::takeHeader(lines);
        ASSERT_TRUE(info.database.has_value());
        EXPECT_EQ(*info.database, c.crdDb) << c.line.toStdString();
        // splitDatabase separates the name before ".dat" from the instrument after "|", as the
        // expected pairs show.
        const auto split = SongLoader::splitDatabase(*info.database);
        EXPECT_EQ(split.database, c.database) << c.line.toStdString();
        EXPECT_EQ(split.instrument, c.instrument) << c.line.toStdString();
        ASSERT_TRUE(info.databaseAsWritten.has_value());
        const QString asWritten = SongLoader::splitDatabase(*info.databaseAsWritten).database;
        EXPECT_EQ(asWritten, c.asWritten) << c.line.toStdString();
        // Cleaning the as-written name must give the same name that crdDb carries, as in "Open D"
        // becoming "OpenD".
        EXPECT_EQ(SongLoader::cleanedDatabaseName(asWritten), c.cleanedName) << c.line.toStdString();
    }
}

TEST(TakeHeader, ValueComesFromAfterTheTagEvenWithStraySpaces)
{
    // Leading blanks before a tag and blanks after its brace must not shift the value.
    QStringList lines{"  {t:Song}", "{k:G}   ", "{ca:2}  "};
    // The value is read from just after the tag's colon, so leading blanks before "{" and trailing
    // blanks after "}" change neither the value nor the removal of the line.
    const FoundHeader info = SongLoader::takeHeader(lines);
    EXPECT_EQ(info.header.title, "Song");
    EXPECT_EQ(info.header.key, "G");
    EXPECT_TRUE(info.capoFound);
    EXPECT_EQ(info.capo, QString("Capo 2"));
    EXPECT_TRUE(lines.isEmpty());
}

TEST(OpenPipeline, BodyOnlyFileGetsDefaultsAndWrappedLines)
{
    // No header or database line is present, so the result equals a default SongHeader with "Capo
    // 0" and the "Chord.dat|6str" database. The trailing blanks on the first line are trimmed
    // before it is wrapped.
    const LoadedSong song = SongLoader::open({"Amazing grace  ", "[G]how [C]sweet", "", "{c:Coda}"});
    EXPECT_EQ(song.header, SongHeader{});
    EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), "Capo 0");
    EXPECT_EQ(song.database, QString("Chord.dat|6str"));
    EXPECT_EQ(song.body, (QStringList{"{ll:Amazing grace}", "[G]how [C]sweet", "", "{ll:{c:Coda}}"}));
}

TEST(OpenPipeline, LyricBlockSurvivesWhileTheSameLineOutsideIsWrapped)
{
    // The identical text is kept bare inside {solb}/{eolb} and wrapped outside, so block tracking
    // decides the outcome, not the text.
    const LoadedSong song = SongLoader::open({"{solb}", "Softly now", "{eolb}", "Softly now"});
    EXPECT_EQ(song.body, (QStringList{"{solb}", "Softly now", "{eolb}", "{ll:Softly now}"}));
}

TEST(OpenPipeline, DoubledAndMissingHeaderLines)
{
    // For both title and key the first occurrence wins and the later duplicate is dropped, not
    // left in the body. Capo 11 leaves no list item selected.
    const LoadedSong song =
        SongLoader::open({"{t:First}", "{t:Second}", "{k:D}", "{k:E}", "{ca:Capo 11}", "[D]x"});
    EXPECT_EQ(song.header.title, "First");
    EXPECT_EQ(song.header.key, "D");
    EXPECT_EQ(song.header.author, "");
    EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), "");  // no such item: nothing selected
    EXPECT_EQ(song.body, QStringList{"[D]x"});
}

TEST(OpenPipeline, SavedSongComesBackByteForByte)
{
    SongHeader h;
    h.title = "Far Away";
    h.author = "A. Writer";
    h.copyright = "(c) 2021";
    h.ccli = "7654321";
    h.key = "G";
    h.tempo = "92";
    h.capo = 2;
    const QStringList body{"{c:Verse 1:}", "[G]Far a[C]way [G]home", "{ll:Just words}", "",
                           "{soc}", "[C]Sing [G]out", "{eoc}", "{solb}", "Plain lyric", "{eolb}",
                           "{sot}", "e|--0--3--|", "{eot}", "{scv}", "cv:G 3 2 0 0 0 3", "{ecv}",
                           "{comment:Slowly}", "{cl:G C D}", "{c:;line}",
                           QString::fromUtf8("{ll:Stra\xc3\x9f" "e \xce\xa9 \xe2\x99\xab}")};
    // The body mixes every block kind with a UTF-8 lyric containing multibyte characters. This
    // checks encode/decode and the whole Open pipeline without loss, and the second build must
    // reproduce the saved bytes exactly.
    const QByteArray saved = LineFile::encode(SongFile::build(h, "Chord.dat", "6str", body));
    const LoadedSong song = SongLoader::open(LineFile::decode(saved));
    EXPECT_EQ(song.header, h);
    EXPECT_EQ(song.body, body);
    EXPECT_EQ(song.database, QString("Chord.dat|6str"));
    EXPECT_EQ(LineFile::encode(SongFile::build(song.header, "Chord.dat", "6str", song.body)), saved);
}

// The recent-files list maps ChordPro spellings first, then cleans the song
// as Open does: no capo line gives Capo 0, whatever was shown before, and bar
// lines and trailing blanks go as they go on Open.
TEST(RecentPipeline, MapsChordProThenCleansAsOpenDoes)
{
    // ChordPro long forms are mapped first: "{title:}" fills the title, "{artist:}" fills the
    // author and "{start_of_chorus}" becomes "{soc}". After that the usual trimming and wrapping
    // apply.
    const LoadedSong song = SongLoader::openRecent(
        {"{title: New}", "{artist: Someone}", "| G | C |  ", "words  ", "{start_of_chorus}", "{eoc}"});
    EXPECT_EQ(song.header.title, "New");
    EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), "Capo 0");
    EXPECT_EQ(song.database, QString("Chord.dat|6str"));
    EXPECT_EQ(song.header.author, "Someone");
    EXPECT_EQ(song.body, (QStringList{"{ll:| G | C |}", "{ll:words}", "{soc}", "{eoc}"}));
    // dropped collects input lines the recent-list path discarded; here every line is mapped or
    // kept.
    EXPECT_TRUE(song.dropped.isEmpty());
}

// A line the user wrote in the format's own spelling below the header
// ("{key: A}" before the last chorus) stays through the recent list just as
// Open keeps it; the header is the saved one.
TEST(RecentPipeline, ALaterHeaderLineOfTheUserStays)
{
    // The saved header sits in the first eight lines, with empty values and "{ca:Capo 0}". The
    // ChordPro-spelled lines come later inside the body.
    const QStringList file{"{t:Rising}", "{st:}", "{cr:}", "{ccli:}", "{k:}", "{b:90}", "{ca:Capo 0}",
                           "{cdb:Chord.dat|6str}", "[G]Low [C]verse", "{key: A}", "{tempo: 100}",
                           "{title: Rising, reprise}", "[A]High"};
    const LoadedSong opened = SongLoader::open(file);
    const LoadedSong recent = SongLoader::openRecent(file);
    // openRecent must reach the same header as open. The later "{key: A}" overrides nothing and
    // survives only as a wrapped lyric.
    EXPECT_EQ(recent.header, opened.header);
    EXPECT_EQ(recent.header.title, "Rising");
    EXPECT_EQ(recent.header.key, "");
    EXPECT_EQ(recent.header.tempo, "90");
    EXPECT_EQ(recent.body, (QStringList{"[G]Low [C]verse", "{ll:{key: A}}", "{ll:{tempo: 100}}",
                                        "{ll:{title: Rising, reprise}}", "[A]High"}));
    EXPECT_EQ(recent.body, opened.body);
}

TEST(HostileInput, EmptyHugeAndControlFilledInputsStayWhole)
{
    // An empty input still gets the default database line, and the body stays empty.
    const LoadedSong empty = SongLoader::open({});
    EXPECT_TRUE(empty.body.isEmpty());
    EXPECT_EQ(empty.database, QString("Chord.dat|6str"));

    // A lone "{" or "}" or a tag with nothing after it must not read past the line.
    const LoadedSong odd = SongLoader::open({"{t:", "{", "}", "{ca:", "{cdb:", "\x01\x02"});
    EXPECT_EQ(odd.header.title, "");
    EXPECT_EQ(odd.body, (QStringList{"{ll:{}", "{ll:}}", ""}));  // control-only line trims to empty

    // Every line a header line: all consumed, the first one wins, nothing quadratic.
    QStringList many;
    // One hundred thousand title lines check that removing header lines scales to large input;
    // "Title 0" must win.
    for (int i = 0; i < 100000; ++i)
        many << QStringLiteral("{t:Title %1}").arg(i);
    const LoadedSong song = SongLoader::open(many);
    EXPECT_EQ(song.header.title, "Title 0");
    EXPECT_TRUE(song.body.isEmpty());
}

}  // namespace
