/*
 * Tests the words-only sheet that is built from chord-sheet lines. filterSong drops chords,
 * directives, tab blocks and chord-variation blocks, and turns a label into plain text only when
 * its box in WordSheetChoices is checked. songTitle, scanTokens and the block deleters are also
 * checked on their own. appendSongTable then lays each filtered song into a one-cell borderless
 * table, using the styles that addDesignStyles returns, and plainLines reads the finished sheet
 * back as lines.
 */
#include "sheet/RichDoc.h"
#include "sheet/WordsFormat.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

using namespace tavrel::sheet;
namespace WF = tavrel::sheet::WordsFormat;

namespace {

// Builds a QStringList from UTF-8 literals so that the case tables stay short.
QStringList L(std::initializer_list<const char *> lines) {
    QStringList out;
    for (const char *l : lines)
        out << QString::fromUtf8(l);
    return out;
}

// Default-constructed choices, which the cases below treat as every box unchecked.
WordSheetChoices none() { return {}; }
// Sets each listed member pointer to true on default choices; with({&WordSheetChoices::chorus})
// checks the chorus box and nothing else.
WordSheetChoices with(std::initializer_list<bool WordSheetChoices::*> boxes) {
    WordSheetChoices c;
    for (auto b : boxes)
        c.*b = true;
    return c;
}

// Holds header directives, labels, chords, an indented line and an {ll:} line, so one song serves
// both the all-off case and the header-boxes case.
const QStringList kHeaderSong = L({
    "{t:Amazing Grace}",
    "{st:John Newton}",
    "{ccli:1234}",
    "{cr:Public Domain}",
    "{key:G}",
    "{c:Chord|Standard}",
    "{c:Verse 1}",
    "[G]Amazing [C]grace how [G]sweet",
    "That saved a [D]wretch like [G]me",
    "  I [G7]once was lost",
    "{ll:but now am found}",
});

// The name also becomes the gtest parameter name through the lambda at the end of the
// instantiation, so each name must be a unique identifier.
struct FilterCase {
    const char *name;
    QStringList song;
    WordSheetChoices choices;
    QStringList expected;
};

// On one line, control characters spelled out, as test listings read it.
std::string oneLine(const QStringList &lines) {
    // Joins with " / " and writes each character below 0x20 as \x and two hex digits, so a tab
    // prints as \x09 and \x01 prints as \x01 instead of breaking the listing.
    std::string out;
    for (QChar ch : lines.join(" / ")) {
        if (ch.unicode() < 0x20)
            out += QStringLiteral("\\x%1").arg(ch.unicode(), 2, 16, QLatin1Char('0')).toStdString();
        else
            out += QString(ch).toStdString();
    }
    return out;
}

// gtest finds this by argument-dependent lookup, because it sits in the same namespace as
// FilterCase; a failing case then prints as song -> expected.
void PrintTo(const FilterCase &c, std::ostream *os) {
    *os << oneLine(c.song) << " -> " << oneLine(c.expected);
}

class WordsFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(WordsFilter, KeepsExactlyTheLinesTheChoicesAllow) {
    const FilterCase &c = GetParam();
    // "Listed" stands for the name from the song list; the whole line list must match, and the
    // streamed join shows the actual lines on failure.
    const WordSheetSong song = WF::filterSong(c.song, "Listed", c.choices);
    EXPECT_EQ(song.lines, c.expected) << song.lines.join(" / ").toStdString();
}

// Some expectations are subtle. Comment text keeps its leading space " softly" only because the
// indents box is also checked. Any directive in the song makes bar lines ("a | b") go. A removed
// "[]" leaves two spaces in "sing  loud". A bracket with no closing partner stays as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, WordsFilter,
    ::testing::Values(
        FilterCase{"AllUncheckedLeavesOnlyLyricsWithoutChords", kHeaderSong, none(),
                   L({"Amazing grace how sweet", "That saved a wretch like me", "I once was lost",
                      "but now am found"})},
        FilterCase{"HeaderBoxesKeepTheirLinesAsPlainLabels", kHeaderSong,
                   with({&WordSheetChoices::author, &WordSheetChoices::songCcli,
                         &WordSheetChoices::copyright, &WordSheetChoices::verse,
                         &WordSheetChoices::indents}),
                   L({"John Newton", "CCLI Song: 1234", "Public Domain", "Verse 1",
                      "Amazing grace how sweet", "That saved a wretch like me", "  I once was lost",
                      "but now am found"})},
        FilterCase{"TabAndChordVariationBlocksVanishWhole",
                   L({"{c:Verse}", "one", "{sot}", "e|---3---|", "B|---0---|", "{eot}", "two", "{scv}",
                      "{cv:G 320003}", "{ecv}", "three"}),
                   none(), L({"one", "two", "three"})},
        FilterCase{"ChorusBlockStartBecomesALabelOnlyWithItsBox",
                   L({"{soc}", "Glory", "{eoc}"}), with({&WordSheetChoices::chorus}),
                   L({"Chorus", "Glory"})},
        FilterCase{"ChorusBlockMarkersGoWithoutTheBox", L({"{soc}", "Glory", "{eoc}"}), none(),
                   L({"Glory"})},
        FilterCase{"PreChorusLabelGoesWhenNeitherBoxIsChecked", L({"{c:PreChorus}", "Rise"}), none(),
                   L({"Rise"})},
        FilterCase{"PreChorusLabelStaysWithItsBox", L({"{c:PreChorus}", "Rise"}),
                   with({&WordSheetChoices::preChorus}), L({"PreChorus", "Rise"})},
        FilterCase{"PreChorusLabelAlsoStaysThroughTheChorusBox", L({"{c:Pre-Chorus}", "Rise"}),
                   with({&WordSheetChoices::chorus}), L({"Pre-Chorus", "Rise"})},
        FilterCase{"CommentKeptWithItsBox", L({"{comment: softly}", "Hush"}),
                   with({&WordSheetChoices::comment, &WordSheetChoices::indents}),
                   L({" softly", "Hush"})},
        FilterCase{"BarLinesGoWhenTheSongHasADirective", L({"{ll:words}", "a | b"}), none(),
                   L({"words"})},
        FilterCase{"BarLinesStayWithoutAnyDirective", L({"a | b", "plain"}), none(), L({"a | b", "plain"})},
        FilterCase{"LiteralEmptyBracketsAreRemoved", L({"sing [] loud"}), none(), L({"sing  loud"})},
        // Chords right after one another, at the start and inside the line.
        FilterCase{"AdjacentChordsAllGo",
                   L({"[G][C]la [D]la", "[Am][G/B]Sing [C]out", "rest [F][G][Am]here", "[D][D]twice"}), none(),
                   L({"la la", "Sing out", "rest here", "twice"})},
        FilterCase{"AdjacentChordsGoAlsoWhenLabelsStay", L({"{c:Verse 1}", "[Em][D/F#]Walk [G]on"}),
                   with({&WordSheetChoices::verse}), L({"Verse 1", "Walk on"})},
        FilterCase{"AnUnclosedBracketIsText", L({"[G]one [two", "x]y [C]z"}), none(), L({"one [two", "x]y z"})},
        FilterCase{"BlankLinesGoUnlessTheirBoxIsChecked", L({"one", "", "two"}), none(), L({"one", "two"})},
        FilterCase{"BlankLinesStayWithTheirBox", L({"one", "", "two"}), with({&WordSheetChoices::blankLines}),
                   L({"one", "", "two"})},
        FilterCase{"IndentsAndControlCharactersTrimmedWithoutTheBox", L({"  \tone", "\x01two"}), none(),
                   L({"one", "two"})},
        // A lyric that happens to hold the word the program once used as its
        // keep marker is a lyric like any other.
        FilterCase{"AKeptLabelDeletesNoLyric", L({"{c:Verse 1}", "hakomonono sings"}),
                   with({&WordSheetChoices::verse}), L({"Verse 1", "hakomonono sings"})}),
    [](const ::testing::TestParamInfo<FilterCase> &info) { return std::string(info.param.name); });

