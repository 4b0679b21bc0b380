#include "sheet/PairSheets.h"
#include "sheet/ChordPairs.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextCursor>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

// The word of `doc` on `page` standing directly above `below` (a chord
// over its syllable), or nullptr.
const PdfWord *wordAbove(const PdfDoc &doc, const PdfWord &below) {
    const PdfWord *best = nullptr;
    const double height = below.yMax - below.yMin;
    for (const PdfWord &w : doc.words) {
        // Boxes of neighbouring lines may overlap: the line above starts higher.
        if (w.page != below.page || w.yMin > below.yMin - 0.4 * height || w.yMin < below.yMin - 2 * height)
            continue;
        if (w.xMax < below.xMin || w.xMin > below.xMax)
            continue;
        if (!best || w.yMin > best->yMin)
            best = &w;
    }
    return best;
}

// Every chord-line word of the fresh print (a word with no "v" name) stands
// over the same lyric word in `got`, on the same page and as far into it
// (within `tolerance` points): no pair parted, no chord moved.
QStringList partedPairs(const PdfDoc &fresh, const PdfDoc &got, double tolerance) {
    QStringList out;
    for (const PdfWord &lyric : fresh.words) {
        if (!lyric.text.startsWith('v'))
            continue;
        const PdfWord *chord = wordAbove(fresh, lyric);
        if (!chord || chord->text.startsWith('v'))
            continue;
        const PdfWord *there = nullptr;
        for (const PdfWord &w : got.words)
            if (w.text == lyric.text)
                there = &w;
        const PdfWord *chordThere = there ? wordAbove(got, *there) : nullptr;
        if (!chordThere || chordThere->text != chord->text ||
            std::abs((chordThere->xMin - there->xMin) - (chord->xMin - lyric.xMin)) > tolerance)
            out << chord->text + " over " + lyric.text;
    }
    return out;
}

}  // namespace

// Processed, saved, opened again and printed: the same pages, every chord
// over the same syllable, in one column and in two. A file that lost our
// marks (a sheet another program saved) keeps the pairs as the file cut
// them: every chord still stands over its syllable.
TEST(ChordPairPages, ASavedSheetPrintsAsTheFreshOne) {
    auto ini = shippedSettings();
    RichDoc fresh;
    buildSheet(fresh, *ini, wideSong(13));
    struct Case {
        const char *what;
        PageRenderer::Columns columns;
        bool marksLost;
    };
    const Case cases[] = {
        {"one column", PageRenderer::Columns::One, false},
        {"two columns", PageRenderer::Columns::Two, false},
        {"one column, marks lost", PageRenderer::Columns::One, true},
    };
    const QString dir = dirFor("saved-sheet");
    const PdfDoc freshOne = printed(*fresh.document(), dir + "/fresh1.pdf");
    const PdfDoc freshTwo = printed(*fresh.document(), dir + "/fresh2.pdf", PageRenderer::Columns::Two);
    ASSERT_GE(freshOne.pages(), 4);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray rtf = RtfWriter::toRtf(fresh, a4());
        if (c.marksLost)
            rtf = QString::fromLatin1(rtf).remove(QRegularExpression("\\{\\\\\\*\\\\tavrel[a-z]*\\}")).toLatin1();
        RichDoc reopened;
        RtfReader::load(reopened, rtf);
        const PdfDoc &want = c.columns == PageRenderer::Columns::One ? freshOne : freshTwo;
        const PdfDoc got = printed(*reopened.document(), dir + "/reopened.pdf", c.columns);
        if (c.marksLost) {
            EXPECT_EQ(partedPairs(want, got, charWidth()).join("; ").toStdString(), "");
            continue;
        }
        EXPECT_EQ(got.pages(), want.pages());
        EXPECT_EQ(differences(want, got).join("; ").toStdString(), "");
    }
}

// On the Preview tab a pair is shown whole, however narrow the window: the
// chord line and its lyric line never wrap apart, fresh or read back.
TEST(ChordPairPages, ThePreviewTabNeverWrapsAPairApart) {
    auto ini = shippedSettings();
    RichDoc fresh;
    buildSheet(fresh, *ini, wideSong(1));
    RichDoc reopened;
    RtfReader::load(reopened, RtfWriter::toRtf(fresh, a4()));
    for (RichDoc *doc : {&fresh, &reopened}) {
        QTextEdit view;
        view.setDocument(doc->document());
        view.resize(300, 400);
        view.show();
        doc->document()->documentLayout()->documentSize();  // laid out for the window
        int pairs = 0;
        for (QTextBlock b = doc->document()->begin(); b.isValid(); b = b.next()) {
            if (!isChordLine(b))
                continue;
            ++pairs;
            for (const QTextBlock &line : {b, b.next()}) {
                doc->document()->documentLayout()->blockBoundingRect(line);
                EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().left(40).toStdString();
            }
        }
        EXPECT_EQ(pairs, 5);
        view.setDocument(nullptr);
    }
}

