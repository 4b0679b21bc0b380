/*
 * Converts a song between its inline notation, where chords sit in brackets inside the lyric, and
 * the formatted view, where each chord line stands over its lyric line. FormatFile first turns
 * directives into readable labels with kToLabels, then splits each bracketed line into a chord
 * line and a lyric line, collecting them in the shared Finish list. UnFormatFile turns the labels
 * back with kToDirectives and merges each chord and lyric pair into one line with Convert.
 * Sendlines and Sendline split without relabelling and also leave their result in Finish.
 */
#include "songtext/FormatText.h"

#include <array>
#include <utility>

namespace tavrel::songtext {

namespace {

using Replacement = std::pair<QLatin1StringView, QLatin1StringView>;

// Order matters: every "}" goes at the "}" step, so the chord-variation
// markers get theirs back afterwards, and the page-break forms must be caught
// before the bare "{c:" is dropped.
constexpr std::array<Replacement, 20> kToLabels{{
    {QLatin1StringView("{soc}"), QLatin1StringView("Start of Chorus")},
    {QLatin1StringView("{eoc}"), QLatin1StringView("End of Chorus")},
    {QLatin1StringView("{sov}"), QLatin1StringView("Start of Verse")},
    {QLatin1StringView("{eov}"), QLatin1StringView("End of Verse")},
    {QLatin1StringView("{sob}"), QLatin1StringView("Start of Bridge")},
    {QLatin1StringView("{eob}"), QLatin1StringView("End of Bridge")},
    {QLatin1StringView("{sot}"), QLatin1StringView("Start of Tab")},
    {QLatin1StringView("{eot}"), QLatin1StringView("End of Tab")},
    {QLatin1StringView("{solb}"), QLatin1StringView("Start of Lyric Block")},
    {QLatin1StringView("{eolb}"), QLatin1StringView("End of Lyric Block")},
    {QLatin1StringView("{c:;line"), QLatin1StringView(";line")},
    {QLatin1StringView("{c:line"), QLatin1StringView(";line")},
    {QLatin1StringView("{c:"), QLatin1StringView("")},
    {QLatin1StringView("{np"), QLatin1StringView(";line")},
    {QLatin1StringView("{cl:"), QLatin1StringView("cl:")},
    {QLatin1StringView("}"), QLatin1StringView("")},
    {QLatin1StringView("{comment:"), QLatin1StringView("**")},
    {QLatin1StringView("{ll:"), QLatin1StringView("##")},
    {QLatin1StringView("{scv"), QLatin1StringView("{scv}")},
    {QLatin1StringView("{ecv"), QLatin1StringView("{ecv}")},
}};

// Undoes kToLabels for UnFormatFile; "**" and "##" become a bare "comment:" and "ll:", and
// UnFormatFile adds their braces when it finds them at a line's start.
constexpr std::array<Replacement, 13> kToDirectives{{
    {QLatin1StringView("**"), QLatin1StringView("comment:")},
    {QLatin1StringView("##"), QLatin1StringView("ll:")},
    {QLatin1StringView("Start of Chorus"), QLatin1StringView("{soc}")},
    {QLatin1StringView("End of Chorus"), QLatin1StringView("{eoc}")},
    {QLatin1StringView("Start of Verse"), QLatin1StringView("{sov}")},
    {QLatin1StringView("End of Verse"), QLatin1StringView("{eov}")},
    {QLatin1StringView(";line"), QLatin1StringView("{c:;line}")},
    {QLatin1StringView("Start of Tab"), QLatin1StringView("{sot}")},
    {QLatin1StringView("End of Tab"), QLatin1StringView("{eot}")},
    {QLatin1StringView("Start of Bridge"), QLatin1StringView("{sob}")},
    {QLatin1StringView("End of Bridge"), QLatin1StringView("{eob}")},
    {QLatin1StringView("Start of Lyric Block"), QLatin1StringView("{solb}")},
    {QLatin1StringView("End of Lyric Block"), QLatin1StringView("{eolb}")},
}};

template <std::size_t N>
QStringList replaceAllIgnoringCase(const QStringList &lines,
                                   const std::array<Replacement, N> &table) {
    // One pass per replacement over the joined text is far cheaper than one
    // per line; no search text spans a line break, so the result is the same.
    QString text = lines.join(u'\n');
    // Each entry runs over the whole text before the next, case-insensitively, so "{SOC}" becomes
    // "Start of Chorus" too, and the table's order decides what later entries still see.
    for (const auto &[from, to] : table)
        text.replace(from, to, Qt::CaseInsensitive);
    // Splitting on the same separator gives one line per input line, since no replacement text
    // holds a line break.
    return text.split(u'\n');
}

// The fallback width: each UTF-16 unit of the text counts as one column.
double characterCount(const QString &text) { return double(text.size()); }

// Strips trailing spaces only; tabs and other blanks stay.
QString trimmedRight(const QString &s) {
    qsizetype end = s.size();
    while (end > 0 && s[end - 1] == u' ')
        --end;
    return s.left(end);
}

// A case-sensitive prefix test, unlike the case-insensitive table replacements.
bool startsWithAny(const QString &line, std::initializer_list<QLatin1StringView> words) {
    for (QLatin1StringView w : words)
        if (line.startsWith(w))
            return true;
    return false;
}

}  // namespace

TFormatText::TFormatText(TextWidth width) { setTextWidth(std::move(width)); }

void TFormatText::setTextWidth(TextWidth width) {
    // A width that tests false is replaced by characterCount, so m_width is never left empty.
    m_width = width ? std::move(width) : TextWidth(characterCount);
}

QStringList TFormatText::ChangeTheTags(const QStringList &lines) {
    // Returns early because an empty list, joined and split, would come back as one empty line.
    if (lines.isEmpty())
        return {};
    return replaceAllIgnoringCase(lines, kToLabels);
}

QStringList TFormatText::ChangeTheTagsBack(const QStringList &lines) {
    if (lines.isEmpty())
        return {};
    return replaceAllIgnoringCase(lines, kToDirectives);
}

// Appends the chord line and then the lyric line, so the chord line is always second to last in
// Finish afterwards, which FormatFile relies on; Crd and LL keep the same pair.
void TFormatText::Pullchords(const QString &line) {
    const SplitChordLine split = SplitChords(line);
    QString chordLine;
    PlaceChords(split.lyric, chordLine, split.chords, m_width);
    Finish.append(chordLine);
    Finish.append(split.lyric);
    Crd = chordLine;
    LL = split.lyric;
}

void TFormatText::Sendlines(const QStringList &lines) {
    // Finish is cleared on every call, so a caller must read it before the next split; twice the
    // line count covers every line becoming a pair.
    Finish.clear();
    Finish.reserve(lines.size() * 2);
    for (const QString &line : lines) {
        if (line.contains(u'['))
            Pullchords(line);
        else
            Finish.append(line);
    }
}

void TFormatText::Sendline(const QString &s) { Sendlines(QStringList{s}); }

QStringList TFormatText::FormatFile(const QStringList &editorLines) {
    const QStringList lines = ChangeTheTags(editorLines);
    Finish.clear();
    Finish.reserve(lines.size() * 2);
    for (const QString &line : lines) {
        if (!line.contains(u'[')) {
            Finish.append(line);
            continue;
        }
        Pullchords(line);
        // An empty chord line would read back as a blank line and leave its
        // lyric to be taken for the next chord line; a lone space keeps the
        // pair together and carries no chord.
        if (Finish[Finish.size() - 2].isEmpty())
            Finish[Finish.size() - 2] = QStringLiteral(" ");
    }
    QStringList result = Finish;
    return result;
}

QString TFormatText::Convert(const QString &chordLine, const QString &lyricLine) {
    // Trailing spaces on a chord line carry no chord; reading them as one
    // would insert an empty "[]" into the lyric.
    QString c = trimmedRight(chordLine);
    QString l = lyricLine;
    if (c.trimmed().isEmpty())
        return l;
    // Names are taken right to left, so each insertion lies right of every column still to use.
    // For example, chord "G   C" over "Hello world": C starts at 4, giving "Hell[C]o world"; c
    // shrinks to "G", which goes in at 0, giving "[G]Hell[C]o world".
    do {
        const qsizetype k = c.lastIndexOf(u' ') + 1;  // 1-based, 0 when none
        // Padding keeps an insert at a column past the lyric's end in range. For example, "Am" at
        // column 8 over "Hi" gives "Hi      [Am]".
        if (l.size() < c.size())
            l.append(QString(c.size() - l.size(), u' '));
        const QString name = c.mid(k);
        l.insert(k, u'[' + name + u']');
        // Drops the name and the space before it; when k is 0 or 1, nothing can stand to its left,
        // so the chord line is done.
        c = k <= 1 ? QString() : trimmedRight(c.left(k - 1));
        // Removes the padding added for this name so it does not stay behind in the result.
        l = trimmedRight(l);
    } while (!c.trimmed().isEmpty());
    return l;
}

QStringList TFormatText::UnFormatFile(const QStringList &formattedLines) {
    // Labels are turned back first, because the pass below reads directive forms such as
    // "comment:" and "{sot}".
    const QStringList lines = ChangeTheTagsBack(formattedLines);
    QStringList out;
    out.reserve(lines.size());
    const qsizetype n = lines.size();
    qsizetype i = 0;
    // Copies the block's opening line and every line after it, up to and including the first that
    // starts with endMarker, or to the list's end if none does; no line in the block is read as a
    // chord line.
    auto copyBlock = [&](QLatin1StringView endMarker) {
        out.append(lines[i++]);
        while (i < n) {
            const QString &line = lines[i++];
            out.append(line);
            if (line.startsWith(endMarker))
                break;
        }
    };
    while (i < n) {
        const QString &line = lines[i];
        // Section labels such as "Verse 1" are wrapped as "{c:Verse 1}".
        if (startsWithAny(line, {QLatin1StringView("Chorus"), QLatin1StringView("Verse"),
                                 QLatin1StringView("Bridge"), QLatin1StringView("Intro"),
                                 QLatin1StringView("Refrain"), QLatin1StringView("Pre-Chorus"),
                                 QLatin1StringView("Outro"), QLatin1StringView(";line"),
                                 QLatin1StringView("np")})) {
            out.append(QStringLiteral("{c:") + line + u'}');
            ++i;
        } else if (line.startsWith(QLatin1StringView("{sot}"))) {
            copyBlock(QLatin1StringView("{eot}"));
        } else if (line.startsWith(QLatin1StringView("{solb}"))) {
            copyBlock(QLatin1StringView("{eolb}"));
        } else if (line.startsWith(QLatin1StringView("{scv}"))) {
            copyBlock(QLatin1StringView("{ecv}"));
        } else if (line.startsWith(QLatin1StringView("comment:")) ||
                   line.startsWith(QLatin1StringView("ll:")) ||
                   line.contains(QLatin1StringView("cl:"))) {
            // The bare "comment:" and "ll:" forms from ChangeTheTagsBack, and any line holding
            // "cl:", get their braces back.
            out.append(u'{' + line + u'}');
            ++i;
        } else if (line.isEmpty() || line.startsWith(u'{') || line.startsWith(u'|')) {
            // Blank lines, lines still in braces and lines starting with "|" are kept as they
            // stand.
            out.append(line);
            ++i;
        } else {
            // Any other line is a chord line and the next line is its lyric; a chord line at the
            // very end pairs with an empty lyric, and i then stepping past n ends the loop.
            const QString lyric = i + 1 < n ? lines[i + 1] : QString();
            out.append(Convert(line, lyric));
            i += 2;
        }
    }
    return out;
}

}  // namespace tavrel::songtext
