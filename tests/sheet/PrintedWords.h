#pragma once

// What a reader finds of a song on printed paper: every lyric word whole,
// inside the print area (its column in two columns), in the song's order,
// and every chord over its syllable. The song is given as its editor lines;
// the paper as a PDF read back word by word.

#include "sheet/PrintPdfReader.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace tavrel::test {

// A song as its editor lines say it should read.
struct SongText {
    struct Chord {
        QString name;
        int word = -1;   // the lyric word it stands over; -1 after the line's last word
        int offset = 0;  // the syllable's character in that word
        int line = 0;    // the song line, from 0
    };
    QStringList words;           // every lyric word, in order
    std::vector<int> wordLine;   // the song line of each word
    std::vector<Chord> chords;

    static SongText of(const QStringList &song) {
        static const QRegularExpression bracket(QStringLiteral("\\[([^\\]]*)\\]"));
        SongText out;
        for (int n = 0; n < song.size(); ++n) {
            const QString &line = song[n];
            QString lyric;
            std::vector<std::pair<QString, int>> at;  // chord, lyric index
            int from = 0;
            for (auto it = bracket.globalMatch(line); it.hasNext();) {
                const auto m = it.next();
                lyric += line.mid(from, m.capturedStart() - from);
                at.emplace_back(m.captured(1), int(lyric.size()));
                from = int(m.capturedEnd());
            }
            lyric += line.mid(from);
            // Words and where each starts in the lyric.
            std::vector<std::pair<int, int>> spans;  // start, end
            for (int i = 0; i < lyric.size();) {
                while (i < lyric.size() && lyric[i].isSpace())
                    ++i;
                const int start = i;
                while (i < lyric.size() && !lyric[i].isSpace())
                    ++i;
                if (i > start)
                    spans.emplace_back(start, i);
            }
            const int first = int(out.words.size());
            for (auto [s, e] : spans) {
                out.words << lyric.mid(s, e - s);
                out.wordLine.push_back(n);
            }
            for (auto &[name, index] : at) {
                Chord c;
                c.name = name;
                c.line = n;
                for (size_t w = 0; w < spans.size(); ++w) {
                    // Over a word, or over the blanks before it: its first letter.
                    if (index < spans[w].second) {
                        c.word = first + int(w);
                        c.offset = std::max(0, index - spans[w].first);
                        break;
                    }
                }
                out.chords.push_back(c);
            }
        }
        return out;
    }
};

// Where the words may stand on a page, in points.
struct PrintAreas {
    std::vector<QRectF> columns;  // one, or the two columns of a sheet

    static PrintAreas oneColumn(const PdfDoc &pdf, double leftMm, double topMm, double rightMm, double bottomMm) {
        PrintAreas a;
        a.columns.push_back(QRectF(QPointF(leftMm * kPointsPerMm, topMm * kPointsPerMm),
                                   QPointF(pdf.pageWidth - rightMm * kPointsPerMm,
                                           pdf.pageHeight - bottomMm * kPointsPerMm)));
        return a;
    }
    // Two columns of five elevenths of the area each, on 5 mm sides and
    // 10 mm top and bottom.
    static PrintAreas twoColumns(const PdfDoc &pdf) {
        const QRectF area(QPointF(5 * kPointsPerMm, 10 * kPointsPerMm),
                          QPointF(pdf.pageWidth - 5 * kPointsPerMm, pdf.pageHeight - 10 * kPointsPerMm));
        const double column = area.width() * 5 / 11;
        PrintAreas a;
        a.columns.push_back(QRectF(area.left(), area.top(), column, area.height()));
        a.columns.push_back(QRectF(area.right() - column, area.top(), column, area.height()));
        return a;
    }
    int columnOf(const PdfWord &w) const {
        const double centre = (w.xMin + w.xMax) / 2;
        int best = 0;
        double distance = 1e9;
        for (size_t i = 0; i < columns.size(); ++i) {
            const double d = centre < columns[i].left() ? columns[i].left() - centre
                             : centre > columns[i].right() ? centre - columns[i].right()
                                                           : 0;
            if (d < distance) {
                distance = d;
                best = int(i);
            }
        }
        return best;
    }
    bool inside(const PdfWord &w, double tolerance = 1.0) const {
        const QRectF c = columns[size_t(columnOf(w))].adjusted(-tolerance, -tolerance, tolerance, tolerance);
        return w.xMin >= c.left() && w.xMax <= c.right() && w.yMin >= c.top() && w.yMax <= c.bottom();
    }
};

// What a check of one print found.
struct PrintedSong {
    int words = 0;          // lyric words of the song
    int wordsKept = 0;      // found whole, in order, inside the print area
    int chords = 0;         // chords that stand over a syllable
    int chordsInPlace = 0;  // found over it, within one character
    // Lines of lyrics without chords, between lyrics with chords of the
    // same song line, under an empty line: the chord line a cut left them.
    int emptyChordLines = 0;
    QStringList faults;     // the first few things that went wrong

