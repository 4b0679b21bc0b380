#include "songtext/FormattedView.h"

#include "songtext/Notation.h"
#include <QTextBoundaryFinder>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace tavrel::songtext {

namespace {

using Replacement = std::pair<QLatin1StringView, QLatin1StringView>;

// Block markers and their labels. A marker carries its own braces, so turning
// it into its label touches no other brace of the line.
constexpr std::array<Replacement, 10> kMarkerLabels{{
    {notation::StartOfChorus, QLatin1StringView("Start of Chorus")},
    {notation::EndOfChorus, QLatin1StringView("End of Chorus")},
    {notation::StartOfVerse, QLatin1StringView("Start of Verse")},
    {notation::EndOfVerse, QLatin1StringView("End of Verse")},
    {notation::StartOfBridge, QLatin1StringView("Start of Bridge")},
    {notation::EndOfBridge, QLatin1StringView("End of Bridge")},
    {notation::StartOfTab, QLatin1StringView("Start of Tab")},
    {notation::EndOfTab, QLatin1StringView("End of Tab")},
    {notation::StartOfLyricBlock, QLatin1StringView("Start of Lyric Block")},
    {notation::EndOfLyricBlock, QLatin1StringView("End of Lyric Block")},
}};

constexpr std::array<Replacement, 11> kLabelMarkers{{
    {QLatin1StringView("Start of Chorus"), notation::StartOfChorus},
    {QLatin1StringView("End of Chorus"), notation::EndOfChorus},
    {QLatin1StringView("Start of Verse"), notation::StartOfVerse},
    {QLatin1StringView("End of Verse"), notation::EndOfVerse},
    {QLatin1StringView(";line"), notation::PageBreak},
    {QLatin1StringView("Start of Tab"), notation::StartOfTab},
    {QLatin1StringView("End of Tab"), notation::EndOfTab},
    {QLatin1StringView("Start of Bridge"), notation::StartOfBridge},
    {QLatin1StringView("End of Bridge"), notation::EndOfBridge},
    {QLatin1StringView("Start of Lyric Block"), notation::StartOfLyricBlock},
    {QLatin1StringView("End of Lyric Block"), notation::EndOfLyricBlock},
}};

// What follows a directive's opening, less the brace that closes the line.
// Only that brace belongs to the directive: any other "}" is the song's text.
QString directiveBody(const QString &line, qsizetype openingLength) {
    QString body = line.mid(openingLength);
    if (body.endsWith(u'}'))
        body.chop(1);
    return body;
}

// One line of the unformatted view as the formatted view shows it.
QString labelOf(const QString &line) {
    // A lyric-only line and a comment keep their text whole, whatever braces
    // or labels it holds ("{ll:{c:Coda}}" shows as "##{c:Coda}").
    if (line.startsWith(notation::LyricLine))
        return QStringLiteral("##") + directiveBody(line, notation::LyricLine.size());
    if (line.startsWith(notation::Comment))
        return QStringLiteral("**") + directiveBody(line, notation::Comment.size());
    QString s = line;
    for (const auto &[from, to] : kMarkerLabels)
        s.replace(from, to, Qt::CaseInsensitive);
    if (s.startsWith(notation::Label, Qt::CaseInsensitive)) {
        const QString body = directiveBody(s, notation::Label.size());
        if (body.startsWith(QLatin1StringView("line"), Qt::CaseInsensitive))
            return u';' + body;
        return body;
    }
    if (s.startsWith(QLatin1StringView("{np"), Qt::CaseInsensitive))
        return QStringLiteral(";line") + directiveBody(s, 3);
    if (s.startsWith(notation::ChordLine, Qt::CaseInsensitive))
        return QStringLiteral("cl:") + directiveBody(s, notation::ChordLine.size());
    return s;
}

// A formatted-view line with its labels turned back into directive text, as
// the rules of UnFormat read it.
QString directiveOf(const QString &line) {
    if (line.startsWith(QLatin1StringView("**")))
        return QStringLiteral("comment:") + line.mid(2);
    if (line.startsWith(QLatin1StringView("##")))
        return QStringLiteral("ll:") + line.mid(2);
    QString s = line;
    for (const auto &[from, to] : kLabelMarkers)
        s.replace(from, to, Qt::CaseInsensitive);
    return s;
}

// The block a line opens whose lines stand as they are, or an empty view.
QLatin1StringView rawBlockEnd(const QString &line) {
    if (line.startsWith(notation::StartOfTab))
        return notation::EndOfTab;
    if (line.startsWith(notation::StartOfLyricBlock))
        return notation::EndOfLyricBlock;
    if (line.startsWith(notation::StartOfChordVariations))
        return notation::EndOfChordVariations;
    return {};
}

double characterCount(const QString &text) { return double(text.size()); }

QString trimmedRight(const QString &s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    return s.left(end);
}

bool startsWithAny(const QString &line, std::initializer_list<QLatin1StringView> words) {
    for (QLatin1StringView w : words)
        if (line.startsWith(w))
            return true;
    return false;
}

// Where each character of a text starts: a chord never lands between a
// letter and its accent, nor between the halves of a surrogate pair. The
// text's end is the last entry.
QList<qsizetype> characterStarts(const QString &text) {
    QList<qsizetype> starts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype b = 0; b >= 0; b = graphemes.toNextBoundary())
        starts.append(b);
    if (starts.isEmpty() || starts.last() != text.size())
        starts.append(text.size());
    return starts;
}

