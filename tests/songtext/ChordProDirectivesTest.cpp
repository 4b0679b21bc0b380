#include "songtext/ChordProDirectives.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

QStringList mapped(QStringList lines, ChordProDirectives::Source source = ChordProDirectives::Source::ChordPro)
{
    ChordProDirectives::map(lines, source);
    return lines;
}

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
        {"{soc: Chorus 2}", {"{soc}", "{c:Chorus 2}"}},
        {"{start_of_verse: Verse 1}", {"{sov}", "{c:Verse 1}"}},
        {"{start_of_verse label=\"Verse 2\"}", {"{sov}", "{c:Verse 2}"}},
        {"{start_of_verse: label=\"Coda\"}", {"{sov}", "{comment:Coda}"}},
        {"{start_of_bridge}", {"{sob}"}},
        {"{start_of_tab: Riff}", {"{sot}", "{comment:Riff}"}},
        {"{start_of_grid: 4x4 Intro}", {"{sot}", "{c:Intro}"}},
        {"{start_of_grid shape=\"4x4\"}", {"{sot}"}},
        {"{eog}", {"{eot}"}},
        {"{start_of_abc}", {}},
        {"{start_of_intro}", {"{c:Intro}"}},
        {"{start_of_coda: Coda}", {"{comment:Coda}"}},
        {"{chorus}", {"{c:Chorus}"}},
        {"{chorus: Final}", {"{c:Chorus Final}"}},
        {"{c: Chorus}", {"{c:Chorus}"}},
        {"{c:   Verse 2}", {"{c:Verse 2}"}},
        {"{c: Play softly}", {"{comment:Play softly}"}},
        {"{c:Play softly}", {"{comment:Play softly}"}},
        {"{c: Chorus} x2", {"{c:Chorus x2}"}},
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
    for (const Case &c : cases)
        EXPECT_EQ(mapped({c.in}), c.out) << c.in.toStdString();
}

TEST(ChordProDirectives, WhatIsLeftOutIsCountedAndNamedOnce)
{
    QStringList lines{"{define: A}", "{x_a}", "# note", "[G]Words", "{DEFINE: B}", "{meta: artist X}",
                      "{define C}", "# another"};
    const QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::ChordPro);
    // The artist is the author, so it is not among what was left out.
    EXPECT_EQ(lines, (QStringList{"{st:X}", "[G]Words"}));
    EXPECT_EQ(dropped, (QList<DroppedDirective>{{"define", 3}, {"x_a", 1}, {"#", 2}}));
    EXPECT_EQ(ChordProDirectives::droppedMessage(dropped),
              QString::fromUtf8("These directives have no place in a song here and were left out:\r\n"
                                "{define} 3\u00D7, {x_a} 1\u00D7, \"#\" comment lines 2\u00D7"));
    EXPECT_EQ(ChordProDirectives::droppedMessage({}), QString());
}

TEST(ChordProDirectives, OwnSongFileKeepsItsSpellingsAndUnknownDirectives)
{
    // A song file of our own is opened from the recent-files list through the
    // same mapping, but what the user typed there stays; so does a title below
    // the song's own, which as "{t:" would give way to the topmost one.
    const QStringList in{"{t:Far}", "{c:Coda}", "{c: Play softly}", "{mine}", "{comment:  spaced }",
                         "{artist: X}", "{title: New}", "{soc: Chorus 1}", "#1 in my heart"};
    QStringList lines = in;
    const QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::SongFile);
    EXPECT_EQ(lines, (QStringList{"{st:X}", "{t:Far}", "{c:Coda}", "{comment:Play softly}", "{mine}",
                                  "{comment:  spaced }", "{title: New}", "{soc}", "{c:Chorus 1}", "#1 in my heart"}));
    EXPECT_TRUE(dropped.isEmpty());
}

}  // namespace
