/*
 * Tests ChordProDirectives::map, which rewrites a list of lines in place into the program's short
 * directive forms and returns a list of what it left out, and droppedMessage, which turns that
 * list into the text shown to the user. The expected lists show that one input line can give no
 * line, one line or two, and that a line can move: an artist line ends up first as "{st:". The
 * Source argument decides how much of what was typed survives; the SongFile source keeps spellings
 * and unknown directives that the ChordPro source drops or rewrites.
 */
#include "songtext/ChordProDirectives.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

// Takes the lines by value, so a case can pass a braced list; the dropped list that map returns is
// discarded here.
QStringList mapped(QStringList lines, ChordProDirectives::Source source = ChordProDirectives::Source::ChordPro)
{
    ChordProDirectives::map(lines, source);
    return lines;
}

// Each case maps one line. An empty out list means the line was removed, and two entries mean it
// was split, as a block start with chord text after it becomes the start plus a comment line.
TEST(ChordProDirectives, DirectivesMatchTheirWholeNameInAnyCase)
{
    struct Case {
        QString in;
        QStringList out;
    };
    const Case cases[] = {
        {"{title: Amazing}", {"{t: Amazing}"}},
        {"{Title: Amazing}", {"{t: Amazing}"}},
        {"{TITLE:Amazing}", {"{t:Amazing}"}},
        {"{title My Song}", {"{t: My Song}"}},
        {"{title: \"Quoted Song\"}", {"{t:Quoted Song}"}},
        {"{titles: center}", {}},  // a layout directive, not "{t"
        {"{subtitle: Someone}", {"{st: Someone}"}},
        {"{sorttitle: Song, The}", {}},
        {"{key: G}", {"{k: G}"}},
        {"{keys: G}", {}},
        {"{tempo: 120}", {"{b: 120}"}},
        {"{metronome: 80}", {"{b: 80}"}},
        {"{copyright: Me}", {"{cr: Me}"}},
        {"{capo: 3}", {"{ca: 3}"}},
        {"{capo 3}", {"{ca: 3}"}},
        {"{start_of_chorus}", {"{soc}"}},
        {"{end_of_chorus}", {"{eoc}"}},
        {"{End_Of_Verse}", {"{eov}"}},
        {"{soc: Chorus}", {"{soc}"}},  // the block start shows "Chorus" already
        // A label stands after the block's own heading, on its line.
        {"{soc: Chorus 2}", {"{soc} 2"}},
        {"{start_of_verse: Verse 1}", {"{sov} 1"}},
        {"{start_of_verse label=\"Verse 2\"}", {"{sov} 2"}},
        {"{start_of_verse: label=\"Coda\"}", {"{sov}: Coda"}},
        {"{start_of_verse label='verse' align=left}", {"{sov}"}},
        {"{start_of_chorus label=\"Chorus (x2)\" align=\"center\"}", {"{soc} (x2)"}},
        {"{start_of_verse: Verses}", {"{sov}: Verses"}},
        {"{start_of_chorus: [G]Sing}", {"{soc}", "{comment:[G]Sing}"}},
        {"{start_of_bridge}", {"{sob}"}},
        {"{start_of_tab: Riff}", {"{sot}: Riff"}},
        {"{start_of_grid: 4x4 Intro}", {"{sot}: Intro"}},
        {"{start_of_grid shape=\"4x4\"}", {"{sot}"}},
        {"{soc} x2", {"{soc} x2"}},
        {"{eog}", {"{eot}"}},
        {"{start_of_abc}", {}},  // no end: its lines would stay
        {"{start_of_intro}", {"{c:Intro}"}},
        {"{start_of_textblock align=right flush=right}", {}},
        {"{start_of_solo label=\"Solo\" align=center}", {"{comment:Solo}"}},
        {"{start_of_coda: Coda}", {"{comment:Coda}"}},
        {"{chorus}", {"{c:Chorus}"}},
        {"{chorus: Final}", {"{c:Chorus Final}"}},
        {"{c: Chorus}", {"{c:Chorus}"}},
        {"{c:   Verse 2}", {"{c:Verse 2}"}},
        {"{c: Play softly}", {"{comment:Play softly}"}},
        {"{c:Play softly}", {"{comment:Play softly}"}},
        {"{c: Chorus} x2", {"{c:Chorus x2}"}},
        // An intro's or outro's words are its chords: other words make it a comment.
        {"{c: Intro: G C D7 x2}", {"{c:Intro: G C D7 x2}"}},
        {"{c: Intro - [Am] [F/C] (x2)}", {"{c:Intro - [Am] [F/C] (x2)}"}},
        {"{c: Intro riff}", {"{comment:Intro riff}"}},
        {"{c: Outro, slowly}", {"{comment:Outro, slowly}"}},
        {"{start_of_intro: Intro Bass}", {"{comment:Intro Bass}"}},
        // Markup is left out; a line of nothing else goes.
        {"[G]Some <b>bold</b> <span color=\"red\">words</span>", {"[G]Some bold words"}},
        {"<img src='a.png' scale='20%' dy='-55'/>", {}},
        {"{comment: <img src=\"a.png\"/>}", {}},
        {"{c: <i>Softly</i>}", {"{comment:Softly}"}},
        {"a < b and c > d", {"a < b and c > d"}},
        {"{c:;line}", {"{c:;line}"}},
        {"{gc: Capo up}", {"{comment:Capo up}"}},
        {"{comment: Play softly}", {"{comment: Play softly}"}},
        {"{comment:Verse 1}", {"{c:Verse 1}"}},
        {"{comment:INTRO}", {"{c:Intro}"}},
        {"{comment: Versed in it}", {"{comment: Versed in it}"}},
        {"{highlight: Loud}", {"{comment:Loud}"}},
        {"{pre chorus}", {"{c:Pre-Chorus}"}},
        {"{c: pre chorus 2}", {"{c:Pre-Chorus 2}"}},
        {"{meta: artist Someone}", {"{st:Someone}"}},
        {"{meta:key G}", {"{k: G}"}},
        {"{meta: title Song}", {"{t: Song}"}},
        {"{artist: Someone}", {"{st:Someone}"}},
        {"{define: G base-fret 1 frets 3 2 0 0 0 3}", {}},
        {"{textsize-ukulele: 12}", {}},
        {"{x_audio: a.mp3}", {}},
        {"{never_heard_of: it}", {}},
        {"{new_page}", {}},
        {"{np}", {}},
        {"  {soc}  ", {"{soc}"}},
        {"{title: Unclosed", {"{t: Unclosed}"}},
        {"watch the {time go by", {"watch the {time go by"}},
        {"[G]Plain {words}", {"[G]Plain {words}"}},
        {"{ll:{title}}", {"{ll:{title}}"}},
        {"{cl:G C D}", {"{cl:G C D}"}},
        {"", {""}},
        {"{", {}},
        {"{a}b}", {}},
        // The format's own comment lines are for the file's writer, never printed.
        {"# arranged by me", {}},
        {"#", {}},
        {"#{soc}", {}},
        {"  # not at the start", {"  # not at the start"}},
        {"[C#]Sharp [F#m]start", {"[C#]Sharp [F#m]start"}},
    };
    // The input is printed on failure, so the failing case can be found among many.
    for (const Case &c : cases)
        EXPECT_EQ(mapped({c.in}), c.out) << c.in.toStdString();
}

