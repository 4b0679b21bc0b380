#include "sheet/PairSheets.h"
#include "sheet/ChordPairs.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QTextBlock>

using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

const QStringList kChords{"Am", "Gm", "F", "C"};

// The look of every text run of a paragraph, in order.
std::vector<TextStyle> runStyles(const RichDoc &doc, const QTextBlock &block) {
    std::vector<TextStyle> out;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        if (!it.fragment().text().trimmed().isEmpty() || it.fragment().text().contains(' '))
            out.push_back(doc.textStyleFromFormat(it.fragment().charFormat()));
    return out;
}

std::string describe(const TextStyle &s) {
    return QStringLiteral("%1 %2%3%4").arg(s.fontName).arg(s.size).arg(s.bold ? " bold" : "").arg(s.italic ? " italic" : "")
        .toStdString();
}

// `reopened`, printed, sets the title and the chords as `ours` does: the
// title in its font, size and weight, every chord line run in the chord
// font (the blanks that place the chords too), every chord as far along its
// line as in our print.
void expectSetAsOurs(const RichDoc &ours, const RichDoc &reopened, const QString &dir) {
    const QTextBlock ourTitle = ours.document()->begin(), title = reopened.document()->begin();
    ASSERT_EQ(title.text(), kHebrewTitle);
    const auto ourTitleRuns = runStyles(ours, ourTitle), titleRuns = runStyles(reopened, title);
    ASSERT_EQ(titleRuns.size(), 1u);
    EXPECT_EQ(describe(titleRuns[0]), describe(ourTitleRuns[0]));

    const QTextBlock ourChords = ourTitle.next(), chords = title.next();
    ASSERT_TRUE(isChordLine(chords));
    for (const TextStyle &s : runStyles(reopened, chords))
        EXPECT_EQ(describe(s), describe(runStyles(ours, ourChords).front()));
    for (const TextStyle &s : runStyles(reopened, chords.next()))
        EXPECT_EQ(describe(s), describe(runStyles(ours, ourChords.next()).front()));

    const PdfDoc ourPrint = printed(*ours.document(), dir + "/ours.pdf");
    const PdfDoc print = printed(*reopened.document(), dir + "/reopened.pdf");
    for (const QString &chord : kChords) {
        SCOPED_TRACE(chord.toStdString());
        const PdfWord *our = ourPrint.find(1, chord);
        const PdfWord *got = print.find(1, chord);
        ASSERT_TRUE(our && got);
        EXPECT_NEAR(got->xMin, our->xMin, charWidth("DejaVu Sans"));
        EXPECT_NEAR(got->yMin, our->yMin, 2);
    }
}

}  // namespace

// Our sheet of a Hebrew song as LibreOffice saves it again: its right-to-left
// runs carry their font, size and weight only in the associated controls
// (\rtlch with \af, \afs, \ab). Opened, it sets title and chords as ours.
TEST(RightToLeftRtf, ASheetLibreOfficeSavedAgainOpensAsOurs) {
    if (!havepoppler())
        GTEST_SKIP() << "poppler-utils not installed";
    RichDoc ours, reopened;
    RtfReader::loadFile(ours, TestEnv::fixture("rtf-libreoffice/hebrew-song.rtf"));
    RtfReader::loadFile(reopened, TestEnv::fixture("rtf-libreoffice/hebrew-song-resaved.rtf"));
    expectSetAsOurs(ours, reopened, dirFor("hebrew-fixture"));
}

