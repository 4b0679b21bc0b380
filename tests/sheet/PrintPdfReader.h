/*
 * Runs pdfinfo and pdftotext -bbox on a PDF and turns their output into a PdfDoc: the info keys, a
 * page size, and one PdfWord per word with its page number and box. readPdf is the only code that
 * fills a PdfDoc. The PdfDoc queries then filter its words by page, by exact text, or by whether a
 * word's centre lies in given rectangles. footerLine picks the lowest printed line. If a tool is
 * missing, runTool returns empty output and readPdf yields no pages and no words, so callers check
 * havepoppler first.
 */
#pragma once

// Reads printed PDF files back with poppler-utils, so tests see what really
// reached the paper: page count, title, and every word with its box.

#include <QMap>
#include <QRectF>
#include <algorithm>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <vector>

namespace tavrel::test {

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points from the page's top-left
    QString text;
};

struct PdfDoc {
    QMap<QString, QString> info; // pdfinfo's "Key: value" lines
    double pageWidth = 0, pageHeight = 0; // points
    std::vector<PdfWord> words;

    // A missing or non-numeric "Pages" value gives 0.
    int pages() const { return info.value(QStringLiteral("Pages")).toInt(); }
    QString title() const { return info.value(QStringLiteral("Title")); }

    std::vector<PdfWord> onPage(int page) const {
        std::vector<PdfWord> out;
        for (const auto &w : words)
            if (w.page == page)
                out.push_back(w);
        return out;
    }
    // Words of one page joined with blanks, in reading order as poppler gives it.
    QString pageText(int page) const {
        QStringList parts;
        for (const auto &w : words)
            if (w.page == page)
                parts << w.text;
        return parts.join(QLatin1Char(' '));
    }
    // The words a reader sees in some areas of a page (columns, margins):
    // those whose centre lies inside one of them.
    std::vector<PdfWord> visible(int page, const std::vector<QRectF> &areas) const {
        std::vector<PdfWord> out;
        for (const auto &w : words) {
            // Only the centre is tested, so a word that crosses an area's edge still counts. For
            // example, a word from 100 to 140 has its centre at 120 and is seen in an area ending
            // at 125.
            const QPointF centre((w.xMin + w.xMax) / 2, (w.yMin + w.yMax) / 2);
            if (w.page == page && std::any_of(areas.begin(), areas.end(),
                                              [&](const QRectF &a) { return a.contains(centre); }))
                out.push_back(w);
        }
        return out;
    }
    QString visibleText(int page, const std::vector<QRectF> &areas) const {
        QStringList parts;
        for (const auto &w : visible(page, areas))
            parts << w.text;
        return parts.join(QLatin1Char(' '));
    }
    // Returns the first match in poppler's order. The pointer is valid only while `words` is
    // unchanged and the PdfDoc lives.
    const PdfWord *find(int page, const QString &text) const {
        for (const auto &w : words)
            if (w.page == page && w.text == text)
                return &w;
        return nullptr;
    }
};

inline bool havepoppler() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

inline QString runTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    // Waits at most 30 seconds; after that, only the output already buffered is returned.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline PdfDoc readPdf(const QString &path) {
    PdfDoc doc;
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : info.split(QLatin1Char('\n'))) {
        const int colon = line.indexOf(QLatin1Char(':'));
        // A line without a colon, or one that starts with a colon, is skipped. For example, "Page
        // size: 595 x 842 pts" becomes the key "Page size".
        if (colon > 0)
            doc.info.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    const QString html = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // Each page tag advances the count, so words get page numbers from 1. The page size kept is
    // that of the last page.
    int page = 0;
    for (const QString &line : html.split(QLatin1Char('\n'))) {
        if (auto m = pageRe.match(line); m.hasMatch()) {
            ++page;
            doc.pageWidth = m.captured(1).toDouble();
            doc.pageHeight = m.captured(2).toDouble();
        } else if (auto w = wordRe.match(line); w.hasMatch()) {
            PdfWord word;
            word.page = page;
            word.xMin = w.captured(1).toDouble();
            word.yMin = w.captured(2).toDouble();
            word.xMax = w.captured(3).toDouble();
            word.yMax = w.captured(4).toDouble();
            // The text between the tags is taken as written, with no entity decoding.
            word.text = w.captured(5);
            doc.words.push_back(word);
        }
    }
    return doc;
}

// 72 points per inch over 25.4 mm per inch, about 2.835 points per mm.
constexpr double kPointsPerMm = 72.0 / 25.4;

// The words of the lowest line printed, left to right, joined with blanks.
inline QString footerLine(const PdfDoc &printed) {
    double bottom = 0;
    for (const PdfWord &w : printed.words)
        bottom = std::max(bottom, w.yMin);
    std::vector<PdfWord> footer;
    for (const PdfWord &w : printed.words)
        if (w.yMin > bottom - 2)
            footer.push_back(w);
    std::sort(footer.begin(), footer.end(), [](const PdfWord &a, const PdfWord &b) { return a.xMin < b.xMin; });
    QStringList words;
    for (const PdfWord &w : footer)
        words << w.text;
    return words.join(QLatin1Char(' '));
}

}  // namespace tavrel::test