// Typing into a chord line or its lyric line on the Preview tab leaves the
// pair a pair, and takes no new paragraph style.
TEST(ChordPairPages, TypingIntoAPairKeepsIt) {
    auto ini = shippedSettings();
    RichDoc doc;
    buildSheet(doc, *ini, {"{c:Verse 1:}", "[G]v1l1w1 and [C]more words"});
    QTextBlock label = doc.document()->begin();
    const QTextBlock chords = label.next();
    ASSERT_TRUE(isChordLine(chords));
    const int paraStyles = doc.paraStyleCount();
    for (const QTextBlock &b : {label, chords, chords.next()}) {
        QTextCursor c(b);
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(" x");
        doc.restyleRange(c.position() - 2, c.position());
    }
    EXPECT_TRUE(keepsWithNext(doc.document()->begin()));
    EXPECT_TRUE(isChordLine(chords));
    EXPECT_TRUE(chords.blockFormat().nonBreakableLines());
    EXPECT_TRUE(chords.next().blockFormat().nonBreakableLines());
    EXPECT_EQ(doc.paraStyleCount(), paraStyles);
}

// A label never ends a page or a column: it goes with the first line or
// pair of its section. A hundred sections of seven lines put labels at
// every place on a page.
TEST(ChordPairPages, ALabelStaysWithWhatItNames) {
    auto ini = shippedSettings();
    QStringList song;
    constexpr int kSections = 100;
    for (int s = 1; s <= kSections; ++s) {
        song << QStringLiteral("{c:Verse %1:}").arg(s);
        for (int l = 1; l <= 6; ++l)
            song << (l == 1 && s % 2 ? QStringLiteral("[G]v%1l%2 la [C]la").arg(s).arg(l)
                                     : QStringLiteral("v%1l%2 la la").arg(s).arg(l));
    }
    RichDoc doc;
    buildSheet(doc, *ini, song);
    const QString dir = dirFor("labels");
    for (PageRenderer::Columns columns : {PageRenderer::Columns::One, PageRenderer::Columns::Two}) {
        const bool two = columns == PageRenderer::Columns::Two;
        SCOPED_TRACE(two ? "two columns" : "one column");
        const PdfDoc pdf = printed(*doc.document(), dir + "/labels.pdf", columns);
        ASSERT_GE(pdf.pages(), 2);
        int checked = 0;
        for (int s = 1; s <= kSections; ++s) {
            const PdfWord *label = nullptr;
            const PdfWord *first = nullptr;
            for (const PdfWord &w : pdf.words) {
                if (w.text == QStringLiteral("%1:").arg(s))
                    label = &w;
                if (w.text == QStringLiteral("v%1l1").arg(s))
                    first = &w;
            }
            ASSERT_TRUE(label && first) << s;
            const bool leftColumn = label->xMin < pdf.pageWidth / 2;
            EXPECT_EQ(label->page, first->page) << "Verse " << s;
            if (two) {
                EXPECT_EQ(leftColumn, first->xMin < pdf.pageWidth / 2) << "Verse " << s;
            }
            EXPECT_LT(label->yMax, first->yMin + 1) << "Verse " << s;
            ++checked;
        }
        EXPECT_EQ(checked, kSections);
    }
}