// The last {t:} line wins, a song without one gives an empty title, and only an empty song falls
// back to the listed name.
TEST(WordsFormat, TitleComesFromTheLastTitleLine) {
    EXPECT_EQ(WF::songTitle(L({"{t:First}", "x", "{t:Second}"}), "Listed"), "Second");
    EXPECT_EQ(WF::songTitle(L({"no title here"}), "Listed"), "");
    EXPECT_EQ(WF::songTitle({}, "Listed"), "Listed");
    // The listed name is cut to a hundred characters.
    EXPECT_EQ(WF::filterSong({}, QString(150, 'n'), {}).title, QString(100, 'n'));
}

// "{c:Late}" is found even though it follows a chord inside a lyric line. The chord set holds "[]"
// although the input has none. "[G]" appears twice in the input but is counted once.
TEST(WordsFormat, ScanFindsChordsAndTheDirectivesAfterTheLastChord) {
    const SongTokens t = WF::scanTokens(L({"{c:Verse 1}", "[G]Amazing [C]grace", "[Am]x {c:Late}", "[G]again"}));
    EXPECT_EQ(t.directives, L({"{c:Verse 1}", "{c:Late}"}));
    EXPECT_TRUE(t.chords.contains("[]"));
    EXPECT_TRUE(t.chords.contains("[G]"));
    EXPECT_TRUE(t.chords.contains("[Am]"));
    EXPECT_EQ(t.chords.count("[G]"), 1);
}