    void fault(const QString &what) {
        if (faults.size() < 12)
            faults << what;
    }
    PrintedSong &operator+=(const PrintedSong &o) {
        words += o.words;
        wordsKept += o.wordsKept;
        chords += o.chords;
        chordsInPlace += o.chordsInPlace;
        emptyChordLines += o.emptyChordLines;
        for (const QString &f : o.faults)
            fault(f);
        return *this;
    }
};

inline bool chordName(const QString &token) {
    static const QRegularExpression chord(
        QStringLiteral("^[A-G](#|b)?(m|maj|min|dim|aug|sus|add|\\d|\\+|-)*(/[A-G](#|b)?)?$"));
    return chord.match(token).hasMatch();
}

// Lines with nothing printed on them, between printed lines of a page or
// column: in a song without empty lines, each is an empty chord line over a
// piece of a pair. Named by the word below each.
inline QStringList emptyLines(const PdfDoc &pdf, const PrintAreas &areas) {
    QStringList out;
    for (int page = 1; page <= pdf.pages(); ++page) {
        for (int column = 0; column < int(areas.columns.size()); ++column) {
            std::vector<const PdfWord *> words;
            double height = 0;
            for (const PdfWord &w : pdf.words)
                if (w.page == page && areas.columnOf(w) == column) {
                    words.push_back(&w);
                    height = std::max(height, w.yMax - w.yMin);
                }
            std::sort(words.begin(), words.end(), [](const PdfWord *a, const PdfWord *b) { return a->yMin < b->yMin; });
            for (size_t i = 1; i < words.size(); ++i)
                if (words[i]->yMin - words[i - 1]->yMin > 1.5 * height)
                    out << QStringLiteral("above \"%1\" (page %2)").arg(words[i]->text).arg(page);
        }
    }
    return out;
}

