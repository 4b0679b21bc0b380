// Tab blocks on paper: whatever their width, every line of tablature is
// printed with all its characters in order, and a block too wide for the
// page or column is cut as a block: all its lines at the same column, the
// pieces one under the other. Fresh, from our saved file, in a set list and
// (when enabled) as LibreOffice lays our file out.

#include "app/AppFixture.h"
#include "sheet/PairSheets.h"
#include "sheet/PrintedWords.h"

#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/MainWindow.h"
#include "app/sheets/SetListWindow.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"
#include "support/MainWindowWidgets.h"

#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <iostream>
#include <map>
#include <random>

using namespace tavrel;
using test::TestEnv;

namespace {

using Columns = sheet::PageRenderer::Columns;

// A six-string block of `width` characters a line: the string's name, a
// bar, then notes and bars; every line of every block differs.
QStringList tabBlock(int width, std::mt19937 &rng) {
    static const char *const strings[] = {"e", "B", "G", "D", "A", "E"};
    QStringList block;
    for (const char *name : strings) {
        QString line = QString::fromLatin1(name) + u'|';
        while (line.size() < width) {
            const int column = int(line.size());
            if (column % 12 == 1 && column > 2)
                line += u'|';
            else if (std::uniform_int_distribution<int>(0, 3)(rng) == 0)
                line += QString::number(std::uniform_int_distribution<int>(0, 9)(rng));
            else
                line += u'-';
        }
        line[line.size() - 1] = u'|';
        block << line;
    }
    return block;
}

// What the print holds of the tab blocks.
struct TabFigures {
    int blocks = 0;
    int blocksRead = 0;  // every line whole, in order, all cut at the same columns
    int lines = 0;
    int linesWhole = 0;
    QStringList faults;

    void fault(const QString &what) {
        if (faults.size() < 12)
            faults << what;
    }
    TabFigures &operator+=(const TabFigures &o) {
        blocks += o.blocks;
        blocksRead += o.blocksRead;
        lines += o.lines;
        linesWhole += o.linesWhole;
        for (const QString &f : o.faults)
            fault(f);
        return *this;
    }
};

// Reads the pieces of tablature in reading order (page, column, top to
// bottom) and takes them block by block: the pieces of a block come as
// groups of one piece per line, in the lines' order, each group cutting all
// lines at the same columns.
TabFigures checkTabs(const std::vector<QStringList> &blocks, const test::PdfDoc &pdf, const test::PrintAreas &areas) {
    static const QRegularExpression piece(QStringLiteral("^([eBGDAE]\\|)?[-0-9|]*-[-0-9|]*$"));
    std::vector<const test::PdfWord *> words;
    for (const test::PdfWord &w : pdf.words)
        if (piece.match(w.text).hasMatch())
            words.push_back(&w);
    std::stable_sort(words.begin(), words.end(), [&](const test::PdfWord *a, const test::PdfWord *b) {
        if (a->page != b->page)
            return a->page < b->page;
        const int ca = areas.columnOf(*a), cb = areas.columnOf(*b);
        if (ca != cb)
            return ca < cb;
        if (std::abs(a->yMin - b->yMin) > 1.5)
            return a->yMin < b->yMin;
        return a->xMin < b->xMin;
    });
    TabFigures out;
    size_t t = 0;
    for (size_t k = 0; k < blocks.size(); ++k) {
        const QStringList &block = blocks[k];
        ++out.blocks;
        out.lines += int(block.size());
        // Where the block starts: its first line's first piece.
        size_t start = t;
        while (start < words.size() && !block.front().startsWith(words[start]->text))
            ++start;
        if (start == words.size()) {
            out.fault(QStringLiteral("block %1: its first line is not printed").arg(k));
            continue;
        }
        if (start != t)
            out.fault(QStringLiteral("block %1: %2 stray piece(s) before it").arg(k).arg(start - t));
        t = start;
        QStringList rest = block;
        bool aligned = true, inOrder = true;
        while (inOrder && std::any_of(rest.begin(), rest.end(), [](const QString &r) { return !r.isEmpty(); })) {
            qsizetype cut = -1;
            for (qsizetype i = 0; i < rest.size(); ++i) {
                if (rest[i].isEmpty())
                    continue;
                if (t >= words.size() || !rest[i].startsWith(words[t]->text)) {
                    out.fault(QStringLiteral("block %1, line %2: found \"%3\" where \"%4\" goes on")
                                  .arg(k)
                                  .arg(i)
                                  .arg(t < words.size() ? words[t]->text : QStringLiteral("nothing"))
                                  .arg(rest[i].left(24)));
                    inOrder = false;
                    break;
                }
                const qsizetype length = words[t]->text.size();
                if (cut >= 0 && length != cut) {
                    aligned = false;
                    out.fault(QStringLiteral("block %1, line %2: cut after %3 characters, the line above after %4")
                                  .arg(k)
                                  .arg(i)
                                  .arg(length)
                                  .arg(cut));
                }
                cut = length;
                rest[i] = rest[i].mid(length);
                ++t;
            }
        }
        int whole = 0;
        for (const QString &r : rest)
            whole += r.isEmpty() ? 1 : 0;
        out.linesWhole += inOrder ? whole : 0;
        if (inOrder && aligned && whole == block.size())
            ++out.blocksRead;
    }
    return out;
}

test::PrintAreas areasOf(const test::PdfDoc &pdf, Columns columns) {
    return columns == Columns::Two
               ? test::PrintAreas::twoColumns(pdf)
               : test::PrintAreas::oneColumn(pdf, test::kPrintMargins.left, test::kPrintMargins.top,
                                             test::kPrintMargins.right, test::kPrintMargins.bottom);
}

class PrintedTabBlocks : public test::AppTest {
protected:
    QString dir;
    std::unique_ptr<app::MainWindow> main;