// The associated controls as Word writes them: the right-to-left set after
// \rtlch, the left-to-right set after \ltrch (or \loch, \hich), each word
// for the text it is meant for; a file without them sets both scripts alike.
TEST(RightToLeftRtf, AssociatedControlsServeTheTextTheyAreMeantFor) {
    const QString hebrew = QString::fromUtf8("\u05E9\u05D9\u05E8");
    struct Case {
        const char *what;
        QByteArray run;   // the run's controls, before its text
        QString text;
        std::vector<std::string> want;  // one look per run
    };
    const Case cases[] = {
        {"right-to-left text takes the associated set",
         "\\rtlch\\fcs1 \\af1\\afs40\\ab\\ai \\ltrch\\fcs0 \\f0\\fs20\\cf1 ", hebrew, {"DejaVu Sans 20 bold italic"}},
        {"left-to-right text keeps its own", "\\rtlch\\fcs1 \\af1\\afs40\\ab \\ltrch\\fcs0 \\f0\\fs20\\cf1 ", "Am",
         {"Liberation Serif 10"}},
        {"the order turned round", "\\ltrch \\f0\\fs20 \\rtlch \\af1\\afs40\\ab ", hebrew, {"DejaVu Sans 20 bold"}},
        {"plain words after \\rtlch are the right-to-left set", "\\ltrch\\f0\\fs20 \\rtlch\\fs30\\b ", hebrew,
         {"Liberation Serif 15 bold"}},
        {"blanks follow the direction last named", "\\ltrch\\f0\\fs20 \\rtlch\\af1\\afs22\\ab\\loch ", "   ",
         {"DejaVu Sans 11 bold"}},
        {"blanks after \\ltrch are left to right", "\\rtlch\\af1\\afs22\\ab\\ltrch\\hich\\f0\\fs20 ", "   ",
         {"Liberation Serif 10"}},
        {"mixed text is cut where its direction changes",
         "\\rtlch\\af1\\afs40\\ab \\ltrch\\f0\\fs20 ", "Am " + hebrew + " Gm", {"Liberation Serif 10", "DejaVu Sans 20 bold",
         "Liberation Serif 10"}},
        {"no associated controls: both alike", "\\f1\\fs28\\b ", hebrew + " Am", {"DejaVu Sans 14 bold"}},
        {"\\plain forgets the associated set", "\\rtlch\\af1\\afs40\\ltrch\\f0\\fs20\\plain\\f0\\fs24 ", hebrew,
         {"Liberation Serif 12"}},
        {"\\dbch names fonts for other scripts only", "\\rtlch\\af1\\afs22\\ltrch\\f0\\fs20\\dbch\\af2 ", hebrew,
         {"DejaVu Sans 11"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray text;
        for (QChar ch : c.text)
            text += ch.unicode() < 0x80 ? QByteArray(1, char(ch.unicode()))
                                        : "\\u" + QByteArray::number(ch.unicode()) + "?";
        RichDoc doc;
        RtfReader::load(doc, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}{\\f1 DejaVu Sans;}{\\f2 Noto "
                             "Sans CJK;}}{\\colortbl;\\red0\\green0\\blue128;}\\pard\\plain " +
                                 c.run + text + "\\par}");
        std::vector<std::string> got;
        for (const TextStyle &s : runStyles(doc, doc.document()->begin()))
            got.push_back(describe(s));
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(doc.document()->begin().text(), c.text);
    }
    // The colour is the run's, whichever set serves it.
    RichDoc doc;
    RtfReader::load(doc, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\colortbl;\\red0\\green0\\blue128;}"
                         "\\pard\\plain\\rtlch\\af0\\afs40\\ab\\ltrch\\f0\\fs20\\cf1 \\u1513?\\par}");
    EXPECT_EQ(runStyles(doc, doc.document()->begin()).at(0).color, tavrel::platform::fromQColor(QColor(0, 0, 128)));
}

// The same through a real LibreOffice: our RTF of a Hebrew song, saved again
// by LibreOffice as RTF, opened and printed.
TEST(RightToLeftRtf, ASheetSavedAgainByLibreOfficePrintsAsOurs) {
    if (!haveLibreOffice())
        GTEST_SKIP() << "set TAVREL_LIBREOFFICE=1 with libreoffice-writer-nogui and poppler-utils installed";
    RichDoc doc;
    const auto ini = buildHebrewSheet(doc);
    const QString dir = dirFor("lo-hebrew-again");
    RtfWriter::save(doc, dir + "/song.rtf", a4());
    RichDoc reopened;
    RtfReader::loadFile(reopened, libreOffice(dir + "/song.rtf", "rtf"));
    expectSetAsOurs(doc, reopened, dir);
}
