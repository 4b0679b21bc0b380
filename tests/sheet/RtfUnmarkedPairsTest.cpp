#include "sheet/PairSheets.h"
#include "sheet/ChordPairs.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QTextBlock>
#include <QTextCursor>

using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

std::vector<std::string> chordLines(const RichDoc &doc) {
    std::vector<std::string> out;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
        if (isChordLine(b))
            out.push_back(b.text().simplified().toStdString());
    return out;
}

}  // namespace

// A pair is a pair however it got onto the page. One that lost its mark on
// the way (pasted from elsewhere, typed) is found again when our own file is
// read, though the file says it marks its pairs; the lyric line of a marked
// pair is never taken for a chord line, however it reads.
TEST(RtfUnmarkedPairs, OurFileFindsThePairsItDoesNotMark) {
    auto ini = shippedSettings();
    RichDoc doc;
    buildSheet(doc, *ini, {"[G]Amazing [C]grace", "[D]how [G]sweet the sound", "[Em]A", "plain words here"});
    ASSERT_EQ(chordLines(doc), (std::vector<std::string>{"G C", "D G", "Em"}));
    // The second pair loses its mark.
    QTextBlock second = doc.document()->begin();
    while (second.isValid() && second.text().simplified() != "D G")
        second = second.next();
    QTextBlockFormat f = second.blockFormat();
    f.clearProperty(kChordLineProperty);
    QTextCursor(second).setBlockFormat(f);
    ASSERT_EQ(chordLines(doc), (std::vector<std::string>{"G C", "Em"}));

    const QByteArray rtf = RtfWriter::toRtf(doc);
    ASSERT_TRUE(rtf.contains("{\\*\\tavrelpairs}"));
    RichDoc back;
    RtfReader::load(back, rtf);
    EXPECT_EQ(chordLines(back), (std::vector<std::string>{"G C", "D G", "Em"}));
}

// The lyric line of a marked pair reads like chords ("A", "Am I") and the
// line after it looks different: it stays the lyric line it is.
TEST(RtfUnmarkedPairs, TheLyricLineOfAPairIsNoChordLine) {
    RichDoc doc;
    RtfReader::load(doc, "{\\rtf1\\ansi {\\*\\tavrelpairs}\n"
                         "\\pard {\\*\\tavrelchords}\\plain\\b G\\par\n"
                         "\\pard\\plain A\\par\n"
                         "\\pard\\plain\\i Hello there\\par\n}");
    EXPECT_EQ(chordLines(doc), (std::vector<std::string>{"G"}));
}
