#include "sheet/PairSheets.h"
#include "sheet/PrintedWords.h"
#include "sheet/ChordPairs.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>
#include <map>
#include <tuple>

using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

QFont lyricFont() {
    QFont f("Liberation Sans");
    f.setPointSize(11);
    return f;
}

PrintAreas areasOf(const PdfDoc &pdf, PageRenderer::Columns columns) {
    return columns == PageRenderer::Columns::Two
               ? PrintAreas::twoColumns(pdf)
               : PrintAreas::oneColumn(pdf, kPrintMargins.left, kPrintMargins.top, kPrintMargins.right,
                                       kPrintMargins.bottom);
}

// Lyric lines that do not start at their column's margin (none of the
// songs here indents a line): a rest must start where any wrapped line does.
QStringList indentedLines(const PdfDoc &pdf, const PrintAreas &areas) {
    std::map<std::tuple<int, int, int>, std::vector<const PdfWord *>> lines;
    for (const PdfWord &w : pdf.words)
        lines[{w.page, areas.columnOf(w), int(std::lround(w.yMin))}].push_back(&w);
    QStringList out;
    for (const auto &[at, words] : lines) {
        if (std::all_of(words.begin(), words.end(), [](const PdfWord *w) { return chordName(w->text); }))
            continue;
        const auto first = *std::min_element(words.begin(), words.end(),
                                             [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
        const double margin = areas.columns[size_t(std::get<1>(at))].left();
        if (first->xMin > margin + charWidth())
            out << QStringLiteral("\"%1\" at %2, margin %3").arg(first->text).arg(first->xMin).arg(margin);
    }
    return out;
}

std::string report(const PrintedSong &r) {
    return QStringLiteral("%1 of %2 words kept, %3 of %4 chords in place: %5")
        .arg(r.wordsKept)
        .arg(r.words)
        .arg(r.chordsInPlace)
        .arg(r.chords)
        .arg(r.faults.join("; "))
        .toStdString();
}

}  // namespace

// Long lines with chords only over their first words or at both ends, and an
// everyday line a little wider than a column: printed fresh and from our
// saved file, in one column and in two, every word is on the paper whole,
// inside the print area or its column, in order, every chord over its
// syllable, and no piece of a line without chords under an empty chord line.
TEST(PrintedWords, EveryWordOfALongLineIsPrintedWholeInOrder) {
    const QStringList harbour{
        "[C]Down the [G]harbour road the carts went rolling past the chandlers and the sailmakers and the "
        "ropewalk where the tar was boiling and the gulls were crying over the boats that came in with the "
        "evening tide and the lanterns hung along the quay",
        "[Am]Out beyond the breakwater the fishing fleet was riding on the swell and waiting for the turning "
        "of the water and the wind to carry them back home again before the dark came down upon the bay",
        "[F]And I stood there at the corner of the shop and watched them coming one by one around the point "
        "with all their sails like candles burning in the last of the light",
    };
    const QStringList morning{
        "[G]When the morning comes I walk along the river to the town",
        "[C]Past the mill and [G]over the bridge where the water [D]tumbles down",
        "I buy my bread and a paper at the corner of the square",
        "[G]Then I [C]sit beside the fountain and I [D]watch the people there",
        "[Em]Every day the same old faces and the same old [C]songs",
        "[G]I would not trade this little town for anywhere at all",
        "[D]So I walk back home [G]along the river when the evening falls",
    };
    // Chords at both ends: the pieces between them have none.
    const QStringList ends{
        "[Am]Out beyond the breakwater the fishing fleet was riding on the swell and waiting for the turning "
        "of the water and the wind to carry them back home again before the dark came down upon the "
        "[E7]bay",
        "[F]And I stood there at the corner of the shop and watched them coming one by one around the point "
        "with all their sails like candles burning in the last of the [C]light and the [G]evening",
    };
    struct Case {
        const char *what;
        const QStringList *song;
        PageRenderer::Columns columns;
    };
    const Case cases[] = {
        {"a long line in one column", &harbour, PageRenderer::Columns::One},
        {"a long line in two columns", &harbour, PageRenderer::Columns::Two},
        {"long lines with chords at their ends in one column", &ends, PageRenderer::Columns::One},
        {"long lines with chords at their ends in two columns", &ends, PageRenderer::Columns::Two},
        {"an everyday song in two columns", &morning, PageRenderer::Columns::Two},
        {"an everyday song in one column", &morning, PageRenderer::Columns::One},
    };
    auto ini = shippedSettings();
    const QString dir = dirFor("printed-words");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDoc fresh;
        buildSheet(fresh, *ini, *c.song);
        RichDoc reopened;
        RtfReader::load(reopened, RtfWriter::toRtf(fresh, a4()));
        const SongText song = SongText::of(*c.song);
        for (const RichDoc *doc : {&fresh, &reopened}) {
            SCOPED_TRACE(doc == &fresh ? "fresh" : "reopened");
            const PdfDoc pdf = printed(*doc->document(), dir + "/song.pdf", c.columns);
            const PrintedSong r = checkPrint(song, pdf, areasOf(pdf, c.columns), lyricFont(), charWidth());
            EXPECT_EQ(r.wordsKept, r.words) << report(r);
            EXPECT_EQ(r.chordsInPlace, r.chords) << report(r);
            EXPECT_EQ(emptyLines(pdf, areasOf(pdf, c.columns)).join("; ").toStdString(), "")
                << "a rest under an empty chord line";
            EXPECT_EQ(indentedLines(pdf, areasOf(pdf, c.columns)).join("; ").toStdString(), "");
        }
    }
}

