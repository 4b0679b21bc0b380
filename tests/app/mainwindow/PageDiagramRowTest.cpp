#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/MainSongHost.h"
#include "sheet/RichDoc.h"

#include <QAbstractTextDocumentLayout>
#include <QLineEdit>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

using namespace tavrel;

namespace tavrel::test {

namespace {

// The diagrams of a processed song as the Preview draws them: the page
// rendered whole, and the row of string values under the diagrams' grids,
// as the columns of ink in it (dark enough to read through the JPEG).
struct ValuesRow {
    QList<QPair<int, int>> groups;  // first and last column of each value
    int diagrams = 0;
};

ValuesRow valuesRowOf(const sheet::RichDoc &doc) {
    ValuesRow row;
    QTextDocument *text = doc.document();
    QImage page(text->size().toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        text->drawContents(&p);
    }
    int baseline = -1;
    for (const sheet::DocItem &it : doc.items()) {
        if (!it.isPicture)
            continue;
        ++row.diagrams;
        const QTextBlock block = text->findBlock(it.position);
        const QTextLine line = block.layout()->lineForTextPosition(it.position - block.position());
        const int at = qRound(block.layout()->position().y() + line.y() + line.ascent());
        if (baseline < 0)
            baseline = at;
        EXPECT_EQ(at, baseline) << "the diagrams stand in more than one row";
    }
    if (baseline < 0)
        return row;
    // A picture's foot stands on the baseline; its values take its last 13 rows.
    int blank = 3;
    for (int x = 0; x < page.width(); ++x) {
        bool ink = false;
        for (int y = baseline - 13; y < baseline && !ink; ++y)
            ink = qGray(page.pixel(x, y)) < 128;
        if (!ink) {
            ++blank;
            continue;
        }
        if (blank >= 3 || row.groups.isEmpty())
            row.groups.append({x, x});
        else
            row.groups.last().second = x;
        blank = 0;
    }
    return row;
}

class PageDiagramRowTest : public ChordLibraryWindowTest {};

}  // namespace

// Process of a song whose chords have two-digit frets: on the Preview the
// values of neighbouring diagrams stand at least twice as far apart as two
// values of one diagram, so that the row never reads as one list.
TEST_F(PageDiagramRowTest, NeighbouringDiagramsKeepTheirValuesApart) {
    const struct {
        const char *family;
        QByteArray lines, tuning;
        int strings;
    } cases[] = {
        {"4str", "13:10,10,10,13<D>11\r\n12:12,12,10,11<E>11\r\n14:13,14,12,11<F>11\r\n", "G4,C4,E4,A4\r\n", 4},
        {"6str", "12:10,12,12,11,10,10<D>11\r\n12:X,10,12,12,11,X<E>11\r\n13:10,12,12,13,11,10<F>11\r\n",
         "E3,A3,D4,G4,B4,E5\r\n", 6},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.family);
        writeDatabase(c.family, "Tall.dat", c.lines, c.tuning);
        setting("Instrument", "Instrument", c.family);
        setting("Instrument", QString(c.family) + "DB", "Tall.dat");
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        main->show();
        widgetsOf(*main).titleEdit->setText("High Up");
        app::MainSongHost::putLines(widgetsOf(*main).songEditor, {"[D]one [E]two [F]three"});
        widgetsOf(*main).processButton->click();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

        const ValuesRow row = valuesRowOf(main->previewDoc());
        ASSERT_EQ(row.diagrams, 3);
        ASSERT_EQ(row.groups.size(), 3 * c.strings) << "values run together";
        int widestInside = 0;
        QList<int> between;
        for (int i = 1; i < row.groups.size(); ++i) {
            const int gap = row.groups.at(i).first - row.groups.at(i - 1).second - 1;
            if (i % c.strings == 0)
                between << gap;
            else
                widestInside = std::max(widestInside, gap);
        }
        for (const int gap : between)
            EXPECT_GE(gap, 2 * widestInside) << "neighbouring diagrams' values read as one list";
        chords.reset();
        main.reset();
    }
}

}  // namespace tavrel::test