// Each case runs deleteTabBlocks on a copy and compares the result. In the first case the stray
// {eot} is dropped while every line around it stays.
TEST(WordsFormat, AnEndMarkerWithoutAStartAboveGoesAloneAndTheSongStays) {
    const struct {
        QStringList song, expected;
    } cases[] = {
        {L({"a", "b", "{eot}", "c"}), L({"a", "b", "c"})},
        {L({"a", "{eot}", "b", "{sot}", "e|-3-|", "{eot}", "c"}), L({"a", "b", "{sot}", "c"})},
        {L({"a", "{sot}", "e|-3-|", "{eot}", "b", "{eot}", "c"}), L({"a", "{sot}", "b", "c"})},
        // A start without an end opens nothing.
        {L({"a", "{sot}", "b"}), L({"a", "{sot}", "b"})},
    };
    for (const auto &c : cases) {
        // A copy is needed because the case table is const and deleteTabBlocks edits its argument
        // in place.
        QStringList lines = c.song;
        WF::deleteTabBlocks(lines);
        EXPECT_EQ(lines, c.expected) << c.song.join(" / ").toStdString();
    }
    // deleteChordVarBlocks drops a lone {ecv} the same way it drops a lone {eot}.
    QStringList vars = L({"words", "{ecv}", "more"});
    WF::deleteChordVarBlocks(vars);
    EXPECT_EQ(vars, L({"words", "more"}));
}

// Only a title and a key line remain, and neither is lyric, so nothingLeft is set; the title comes
// from {t:} rather than "Listed". The message breaks its line with "\r".
TEST(WordsFormat, NothingLeftIsReportedWithTheTitleInTheMessage) {
    const WordSheetSong song = WF::filterSong(L({"{t:Only Title}", "{key:G}"}), "Listed", none());
    EXPECT_TRUE(song.nothingLeft);
    EXPECT_EQ(song.title, "Only Title");
    EXPECT_EQ(WF::emptySongMessage(song.title),
              "The song \"Only Title\" has only one line in it.\rOnly the title will print");
}

// The cells of the document's tables, each as its paragraphs' texts.
QList<QStringList> cells(const RichDoc &doc) {
    // Walks only the root frame's direct child frames and skips those that are not tables. Each
    // table must be 1x1 and borderless.
    QList<QStringList> out;
    for (QTextFrame *f : doc.document()->rootFrame()->childFrames()) {
        auto *t = qobject_cast<QTextTable *>(f);
        if (!t)
            continue;
        EXPECT_EQ(t->rows(), 1);
        EXPECT_EQ(t->columns(), 1);
        EXPECT_EQ(t->format().border(), 0);
        QStringList paras;
        const QTextTableCell cell = t->cellAt(0, 0);
        // Collects blocks from the cell's first block while each block starts no later than the
        // cell's last position, so the cell's final empty paragraph is kept and the next table's
        // text is not.
        for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid() && b.position() < cell.lastPosition() + 1;
             b = b.next())
            paras << b.text();
        out << paras;
    }
    return out;
}

// A cursor reports the format of the character before its position, so position + 1 yields the
// style id of the character at the given position.
int styleAt(const RichDoc &doc, int position) {
    QTextCursor c(doc.document());
    c.setPosition(position + 1);
    return c.charFormat().intProperty(RichDoc::kTextStyleProperty);
}

