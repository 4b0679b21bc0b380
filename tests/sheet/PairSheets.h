#pragma once

// Songs whose chord/lyric pairs are easy to lose on paper, and their prints
// read back word by word.

#include "sheet/PrintPdfReader.h"
#include "settings/SettingsStore.h"
#include "sheet/PageBuilder.h"
#include "sheet/PageRenderer.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTextDocument>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace tavrel::test {

// The page margins of a one-column print, in millimetres.
inline const sheet::MarginsMm kPrintMargins{20, 15, 20, 15};

inline sheet::RtfPage a4() {
    sheet::RtfPage page;
    page.paperMm = QSizeF(210, 297);
    page.margins = kPrintMargins;
    return page;
}

// A fresh folder `name` in the test's home.
inline QString dirFor(const QString &name) {
    const QString dir = TestEnv::home() + "/" + name;
    QDir().mkpath(dir);
    return dir;
}

// The width of an average character of `family` at 11 points, in points.
inline double charWidth(const QString &family = QStringLiteral("Liberation Sans")) {
    QFont font(family);
    font.setPointSize(11);
    return QFontMetricsF(font).averageCharWidth() * 72.0 / QFontMetricsF(font).fontDpi();
}

// LibreOffice runs only where asked for: it is slow, and its prints are read with poppler.
inline bool haveLibreOffice() {
    return qgetenv("TAVREL_LIBREOFFICE") == "1" && !QStandardPaths::findExecutable("soffice").isEmpty() &&
           havepoppler();
}

// LibreOffice converts `file` to `format` into a folder beside it; returns the new file.
inline QString libreOffice(const QString &file, const QString &format) {
    const QFileInfo info(file);
    const QString out = info.absolutePath() + "/lo";
    QDir().mkpath(out);
    QProcess lo;
    lo.start(QStandardPaths::findExecutable("soffice"),
             {"--headless", "--convert-to", format, "--outdir", out, file});
    EXPECT_TRUE(lo.waitForFinished(300000)) << "LibreOffice did not finish";
    EXPECT_EQ(lo.exitCode(), 0) << lo.readAllStandardError().toStdString();
    return out + "/" + info.completeBaseName() + "." + format.section(':', 0, 0);
}

// Settings as shipped, with the chord/lyric font `font`.
inline std::unique_ptr<settings::SettingsStore> shippedSettings(const QString &font = QStringLiteral("Liberation Sans")) {
    QDir().mkpath(TestEnv::dataHome() + "/Tavrelpad");
    TestEnv::writeFile(TestEnv::dataHome() + "/Tavrelpad/Settings.ini",
                       TestEnv::readFile(TestEnv::shippedData("Settings.ini")));
    auto ini = std::make_unique<settings::SettingsStore>();
    ini->setProgramName("Tavrelpad");
    ini->setSettingsFileName("Settings.ini");
    ini->openSettingsFile();
    ini->setValue("ChordLyrics", "FontName", font);
    return ini;
}

// A song of `verses` verses under labels: every verse has short pairs and
// one pair of 8 chords over a lyric three times as wide as the page. Every
// lyric word is unique ("v3l2w7"), so a print shows where each one went.
inline QStringList wideSong(int verses) {
    static const char *const chords[] = {"G", "C", "D", "Em", "Am", "F", "Bm", "D7"};
    QStringList song;
    for (int v = 1; v <= verses; ++v) {
        song << QStringLiteral("{c:Verse %1:}").arg(v);
        for (int l = 1; l <= 5; ++l) {
            const int words = l == 3 ? 30 : 6;
            QString line;
            for (int w = 1; w <= words; ++w) {
                if (l == 3 ? w % 4 == 1 : (w == 1 || w == 4))
                    line += QStringLiteral("[%1]").arg(chords[(v + l + w) % 8]);
                line += QStringLiteral("v%1l%2w%3 ").arg(v).arg(l).arg(w);
            }
            song << line.trimmed();
        }
        song << QString();
    }
    return song;
}

// The title the right-to-left songs are built and printed under.
inline const QString kHebrewTitle = QString::fromUtf8("\u05E9\u05D9\u05E8 \u05D4\u05D3\u05E8\u05DA");

// A line of Hebrew lyrics under the chords Am, Gm, F and C, built under
// kHebrewTitle with DejaVu Sans for the chords, the lyrics and the title;
// returns the settings it was built with.
inline std::unique_ptr<settings::SettingsStore> buildHebrewSheet(sheet::RichDoc &doc) {
    auto ini = shippedSettings(QStringLiteral("DejaVu Sans"));
    ini->setValue("Title", "FontName", "DejaVu Sans");
    const QStringList song{
        QString::fromUtf8("[Am]\u05D1\u05D3\u05E8\u05DA [Gm]\u05D0\u05E8\u05D5\u05DB\u05D4 "
                          "[F]\u05E2\u05DC [C]\u05D4\u05D4\u05E8\u05D9\u05DD"),
    };
    sheet::PageBuilder builder(doc, *ini);
    songtext::SongHeader header;
    header.title = kHebrewTitle;
    builder.build(song, header, {"Title", "Song Body"});
    return ini;
}

inline void buildSheet(sheet::RichDoc &doc, const settings::SettingsStore &ini, const QStringList &song) {
    sheet::PageBuilder builder(doc, ini);
    builder.build(song, songtext::SongHeader{}, {"Song Body"});
}

inline sheet::PageRenderer::Options printOptions(sheet::PageRenderer::Columns columns) {
    sheet::PageRenderer::Options o;
    o.columns = columns;
    o.margins = columns == sheet::PageRenderer::Columns::Two ? sheet::PageRenderer::twoColumnMargins()
                                                             : kPrintMargins;
    return o;
}

// Prints the document to `path` as the print command does and reads it back.
inline PdfDoc printed(const QTextDocument &doc, const QString &path,
                      sheet::PageRenderer::Columns columns = sheet::PageRenderer::Columns::One) {
    {
        app::PdfPrintService service(path);
        sheet::PageRenderer renderer(doc, printOptions(columns));
        renderer.layout(service.printer());
        const int pages = renderer.pageCount();
        EXPECT_EQ(app::sendToPrinter(renderer, service.printer(), "Tavrel", 1, pages), pages);
    }
    return readPdf(path);
}

// Every word of `want` stands in `got` on the same page (shifted by
// `pageOffset`), within `tolerance` points; returns what differs.
inline QStringList differences(const PdfDoc &want, const PdfDoc &got, int pageOffset = 0, double tolerance = 1) {
    QStringList out;
    for (const PdfWord &w : want.words) {
        bool found = false;
        for (const PdfWord &g : got.words)
            if (g.text == w.text && g.page == w.page + pageOffset && std::abs(g.xMin - w.xMin) <= tolerance &&
                std::abs(g.yMin - w.yMin) <= tolerance) {
                found = true;
                break;
            }
        if (!found)
            out << QStringLiteral("%1 (page %2 at %3,%4)").arg(w.text).arg(w.page).arg(w.xMin).arg(w.yMin);
        if (out.size() > 10)
            break;
    }
    return out;
}

}  // namespace tavrel::test
