#include "songtext/ChordBrackets.h"

#include "songtext/Notation.h"
#include <array>

namespace tavrel::songtext {

namespace {

// The three kinds of line whose chord names stand bare, with the texts that
// turn their bracketed keyword back into a plain one.
struct LabelKind {
    QLatin1StringView keyword;  // opens the line
    QLatin1StringView inner;    // the keyword without its brace
    QLatin1StringView r1, rw1, r2, rw2;
    bool needsWordEnd;  // "{c:Intro" must not match "{c:Introduction"
};

constexpr LabelKind kOutro{notation::OutroLabel,   QLatin1StringView("c:Outro"),
                           QLatin1StringView("[c:Outro]"),  QLatin1StringView("c:Outro"),
                           QLatin1StringView("[c:Outro:]"), QLatin1StringView("c:Outro:"),
                           true};
constexpr LabelKind kIntro{notation::IntroLabel,   QLatin1StringView("c:Intro"),
                           QLatin1StringView("[c:Intro]"),  QLatin1StringView("c:Intro"),
                           QLatin1StringView("[c:Intro:]"), QLatin1StringView("c:Intro:"),
                           true};
constexpr LabelKind kChordOnly{notation::ChordLine,  QLatin1StringView("cl:"),
                               QLatin1StringView("[cl:]"), QLatin1StringView("cl:"),
                               QLatin1StringView("[cl:"),  QLatin1StringView("cl:"),
                               false};

bool isBlank(QChar c) { return c.unicode() <= u' '; }

// Where the keyword of a line of this kind starts, or -1 when the line is not
// one. Only a keyword that opens the line (after indentation) counts: the
// edits below work at fixed offsets from it, and applying them to a keyword in
// the middle of other text would cut that text apart.
qsizetype labelStart(const QString &line, const LabelKind &kind) {
    qsizetype s = 0;
    while (s < line.size() && line[s] == u' ')
        ++s;
    if (!QStringView(line).mid(s).startsWith(kind.keyword))
        return -1;
    if (kind.needsWordEnd) {
        const qsizetype after = s + kind.keyword.size();
        if (after < line.size()) {
            const QChar c = line[after];
            if (c != u':' && c != u'}' && !isBlank(c))
                return -1;
        }
    }
    return s;
}

void record(QStringList &bracketList, const QString &line, qsizetype index) {
    bracketList.append(line + u'[' + QString::number(index) + u']');
}

// A chord-only line needs a space after "{cl:" for its first name to be
// bracketed as a word of its own.
void spaceChordOnlyLines(QStringList &lines, QStringList &bracketList) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        const qsizetype s = labelStart(line, kChordOnly);
        if (s < 0)
            continue;
        const qsizetype p = s + kChordOnly.keyword.size();
        if (p < line.size() && line[p] >= u'A' && line[p] <= u'Z') {
            line.insert(p, u' ');
            record(bracketList, line, i);
        }
    }
}

// An intro or outro label gets its colon (kept afterwards) and a space after
// it (recorded, taken out again afterwards).
void spaceLabels(QStringList &lines, QStringList &bracketList, const LabelKind &kind) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString &line = lines[i];
        const qsizetype s = labelStart(line, kind);
        if (s < 0)
            continue;
        const qsizetype p = s + kind.keyword.size();
        if (p >= line.size() || line[p] != u':')
            line.insert(p, u':');
        if (p + 1 >= line.size() || line[p + 1] != u' ') {
            line.insert(p + 1, u' ');
            record(bracketList, line, i);
        }
    }
}

template <class From, class To>
void replaceFirst(QString &text, const From &from, const To &to) {
    const qsizetype at = text.indexOf(from);
    if (at >= 0)
        text.replace(at, from.size(), QString(to));
}

void convertChords(QStringList &lines, const LabelKind &kind) {
    for (QString &line : lines) {
        const qsizetype s = labelStart(line, kind);
        if (s < 0)
            continue;
        // Trailing spaces are no chord: they are kept after the closing brace.
        qsizetype end = line.size();
        while (end > s && line[end - 1] == u' ')
            --end;
        QString t = ChordBrackets::bracketWords(line.mid(s, end - s));
        replaceFirst(t, QLatin1StringView("{"), QLatin1StringView(""));
        replaceFirst(t, QLatin1StringView("}"), QLatin1StringView(""));
        replaceFirst(t, kind.r1, kind.rw1);
        replaceFirst(t, kind.r2, kind.rw2);
        t.remove(u'\r');
        t.remove(u'\n');
        if (t.contains(kind.inner))
            line = line.left(s) + u'{' + t + u'}' + line.mid(end);
    }
}