// The start nearest to x. Widths grow with every character: the first start
// at or past x, or the one before it when that is nearer (on a tie, the
// character a name's first letter stands over).
qsizetype nearestStart(const QString &text, const QList<qsizetype> &starts, double x, const TextWidth &width) {
    qsizetype lo = 0, hi = starts.size() - 1;
    if (width(text.left(starts[hi])) < x)
        return starts[hi];
    while (lo < hi) {
        const qsizetype mid = lo + (hi - lo) / 2;
        if (width(text.left(starts[mid])) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo > 0 && x - width(text.left(starts[lo - 1])) <= width(text.left(starts[lo])) - x)
        --lo;
    return starts[lo];
}

// The index of an inline line just before its lyric character `position`,
// after any chord written in front of that character. A "[" never closed is
// lyric, as the view splits it.
qsizetype inlineIndexOf(const QString &line, int position) {
    int lyric = 0;
    qsizetype open = -1;
    int lyricAtOpen = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (open < 0) {
            if (c == u'[') {
                open = i;
                lyricAtOpen = lyric;
            } else {
                if (lyric == position)
                    return i;
                ++lyric;
            }
        } else if (c == u']') {
            open = -1;
        }
    }
    if (open >= 0 && position - lyricAtOpen < line.size() - open)
        return open + (position - lyricAtOpen);
    return line.size();
}

}  // namespace

FormattedView::FormattedView(TextWidth width) { setTextWidth(std::move(width)); }

void FormattedView::setTextWidth(TextWidth width) {
    m_width = width ? std::move(width) : TextWidth(characterCount);
}

QStringList FormattedView::tagsToLabels(const QStringList &lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(labelOf(line));
    return out;
}

QStringList FormattedView::labelsToTags(const QStringList &lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(directiveOf(line));
    return out;
}

bool FormattedView::isLyricOnlyLine(const QString &line) {
    return line.startsWith(notation::LyricLine) && splitChords(line).chords.isEmpty();
}

void FormattedView::pullChords(const QString &line) {
    const SplitChordLine split = splitChords(line);
    QString chordLine;
    placeChords(split.lyric, chordLine, split.chords, m_width);
    splitResult.append(chordLine);
    splitResult.append(split.lyric);
    lastChordLine = chordLine;
    lastLyricLine = split.lyric;
}

void FormattedView::splitLines(const QStringList &lines) {
    splitResult.clear();
    splitResult.reserve(lines.size() * 2);
    for (const QString &line : lines) {
        if (line.contains(u'['))
            pullChords(line);
        else
            splitResult.append(line);
    }
}