namespace {

// The width of the widest line of a pair built from `line`, as a share of
// the width between the page's margins.
double pairShareOfPage(const tavrel::settings::SettingsStore &ini, const QString &line) {
    RichDoc doc;
    buildSheet(doc, ini, {line});
    std::unique_ptr<QTextDocument> copy(doc.document()->clone());
    copy->setDocumentMargin(0);
    copy->documentLayout()->documentSize();
    double widest = 0;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next())
        for (int i = 0; b.layout() && i < b.layout()->lineCount(); ++i)
            widest = std::max(widest, b.layout()->lineAt(i).naturalTextWidth());
    const double pagePx = (210 - kPrintMargins.left - kPrintMargins.right) / 25.4 * 96;
    return widest / pagePx;
}

// A chord line and lyric line that together just fit the page: at least
// `share` of its width (a little more).
QString justFittingLine(const tavrel::settings::SettingsStore &ini, double share) {
    QString line = "[G]Over the hills and [C]far away the [D]morning light is falling";
    while (pairShareOfPage(ini, line) < share)
        line += " a";
    return line;
}

// Pairs of 96 to 100 % of the page's width, between plain lines.
QStringList fittingPairsSong(const tavrel::settings::SettingsStore &ini) {
    const QStringList lines{justFittingLine(ini, 0.962), justFittingLine(ini, 0.982)};
    for (const QString &line : lines) {
        const double share = pairShareOfPage(ini, line);
        EXPECT_GT(share, 0.96);
        EXPECT_LT(share, 1.0);
    }
    QStringList song;
    for (int i = 0; i < 20; ++i)
        song << lines << "a plain line between";
    return song;
}

}  // namespace

// A pair that fits the page is written whole, so the sheet that another
// program saved again (our marks lost) prints as the fresh one did: no short
// rest under an empty chord line, no page laid out differently.
TEST(PrintedWords, APairThatFitsThePageIsNotCutInTheFile) {
    auto ini = shippedSettings();
    RichDoc fresh;
    buildSheet(fresh, *ini, fittingPairsSong(*ini));
    const QString dir = dirFor("fitting-pair");
    const PdfDoc want = printed(*fresh.document(), dir + "/fresh.pdf");
    ASSERT_GE(want.pages(), 2);
    // What a word processor keeps of our file: the text, without our marks.
    const QString rtf = QString::fromLatin1(RtfWriter::toRtf(fresh, a4()))
                            .remove(QRegularExpression("\\{\\\\\\*\\\\tavrel[a-z]*\\}"));
    RichDoc reopened;
    RtfReader::load(reopened, rtf.toLatin1());
    const PdfDoc got = printed(*reopened.document(), dir + "/reopened.pdf");
    EXPECT_EQ(got.pages(), want.pages());
    EXPECT_EQ(differences(want, got).join("; ").toStdString(), "");
}

// LibreOffice, given such pairs, keeps each on one line, and the sheet it
// saves again prints as the fresh one.
TEST(PrintedWords, LibreOfficeKeepsAPairThatFitsThePageWhole) {
    if (!haveLibreOffice())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    auto ini = shippedSettings();
    const QStringList song = fittingPairsSong(*ini);
    RichDoc fresh;
    buildSheet(fresh, *ini, song);
    const QString dir = dirFor("fitting-pair-lo");
    const PdfDoc want = printed(*fresh.document(), dir + "/fresh.pdf");
    RtfWriter::save(fresh, dir + "/song.rtf", a4());
    const PdfDoc theirs = readPdf(libreOffice(dir + "/song.rtf", "pdf"));
    const PrintedSong r = checkPrint(SongText::of(song), theirs, areasOf(theirs, PageRenderer::Columns::One),
                                     lyricFont(), charWidth());
    EXPECT_EQ(r.wordsKept, r.words) << report(r);
    EXPECT_EQ(r.chordsInPlace, r.chords) << report(r);
    RichDoc back;
    RtfReader::loadFile(back, libreOffice(dir + "/song.rtf", "rtf"));
    const PdfDoc again = printed(*back.document(), dir + "/again.pdf");
    EXPECT_EQ(again.pages(), want.pages());
    EXPECT_EQ(differences(want, again).join("; ").toStdString(), "");
}

