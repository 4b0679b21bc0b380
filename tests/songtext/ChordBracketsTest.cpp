#include "songtext/ChordBrackets.h"

// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

using namespace tavrel::songtext;

namespace {

struct BracketCase {
    const char *line;
    const char *bracketed;
    const char *restored;
};

// Each line: as the chord collection and the transposer see it, and as it
// comes back afterwards.
const BracketCase kCases[] = {
    {"{c:Intro: G C}", "{c:Intro: [G] [C]}", "{c:Intro: G C}"},
    {"{c:Intro:G C}", "{c:Intro: [G] [C]}", "{c:Intro:G C}"},
    // The colon that was missing stays.
    {"{c:Intro G C}", "{c:Intro: [G] [C]}", "{c:Intro: G C}"},
    {"{c:Intro}", "{c:Intro: []}", "{c:Intro:}"},
    {"{c:Outro:Am F}", "{c:Outro: [Am] [F]}", "{c:Outro:Am F}"},
    {"{c:Outro: Am  F}", "{c:Outro: [Am]  [F]}", "{c:Outro: Am  F}"},
    {"{cl:G C D}", "{cl: [G] [C] [D]}", "{cl:G C D}"},
    {"{cl: G C}", "{cl: [G] [C]}", "{cl: G C}"},
    {"{cl:}", "{cl:}", "{cl:}"},
    // A first name in lower case gets no space and half a bracket pair.
    {"{cl:g C}", "{cl:g] [C]}", "{cl:g C}"},
    // A name the user bracketed already is not bracketed twice; afterwards
    // the label holds bare names like the others.
    {"{c:Intro: [G] C}", "{c:Intro: [G] [C]}", "{c:Intro: G C}"},
    {"{c:Outro [Am7][D] x2}", "{c:Outro: [Am7][D] [x2]}", "{c:Outro: Am7 D x2}"},
    {"{c:Intro: [Em7] [G] [A7sus4]}", "{c:Intro: [Em7] [G] [A7sus4]}", "{c:Intro: Em7 G A7sus4}"},
    // Trailing spaces stay outside the braces and produce no empty chord.
    {"{cl:G C}  ", "{cl: [G] [C]}  ", "{cl:G C}  "},
    {"  {c:Intro: G}", "  {c:Intro: [G]}", "  {c:Intro: G}"},
    // A colon inside a chord name does not hide the label's own colon.
    {"{cl:G C :||}", "{cl: [G] [C] [:||]}", "{cl:G C :||}"},
    // Not labels: left as they are.
    {"[G]Amazing grace", "[G]Amazing grace", "[G]Amazing grace"},
    {"{c:Verse:}", "{c:Verse:}", "{c:Verse:}"},
    {"{c:Introduction}", "{c:Introduction}", "{c:Introduction}"},
    {"{ll:{c:Intro G}}", "{ll:{c:Intro G}}", "{ll:{c:Intro G}}"},
    {"{comment:the {cl:G} line}", "{comment:the {cl:G} line}", "{comment:the {cl:G} line}"},
    {"", "", ""},
};

TEST(BracketChords, BareNamesAreBracketedAndRestored)
{
    QStringList song, bracketed, restored;
    for (const BracketCase &c : kCases) {
        song << QString::fromUtf8(c.line);
        bracketed << QString::fromUtf8(c.bracketed);
        restored << QString::fromUtf8(c.restored);
    }
    QStringList lines = song;
    QStringList bracketList;
    ChordBrackets::bracketChords(lines, bracketList);
    EXPECT_EQ(lines, bracketed);
    EXPECT_FALSE(bracketList.isEmpty());
    ChordBrackets::unbracketChords(lines, bracketList);
    EXPECT_EQ(lines, restored);
    EXPECT_TRUE(bracketList.isEmpty());
}

TEST(BracketChords, RecordsTheLinesThatGotASpace)
{
    QStringList lines = {"{cl:G C}", "{c:Intro G}", "{c:Outro:D}", "{cl: E}", "{c:Intro}"};
    QStringList bracketList;
    ChordBrackets::bracketChords(lines, bracketList);
    // Each record is the line as the space left it, with its index.
    EXPECT_EQ(bracketList,
              (QStringList{"{cl: G C}[0]", "{c:Intro: }[4]", "{c:Outro: D}[2]"}));
}

TEST(BracketChords, OldRecordsNeverTouchTheNextSong)
{
    QStringList first = {"{cl:G C}"};
    QStringList bracketList;
    ChordBrackets::bracketChords(first, bracketList);
    ChordBrackets::unbracketChords(first, bracketList);
    EXPECT_EQ(first, QStringList{"{cl:G C}"});

    // The next song has its own space after the keyword at the same line;
    // a record left over from the first song would strip it.
    QStringList second = {"{cl: G C}"};
    ChordBrackets::bracketChords(second, bracketList);
    ChordBrackets::unbracketChords(second, bracketList);
    EXPECT_EQ(second, QStringList{"{cl: G C}"});
}

TEST(BracketChords, RecordsPointingNowhereAreIgnored)
{
    QStringList lines = {"{cl: G}"};
    QStringList bracketList = {"{cl: G}[7]", "junk", "{cl: G}[x]"};
    ChordBrackets::unbracketChords(lines, bracketList);
    EXPECT_EQ(lines, QStringList{"{cl: G}"});
    EXPECT_TRUE(bracketList.isEmpty());
}

TEST(BracketChords, GetIntroBracketsEveryWordNotBracketedYet)
{
    EXPECT_EQ(ChordBrackets::bracketWords("{c:Intro: G C}"), "[{c:Intro:] [G] [C}]");
    EXPECT_EQ(ChordBrackets::bracketWords("a  b"), "[a]  [b]");
    EXPECT_EQ(ChordBrackets::bracketWords(" x "), " [x] ");
    EXPECT_EQ(ChordBrackets::bracketWords(""), "");
    EXPECT_EQ(ChordBrackets::bracketWords("{c:Intro: [G] C [D]}"), "[{c:Intro:] [G] [C] [D]}");
}

TEST(GrabChords, NamesLineByLineWithAnEmptyEntryAfterEach)
{
    struct Case {
        QStringList lines;
        QStringList names;
    };
    const Case cases[] = {
        {{"[G]Far a[C]way [G]home"}, {"G", "C", "G", ""}},
        {{"no", "chords", "here"}, {"", "", ""}},
        {{"[G][C]word"}, {"G", "C", ""}},
        // Back to back, every name of the run counts, wherever it stands.
        {{"[C][Dm7][Em][F]"}, {"C", "Dm7", "Em", "F", ""}},
        {{"la [Bm7][F#m7][G#m7][Amaj7] la"}, {"Bm7", "F#m7", "G#m7", "Amaj7", ""}},
        {{"end [A][B] [C][D][E][F]"}, {"A", "B", "C", "D", "E", "F", ""}},
        {{"{cl:[C][F][G]}"}, {"C", "F", "G", ""}},
        {{"a]b[C]c"}, {"C", ""}},
        {{"[D/F#]x [N.C.]"}, {"D/F#", "N.C.", ""}},
        {{"[G  ]x"}, {"G", ""}},
        {{"{c:Intro: [G] [C]}", "{cl: [D]}"}, {"G", "C", "", "D", ""}},
        // An unclosed name is no chord.
        {{"Hello [world"}, {""}},
        {{"[]x"}, {"", ""}},
        {{}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChordBrackets::grabChords(c.lines), c.names) << c.lines.join("|").toStdString();
}

TEST(GrabChords, CollectsTheBareNamesOnceBracketed)
{
    QStringList lines = {"{c:Intro:G C}", "[Am]Hello", "{cl:F G}", "{c:Outro: E}", "{c:Intro: [Cadd9] [D/F#]}"};
    QStringList bracketList;
    ChordBrackets::bracketChords(lines, bracketList);
    EXPECT_EQ(ChordBrackets::grabChords(lines),
              (QStringList{"G", "C", "", "Am", "", "F", "G", "", "E", "", "Cadd9", "D/F#", ""}));
    ChordBrackets::unbracketChords(lines, bracketList);
    EXPECT_EQ(lines, (QStringList{"{c:Intro:G C}", "[Am]Hello", "{cl:F G}", "{c:Outro: E}", "{c:Intro: Cadd9 D/F#}"}));
}

}  // namespace