// Design styles are indexed by size, so title7 + 3 is Title10 and lyrics7 + 5 is Lyrics12. Each
// appended song adds one lyric style at the end, giving indices before, before + 1 and before + 2.
TEST(WordsFormat, EachSongIsOneBorderlessCellWithTitleAndLyricStyles) {
    RichDoc doc;
    const WF::WordSheetStyles styles = WF::addDesignStyles(doc);
    EXPECT_EQ(doc.textStyle(styles.titleBase).name, "Title");
    EXPECT_EQ(doc.textStyle(styles.title7 + 3).name, "Title10");
    EXPECT_EQ(doc.textStyle(styles.lyrics7 + 5).name, "Lyrics12");
    const int before = doc.textStyleCount();

    WF::appendSongTable(doc, styles, {"Amazing Grace", L({"Amazing grace", "how sweet"}), false}, "DejaVu Sans", 10, true);
    WF::appendSongTable(doc, styles, {"No Title Shown", L({"Second song"}), false}, "DejaVu Serif", 12, false);
    WF::appendSongTable(doc, styles, {"Empty", {}, true}, "DejaVu Sans", 10, true);

    // Each song's words end with an empty line, which parts them from the next.
    EXPECT_EQ(cells(doc), (QList<QStringList>{L({"Amazing Grace", "Amazing grace", "how sweet", ""}),
                                               L({"Second song", ""}), L({"Empty", ""})}));
    // One lyric style per song, each in the song's font.
    ASSERT_EQ(doc.textStyleCount(), before + 3);
    // The first song's lyric style takes its font from the call, and the second song's style also
    // takes its size of 12.
    EXPECT_EQ(doc.textStyle(before).fontName, "DejaVu Sans");
    EXPECT_EQ(doc.textStyle(before + 1).fontName, "DejaVu Serif");
    EXPECT_EQ(doc.textStyle(before + 1).size, 12);

    const QString text = doc.document()->toPlainText();
    // A shown title at size 10 uses the design style title7 + 3. The third song is marked
    // nothingLeft, and its title is styled the same way.
    EXPECT_EQ(styleAt(doc, int(text.indexOf("Amazing Grace"))), styles.title7 + 3);
    EXPECT_EQ(styleAt(doc, int(text.indexOf("how sweet"))), before);
    EXPECT_EQ(styleAt(doc, int(text.indexOf("Second song"))), before + 1);
    EXPECT_EQ(styleAt(doc, int(text.indexOf("Empty"))), styles.title7 + 3);

    // Cell paragraphs are joined in order, but the final empty paragraph is left off, so the
    // sheet's text ends with "Empty".
    EXPECT_EQ(WF::plainLines(doc), L({"Amazing Grace", "Amazing grace", "how sweet", "", "Second song", "", "Empty"}));

    // Words that end with an empty line already get no second one, and the
    // sheet's text ends with the last song's words.
    RichDoc more;
    // "one", "" already ends empty, so its cell gets no second blank line. The text then ends with
    // "two".
    WF::appendSongTable(more, styles, {"A", L({"one", ""}), false}, "DejaVu Sans", 10, false);
    WF::appendSongTable(more, styles, {"B", L({"two"}), false}, "DejaVu Sans", 10, false);
    EXPECT_EQ(cells(more), (QList<QStringList>{L({"one", ""}), L({"two", ""})}));
    EXPECT_EQ(WF::plainLines(more), L({"one", "", "two"}));
}

// A size of 16 gets a title style of that size, bold and underlined; the check reads it through
// the style found at the title text.
TEST(WordsFormat, SizesWithoutADesignStyleGetABoldTitleOfTheirSize) {
    RichDoc doc;
    const WF::WordSheetStyles styles = WF::addDesignStyles(doc);
    WF::appendSongTable(doc, styles, {"Big", L({"words"}), false}, "DejaVu Sans", 16, true);
    const int title = styleAt(doc, int(doc.document()->toPlainText().indexOf("Big")));
    EXPECT_EQ(doc.textStyle(title).size, 16);
    EXPECT_TRUE(doc.textStyle(title).bold);
    EXPECT_TRUE(doc.textStyle(title).underline);
}

}  // namespace
