#include "songtext/ChordPlacement.h"

#include <QFontInfo>
#include <QHash>
#include <QFontMetricsF>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace tavrel::songtext {

TextWidth fontTextWidth(const QFont &font) {
    auto metrics = std::make_shared<QFontMetricsF>(font);
    if (!QFontInfo(font).fixedPitch()) {
        // Shaping is the cost here. Many probes repeat from line to line
        // (runs of spaces before a line's first chord, repeated choruses), so
        // recent widths are remembered; the memory is dropped when it fills.
        auto memo = std::make_shared<QHash<QString, double>>();
        return [metrics, memo](const QString &text) {
            if (const auto it = memo->constFind(text); it != memo->cend())
                return it.value();
            if (memo->size() >= 8192)
                memo->clear();
            const double w = metrics->horizontalAdvance(text);
            memo->insert(QString(text.constData(), text.size()), w);
            return w;
        };
    }

    // In a fixed-pitch font a text is as wide as its characters side by side,
    // so the advance of each character is measured once and summed: shaping
    // every probe of the placement would dominate the cost of a Format.
    // Characters outside the table (and surrogates, whose pairs make one
    // glyph) go the long way.
    struct Advances {
        std::array<double, 0x3000> value{};
        std::array<bool, 0x3000> known{};
    };
    auto advances = std::make_shared<Advances>();
    return [metrics, advances](const QString &text) {
        double sum = 0;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= advances->value.size() || c.isSurrogate() || c.category() == QChar::Mark_NonSpacing)
                return metrics->horizontalAdvance(text);
            if (!advances->known[u]) {
                advances->value[u] = metrics->horizontalAdvance(QString(c));
                advances->known[u] = true;
            }
            sum += advances->value[u];
        }
        return sum;
    };
}

SplitChordLine splitChords(QStringView line) {
    SplitChordLine result;
    result.lyric.reserve(line.size());
    qsizetype open = -1;  // index of the "[" of the name being read
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (open < 0) {
            if (c == u'[')
                open = i;
            else
                result.lyric.append(c);
        } else if (c == u']') {
            result.chords.append(ChordMark{line.mid(open + 1, i - open - 1).toString(),
                                           int(result.lyric.size())});
            open = -1;
        }
    }
    if (open >= 0)
        result.lyric.append(line.mid(open));
    return result;
}

namespace {

// How many spaces to append to chordLine before the next name, so that its
// end comes closest to the syllable at width p. A space is added as long as it
// brings the end no farther from p than the best distance so far, the first
// comparison being against p itself. Widths grow with every space, so the
// distances fall until the end passes p and rise after it: the answer is the
// first count whose width reaches p, or the one before it, whichever is
// nearer. Finding that count by estimate and search keeps the number of
// measurements small for long lines.
int spacesBefore(const QString &chordLine, double p, double spaceWidth, int lyricChars,
                 const TextWidth &width) {
    if (!(spaceWidth > 0) || !std::isfinite(spaceWidth) || !std::isfinite(p))
        return 0;  // spaces that take no room could never bring the name closer
    // One buffer for every probe: the chord line followed by k spaces.
    QString probe;
    probe.reserve(chordLine.size() + 64);
    auto widthWith = [&](int k) {
        probe.resize(chordLine.size() + k);
        std::copy(chordLine.cbegin(), chordLine.cend(), probe.begin());
        std::fill(probe.begin() + chordLine.size(), probe.end(), u' ');
        return width(probe);
    };

    const double w1 = widthWith(1);
    if (w1 >= p)
        return w1 - p <= p ? 1 : 0;

    // A real font needs at most a few spaces per lyric character; the cap only
    // guards against a measurer whose spaces are vanishingly narrow.
    const double needed = std::ceil((p - w1) / spaceWidth) + 1;
    const double limit = 16.0 * (lyricChars + 1) + 64;
    if (!(needed >= 0))
        return 0;
    const int cap = int(std::min(2 * needed + 8, limit));

    int lo = 1;  // widths below p
    double wLo = w1;
    int hi = std::max(2, int(std::min(needed, double(cap))));
    double wHi = widthWith(hi);
    if (wHi < p) {
        // Estimate fell short: gallop upwards.
        int stride = std::max(1, hi / 4);
        for (;;) {
            lo = hi;
            wLo = wHi;
            if (hi >= cap)
                return cap;
            hi = std::min(cap, hi + stride);
            stride *= 2;
            wHi = widthWith(hi);
            if (wHi >= p)
                break;
        }
    } else if (hi - 1 > lo) {
        const double wBelow = widthWith(hi - 1);
        if (wBelow < p) {
            lo = hi - 1;
            wLo = wBelow;
        } else {
            hi = hi - 1;
            wHi = wBelow;
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        const double wMid = widthWith(mid);
        if (wMid >= p) {
            hi = mid;
            wHi = wMid;
        } else {
            lo = mid;
            wLo = wMid;
        }
    }
    return wHi - p <= p - wLo ? hi : lo;
}

}  // namespace

void placeChords(const QString &lyric, QString &chordLine, const QList<ChordMark> &chords,
                 const TextWidth &width) {
    placeChords(lyric, chordLine, chords, width, width);
}

void placeChords(const QString &lyric, QString &chordLine, const QList<ChordMark> &chords,
                 const TextWidth &chordWidth, const TextWidth &lyricWidth) {
    if (chords.isEmpty())
        return;
    const double spaceWidth = chordWidth(QStringLiteral(" "));
    for (const ChordMark &chord : chords) {
        const int position = std::clamp(chord.position, 0, int(lyric.size()));
        const double p = lyricWidth(QString::fromRawData(lyric.constData(), position));
        const int spaces = spacesBefore(chordLine, p, spaceWidth, position, chordWidth);
        chordLine.append(QString(spaces, u' '));
        if (!chordLine.isEmpty() && !chordLine.endsWith(u' '))
            chordLine.append(u' ');
        chordLine.append(chord.name);
    }
}

QString chordLineOver(const QString &lyric, const QString &chordLine) {
    if (!lyric.isRightToLeft())
        return chordLine;
    constexpr QChar leftToRight(0x200E), rightToLeft(0x200F);
    // A leading right-to-left mark sets the paragraph's direction. Each name
    // is held between left-to-right marks, so a sign at its edge ("#", "(")
    // stays with it; the right-to-left mark after it makes the spaces that
    // follow run leftwards to the next name.
    QString out;
    out.reserve(chordLine.size() * 2 + 1);
    out.append(rightToLeft);
    qsizetype i = 0;
    while (i < chordLine.size()) {
        if (chordLine[i].isSpace()) {
            out.append(chordLine[i++]);
            continue;
        }
        const qsizetype start = i;
        while (i < chordLine.size() && !chordLine[i].isSpace())
            ++i;
        out.append(leftToRight);
        out.append(QStringView(chordLine).sliced(start, i - start));
        out.append(leftToRight);
        out.append(rightToLeft);
    }
    return out;
}

}  // namespace tavrel::songtext
