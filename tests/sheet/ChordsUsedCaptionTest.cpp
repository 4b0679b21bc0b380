#include "sheet/PairSheets.h"

#include <QImage>

using namespace tavrel::sheet;
using namespace tavrel::test;

namespace {

// The pages the PDF's pictures stand on, as pdfimages lists them.
std::vector<int> picturePages(const QString &pdf) {
    std::vector<int> pages;
    const QStringList lines = runTool("pdfimages", {"-list", pdf}).split('\n');
    for (const QString &line : lines.mid(2)) {
        const QStringList cells = line.simplified().split(' ');
        if (cells.size() > 3 && cells[2] == "image")
            pages.push_back(cells[0].toInt());
    }
    return pages;
}

}  // namespace

// "Chords used in this song:" goes where its diagrams go: a caption that
// would end a page (or a column) while the diagrams start the next moves
// over with them. The song is made just long enough for the caption to fit
// at the bottom of the first page and the diagrams not.
TEST(ChordsUsedCaption, KeepsWithItsDiagramsInOneAndTwoColumns) {
    if (!havepoppler() || QStandardPaths::findExecutable("pdfimages").isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    auto ini = shippedSettings();
    ini->setValue("AllowLS", "Chords used (text)", "1");
    const QImage diagram = [] {
        QImage i(82, 82, QImage::Format_RGB32);
        i.fill(Qt::white);
        return i;
    }();
    for (const auto columns : {PageRenderer::Columns::One, PageRenderer::Columns::Two}) {
        SCOPED_TRACE(columns == PageRenderer::Columns::One ? "one column" : "two columns");
        auto build = [&](int lines) {
            auto doc = std::make_unique<RichDoc>();
            QStringList song;
            for (int l = 1; l <= lines; ++l)
                song << QStringLiteral("line%1 of the song").arg(l);
            PageBuilder builder(*doc, *ini);
            builder.build(song, tavrel::songtext::SongHeader{}, {"Song Body", "Diagrams"});
            for (int d = 0; d < 4; ++d)
                builder.addDiagram(diagram);
            return doc;
        };
        const QString path = TestEnv::home() + "/caption.pdf";
        // Where a short song puts its lines tells how many make the caption
        // the first page's last line.
        const PdfDoc probe = printed(*build(5)->document(), path, columns);
        // (The build takes the first line for the paragraph it starts with.)
        const PdfWord *first = probe.find(1, "line2"), *second = probe.find(1, "line3"),
                      *caption = probe.find(1, "Chords");
        ASSERT_TRUE(first && second && caption);
        const double lineHeight = second->yMin - first->yMin;
        const double areaBottom = probe.pageHeight - 10 * 72 / 25.4 -
                                  (columns == PageRenderer::Columns::One ? 5 * 72 / 25.4 : 0);
        const int more = int((areaBottom - caption->yMax) / lineHeight) - 1;
        ASSERT_GT(more, 10);
        const int lines = 5 + more;

        const PdfDoc out = printed(*build(lines)->document(), path, columns);
        const PdfWord *last = out.find(1, QStringLiteral("line%1").arg(lines));
        ASSERT_TRUE(last) << "the song's last line is on the first page";
        ASSERT_LT(last->yMax + 2 * lineHeight, areaBottom) << "the caption alone would fit below it";
        const PdfWord *shown = nullptr;
        for (const PdfWord &w : out.words)
            if (w.text == "Chords")
                shown = &w;
        ASSERT_TRUE(shown);
        const std::vector<int> pictures = picturePages(path);
        ASSERT_EQ(pictures.size(), 4u);
        for (int page : pictures)
            EXPECT_EQ(page, shown->page);
        // In two columns the caption heads the second column of sheet 1,
        // over its diagrams.
        if (columns == PageRenderer::Columns::Two) {
            EXPECT_GT(shown->xMin, out.pageWidth / 2);
        }
    }
}