// Chord names are set in their own, bold, font: along a line of many long
// names each stays over its syllable, as far along the line as it stands.
TEST(PrintedWords, ManyChordsAlongALineStayOverTheirSyllables) {
    const QStringList song{
        "[Cmaj7]along the [F#m7]river and [Gsus4]over the [Bbmaj7]hillside we [Dsus2]walked in [Am7]silence "
        "[Cmaj7]till the [F#m7]evening",
        "[Cmaj7]someone [F#m7]somewhere [Gsus4]sometimes [Bbmaj7]wonders [Dsus2]whether [Am7]anyone [Cmaj7]hears",
    };
    auto ini = shippedSettings();
    RichDoc doc;
    buildSheet(doc, *ini, song);
    const PdfDoc pdf = printed(*doc.document(), dirFor("many-chords") + "/song.pdf");
    const PrintedSong r =
        checkPrint(SongText::of(song), pdf, areasOf(pdf, PageRenderer::Columns::One), lyricFont(), charWidth());
    EXPECT_EQ(r.wordsKept, r.words) << report(r);
    EXPECT_EQ(r.chordsInPlace, r.chords) << report(r);
}

// Our file gives the chord line of a rest a first-line indent, so its chords
// stand over their syllables in any word processor; LibreOffice keeps the
// indent and drops our marks. Reopened, in one column and in two (where the
// rest is cut again), printed, and saved by us again: every chord stays
// over its syllable, none is left at the end of a piece over nothing.
TEST(PrintedWords, AChordLineIndentedInAnotherProgramsFileKeepsItsChordsOverTheirSyllables) {
    const QStringList song{
        "[G]j jaqojaril [Gsus4]vumiroqodilepufesukazipenosohorunanosefagumasagokebawuhiwedabetogodalejojemusoke "
        "vozijifur z hiper [F]getodov siwum nakakuhah [F#m]vubekegaq kakiwip kudakaku kiwapus [F#m]zol begusepa",
    };
    RichDoc resaved;
    RtfReader::loadFile(resaved, TestEnv::fixture("rtf-libreoffice/chord-rest-indent-resaved.rtf"));
    bool indented = false;
    for (QTextBlock b = resaved.document()->begin(); b.isValid(); b = b.next())
        indented |= isChordLine(b) && b.blockFormat().textIndent() > 0;
    ASSERT_TRUE(indented) << "the file holds no indented chord line";
    RichDoc ours;
    RtfReader::load(ours, RtfWriter::toRtf(resaved, a4()));
    const QString dir = dirFor("indented-chord-line");
    for (const RichDoc *doc : {&resaved, &ours}) {
        SCOPED_TRACE(doc == &resaved ? "LibreOffice's file" : "saved again by us");
        for (PageRenderer::Columns columns : {PageRenderer::Columns::One, PageRenderer::Columns::Two}) {
            SCOPED_TRACE(columns == PageRenderer::Columns::One ? "one column" : "two columns");
            const PdfDoc pdf = printed(*doc->document(), dir + "/song.pdf", columns);
            const PrintedSong r =
                checkPrint(SongText::of(song), pdf, areasOf(pdf, columns), lyricFont(), charWidth());
            EXPECT_EQ(r.wordsKept, r.words) << report(r);
            EXPECT_EQ(r.chordsInPlace, r.chords) << report(r);
            // Closer than the check above asks: the chord that starts a
            // rest in two columns starts where its syllable does, to within
            // half a blank, as everywhere else on the page.
            const PdfWord *word = nullptr;
            for (const PdfWord &w : pdf.words)
                if (w.text == "vubekegaq")
                    word = &w;
            ASSERT_NE(word, nullptr);
            const PdfWord *chord = nullptr;
            for (const PdfWord &w : pdf.words)
                if (w.text == "F#m" && w.page == word->page && word->yMin - w.yMin > 0 && word->yMin - w.yMin < 20 &&
                    (!chord || std::abs(w.xMin - word->xMin) < std::abs(chord->xMin - word->xMin)))
                    chord = &w;
            ASSERT_NE(chord, nullptr);
            EXPECT_LT(std::abs(chord->xMin - word->xMin), 1.5) << chord->xMin << " over " << word->xMin;
        }
    }
}
