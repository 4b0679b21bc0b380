#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintService.h"
#include "sheet/ChordPairs.h"

#include <QAbstractTextDocumentLayout>
#include <functional>
#include <QMap>
#include <QTest>
#include <QTextLayout>

using namespace tavrel;

namespace tavrel::test {

namespace {

class PastedPairsTest : public PreviewPrintTest {
protected:
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(widgetsOf(*main).previewEditor, Qt::Key(k), mods);
        pump();
    }

    QTextBlock blockWith(const QString &text, int occurrence = 0) const {
        for (QTextBlock b = doc().document()->begin(); b.isValid(); b = b.next())
            if (b.text() == text && occurrence-- == 0)
                return b;
        return {};
    }

    // The chord lines of the page, by their text.
    std::vector<std::string> chordLines() const {
        std::vector<std::string> out;
        for (QTextBlock b = doc().document()->begin(); b.isValid(); b = b.next())
            if (sheet::isChordLine(b))
                out.push_back(b.text().simplified().toStdString());
        return out;
    }

    PdfDoc print() {
        pdf->answers.push_back(app::PrintChoice{});
        widgetsOf(*main).printButton->click();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        return readPdf(pdfPath);
    }
};

// A verse of wide and short pairs; every lyric word is unique in it.
QStringList verse() {
    static const char *const chords[] = {"G", "C", "D", "Em", "Am", "F"};
    QStringList song{"{c:Verse 1:}"};
    for (int l = 1; l <= 3; ++l) {
        const int words = l == 2 ? 28 : 6;
        QString line;
        for (int w = 1; w <= words; ++w) {
            if (w % 3 == 1)
                line += QStringLiteral("[%1]").arg(chords[(l + w) % 6]);
            line += QStringLiteral("l%1w%2 ").arg(l).arg(w);
        }
        song << line.trimmed();
    }
    return song;
}

// Every lyric word of the print with the chord standing over it and how far
// along (in points) the chord starts from the word: "l2w7 Em +0".
QStringList chordsOverWords(const PdfDoc &pdf) {
    QStringList out;
    for (const PdfWord &lyric : pdf.words) {
        if (!QRegularExpression("^l\\d+w\\d+$").match(lyric.text).hasMatch())
            continue;
        const double height = lyric.yMax - lyric.yMin;
        const PdfWord *chord = nullptr;
        for (const PdfWord &w : pdf.words) {
            if (w.page != lyric.page || w.yMin > lyric.yMin - 0.4 * height || w.yMin < lyric.yMin - 2 * height ||
                w.xMax < lyric.xMin || w.xMin > lyric.xMax)
                continue;
            if (!chord || w.yMin > chord->yMin)
                chord = &w;
        }
        if (chord)
            out << QStringLiteral("%1 %2 %3").arg(lyric.text, chord->text).arg(qRound(chord->xMin - lyric.xMin));
    }
    out.sort();
    return out;
}

}  // namespace

