#include "songtext/ChordBrackets.h"
#include "songtext/FormattedView.h"
#include "songtext/SongLoader.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRandomGenerator>
// Shared with the other song text tests: one printer for QString in the binary.
#include "songtext/LoadTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tavrel::songtext;

namespace {

// Each character one unit wide: what a fixed-pitch editor font gives.
double unitWidth(const QString &s) { return double(s.size()); }

// A proportional measurer: narrow i, l and space, wide W and M.
double proportionalWidth(const QString &s) {
    double w = 0;
    for (QChar c : s) {
        switch (c.unicode()) {
        case u'i':
        case u'l':
        case u'.':
            w += 0.4;
            break;
        case u' ':
            w += 0.55;
            break;
        case u'W':
        case u'M':
        case u'm':
            w += 1.7;
            break;
        default:
            w += 1.0;
        }
    }
    return w;
}

QString chordLineOf(const QString &line, const TextWidth &width) {
    const SplitChordLine split = splitChords(line);
    QString chords;
    placeChords(split.lyric, chords, split.chords, width);
    return chords;
}

// ---- Splitting ------------------------------------------------------------

struct SplitCase {
    const char *line;
    const char *lyric;
    QList<ChordMark> chords;
};

TEST(FormatTextSplit, NamesComeOutWithTheirLyricPositions)
{
    const SplitCase cases[] = {
        {"[G]Far a[C]way [G]home", "Far away home", {{"G", 0}, {"C", 5}, {"G", 9}}},
        {"[G][C]word", "word", {{"G", 0}, {"C", 0}}},
        {"[D/F#]x [N.C.]", "x ", {{"D/F#", 0}, {"N.C.", 2}}},
        {"a]b", "a]b", {}},
        {"[G[C]a", "a", {{"G[C", 0}}},
        {"no chords", "no chords", {}},
        // A "[" that is never closed keeps the rest of its line as lyric.
        {"Hello [world", "Hello [world", {}},
        {"[G]Hi [D", "Hi [D", {{"G", 0}}},
        {"[]x", "x", {{"", 0}}},
    };
    for (const SplitCase &c : cases) {
        const SplitChordLine split = splitChords(QString::fromUtf8(c.line));
        EXPECT_EQ(split.lyric, QString::fromUtf8(c.lyric)) << c.line;
        EXPECT_EQ(split.chords, c.chords) << c.line;
    }
}

// ---- Placement ------------------------------------------------------------

TEST(FormatTextPlacement, FixedPitchPutsEachNameOverItsSyllable)
{
    struct Case {
        const char *line;
        const char *chordLine;
    };
    const Case cases[] = {
        {"[G]Far a[C]way [G]home", "G    C   G"},
        {"Far [G]away", "    G"},  // leading spaces, the name at its column
        {"[Am]Amazing [D7/F#]grace", "Am      D7/F#"},
        // On a tie the space is still added, so a name close behind another
        // lands one column late.
        {"[G]a[C]b", "G C"},
        // Names written one after the other never run together.
        {"[G][C]word", "G C"},
        {"[Cmaj7][G]word", "Cmaj7 G"},
        {"[Am]a[G]b", "Am G"},
        {"[Cmaj7]ab[G]cd", "Cmaj7 G"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chordLineOf(QString::fromUtf8(c.line), unitWidth), QString::fromUtf8(c.chordLine))
            << c.line;
}

TEST(FormatTextPlacement, ProportionalFontPlacesByWidthNotByCharacters)
{
    // "Will " is 1.7+0.4+0.4+0.4+0.55 = 3.45 wide; a space is 0.55: six
    // spaces (3.3) come nearest, where character counting would give five.
    EXPECT_EQ(chordLineOf("Will [G]go", proportionalWidth), "      G");
    // "MMMM" is 6.8 wide: twelve spaces (6.6) beat thirteen (7.15).
    EXPECT_EQ(chordLineOf("MMMM[C]x", proportionalWidth), QString(12, u' ') + "C");
}

// The placement finds its spaces by search instead of adding them one at a
// time; it must land exactly where adding them one by one lands.
QString placeOneByOne(const QString &line, const TextWidth &width) {
    const SplitChordLine split = splitChords(line);
    QString c;
    for (const ChordMark &m : split.chords) {
        const double p = width(split.lyric.left(m.position));
        double best = p;
        double d = std::abs(p - width(c + u' '));
        while (d <= best) {
            c += u' ';
            best = d;
            d = std::abs(p - width(c + u' '));
        }
        if (!c.isEmpty() && !c.endsWith(u' '))
            c += u' ';
        c += m.name;
    }
    return c;
}

TEST(FormatTextPlacement, SearchLandsWhereSpaceBySpaceLands)
{
    QRandomGenerator rng(20261212);
    const QString letters = QStringLiteral("aeilmMWx .");
    const QStringList names = {"G", "Am", "Cmaj7", "D/F#", "Bbsus4", "E", "", "F#m7b5"};
    for (int round = 0; round < 400; ++round) {
        QString line;
        const int parts = rng.bounded(1, 7);
        for (int p = 0; p < parts; ++p) {
            line += u'[' + names[rng.bounded(names.size())] + u']';
            const int len = rng.bounded(0, 40);
            for (int i = 0; i < len; ++i)
                line += letters[rng.bounded(letters.size())];
        }
        ASSERT_EQ(chordLineOf(line, proportionalWidth), placeOneByOne(line, proportionalWidth))
            << line.toStdString();
        ASSERT_EQ(chordLineOf(line, unitWidth), placeOneByOne(line, unitWidth)) << line.toStdString();
    }
}

TEST(FormatTextPlacement, SpacesWithoutWidthStillEnd)
{
    // A space that takes no room can never bring a name closer; the placement
    // must end instead of adding spaces for ever.
    auto noSpace = [](const QString &s) { return double(QString(s).remove(u' ').size()); };
    EXPECT_EQ(chordLineOf("[G]long lyric [C]here", noSpace), "G C");

    // Nearly as bad: spaces so narrow that reaching the syllable would take
    // billions of them. The line stays short and the names stay in order.
    auto hairSpace = [](const QString &s) {
        double w = 0;
        for (QChar c : s)
            w += c == u' ' ? 1e-9 : 1.0;
        return w;
    };
    const QString line = chordLineOf("[G]long lyric [C]here", hairSpace);
    EXPECT_LT(line.size(), 400);
    EXPECT_TRUE(line.startsWith("G ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" C")) << line.toStdString();
}

TEST(FormatTextPlacement, ChordAtLineStartHasNoLeadingSpace)
{
    EXPECT_EQ(chordLineOf("[G]x", unitWidth), "G");
    EXPECT_EQ(chordLineOf("[G]x", proportionalWidth), "G");
}

// ---- Labels -----------------------------------------------------------------

TEST(FormatTextLabels, DirectivesBecomeLabels)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        {"{soc}", "Start of Chorus"},         {"{eoc}", "End of Chorus"},
        {"{sov}", "Start of Verse"},          {"{eov}", "End of Verse"},
        {"{sob}", "Start of Bridge"},         {"{eob}", "End of Bridge"},
        {"{sot}", "Start of Tab"},            {"{eot}", "End of Tab"},
        {"{solb}", "Start of Lyric Block"},   {"{eolb}", "End of Lyric Block"},
        {"{c:;line}", ";line"},               {"{c:line}", ";line"},
        {"{np}", ";line"},                    {"{c:np}", "np"},
        {"{c:Verse:}", "Verse:"},             {"{c:Intro: G C}", "Intro: G C"},
        {"{comment:Slowly}", "**Slowly"},     {"{ll:la la}", "##la la"},
        {"{cl:G C D}", "cl:G C D"},           {"{scv}", "{scv}"},
        {"{ecv}", "{ecv}"},                   {"cv:G 3 2 0 0 0 3", "cv:G 3 2 0 0 0 3"},
        {"{SOC}", "Start of Chorus"},
        // Only a directive's own braces go: the song's text keeps its "}",
        // and a lyric-only line shows whatever it wraps.
        {"[G]a}b", "[G]a}b"},                 {"{ll:a } b}", "##a } b"},
        {"{ll:{c:Estrofe 1}}", "##{c:Estrofe 1}"},
        {"{ll:A lyric with [Am}", "##A lyric with [Am"},
        {"{comment:x {y}}", "**x {y}"},
    };
    QStringList in, expected;
    for (const Case &c : cases) {
        in << QString::fromUtf8(c.in);
        expected << QString::fromUtf8(c.out);
    }
    EXPECT_EQ(FormattedView::tagsToLabels(in), expected);
}

// ---- Format and UnFormat ----------------------------------------------------

const QStringList kSong = {
    "{c:Intro: G C D}",
    "{soc}",
    "[G]Amazing [D7/F#]grace, how [C]sweet the [G]sound",
    "That [G]saved a [Em]wretch like [D]me",
    "{eoc}",
    "",
    "{c:Verse:}",
    "{sov}",
    "[Am]I once was [F]lost",
    "{ll:But now am found}",
    "{comment:Slowly}",
    "{cl:G C D}",
    "{eov}",
    "{c:;line}",
    "{sot}",
    "e|--3--|",
    "B|--0--|",
    "{eot}",
    "{solb}",
    "Lyric block line",
    "{eolb}",
    "{scv}",
    "cv:G 3 2 0 0 0 3",
    "{ecv}",
    "{sob}",
    "[C]Far [G]away",
    "{eob}",
    "| G | C |",
    "[G]",
    "Hello [world",
    "[G]Hi there [D",
};

TEST(FormatTextView, FormattedViewOfAWholeSong)
{
    FormattedView ft(unitWidth);
    const QStringList formatted = ft.formatFile(kSong);
    const QStringList expected = {
        "Intro: G C D",
        "Start of Chorus",
        "G       D7/F#      C         G",
        "Amazing grace, how sweet the sound",
        "     G       Em          D",
        "That saved a wretch like me",
        "End of Chorus",
        "",
        "Verse:",
        "Start of Verse",
        "Am         F",
        "I once was lost",
        "##But now am found",
        "**Slowly",
        "cl:G C D",
        "End of Verse",
        ";line",
        "Start of Tab",
        "e|--3--|",
        "B|--0--|",
        "End of Tab",
        "Start of Lyric Block",
        "Lyric block line",
        "End of Lyric Block",
        "{scv}",
        "cv:G 3 2 0 0 0 3",
        "{ecv}",
        "Start of Bridge",
        "C   G",
        "Far away",
        "End of Bridge",
        "| G | C |",
        "G",
        "",
        " ",
        "Hello [world",
        "G",
        "Hi there [D",
    };
    EXPECT_EQ(formatted, expected);
}

TEST(FormatTextView, UnFormatGivesTheSongBack)
{
    FormattedView ft(unitWidth);
    EXPECT_EQ(ft.unformatFile(ft.formatFile(kSong)), kSong);
}

TEST(FormatTextView, FormatCommandWrapsPlainLinesFirst)
{
    // The Format command wraps plain lines (bar lines too) before converting;
    // they come back wrapped, and a label that is no section label comes
    // back wrapped as it went in.
    const QStringList typed = {"{c:Chorus:}", "Just words", "[G]Some [C]chords", "{c:Coda}", "| G | C |"};
    FormattedView ft(unitWidth);
    const QStringList formatted = ft.formatFile(SongLoader::findNoTagLines(typed));
    EXPECT_EQ(formatted, (QStringList{"Chorus:", "##Just words", "G    C", "Some chords", "##{c:Coda}",
                                      "##| G | C |"}));
    EXPECT_EQ(ft.unformatFile(formatted), (QStringList{"{c:Chorus:}", "{ll:Just words}",
                                                       "[G]Some [C]chords", "{ll:{c:Coda}}", "{ll:| G | C |}"}));
}

// Lines whose columns alone could not say what they were: a chord pushed
// aside by its neighbour, braces and labels inside lyrics, spellings the view
// writes its own way.
const QStringList kHardLines = {
    "{c:line}", "{np}", "{c:np}", "{SOC}", "{EOC}", "[G]a}b", "{ll:a } b}",
    "[G][C]word", "[Cmaj7][G]word", "[G]a[C]bc", "[Am7]I [G]love", "[G] [C]", "[G]word  ",
    "Hello []world", "{ll:{c:Estrofe 1}}", "{ll:A lyric with [Am}", "{comment:x {y}}",
};

TEST(FormatTextView, AViewLeftAsItWasGivesEveryLineBack)
{
    for (const TextWidth &width : {TextWidth(unitWidth), TextWidth(proportionalWidth)}) {
        FormattedView ft(width);
        const QStringList formatted = ft.formatFile(kHardLines);
        EXPECT_EQ(ft.unformatFile(formatted), kHardLines);
        // Reload shows the last Format's text again: it still comes back.
        EXPECT_EQ(ft.unformatFile(formatted), kHardLines);
    }
}

TEST(FormatTextView, EditedLinesAreRebuiltFromTheView)
{
    struct Case {
        const char *in;
        const char *out;
    };
    const Case cases[] = {
        // Every page-break form comes back as the one the program writes,
        // except "{c:np}"; markers in the program's spelling.
        {"{c:line}", "{c:;line}"},
        {"{np}", "{c:;line}"},
        {"{c:np}", "{c:np}"},
        {"{SOC}", "{soc}"},
        // Braces of the song's text and wrapped labels stay.
        {"[G]a}b", "[G]a}b"},
        {"{ll:a } b}", "{ll:a } b}"},
        {"{ll:{c:Estrofe 1}}", "{ll:{c:Estrofe 1}}"},
        {"{ll:A lyric with [Am}", "{ll:A lyric with [Am}"},
        // Two chords before one syllable stay two chords; the second one
        // moves behind the first, where the view shows it.
        {"[G][C]word", "[G]wo[C]rd"},
        {"[G]a[C]bc", "[G]ab[C]c"},
        // Trailing spaces of a lyric are not kept.
        {"[G]word  ", "[G]word"},
        // An empty chord name carries nothing and is not brought back.
        {"Hello []world", "Hello world"},
        // A comment or lyric-only line holding chords stays a comment or a
        // lyric-only line, chords and all.
        {"{comment:Solo [Em]vamp}", "{comment:Solo [Em]vamp}"},
        {"{ll:[G]la [C]la}", "{ll:[G]la [C]la}"},
    };
    for (const Case &c : cases) {
        // The view is taken from one engine and turned back by another, as
        // if every line of it had been edited.
        FormattedView viewer(unitWidth);
        FormattedView editor(unitWidth);
        const QStringList in{QString::fromUtf8(c.in)};
        EXPECT_EQ(editor.unformatFile(viewer.formatFile(in)), QStringList{QString::fromUtf8(c.out)}) << c.in;
    }
}

TEST(FormatTextView, OnlyTheEditedPairIsRebuilt)
{
    FormattedView ft(unitWidth);
    QStringList formatted = ft.formatFile({"[Am7]I [G]love", "[Am7]I [G]love", "{ll:a } b}"});
    ASSERT_EQ(formatted, (QStringList{"Am7 G", "I love", "Am7 G", "I love", "##a } b"}));
    // The second pair's lyric is edited; the same text twice stays matched
    // to its own line.
    formatted[3] = "I loved";
    EXPECT_EQ(ft.unformatFile(formatted),
              (QStringList{"[Am7]I [G]love", "[Am7]I lo[G]ved", "{ll:a } b}"}));
}

TEST(FormatTextView, ConvertInsertsEachNameAtItsColumn)
{
    struct Case {
        const char *chords;
        const char *lyric;
        const char *merged;
    };
    const Case cases[] = {
        {"G    C   G", "Far away home", "[G]Far a[C]way [G]home"},
        {"    G", "Far away", "Far [G]away"},
        // Names beyond the lyric's end are kept, the lyric padded up to them.
        {"G       D", "Hi", "[G]Hi      [D]"},
        {"G", "", "[G]"},
        // Names typed together read as one chord, as the view shows them.
        {"GC", "word", "[GC]word"},
        // Trailing spaces of a hand-edited chord line are no empty chord.
        {"G   ", "word", "[G]word"},
        {" ", "Hello [world", "Hello [world"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormattedView::mergeLines(QString::fromUtf8(c.chords), QString::fromUtf8(c.lyric)),
                  QString::fromUtf8(c.merged))
            << c.chords;
}

TEST(FormatTextView, UnFormatReadsUnknownLinesAsChordLines)
{
    FormattedView ft(unitWidth);
    // Any other text is a chord line with its lyric below; a last chord line
    // gets an empty lyric.
    EXPECT_EQ(ft.unformatFile({"Hello", "world", "G"}), (QStringList{"[Hello]world", "[G]"}));
    // A block start without its end runs to the end of the text.
    EXPECT_EQ(ft.unformatFile({"Start of Tab", "G  C", "x"}), (QStringList{"{sot}", "G  C", "x"}));
    EXPECT_EQ(ft.unformatFile({}), QStringList{});
}

TEST(FormatTextView, ProportionalFontLosesNoChord)
{
    // Columns and widths differ in a proportional font, so a chord may come
    // back some characters away; but every chord comes back, in order.
    FormattedView ft(proportionalWidth);
    const QStringList back = ft.unformatFile(ft.formatFile(kSong));
    ASSERT_EQ(back.size(), kSong.size());
    EXPECT_EQ(ChordBrackets::grabChords(back), ChordBrackets::grabChords(kSong));
    for (qsizetype i = 0; i < kSong.size(); ++i)
        EXPECT_EQ(splitChords(back[i]).lyric.trimmed(), splitChords(kSong[i]).lyric.trimmed()) << i;
}

TEST(FormatTextView, SendlineSplitsOneLineForThePage)
{
    FormattedView ft(unitWidth);
    ft.splitLine("[G]Far a[C]way");
    EXPECT_EQ(ft.lastChordLine, "G    C");
    EXPECT_EQ(ft.lastLyricLine, "Far away");
    EXPECT_EQ(ft.splitResult, (QStringList{"G    C", "Far away"}));
    // A line without chords is passed through; the last pair stays.
    ft.splitLine("{ll:plain}");
    EXPECT_EQ(ft.splitResult, QStringList{"{ll:plain}"});
    EXPECT_EQ(ft.lastChordLine, "G    C");
    EXPECT_EQ(ft.lastLyricLine, "Far away");
}

// ---- The real editor font ---------------------------------------------------

QFont pinnedFont(const char *family) {
    QFont font(QString::fromLatin1(family), 10);
    font.setStyleHint(QFont::TypeWriter, QFont::NoFontMerging);
    return font;
}

TEST(FormatTextRealFont, FixedPitchFontGivesTheColumnsOfCharacterCounting)
{
    const QFont font = pinnedFont("Bitstream Vera Sans Mono");
    ASSERT_EQ(QFontInfo(font).family(), "Bitstream Vera Sans Mono");
    FormattedView real(fontTextWidth(font));
    FormattedView counted(unitWidth);
    const QStringList formatted = real.formatFile(kSong);
    EXPECT_EQ(formatted, counted.formatFile(kSong));
    EXPECT_EQ(real.unformatFile(formatted), kSong);
}

TEST(FormatTextRealFont, FixedPitchMeasuresAsTheFontDoes)
{
    // The fixed-pitch measurer sums the advances of single characters; it
    // must give what shaping the whole text gives.
    const QFont font = pinnedFont("Bitstream Vera Sans Mono");
    ASSERT_TRUE(QFontInfo(font).fixedPitch());
    const TextWidth width = fontTextWidth(font);
    const QFontMetricsF metrics(font);
    const QStringList samples = {"", " ", "G       D7/F#      C", "Amazing grace, how sweet",
                                 QString::fromUtf8("Caf\xc3\xa9 na\xc3\xafve"),
                                 QString::fromUtf8("\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"),
                                 QString::fromUtf8("e\xcc\x81t\xc3\xa9"),
                                 QString::fromUtf8("\xe6\xad\x8c\xe8\xa9\x9e song")};
    for (const QString &s : samples)
        EXPECT_DOUBLE_EQ(width(s), metrics.horizontalAdvance(s)) << s.toStdString();
}

TEST(FormatTextRealFont, ProportionalMeasuresAsTheFontDoesWhenTextsRepeat)
{
    // Widths are remembered by text; a buffer reused with new content, or a
    // text seen before, must still measure as the font says.
    QFont font(QStringLiteral("Bitstream Vera Sans"), 10);
    ASSERT_FALSE(QFontInfo(font).fixedPitch());
    const TextWidth width = fontTextWidth(font);
    const QFontMetricsF metrics(font);
    QString buffer = QStringLiteral("iiii");
    EXPECT_DOUBLE_EQ(width(buffer), metrics.horizontalAdvance("iiii"));
    buffer[0] = u'W';
    buffer[1] = u'W';
    EXPECT_DOUBLE_EQ(width(buffer), metrics.horizontalAdvance("WWii"));
    EXPECT_DOUBLE_EQ(width(QStringLiteral("iiii")), metrics.horizontalAdvance("iiii"));
    const QString lyric = QStringLiteral("Will you walk");
    EXPECT_DOUBLE_EQ(width(QString::fromRawData(lyric.constData(), 4)), metrics.horizontalAdvance("Will"));
    EXPECT_DOUBLE_EQ(width(QStringLiteral("Will")), metrics.horizontalAdvance("Will"));
}

TEST(FormatTextRealFont, ProportionalFontSetsNamesNearestTheirSyllables)
{
    QFont font(QStringLiteral("Bitstream Vera Sans"), 10);
    ASSERT_EQ(QFontInfo(font).family(), "Bitstream Vera Sans");
    const TextWidth width = fontTextWidth(font);
    const QString line = QStringLiteral("[G]Will you [Am]walk with [D7]me to the [C]water's [G]edge");
    const SplitChordLine split = splitChords(line);
    const QString chordLine = chordLineOf(line, width);
    const double space = width(QStringLiteral(" "));
    // Each name starts within half a space of its syllable (the chords here
    // are far enough apart not to push each other).
    qsizetype from = 0;
    for (const ChordMark &m : split.chords) {
        const qsizetype at = chordLine.indexOf(m.name, from);
        ASSERT_GE(at, 0) << m.name.toStdString();
        const double x = width(chordLine.left(at));
        const double syllable = width(split.lyric.left(m.position));
        EXPECT_LE(std::abs(x - syllable), space / 2 + 1e-9) << m.name.toStdString();
        from = at + m.name.size();
    }
}

}  // namespace

namespace {

TEST(FormatTextView, ACopyOfAPairGivesItsSongLineToo)
{
    // The view cannot show where the pushed-aside chord stood; the song line
    // on record can, for the pair and for a copy of it pasted above.
    FormattedView ft(unitWidth);
    const QStringList formatted = ft.formatFile({"[G][C]word", "{ll:x}"});
    ASSERT_EQ(formatted, (QStringList{"G C", "word", "##x"}));
    EXPECT_EQ(ft.unformatFile({"G C", "word", "G C", "word", "##x"}),
              (QStringList{"[G][C]word", "[G][C]word", "{ll:x}"}));
}

TEST(FormatTextView, AChordAddedToAPairComesBackWithOnlyThatChord)
{
    struct Case {
        const char *line;
        int position;
        const char *back;
    };
    const Case cases[] = {
        // The pushed-aside C stays where the song had it.
        {"[G][C]word", 2, "[G][C]wo[Am]rd"},
        {"[G]Far a[C]way", 4, "[G]Far [Am]a[C]way"},
        // After a chord already standing at that syllable.
        {"[G]Far a[C]way", 5, "[G]Far a[C][Am]way"},
        {"[G]Hi", 2, "[G]Hi[Am]"},
        // Over the words of a comment or lyric-only line, never its label.
        {"{comment:Solo [Em]vamp}", 0, "{comment:[Am]Solo [Em]vamp}"},
        {"{ll:[G]la [C]la}", 5, "{ll:[G]la [C][Am]la}"},
    };
    for (const TextWidth &width : {TextWidth(unitWidth), TextWidth(proportionalWidth)}) {
        for (const Case &c : cases) {
            FormattedView ft(width);
            const QStringList pair = ft.formatFile({QString::fromUtf8(c.line)});
            ASSERT_EQ(pair.size(), 2) << c.line;
            const auto added = ft.addChord(pair, c.position, "Am");
            ASSERT_TRUE(added) << c.line;
            EXPECT_EQ(added->pair[1], pair[1]) << c.line;
            EXPECT_TRUE(added->pair[0].left(added->nameEnd).endsWith("Am")) << c.line;
            EXPECT_EQ(ft.unformatFile(added->pair), QStringList{QString::fromUtf8(c.back)}) << c.line;
        }
    }
    // A pair edited in the view: the chord joins what UnFormat makes of it.
    FormattedView ft(unitWidth);
    const auto edited = ft.addChord({"G    C", "Far away"}, 4, "Am");
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->pair, (QStringList{"G   Am C", "Far away"}));
    EXPECT_EQ(edited->nameEnd, 6);
    EXPECT_EQ(ft.unformatFile(edited->pair), QStringList{"[G]Far [Am]a[C]way"});
}

TEST(FormatTextView, APairThatCannotTakeAChordIsLeftAlone)
{
    FormattedView ft(unitWidth);
    // A label shown with chords over it would lose its braces when rebuilt.
    const QStringList label = ft.formatFile({"{c:Verse: [G]x}"});
    ASSERT_EQ(label.size(), 2);
    EXPECT_FALSE(ft.addChord(label, 7, "Am"));
    const QStringList pair = ft.formatFile({"w[G]ord"});
    // A name that would start the chord line as a label, or holds a
    // bracket, is no chord.
    EXPECT_FALSE(ft.addChord(pair, 0, "Chorus"));
    EXPECT_FALSE(ft.addChord(pair, 1, "A]m"));
    EXPECT_FALSE(ft.addChord(pair, 1, ""));
    EXPECT_EQ(ft.unformatFile(pair), QStringList{"w[G]ord"});
}

}  // namespace