// Our file tells other programs what our print does: a chord line keeps
// with its lyric line, a label with what it names, and every run gives its
// font, size, weight and slant for right-to-left and Asian text too.
TEST(ChordPairPages, TheFileCarriesPairsLabelsAndFontsForOtherPrograms) {
    auto ini = shippedSettings("DejaVu Sans");
    RichDoc doc;
    buildSheet(doc, *ini, {"{c:Verse 1:}", "[G]v1l1w1 and [C]more", "plain line"});
    const QString rtf = QString::fromLatin1(RtfWriter::toRtf(doc, a4()));
    const QStringList paras = rtf.split("\\par\n");
    auto paraWith = [&](const QString &text) {
        for (const QString &p : paras)
            if (p.contains(text))
                return p;
        return QString();
    };
    const QString label = paraWith("Verse 1:"), chords = paraWith("G "), lyric = paraWith("v1l1w1"),
                  plain = paraWith("plain line");
    ASSERT_FALSE(chords.isEmpty());
    EXPECT_TRUE(label.contains("\\keepn")) << label.toStdString();
    EXPECT_TRUE(chords.contains("\\keepn")) << chords.toStdString();
    EXPECT_FALSE(lyric.contains("\\keepn")) << lyric.toStdString();
    EXPECT_FALSE(plain.contains("\\keepn")) << plain.toStdString();
    // Every run names its font, size, weight and slant for both directions.
    static const QRegularExpression run(
        "\\\\plain\\\\rtlch\\\\af(\\d+)\\\\afs(\\d+)(\\\\ab)?(\\\\ai)?\\\\ltrch\\\\f(\\d+)\\\\fs(\\d+)(\\\\b)?(\\\\i)?");
    int runs = 0;
    for (auto it = run.globalMatch(rtf); it.hasNext();) {
        const auto m = it.next();
        EXPECT_EQ(m.captured(1), m.captured(5)) << m.captured().toStdString();
        EXPECT_EQ(m.captured(2), m.captured(6)) << m.captured().toStdString();
        EXPECT_EQ(m.captured(3).isEmpty(), m.captured(7).isEmpty()) << m.captured().toStdString();
        EXPECT_EQ(m.captured(4).isEmpty(), m.captured(8).isEmpty()) << m.captured().toStdString();
        ++runs;
    }
    EXPECT_EQ(runs, rtf.count("\\plain"));
    EXPECT_GE(runs, 4);
    // Read back, the label keeps with the next line again.
    RichDoc back;
    RtfReader::load(back, rtf.toLatin1());
    QTextBlock labelBack = back.document()->begin();
    while (labelBack.isValid() && labelBack.text() != "Verse 1:")
        labelBack = labelBack.next();
    EXPECT_TRUE(keepsWithNext(labelBack));
}

// A pair with chords only at its ends, saved on narrow paper, is written in
// pieces: those between the ends have no chords and are written with no
// chord line over them. Read by another program (our marks lost) the file
// holds no empty line; read by us it gives back each pair as it was, every
// chord on the same character.
TEST(ChordPairPages, PiecesWithoutChordsAreSavedWithoutAChordLineAndJoinBack) {
    auto ini = shippedSettings();
    const QStringList song{
        "[Am]Out beyond the breakwater the fishing fleet was riding on the swell and waiting for the turning "
        "of the water and the wind to carry them back home again before the dark came down upon the [E7]bay",
        "[F]And I stood at the corner and watched them coming one by one around the point [C]with all "
        "their sails like candles burning in the last of the light as the evening fell on the [G]water",
    };
    RichDoc fresh;
    buildSheet(fresh, *ini, song);
    RtfPage narrow = a4();
    narrow.paperMm = QSizeF(110, 297);
    narrow.margins = {10, 15, 10, 15};
    const QByteArray rtf = RtfWriter::toRtf(fresh, narrow);
    auto texts = [](const RichDoc &doc) {
        QStringList out;
        for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    };
    RichDoc theirs;
    RtfReader::load(theirs, QString::fromLatin1(rtf).remove(QRegularExpression("\\{\\\\\\*\\\\tavrel[a-z]*\\}")).toLatin1());
    const QStringList pieces = texts(theirs);
    EXPECT_GE(pieces.size(), 10) << "the pairs were not cut: " << pieces.join(" | ").toStdString();
    for (const QString &piece : pieces)
        EXPECT_FALSE(piece.trimmed().isEmpty()) << pieces.join(" | ").toStdString();
    RichDoc ours;
    RtfReader::load(ours, rtf);
    EXPECT_EQ(texts(ours), texts(fresh));
}

// LibreOffice, given our file of a long song, keeps every pair on one page
// (a 300-line song), and chords over their syllables in a line wider than
// the page; a sheet that went through LibreOffice and back prints its pairs
// whole.
TEST(ChordPairPages, LibreOfficeKeepsOurPairs) {
    if (!haveLibreOffice())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    auto ini = shippedSettings();
    QStringList song = wideSong(17);  // 17 verses of 5 pairs and a label: 300 lines on paper
    RichDoc doc;
    buildSheet(doc, *ini, song);
    const QString dir = dirFor("lo-pairs");
    RtfWriter::save(doc, dir + "/song.rtf", a4());
    const PdfDoc ours = printed(*doc.document(), dir + "/ours.pdf");
    const PdfDoc theirs = readPdf(libreOffice(dir + "/song.rtf", "pdf"));
    ASSERT_GE(theirs.pages(), 4);
    EXPECT_EQ(partedPairs(ours, theirs, charWidth()).join("; ").toStdString(), "");

    // And back: the sheet LibreOffice saved prints its pairs whole.
    const QString back = libreOffice(dir + "/song.rtf", "rtf");
    RichDoc reopened;
    RtfReader::loadFile(reopened, back);
    const PdfDoc again = printed(*reopened.document(), dir + "/again.pdf");
    EXPECT_EQ(partedPairs(ours, again, charWidth()).join("; ").toStdString(), "");
}