// Repeating a verse the everyday way: select it with its pairs on the
// Preview, Ctrl+C, Ctrl+End, Enter, Ctrl+V. The copy is pairs as the verse
// is, on screen (each line whole, chords over their syllables), in the
// status bar's line count, on paper and after Save as RTF and Open.
TEST_F(PastedPairsTest, AVerseCopiedAndPastedKeepsItsPairs) {
    app::MainWindow &m = ready();
    process(verse(), "Pairs");
    const std::vector<std::string> verseChords = chordLines();
    std::vector<std::string> twoVerses = verseChords;
    twoVerses.insert(twoVerses.end(), verseChords.begin(), verseChords.end());
    ASSERT_EQ(verseChords.size(), 3);
    const QTextBlock label = blockWith("Verse 1:");
    ASSERT_TRUE(label.isValid());
    const QTextBlock lastLyric = blockWith(verse().last().remove(QRegularExpression("\\[[^]]*\\]")));
    ASSERT_TRUE(lastLyric.isValid());
    select(label.position(), lastLyric.position() + lastLyric.length() - 1 - label.position());
    widgetsOf(m).previewEditor->setFocus();
    const QString linesBefore = widgetsOf(m).previewPanels[0]->text();

    key(Qt::Key_C, Qt::ControlModifier);
    key(Qt::Key_End, Qt::ControlModifier);
    key(Qt::Key_Return);
    key(Qt::Key_V, Qt::ControlModifier);

    EXPECT_EQ(chordLines(), twoVerses);
    ASSERT_TRUE(blockWith("Verse 1:", 1).isValid());
    // On screen each pasted line is shown whole, as the verse's own are.
    QTextBlock pasted = blockWith("Verse 1:", 1).next();
    for (int pair = 0; pair < 3; ++pair, pasted = pasted.next().next()) {
        ASSERT_TRUE(sheet::isChordLine(pasted)) << pasted.text().toStdString();
        for (const QTextBlock &b : {pasted, pasted.next()}) {
            m.previewDoc().document()->documentLayout()->blockBoundingRect(b);
            EXPECT_EQ(b.layout()->lineCount(), 1) << b.text().toStdString();
        }
    }
    EXPECT_EQ(widgetsOf(m).previewPanels[0]->text().toStdString(),
              "Lines in file: " + std::to_string(doc().lineCount()));
    EXPECT_NE(widgetsOf(m).previewPanels[0]->text().toStdString(), linesBefore.toStdString());

    // Paper: every pasted chord over the same syllable as in the verse it
    // was copied from, no chord line parted from its lyric line.
    auto twice = [](const PdfDoc &printed) {
        QMap<QString, int> seen;
        for (const QString &s : chordsOverWords(printed))
            ++seen[s];
        QStringList notTwice;
        for (auto it = seen.begin(); it != seen.end(); ++it)
            if (it.value() != 2)
                notTwice << it.key() + QStringLiteral(" x%1").arg(it.value());
        return notTwice;
    };
    const PdfDoc printed = print();
    EXPECT_GE(chordsOverWords(printed).size(), 2 * 12);
    EXPECT_EQ(twice(printed).join("; ").toStdString(), "");

    // Saved and opened again: the same pairs, the same paper.
    const QString path = lyricDir + "/Pairs.rtf";
    dialogs.fileAnswers.push_back(path);
    widgetsOf(m).previewSaveAsButton->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    dialogs.fileAnswers.push_back(path);
    widgetsOf(m).previewOpenButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(chordLines(), twoVerses);
    EXPECT_EQ(twice(print()).join("; ").toStdString(), "");
}

}  // namespace tavrel::test

namespace tavrel::test {

// Only what was copied as a pair is pasted as one: a chord line copied
// without its start or without its lyric line is text, and a verse pasted
// into the middle of a line joins its first line to that line. Ctrl+Z takes
// the paste back whole, marks and all.
TEST_F(PastedPairsTest, OnlyWholePairsArePastedAsPairs) {
    app::MainWindow &m = ready();
    process({"[G]Amazing [C]grace how [D]sweet", "plain words here", "[Em]Through many [D]dangers"}, "Pairs");
    auto firstChordLine = [&] {
        for (QTextBlock b = doc().document()->begin(); b.isValid(); b = b.next())
            if (sheet::isChordLine(b))
                return b;
        return QTextBlock();
    };
    const QString page = doc().document()->toPlainText();
    const std::vector<std::string> pairs = chordLines();
    ASSERT_EQ(pairs.size(), 2u);
    struct Case {
        const char *what;
        std::function<void()> select;  // selects what is copied
        bool toEnd;                    // pasted on a new last line, else into the lyric line's middle
        size_t pastedPairs;
    };
    const Case cases[] = {
        {"a whole pair", [&] {
             const QTextBlock c = firstChordLine();
             select(c.position(), c.next().position() + c.next().length() - 1 - c.position());
         }, true, 1},
        {"a pair copied from inside its chord line", [&] {
             const QTextBlock c = firstChordLine();
             select(c.position() + 1, c.next().position() + c.next().length() - 2 - c.position());
         }, true, 0},
        {"a chord line without its lyric line", [&] {
             const QTextBlock c = firstChordLine();
             select(c.position(), c.length() - 1);
         }, true, 0},
        {"two pairs pasted into the middle of a line", [&] {
             const QTextBlock c = firstChordLine();
             const QTextBlock last = blockWith("Through many dangers");
             select(c.position(), last.position() + last.length() - 1 - c.position());
         }, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        widgetsOf(m).previewEditor->setFocus();
        key(Qt::Key_C, Qt::ControlModifier);
        if (c.toEnd) {
            key(Qt::Key_End, Qt::ControlModifier);
            key(Qt::Key_Return);
        } else {
            caretAt(blockWith("plain words here").position() + 5);
        }
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(chordLines().size(), pairs.size() + c.pastedPairs);
        // Undone in one step: the page as it was, with its own pairs only.
        key(Qt::Key_Z, Qt::ControlModifier);
        if (c.toEnd)
            key(Qt::Key_Z, Qt::ControlModifier);  // the new line
        EXPECT_EQ(doc().document()->toPlainText().toStdString(), page.toStdString());
        EXPECT_EQ(chordLines(), pairs);
    }
}

}  // namespace tavrel::test