void FormattedView::splitLine(const QString &s) { splitLines(QStringList{s}); }

QStringList FormattedView::formatFile(const QStringList &editorLines) {
    splitResult.clear();
    splitResult.reserve(editorLines.size() * 2);
    m_viewSources.clear();
    QLatin1StringView blockEnd;
    for (const QString &line : editorLines) {
        const qsizetype first = splitResult.size();
        if (!blockEnd.isEmpty()) {
            // Tab, lyric-block and chord-variation lines are shown as they
            // stand, so UnFormat's copy of the block gives them back.
            if (line.startsWith(blockEnd)) {
                splitResult.append(labelOf(line));
                blockEnd = {};
            } else {
                splitResult.append(line);
            }
        } else if (blockEnd = rawBlockEnd(line); !blockEnd.isEmpty()) {
            splitResult.append(labelOf(line));
        } else if (line.contains(u'[') && !isLyricOnlyLine(line)) {
            pullChords(labelOf(line));
            // An empty chord line would read back as a blank line and leave
            // its lyric to be taken for the next chord line; a lone space
            // keeps the pair together and carries no chord.
            if (splitResult[splitResult.size() - 2].isEmpty())
                splitResult[splitResult.size() - 2] = QStringLiteral(" ");
        } else {
            splitResult.append(labelOf(line));
        }
        m_viewSources[splitResult.mid(first).join(u'\n')].append(line);
    }
    QStringList result = splitResult;
    return result;
}

QString FormattedView::mergeLines(const QString &chordLine, const QString &lyricLine) {
    return mergeLines(chordLine, lyricLine, TextWidth(characterCount));
}

QString FormattedView::mergeLines(const QString &chordLine, const QString &lyricLine, const TextWidth &width) {
    // Trailing spaces on a chord line carry no chord; reading them as one
    // would insert an empty "[]" into the lyric.
    const QString c = trimmedRight(chordLine);
    if (c.trimmed().isEmpty())
        return lyricLine;
    // Each name with the column where it starts, left to right.
    struct Name {
        qsizetype column;
        QStringView text;
    };
    QList<Name> names;
    for (qsizetype i = 0; i < c.size();) {
        if (c[i] == u' ') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < c.size() && c[i] != u' ')
            ++i;
        names.append({start, QStringView(c).sliced(start, i - start)});
    }

    // The view set each name over its syllable by width, not by characters: a
    // double-width glyph takes two columns, a combining mark none. So a name
    // goes back in front of the lyric character whose start is nearest to
    // where the name starts, measured in the same font.
    QString l = lyricLine;
    const double lastStart = width(c.left(names.last().column));
    const double lyricWidth = width(l);
    if (lastStart > lyricWidth) {
        // Names beyond the lyric's end keep their distance: the lyric is
        // padded up to them, as the view showed them.
        const double space = width(QStringLiteral(" "));
        if (space > 0 && std::isfinite(space)) {
            const double wanted = std::round((lastStart - lyricWidth) / space);
            const double cap = 4.0 * double(c.size()) + 64;
            l.append(QString(qsizetype(std::clamp(wanted, 0.0, cap)), u' '));
        }
    }
    const QList<qsizetype> starts = characterStarts(l);
    QList<qsizetype> at;
    at.reserve(names.size());
    for (const Name &name : std::as_const(names))
        at.append(nearestStart(l, starts, width(c.left(name.column)), width));
    // From right to left, so no insertion moves a place still to come.
    for (qsizetype n = names.size() - 1; n >= 0; --n)
        l.insert(at[n], u'[' + names[n].text.toString() + u']');
    return trimmedRight(l);
}