// A Hebrew song in LibreOffice: every chord over its word, the title in its
// size and weight.
TEST(ChordPairPages, LibreOfficeSetsRightToLeftLyricsInOurFont) {
    if (!haveLibreOffice())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    RichDoc doc;
    const auto ini = buildHebrewSheet(doc);
    const QString dir = dirFor("lo-hebrew");
    RtfWriter::save(doc, dir + "/song.rtf", a4());
    const PdfDoc ours = printed(*doc.document(), dir + "/ours.pdf");
    const PdfDoc theirs = readPdf(libreOffice(dir + "/song.rtf", "pdf"));
    // Every chord where our print puts it, over the lyric line our print
    // sets (our PDF gives a Hebrew word letter by letter).
    const double oneChar = charWidth("DejaVu Sans");
    for (const QString chord : {"Am", "Gm", "F", "C"}) {
        SCOPED_TRACE(chord.toStdString());
        const PdfWord *our = ours.find(1, chord);
        const PdfWord *their = theirs.find(1, chord);
        ASSERT_TRUE(our && their);
        EXPECT_NEAR(their->xMin, our->xMin, oneChar);
        EXPECT_NEAR(their->xMax, our->xMax, oneChar);
    }
    auto lyricLine = [](const PdfDoc &pdf) {
        double bottom = 0;
        for (const PdfWord &w : pdf.onPage(1))
            bottom = std::max(bottom, w.yMin);
        QRectF line;
        for (const PdfWord &w : pdf.onPage(1))
            if (w.yMin > bottom - 2)
                line |= QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
        return line;
    };
    EXPECT_NEAR(lyricLine(theirs).left(), lyricLine(ours).left(), oneChar);
    EXPECT_NEAR(lyricLine(theirs).right(), lyricLine(ours).right(), oneChar);
    // The title as our print sets it, in its size and weight: as wide, at
    // the same place (our PDF gives its letters one by one).
    auto titleLine = [](const PdfDoc &pdf) {
        double top = 1e9;
        for (const PdfWord &w : pdf.onPage(1))
            top = std::min(top, w.yMin);
        QRectF line;
        for (const PdfWord &w : pdf.onPage(1))
            if (w.yMin < top + 2)
                line |= QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax));
        return line;
    };
    const QRectF ourTitle = titleLine(ours), theirTitle = titleLine(theirs);
    EXPECT_NEAR(theirTitle.left(), ourTitle.left(), oneChar);
    EXPECT_NEAR(theirTitle.right(), ourTitle.right(), oneChar);
}

// A 300-line song of short pairs under labels in LibreOffice: no page ends
// on a chord line or on a label.
TEST(ChordPairPages, LibreOfficeEndsNoPageOnAChordLineOrALabel) {
    if (!haveLibreOffice())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    auto ini = shippedSettings();
    QStringList song;
    constexpr int kSections = 25;
    for (int s = 1; s <= kSections; ++s) {
        song << QStringLiteral("{c:Verse %1:}").arg(s);
        for (int l = 1; l <= 6; ++l)
            song << QStringLiteral("[G]v%1l%2a la [C]v%1l%2b la [D]v%1l%2c").arg(s).arg(l);
    }
    RichDoc doc;
    buildSheet(doc, *ini, song);
    const QString dir = dirFor("lo-short");
    RtfWriter::save(doc, dir + "/song.rtf", a4());
    const PdfDoc ours = printed(*doc.document(), dir + "/ours.pdf");
    const PdfDoc theirs = readPdf(libreOffice(dir + "/song.rtf", "pdf"));
    ASSERT_GE(theirs.pages(), 4);
    EXPECT_EQ(partedPairs(ours, theirs, charWidth()).join("; ").toStdString(), "");
    for (int s = 1; s <= kSections; ++s) {
        const PdfWord *label = nullptr;
        const PdfWord *first = nullptr;
        for (const PdfWord &w : theirs.words) {
            if (w.text == QStringLiteral("%1:").arg(s))
                label = &w;
            if (w.text == QStringLiteral("v%1l1a").arg(s))
                first = &w;
        }
        ASSERT_TRUE(label && first) << s;
        EXPECT_EQ(label->page, first->page) << "Verse " << s;
    }
}