    void SetUp() override {
        AppTest::SetUp();
        if (!test::havepoppler())
            GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
        dir = TestEnv::home() + "/tabs";
        QDir().mkpath(dir);
        writeSettings(TestEnv::readFile(TestEnv::shippedData("Settings.ini")));
        main = makeMain();
    }
    void TearDown() override {
        main.reset();
        AppTest::TearDown();
    }

    sheet::RichDoc &setList(const QStringList &paths) {
        app::SetListWindow lyrics(settingsOf(*main), dialogs);
        lyrics.setPreviewPage(&previewPageOf(*main));
        lyrics.show();
        dialogs.filesAnswers.push_back(paths);
        lyrics.addButton()->click();
        lyrics.createButton()->click();
        return main->previewDoc();
    }
};

}  // namespace

TEST_F(PrintedTabBlocks, EveryLineWholeAndEveryBlockCutAtTheSameColumns) {
    // Blocks of 20 to 120 characters a line, three of each width, in songs
    // between a label, pairs and lyric lines.
    std::mt19937 rng(47);
    std::vector<std::vector<QStringList>> songBlocks;
    std::vector<QStringList> songs;
    for (int width = 20; width <= 120; width += 10) {
        std::vector<QStringList> blocks;
        // A pair wider than the page first: from its cut on, the print holds
        // the rest of the sheet aside and brings it back a part at a time, so
        // blocks also meet the edge of a part.
        QStringList song{QStringLiteral("{c:Verse 1:}"), QStringLiteral("[G]Over the hills and [C]far away"),
                         QStringLiteral("[D]and over the [G]hills and over the [C]hills again, and far [D]away, so "
                                        "far away, far [G]away from [C]home and far from [D]all the [G]rest")};
        for (int n = 0; n < 3; ++n) {
            blocks.push_back(tabBlock(width + n, rng));
            song << QStringLiteral("{sot}") << blocks.back() << QStringLiteral("{eot}");
            song << QStringLiteral("{ll:and so the morning goes}");
        }
        songBlocks.push_back(blocks);
        songs.push_back(song);
    }

    std::map<std::string, TabFigures> figures;
    auto check = [&](const std::string &mode, const std::vector<QStringList> &blocks, const test::PdfDoc &pdf,
                     Columns columns, const QString &name) {
        TabFigures r = checkTabs(blocks, pdf, areasOf(pdf, columns));
        for (QString &f : r.faults)
            f = name + ": " + f;
        figures[mode] += r;
    };
    const sheet::RtfPage a4 = test::a4();
    QStringList paths;
    std::vector<QStringList> allBlocks;
    for (size_t s = 0; s < songs.size(); ++s) {
        sheet::RichDoc fresh;
        test::buildSheet(fresh, settingsOf(*main), songs[s]);
        const QString name = QStringLiteral("Tabs%1").arg(int(s) + 1, 2, 10, QLatin1Char('0'));
        paths << dir + "/" + name + ".rtf";
        sheet::RtfWriter::save(fresh, paths.back(), a4);
        sheet::RichDoc reopened;
        sheet::RtfReader::loadFile(reopened, paths.back());
        // The file holds the blocks cut for its paper; read back, each line
        // is one line of tablature again.
        QStringList lines, want;
        for (QTextBlock b = reopened.document()->begin(); b.isValid(); b = b.next())
            if (sheet::isTabLine(b))
                lines << b.text();
        for (const QStringList &block : songBlocks[s])
            want << block;
        EXPECT_EQ(lines, want) << name.toStdString();
        for (Columns columns : {Columns::One, Columns::Two}) {
            const std::string cols = columns == Columns::One ? "one column" : "two columns";
            check("fresh, " + cols, songBlocks[s], test::printed(*fresh.document(), dir + "/f.pdf", columns), columns,
                  name + "-fresh");
            check("reopened RTF, " + cols, songBlocks[s],
                  test::printed(*reopened.document(), dir + "/r.pdf", columns), columns, name + "-reopened");
        }
        allBlocks.insert(allBlocks.end(), songBlocks[s].begin(), songBlocks[s].end());
    }
    if (test::haveLibreOffice()) {
        for (const QString &path : paths) {
            const QString pdfPath = test::libreOffice(path, "pdf");
            const int s = QFileInfo(path).completeBaseName().mid(4).toInt() - 1;
            check("LibreOffice, one column", songBlocks[size_t(s)], test::readPdf(pdfPath), Columns::One,
                  QFileInfo(path).completeBaseName() + " in LibreOffice");
        }
    }
    const sheet::RichDoc &joined = setList(paths);
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    for (Columns columns : {Columns::One, Columns::Two})
        check(columns == Columns::One ? "set list, one column" : "set list, two columns", allBlocks,
              test::printed(*joined.document(), dir + "/s.pdf", columns), columns, "setlist");

    int cases = 0, read = 0;
    for (const auto &[mode, r] : figures) {
        SCOPED_TRACE(mode);
        std::cout << mode << ": " << r.blocksRead << " of " << r.blocks << " blocks read as written, " << r.linesWhole
                  << " of " << r.lines << " lines whole\n";
        cases += r.blocks;
        read += r.blocksRead;
        EXPECT_EQ(r.blocks, 33);
        EXPECT_EQ(r.blocksRead, r.blocks) << r.faults.join("\n").toStdString();
        EXPECT_EQ(r.linesWhole, r.lines) << r.faults.join("\n").toStdString();
    }
    std::cout << "tab blocks: " << read << " of " << cases << " cases read as written\n";
}