QList<FormattedView::Piece> FormattedView::pieces(const QStringList &formattedLines) {
    QList<Piece> out;
    const qsizetype n = formattedLines.size();
    out.reserve(n);
    QLatin1StringView blockEnd;
    qsizetype i = 0;
    while (i < n) {
        const QString d = directiveOf(formattedLines[i]);
        Piece p{i, 1, PieceKind::Plain};
        if (!blockEnd.isEmpty()) {
            p.kind = d.startsWith(blockEnd) ? PieceKind::BlockEnd : PieceKind::BlockLine;
            if (p.kind == PieceKind::BlockEnd)
                blockEnd = {};
        } else if (startsWithAny(d, {QLatin1StringView("Chorus"), QLatin1StringView("Verse"),
                                     QLatin1StringView("Bridge"), QLatin1StringView("Intro"),
                                     QLatin1StringView("Refrain"), QLatin1StringView("Pre-Chorus"),
                                     QLatin1StringView("Outro"), QLatin1StringView(";line"),
                                     QLatin1StringView("np")})) {
            p.kind = PieceKind::Label;
        } else if (blockEnd = rawBlockEnd(d); !blockEnd.isEmpty()) {
            p.kind = PieceKind::BlockStart;
        } else if (d.startsWith(QLatin1StringView("comment:")) || d.startsWith(QLatin1StringView("ll:")) ||
                   d.contains(QLatin1StringView("cl:"))) {
            p.kind = PieceKind::Directive;
        } else if (d.isEmpty() || d.startsWith(u'{') || d.startsWith(u'|')) {
            p.kind = PieceKind::Plain;
        } else {
            p.kind = PieceKind::Pair;
            p.count = i + 1 < n ? 2 : 1;
        }
        out.append(p);
        i += p.count;
    }
    return out;
}

std::optional<QString> FormattedView::sourceOf(const QString &shown) const {
    const auto it = m_viewSources.constFind(shown);
    if (it == m_viewSources.constEnd() || it->isEmpty())
        return std::nullopt;
    return it->first();
}

int FormattedView::syllableUnder(const QString &chordLine, int column, const QString &lyricLine) const {
    const double x = m_width(chordLine.left(std::max(0, column)));
    return int(nearestStart(lyricLine, characterStarts(lyricLine), x, m_width));
}

std::optional<FormattedView::ChordAdded> FormattedView::addChord(const QStringList &pair, int position,
                                                                 const QString &name) {
    if (pair.isEmpty() || pair.size() > 2 || name.isEmpty() || name.contains(u']') || name.contains(u'['))
        return std::nullopt;
    const QString chordLine = pair[0];
    const QString lyricLine = pair.value(1);
    // The pair as an inline line with its label ("**", "##") still on, and
    // how its song line wraps that: the song's own line where the last Format
    // made the pair, otherwise what UnFormat rebuilds from the columns.
    QString shown;
    QString opening, closing;
    qsizetype labelLength = 0;
    const std::optional<QString> source = sourceOf(pair.join(u'\n'));
    if (source) {
        shown = labelOf(*source);
        if (shown != *source) {
            const std::pair<QLatin1StringView, QLatin1StringView> wraps[] = {
                {notation::LyricLine, QLatin1StringView("##")}, {notation::Comment, QLatin1StringView("**")}};
            for (const auto &[directive, label] : wraps) {
                if (source->startsWith(directive) && shown == label + directiveBody(*source, directive.size())) {
                    opening = directive;
                    closing = source->endsWith(u'}') ? QStringLiteral("}") : QString();
                    labelLength = label.size();
                }
            }
            // Any other directive shown with chords over it would lose its
            // braces when rebuilt; it takes no chord here.
            if (opening.isEmpty())
                return std::nullopt;
        }
    } else {
        shown = mergeLines(chordLine, lyricLine, m_width);
        for (const auto &[directive, label] : {std::pair{notation::Comment, QLatin1StringView("**")},
                                               std::pair{notation::LyricLine, QLatin1StringView("##")}}) {
            if (lyricLine.startsWith(label) && shown.startsWith(label)) {
                opening = directive;
                closing = QStringLiteral("}");
                labelLength = label.size();
            }
        }
    }
    // A chord stands over the words, not over the label.
    position = std::max(position, int(labelLength));
    QString added = shown;
    const qsizetype at = inlineIndexOf(added, position);
    added.insert(at, u'[' + name + u']');
    const SplitChordLine split = splitChords(added);
    // The new name is the one that follows every chord written before it.
    const qsizetype index = splitChords(QStringView(added).left(at)).chords.size();
    // Placed name by name as Format places them, so the new name's end is
    // known on the way.
    QString newChordLine;
    placeChords(split.lyric, newChordLine, split.chords.mid(0, index + 1), m_width);
    const int nameEnd = int(newChordLine.size());
    placeChords(split.lyric, newChordLine, split.chords.mid(index + 1), m_width);
    const QStringList result{newChordLine, split.lyric};
    const QList<Piece> read = pieces(result);
    if (read.size() != 1 || read[0].kind != PieceKind::Pair || read[0].count != 2)
        return std::nullopt;
    const QString songLine = opening.isEmpty() ? added : opening + added.mid(labelLength) + closing;
    QStringList &sources = m_viewSources[result.join(u'\n')];
    if (!sources.contains(songLine))
        sources.append(songLine);
    return ChordAdded{result, nameEnd};
}

