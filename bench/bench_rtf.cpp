// Save and load of a 20-page Preview document with 40 chord-diagram pictures,
// against Qt's own HTML export and import of the same document as a baseline.
#include "BenchSupport.h"

#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <benchmark/benchmark.h>

using namespace tavrel::sheet;

namespace {

// Draws a 90×120 chord chart: six string lines at x = 15 + 12s and five fret lines at y = 20 +
// 22f, plus three dots whose places depend on n. For n = 7 and s = 0 the first dot sits at x = 15
// + (7 % 6)·12 = 27 and y = 31 + ((7/6) % 4)·22 = 53. The chart is returned as JPEG bytes, so each
// picture's data differs.
QByteArray diagram(int n) {
    QImage img(90, 120, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    for (int s = 0; s < 6; ++s)
        p.drawLine(15 + s * 12, 20, 15 + s * 12, 110);
    for (int f = 0; f < 5; ++f)
        p.drawLine(15, 20 + f * 22, 75, 20 + f * 22);
    p.setBrush(Qt::black);
    for (int s = 0; s < 3; ++s)
        p.drawEllipse(QPoint(15 + ((n + s) % 6) * 12, 31 + ((n / 6 + s) % 4) * 22), 5, 5);
    p.drawText(QRect(0, 0, 90, 18), Qt::AlignCenter, QStringLiteral("Chord %1").arg(n));
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

// The document is built on the first call and kept for the whole process (it is never deleted), so
// every benchmark reads the same content and none pays for building it. Each page has a title, a
// blank line, 22 chord/lyric pairs, two trailing lines and two pictures.
RichDoc &twentyPages() {
    static RichDoc *doc = [] {
        auto *d = new RichDoc;
        TextStyle chord;
        chord.color = 0x0000FF;
        chord.bold = true;
        chord.size = 11;
        chord.backColor = 0xC0FFFF;
        TextStyle lyric;
        lyric.size = 11;
        TextStyle title;
        title.size = 18;
        title.bold = true;
        ParaStyle indented;
        indented.leftIndent = 8;
        ParaStyle centred;
        centred.align = ParaAlign::Center;
        for (int page = 0; page < 20; ++page) {
            // A build appends a fresh pair per style call; keep that shape.
            const int tTitle = d->addTextStyle(title), pTitle = d->addParaStyle(centred);
            d->addLine(QStringLiteral("Song number %1").arg(page + 1), tTitle, pTitle);
            // itemCount() - 1 is the title line just added, so every page after the first begins
            // on a new page.
            if (page > 0)
                d->setPageBreakBeforeItem(d->itemCount() - 1);
            d->addLine("", 7, 4);
            for (int line = 0; line < 22; ++line) {
                const int tc = d->addTextStyle(chord), pc = d->addParaStyle(indented);
                d->addLine(QStringLiteral("G        D/F#      Em       C"), tc, pc);
                const int tl = d->addTextStyle(lyric), pl = d->addParaStyle(indented);
                d->addLine(QStringLiteral("Amazing grace how sweet the sound that saved a wretch like me %1").arg(line),
                         tl, pl);
            }
            d->addLine("    Chords used in this song:", 6, 0);
            d->addLine("", 0, 0);
            // page·2 and page·2 + 1 give 40 distinct charts, numbered 0 to 39 across the 20 pages.
            d->addPicture(diagram(page * 2));
            d->addPicture(diagram(page * 2 + 1));
        }
        return d;
    }();
    return *doc;
}

void BM_SaveRtf(benchmark::State &state) {
    RichDoc &doc = twentyPages();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray rtf = RtfWriter::toRtf(doc);
        size = rtf.size();
        benchmark::DoNotOptimize(rtf.constData());
    }
    // Reports the RTF size from the last iteration. Every iteration writes the same document, so
    // any iteration would give the same size.
    state.counters["bytes"] = double(size);
}

void BM_SaveRtfFile(benchmark::State &state) {
    RichDoc &doc = twentyPages();
    // The process id in the name keeps runs that happen at the same time from sharing one file.
    // Each iteration overwrites that path, and the file is removed once the loop ends.
    const QString path = QDir::tempPath() + QStringLiteral("/bench_rtf_%1.rtf").arg(QCoreApplication::applicationPid());
    for (auto _ : state)
        RtfWriter::save(doc, path);
    QFile::remove(path);
}

void BM_LoadRtf(benchmark::State &state) {
    // The RTF is produced once, outside the loop, so only reading is timed.
    const QByteArray rtf = RtfWriter::toRtf(twentyPages());
    RichDoc doc;  // one session: the looks are found in the table after the first load
    for (auto _ : state) {
        RtfReader::load(doc, rtf);
        benchmark::DoNotOptimize(doc.document());
    }
    // Reads the item count after the last load, which shows how many items one load into the
    // reused document leaves.
    state.counters["items"] = double(doc.itemCount());
}

void BM_LoadRtfFreshDocument(benchmark::State &state) {
    // Unlike BM_LoadRtf, every iteration builds a new RichDoc, so each load also pays for the
    // document's construction and its first-time style lookups.
    const QByteArray rtf = RtfWriter::toRtf(twentyPages());
    for (auto _ : state) {
        RichDoc doc;
        RtfReader::load(doc, rtf);
        benchmark::DoNotOptimize(doc.document());
    }
}

// This baseline uses Qt's HTML writer on the very QTextDocument the RichDoc holds, so both formats
// start from identical content.
void BM_BaselineQtHtmlExport(benchmark::State &state) {
    QTextDocument *doc = twentyPages().document();
    for (auto _ : state) {
        const QString html = doc->toHtml();
        benchmark::DoNotOptimize(html.constData());
    }
}

void BM_BaselineQtHtmlImport(benchmark::State &state) {
    // The HTML is produced once, and each iteration parses it into a new QTextDocument, matching
    // BM_LoadRtfFreshDocument.
    const QString html = twentyPages().document()->toHtml();
    for (auto _ : state) {
        QTextDocument doc;
        doc.setHtml(html);
        benchmark::DoNotOptimize(&doc);
    }
}

}  // namespace

// Each benchmark repeats and reports only aggregates such as mean and median, not every single
// run.
BENCHMARK(BM_SaveRtf)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveRtfFile)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadRtf)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadRtfFreshDocument)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_BaselineQtHtmlExport)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);
BENCHMARK(BM_BaselineQtHtmlImport)->Unit(benchmark::kMillisecond)->Repetitions(tavrel::bench::count(9))->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
    // The environment variable must be set before QApplication is constructed, because the
    // platform plugin is chosen at construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return tavrel::bench::runBenchmarks(argc, argv);
}