void withoutBrackets(QString &line) {
    // Two names the user bracketed side by side stay two names.
    line.replace(QLatin1StringView("]["), QLatin1StringView(" "));
    line.remove(u'[');
    line.remove(u']');
}

void convertChordsBack(QStringList &lines, const LabelKind &kind) {
    for (QString &line : lines) {
        if (labelStart(line, kind) >= 0)
            withoutBrackets(line);
    }
}

// Takes the space that spaceChordOnlyLines or spaceLabels inserted out of the recorded lines.
void takeAddedSpacesOut(const QStringList &bracketList, QStringList &lines, const LabelKind &kind) {
    for (const QString &entry : bracketList) {
        const qsizetype open = entry.lastIndexOf(u'[');
        const qsizetype close = entry.lastIndexOf(u']');
        if (open < 0 || close <= open)
            continue;
        bool ok = false;
        const qsizetype index = entry.mid(open + 1, close - open - 1).toLongLong(&ok);
        if (!ok || index < 0 || index >= lines.size())
            continue;
        QString &line = lines[index];
        const qsizetype s = labelStart(line, kind);
        if (s < 0)
            continue;
        qsizetype p = s + kind.keyword.size();
        if (kind.needsWordEnd) {
            if (p >= line.size() || line[p] != u':')
                continue;
            ++p;
        }
        qsizetype q = p;
        while (q < line.size() && isBlank(line[q]))
            ++q;
        line.remove(p, q - p);
    }
}

}  // namespace

QString ChordBrackets::bracketWords(const QString &line) {
    QString out;
    out.reserve(line.size() * 2);
    qsizetype i = 0;
    while (i < line.size()) {
        qsizetype j = i;
        if (line[i] == u' ') {
            while (j < line.size() && line[j] == u' ')
                ++j;
            out.append(QStringView(line).mid(i, j - i));
        } else {
            while (j < line.size() && line[j] != u' ')
                ++j;
            // A word the user bracketed already ("[G]") is a chord as it
            // stands: a second pair would make its name "[G".
            const QStringView word = QStringView(line).mid(i, j - i);
            if (word.contains(u'[')) {
                out.append(word);
            } else {
                out.append(u'[');
                out.append(word);
                out.append(u']');
            }
        }
        i = j;
    }
    return out;
}

QString ChordBrackets::bareChordLine(const QString &line) {
    if (!line.contains(u'[') || labelStart(line, kChordOnly) < 0)
        return line;
    QString bare = line;
    withoutBrackets(bare);
    return bare;
}

void ChordBrackets::bracketChords(QStringList &lines, QStringList &bracketList) {
    spaceChordOnlyLines(lines, bracketList);
    spaceLabels(lines, bracketList, kIntro);
    spaceLabels(lines, bracketList, kOutro);
    convertChords(lines, kOutro);
    convertChords(lines, kIntro);
    convertChords(lines, kChordOnly);
}

void ChordBrackets::unbracketChords(QStringList &lines, QStringList &bracketList) {
    convertChordsBack(lines, kIntro);
    convertChordsBack(lines, kOutro);
    convertChordsBack(lines, kChordOnly);
    takeAddedSpacesOut(bracketList, lines, kIntro);
    takeAddedSpacesOut(bracketList, lines, kOutro);
    takeAddedSpacesOut(bracketList, lines, kChordOnly);
    bracketList.clear();
}

QStringList ChordBrackets::grabChords(const QStringList &lines) {
    QStringList entries;
    for (const QString &line : lines) {
        // Each name runs from a "[" to the next "]". Names written back to
        // back ("[C][Dm7][Em]") are as many chords as names set apart.
        qsizetype from = 0;
        for (;;) {
            const qsizetype open = line.indexOf(u'[', from);
            if (open < 0)
                break;
            const qsizetype close = line.indexOf(u']', open + 1);
            if (close < 0)
                break;  // an unclosed name is no chord
            qsizetype end = close;
            while (end > open + 1 && isBlank(line[end - 1]))
                --end;
            entries.append(line.mid(open + 1, end - open - 1));
            from = close + 1;
        }
        entries.append(QString());
    }
    return entries;
}

}  // namespace tavrel::songtext