QStringList FormattedView::unformatFile(const QStringList &formattedLines) {
    QStringList out;
    out.reserve(formattedLines.size());
    // The columns of the view cannot say where a chord pushed aside by its
    // neighbour stood, nor a proportional font where any chord stood; so a
    // line or pair still as the last Format showed it gets the song's own
    // line back. Only what was edited in the view is rebuilt from columns.
    // Reload shows the last Format's text again, so the record is kept for
    // another UnFormat; each call takes its lines from a copy.
    QHash<QString, QStringList> sources = m_viewSources;
    // The song's own line when there is one; the rebuild from the columns
    // is made only where there is none.
    auto emit = [&](const Piece &p, auto &&rebuild) {
        const auto it = sources.constFind(formattedLines.mid(p.first, p.count).join(u'\n'));
        if (it == sources.constEnd() || it->isEmpty()) {
            out.append(rebuild());
        } else if (it->count(it->first()) == it->size()) {
            // Made from one song line only: a copy of it pasted or typed
            // elsewhere is that line too.
            out.append(it->first());
        } else {
            out.append(sources[it.key()].takeFirst());
        }
    };
    for (const Piece &p : pieces(formattedLines)) {
        const QString &line = formattedLines[p.first];
        switch (p.kind) {
        case PieceKind::BlockLine:
            emit(p, [&] { return line; });
            break;
        case PieceKind::Label:
            emit(p, [&] { return notation::Label + directiveOf(line) + u'}'; });
            break;
        case PieceKind::BlockStart:
        case PieceKind::BlockEnd:
        case PieceKind::Plain:
            emit(p, [&] { return directiveOf(line); });
            break;
        case PieceKind::Directive:
            emit(p, [&] { return u'{' + directiveOf(line) + u'}'; });
            break;
        case PieceKind::Pair:
            emit(p, [&] {
                // A chord line; the line below it is its lyric, taken as it
                // is, unless it shows a comment or a lyric-only line with
                // chords in it: that comes back as what it was, not as a
                // lyric starting "**".
                const QString lyric = p.count == 2 ? formattedLines[p.first + 1] : QString();
                QString rebuilt = mergeLines(line, lyric, m_width);
                if (lyric.startsWith(QLatin1StringView("**")) && rebuilt.startsWith(QLatin1StringView("**")))
                    rebuilt = notation::Comment + rebuilt.mid(2) + u'}';
                else if (lyric.startsWith(QLatin1StringView("##")) && rebuilt.startsWith(QLatin1StringView("##")))
                    rebuilt = notation::LyricLine + rebuilt.mid(2) + u'}';
                return rebuilt;
            });
            break;
        }
    }
    return out;
}

}  // namespace tavrel::songtext