// Reads the words of the pages from `firstPage` to `lastPage` as lines, in
// reading order (page, column, top to bottom, left to right), checks them
// against the song and counts what a reader finds. `font` measures where a
// syllable stands inside its word; `oneChar` is the tolerance for a chord.
inline PrintedSong checkPrint(const SongText &song, const PdfDoc &pdf, const PrintAreas &areas,
                              const QFont &font, double oneChar, int firstPage = 1, int lastPage = 1 << 30) {
    struct Line {
        int page, column;
        double top;
        std::vector<const PdfWord *> words;
        bool chords = true;
    };
    std::vector<Line> lines;
    std::vector<const PdfWord *> all;
    for (const PdfWord &w : pdf.words)
        if (w.page >= firstPage && w.page <= lastPage)
            all.push_back(&w);
    std::stable_sort(all.begin(), all.end(), [&](const PdfWord *a, const PdfWord *b) {
        if (a->page != b->page)
            return a->page < b->page;
        const int ca = areas.columnOf(*a), cb = areas.columnOf(*b);
        if (ca != cb)
            return ca < cb;
        return a->yMin < b->yMin;
    });
    for (const PdfWord *w : all) {
        const int column = areas.columnOf(*w);
        if (lines.empty() || lines.back().page != w->page || lines.back().column != column ||
            std::abs(lines.back().top - w->yMin) > 1.5)
            lines.push_back({w->page, column, w->yMin, {}});
        lines.back().words.push_back(w);
    }
    for (Line &l : lines) {
        std::sort(l.words.begin(), l.words.end(), [](const PdfWord *a, const PdfWord *b) { return a->xMin < b->xMin; });
        l.chords = std::all_of(l.words.begin(), l.words.end(), [](const PdfWord *w) { return chordName(w->text); });
    }
    // The lyric words in reading order, with the line each stands on.
    std::vector<std::pair<const PdfWord *, int>> tokens;
    for (int i = 0; i < int(lines.size()); ++i)
        if (!lines[size_t(i)].chords)
            for (const PdfWord *w : lines[size_t(i)].words)
                tokens.emplace_back(w, i);

    PrintedSong out;
    out.words = int(song.words.size());
    const double columnWidth = areas.columns.front().width();
    const QFontMetricsF fm(font);
    // Each song word to the tokens it was found as: first, one past the last.
    std::vector<std::pair<int, int>> found(song.words.size(), {-1, -1});
    size_t t = 0;
    for (qsizetype i = 0; i < song.words.size(); ++i) {
        const QString &want = song.words[i];
        // A word wider than a line may be broken: its pieces follow each other.
        const bool breakable = fm.horizontalAdvance(want) * 72.0 / fm.fontDpi() > columnWidth * 0.9;
        auto matchAt = [&](size_t at, size_t &next) {
            if (at >= tokens.size())
                return false;
            if (tokens[at].first->text == want) {
                next = at + 1;
                return true;
            }
            if (!breakable)
                return false;
            QString joined;
            for (size_t k = at; k < tokens.size() && joined.size() < want.size(); ++k) {
                joined += tokens[k].first->text;
                if (joined == want) {
                    next = k + 1;
                    return true;
                }
            }
            return false;
        };
        size_t next = 0;
        bool ok = false;
        // A lost or broken word is looked for a little further on, so one
        // fault is counted once.
        for (size_t at = t; at < std::min(tokens.size(), t + 8); ++at) {
            if (matchAt(at, next)) {
                if (at != t)
                    out.fault(QStringLiteral("before \"%1\": %2 stray piece(s), first \"%3\"")
                                  .arg(want)
                                  .arg(at - t)
                                  .arg(tokens[t].first->text));
                found[size_t(i)] = {int(at), 0};
                ok = true;
                break;
            }
        }
        if (!ok) {
            out.fault(QStringLiteral("\"%1\" (word %2) not found whole in order").arg(want).arg(i));
            continue;
        }
        found[size_t(i)].second = int(next);
        bool inside = true;
        for (size_t k = size_t(found[size_t(i)].first); k < next; ++k)
            if (!areas.inside(*tokens[k].first)) {
                inside = false;
                const PdfWord &w = *tokens[k].first;
                out.fault(QStringLiteral("\"%1\" outside the print area (page %2, %3..%4 x %5)")
                              .arg(w.text)
                              .arg(w.page)
                              .arg(w.xMin)
                              .arg(w.xMax)
                              .arg(w.yMin));
            }
        if (inside)
            ++out.wordsKept;
        t = next;
    }
    // A printed line of lyrics under an empty line, when the song line it
    // belongs to has chords over words before it and after it.
    std::vector<int> wordOfToken(tokens.size(), -1);
    for (size_t i = 0; i < found.size(); ++i)
        for (int k = found[i].first; k >= 0 && k < found[i].second; ++k)
            wordOfToken[size_t(k)] = int(i);
    double lineHeight = 0;
    for (const PdfWord *w : all)
        lineHeight = std::max(lineHeight, w->yMax - w->yMin);
    for (size_t k = 0; k < tokens.size(); ++k) {
        const int lineNo = tokens[k].second;
        if (wordOfToken[k] < 0 || (k > 0 && tokens[k - 1].second == lineNo))
            continue;  // not the first word of a printed line
        const Line &l = lines[size_t(lineNo)];
        const Line *prev = lineNo > 0 ? &lines[size_t(lineNo - 1)] : nullptr;
        const double above = prev && prev->page == l.page && prev->column == l.column
                                 ? prev->top
                                 : areas.columns[size_t(l.column)].top() - lineHeight;
        if (l.top - above <= 1.5 * lineHeight)
            continue;
        size_t last = k;
        while (last + 1 < tokens.size() && tokens[last + 1].second == lineNo)
            ++last;
        const int first = wordOfToken[k];
        const int end = wordOfToken[last];
        const int songLine = song.wordLine[size_t(first)];
        bool before = false, after = false;
        for (const SongText::Chord &c : song.chords) {
            if (c.line != songLine)
                continue;
            before |= c.word >= 0 && c.word < first;
            after |= c.word < 0 || c.word > end;
        }
        if (before && after) {
            ++out.emptyChordLines;
            out.fault(QStringLiteral("an empty chord line over \"%1\" (page %2)").arg(song.words[first]).arg(l.page));
        }
    }

    // Chords: on the chord line directly above the syllable's line, within
    // one character of it.
    for (const SongText::Chord &c : song.chords) {
        if (c.word < 0)
            continue;
        ++out.chords;
        auto [at, end] = found[size_t(c.word)];
        if (at < 0) {
            out.fault(QStringLiteral("%1: its word \"%2\" is lost").arg(c.name, song.words[c.word]));
            continue;
        }
        // Of a broken word, the piece that holds the syllable.
        int offset = c.offset;
        while (at + 1 < end && offset >= tokens[size_t(at)].first->text.size()) {
            offset -= int(tokens[size_t(at)].first->text.size());
            ++at;
        }
        const PdfWord &word = *tokens[size_t(at)].first;
        const QString &text = word.text;
        const double share = fm.horizontalAdvance(text.left(offset)) / std::max(1.0, fm.horizontalAdvance(text));
        const double x = word.xMin + (word.xMax - word.xMin) * share;
        const int lineNo = tokens[size_t(at)].second;
        const Line *above = lineNo > 0 ? &lines[size_t(lineNo - 1)] : nullptr;
        const double height = word.yMax - word.yMin;
        bool ok = false;
        if (above && above->chords && above->page == word.page && above->column == lines[size_t(lineNo)].column &&
            word.yMin - above->top < 2.5 * height) {
            for (const PdfWord *w : above->words)
                if (w->text == c.name && std::abs(w->xMin - x) <= oneChar)
                    ok = true;
        }
        if (ok)
            ++out.chordsInPlace;
        else
            out.fault(QStringLiteral("%1 not over \"%2\" (letter %3, page %4 at %5)")
                          .arg(c.name, text)
                          .arg(offset)
                          .arg(word.page)
                          .arg(x));
    }
    return out;
}

}  // namespace tavrel::test