// The three define lines differ in case and in having a colon, yet give one entry counted 3, and
// both "#" lines share the "#" entry. Entries keep the order in which their names were first met.
TEST(ChordProDirectives, WhatIsLeftOutIsCountedAndNamedOnce)
{
    QStringList lines{"{define: A}", "{x_a}", "# note", "[G]Words", "{DEFINE: B}", "{meta: artist X}",
                      "{define C}", "# another"};
    const QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::ChordPro);
    // The artist is the author, so it is not among what was left out.
    EXPECT_EQ(lines, (QStringList{"{st:X}", "[G]Words"}));
    // Entries built from name and count leave the other members at their defaults, and equality
    // compares those too.
    EXPECT_EQ(dropped, (QList<DroppedDirective>{{"define", 3}, {"x_a", 1}, {"#", 2}}));
    // Each section is a heading and its entries, with "\r\n" between them and a multiplication
    // sign after each count; the "#" entry reads as comment lines rather than as a directive.
    EXPECT_EQ(ChordProDirectives::droppedMessage(dropped),
              QString::fromUtf8("These directives have no place in a song here and were left out:\r\n"
                                "{define} 3\u00D7, {x_a} 1\u00D7, \"#\" comment lines 2\u00D7"));
    // Nothing left out gives no message text.
    EXPECT_EQ(ChordProDirectives::droppedMessage({}), QString());
}

