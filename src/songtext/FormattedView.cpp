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

}  // namespace

FormattedView::FormattedView(TextWidth width) { setTextWidth(std::move(width)); }

void FormattedView::setTextWidth(TextWidth width) {
    m_width = width ? std::move(width) : TextWidth(characterCount);
}

QStringList FormattedView::ChangeTheTags(const QStringList &lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(labelOf(line));
    return out;
}

QStringList FormattedView::ChangeTheTagsBack(const QStringList &lines) {
    QStringList out;
    out.reserve(lines.size());
    for (const QString &line : lines)
        out.append(directiveOf(line));
    return out;
}

bool FormattedView::IsLyricOnlyLine(const QString &line) {
    return line.startsWith(notation::LyricLine) && SplitChords(line).chords.isEmpty();
}

void FormattedView::Pullchords(const QString &line) {
    const SplitChordLine split = SplitChords(line);
    QString chordLine;
    PlaceChords(split.lyric, chordLine, split.chords, m_width);
    Finish.append(chordLine);
    Finish.append(split.lyric);
    Crd = chordLine;
    LL = split.lyric;
}

void FormattedView::Sendlines(const QStringList &lines) {
    Finish.clear();
    Finish.reserve(lines.size() * 2);
    for (const QString &line : lines) {
        if (line.contains(u'['))
            Pullchords(line);
        else
            Finish.append(line);
    }
}

void FormattedView::Sendline(const QString &s) { Sendlines(QStringList{s}); }

QStringList FormattedView::FormatFile(const QStringList &editorLines) {
    Finish.clear();
    Finish.reserve(editorLines.size() * 2);
    m_viewSources.clear();
    QLatin1StringView blockEnd;
    for (const QString &line : editorLines) {
        const qsizetype first = Finish.size();
        if (!blockEnd.isEmpty()) {
            // Tab, lyric-block and chord-variation lines are shown as they
            // stand, so UnFormat's copy of the block gives them back.
            if (line.startsWith(blockEnd)) {
                Finish.append(labelOf(line));
                blockEnd = {};
            } else {
                Finish.append(line);
            }
        } else if (blockEnd = rawBlockEnd(line); !blockEnd.isEmpty()) {
            Finish.append(labelOf(line));
        } else if (line.contains(u'[') && !IsLyricOnlyLine(line)) {
            Pullchords(labelOf(line));
            // An empty chord line would read back as a blank line and leave
            // its lyric to be taken for the next chord line; a lone space
            // keeps the pair together and carries no chord.
            if (Finish[Finish.size() - 2].isEmpty())
                Finish[Finish.size() - 2] = QStringLiteral(" ");
        } else {
            Finish.append(labelOf(line));
        }
        m_viewSources[Finish.mid(first).join(u'\n')].append(line);
    }
    QStringList result = Finish;
    return result;
}

QString FormattedView::Convert(const QString &chordLine, const QString &lyricLine) {
    return Convert(chordLine, lyricLine, TextWidth(characterCount));
}

QString FormattedView::Convert(const QString &chordLine, const QString &lyricLine, const TextWidth &width) {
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
    // A name never lands inside a character: not between a letter and its
    // accent, nor between the halves of a surrogate pair.
    QList<qsizetype> starts;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, l);
    for (qsizetype b = 0; b >= 0; b = graphemes.toNextBoundary())
        starts.append(b);
    if (starts.isEmpty() || starts.last() != l.size())
        starts.append(l.size());

    QList<qsizetype> at;
    at.reserve(names.size());
    for (const Name &name : std::as_const(names)) {
        const double x = width(c.left(name.column));
        // Widths grow with every character: the first start at or past x, or
        // the one before it when that is nearer (on a tie, the character the
        // name's first letter stands over).
        qsizetype lo = 0, hi = starts.size() - 1;
        if (width(l.left(starts[hi])) < x) {
            lo = hi;
        } else {
            while (lo < hi) {
                const qsizetype mid = lo + (hi - lo) / 2;
                if (width(l.left(starts[mid])) < x)
                    lo = mid + 1;
                else
                    hi = mid;
            }
            if (lo > 0 && x - width(l.left(starts[lo - 1])) <= width(l.left(starts[lo])) - x)
                --lo;
        }
        at.append(starts[lo]);
    }
    // From right to left, so no insertion moves a place still to come.
    for (qsizetype n = names.size() - 1; n >= 0; --n)
        l.insert(at[n], u'[' + names[n].text.toString() + u']');
    return trimmedRight(l);
}

