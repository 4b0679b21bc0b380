#include "sheet/ChordPairs.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace tavrel::sheet;

// A destination word stands at the start of a group of its own. One written
// anywhere else (a damaged file, a hand edit, a careless converter) is a
// stray word: the text after it is the file's text and is read as such,
// never dropped in silence.
TEST(RtfDestinationWords, AStrayDestinationWordLosesNoText) {
    struct Case {
        const char *what;
        QByteArray rtf;
    };
    const Case cases[] = {
        {"our chord mark at the top level", "{\\rtf1\\ansi \\pard\\ql \\tavrelchords G  C\\par\n"
                                            "\\pard\\ql Amazing grace\\par\n\\pard\\ql how sweet\\par\n}"},
        {"our cut mark at the top level", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n\\pard\\ql \\tavrelrest "
                                          "Amazing grace\\par\n\\pard\\ql how sweet\\par\n}"},
        {"our pairs mark at the top level", "{\\rtf1\\ansi \\tavrelpairs \\pard\\ql G  C\\par\n"
                                            "\\pard\\ql Amazing grace\\par\n\\pard\\ql how sweet\\par\n}"},
        {"a starred unknown word at the top level", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n\\*\\blipuid2 "
                                                    "Amazing grace\\par\n\\pard\\ql how sweet\\par\n}"},
        {"a starred word inside a run's group", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n{\\b \\*\\tavrelchords "
                                                "Amazing grace}\\par\n\\pard\\ql how sweet\\par\n}"},
        {"a star before a group", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n\\*{\\b Amazing grace}\\par\n"
                                  "\\pard\\ql how sweet\\par\n}"},
        {"a star before text", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n{\\*Amazing grace}\\par\n"
                               "\\pard\\ql how sweet\\par\n}"},
        {"a known destination after formatting", "{\\rtf1\\ansi \\pard\\ql G  C\\par\n{\\i \\header "
                                                 "Amazing grace}\\par\n\\pard\\ql how sweet\\par\n}"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RichDoc doc;
        RtfReader::load(doc, c.rtf);
        EXPECT_EQ(doc.document()->toPlainText().toStdString(), "G  C\nAmazing grace\nhow sweet");
    }
}

// In their own groups the same words keep their meaning: the mark names the
// chord line, the header is not page text.
TEST(RtfDestinationWords, InTheirOwnGroupsTheyStillCount) {
    RichDoc doc;
    RtfReader::load(doc, "{\\rtf1\\ansi {\\*\\tavrelpairs}{\\header page head\\par}\n"
                         "\\pard\\ql {\\*\\tavrelchords}\\b G  C\\par\n\\pard\\plain\\ql Amazing grace\\par\n"
                         "\\pard\\ql {\\*\\unknown dropped}how sweet\\par\n}");
    EXPECT_EQ(doc.document()->toPlainText().toStdString(), "G  C\nAmazing grace\nhow sweet");
    EXPECT_TRUE(isChordLine(doc.document()->begin()));
    EXPECT_FALSE(isChordLine(doc.document()->begin().next()));
}