// Another program's notation goes whole, markers and lines, and is named with
// the number of its lines; without its end it leaves its lines. Tab lines
// stand as typed, markup-like signs included.
TEST(ChordProDirectives, ForeignBlocksGoWithTheirLinesAndTabsStayAsTyped)
{
    // The abc block has an end, the ly block ends with a marker whose name differs from its start,
    // the tab block is the program's own, and the svg block has no end at all.
    QStringList lines{"{start_of_abc}", "X: 1", "D | [K:D] \"G\"GGG |", "{end_of_abc}", "[G]Sung",
                      "{start_of_ly-guitar}", "\\relative c' { c }", "{end_of_ly}",
                      "{start_of_tab}", "B|--<b>--|", "{end_of_tab}", "<b>x</b>",
                      "{start_of_svg}", "<svg/>", "[C]Still here"};
    const QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::ChordPro);
    // Only the abc and ly blocks vanish whole. The tab keeps "<b>" as typed, the loose "<b>x</b>"
    // keeps only its text, and the svg start goes while its line stays.
    EXPECT_EQ(lines, (QStringList{"[G]Sung", "{sot}", "B|--<b>--|", "{eot}", "x", "<svg/>", "[C]Still here"}));
    using K = DroppedDirective::Kind;
    // The fourth member is the number of lines that left with a block, 2 for abc and 1 for ly. The
    // svg start carries none because its line stayed, and the <b> pair on one line is counted once
    // here.
    EXPECT_EQ(dropped, (QList<DroppedDirective>{{"start_of_abc", 1, K::Directive, 2},
                                                {"end_of_abc", 1},
                                                {"start_of_ly-guitar", 1, K::Directive, 1},
                                                {"end_of_ly", 1},
                                                {"<b>", 1, K::Markup},
                                                {"start_of_svg", 1}}));
}

TEST(ChordProDirectives, TheMessageNamesDirectivesAttributesAndMarkupApart)
{
    using K = DroppedDirective::Kind;
    // Sections come in the order directives, attributes, markup, whatever the order of the list:
    // align and flush join under one heading although markup stands between them. "with 14 lines"
    // is added only where a block took lines with it.
    EXPECT_EQ(ChordProDirectives::droppedMessage({{"start_of_abc", 2, K::Directive, 14},
                                                  {"end_of_abc", 2},
                                                  {"align", 2, K::Attribute},
                                                  {"<img>", 6, K::Markup},
                                                  {"flush", 1, K::Attribute}}),
              QString::fromUtf8("These directives have no place in a song here and were left out:\r\n"
                                "{start_of_abc} 2\u00D7 with 14 lines, {end_of_abc} 2\u00D7\r\n"
                                "These layout attributes have no place in a song here and were left out:\r\n"
                                "align 2\u00D7, flush 1\u00D7\r\n"
                                "This markup has no place in a song here and was left out:\r\n"
                                "<img> 6\u00D7"));
    // A list holding only markup gives only the markup section, with no empty heading before it.
    EXPECT_EQ(ChordProDirectives::droppedMessage({{"<b>", 1, K::Markup}}),
              QString::fromUtf8("This markup has no place in a song here and was left out:\r\n<b> 1\u00D7"));
}

TEST(ChordProDirectives, OwnSongFileKeepsItsSpellingsAndUnknownDirectives)
{
    // A song file of our own is opened from the recent-files list through the
    // same mapping, but what the user typed there stays; so does a title below
    // the song's own, which as "{t:" would give way to the topmost one.
    const QStringList in{"{t:Far}", "{c:Coda}", "{c: Play softly}", "{mine}", "{comment:  spaced }",
                         "{artist: X}", "{title: New}", "{soc: Chorus 1}", "#1 in my heart", "{sov}: Coda",
                         "{c:Intro riff}", "<b>as typed</b>", "{start_of_abc}", "X: 1", "{end_of_abc}"};
    QStringList lines = in;
    // The SongFile source keeps "{t:", "{c:Coda}", unknown "{mine}", the spaced comment, "{title:
    // New}", "#1 ...", "{c:Intro riff}" and the markup as typed. It still reduces "{soc: Chorus
    // 1}" to "{soc} 1", turns "{c: Play softly}" into a comment and moves the artist to the top.
    const QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::SongFile);
    EXPECT_EQ(lines, (QStringList{"{st:X}", "{t:Far}", "{c:Coda}", "{comment:Play softly}", "{mine}",
                                  "{comment:  spaced }", "{title: New}", "{soc} 1", "#1 in my heart", "{sov}: Coda",
                                  "{c:Intro riff}", "<b>as typed</b>", "X: 1"}));
    // The abc markers go but "X: 1" stays, so neither entry records lines taken with it.
    EXPECT_EQ(dropped, (QList<DroppedDirective>{{"start_of_abc", 1}, {"end_of_abc", 1}}));
}

}  // namespace