QStringList FormattedView::UnFormatFile(const QStringList &formattedLines) {
    QStringList out;
    out.reserve(formattedLines.size());
    const qsizetype n = formattedLines.size();
    // The columns of the view cannot say where a chord pushed aside by its
    // neighbour stood, nor a proportional font where any chord stood; so a
    // line or pair still as the last Format showed it gets the song's own
    // line back. Only what was edited in the view is rebuilt from columns.
    // Reload shows the last Format's text again, so the record is kept for
    // another UnFormat; each call takes its lines from a copy.
    QHash<QString, QStringList> sources = m_viewSources;
    auto emit = [&](qsizetype first, qsizetype count, QString rebuilt) {
        const auto it = sources.find(formattedLines.mid(first, count).join(u'\n'));
        if (it != sources.end() && !it->isEmpty())
            out.append(it->takeFirst());
        else
            out.append(std::move(rebuilt));
    };
    QLatin1StringView blockEnd;
    qsizetype i = 0;
    while (i < n) {
        const QString &line = formattedLines[i];
        const QString d = directiveOf(line);
        if (!blockEnd.isEmpty()) {
            if (d.startsWith(blockEnd)) {
                emit(i, 1, d);
                blockEnd = {};
            } else {
                emit(i, 1, line);
            }
            ++i;
        } else if (startsWithAny(d, {QLatin1StringView("Chorus"), QLatin1StringView("Verse"),
                                     QLatin1StringView("Bridge"), QLatin1StringView("Intro"),
                                     QLatin1StringView("Refrain"), QLatin1StringView("Pre-Chorus"),
                                     QLatin1StringView("Outro"), QLatin1StringView(";line"),
                                     QLatin1StringView("np")})) {
            emit(i++, 1, notation::Label + d + u'}');
        } else if (blockEnd = rawBlockEnd(d); !blockEnd.isEmpty()) {
            emit(i++, 1, d);
        } else if (d.startsWith(QLatin1StringView("comment:")) ||
                   d.startsWith(QLatin1StringView("ll:")) ||
                   d.contains(QLatin1StringView("cl:"))) {
            emit(i++, 1, u'{' + d + u'}');
        } else if (d.isEmpty() || d.startsWith(u'{') || d.startsWith(u'|')) {
            emit(i++, 1, d);
        } else {
            // A chord line; the line below it is its lyric, taken as it is,
            // unless it shows a comment or a lyric-only line with chords in it:
            // that comes back as what it was, not as a lyric starting "**".
            const qsizetype count = i + 1 < n ? 2 : 1;
            const QString lyric = count == 2 ? formattedLines[i + 1] : QString();
            QString rebuilt = Convert(line, lyric, m_width);
            if (lyric.startsWith(QLatin1StringView("**")) && rebuilt.startsWith(QLatin1StringView("**")))
                rebuilt = notation::Comment + rebuilt.mid(2) + u'}';
            else if (lyric.startsWith(QLatin1StringView("##")) && rebuilt.startsWith(QLatin1StringView("##")))
                rebuilt = notation::LyricLine + rebuilt.mid(2) + u'}';
            emit(i, count, std::move(rebuilt));
            i += count;
        }
    }
    return out;
}

}  // namespace tavrel::songtext
