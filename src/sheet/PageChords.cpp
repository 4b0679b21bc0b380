/*
 * Derives a song's chord lists from the editor's lines. collectChords gives every name in order
 * and a deduplicated, collated list; displayList then turns these into what the library shows,
 * consuming the sorted list when order of appearance is wanted. missingChords checks a memo
 * against the database names. findExtraChords cuts out the chord-variation block and hands it to
 * toDatabaseLines. Every function is static and keeps no state between calls.
 */
#include "PageChords.h"

#include "songtext/ChordBrackets.h"
#include "songtext/Notation.h"
#include "songtext/TagTable.h"

#include <QCollator>
#include <QSet>
#include <algorithm>

namespace tavrel::sheet {

void PageChords::collectChords(QStringList &editorLines, QStringList &UnsortedChords,
                                 QStringList &SortedChords) {
    // Both outputs start empty, so a song without chords yields two empty lists.
    UnsortedChords.clear();
    SortedChords.clear();
    QStringList bracketList;
    songtext::ChordBrackets::bracketChords(editorLines, bracketList);
    const QStringList grabbed = songtext::ChordBrackets::grabChords(editorLines);
    songtext::ChordBrackets::unbracketChords(editorLines, bracketList);

    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    QStringList sorted;
    for (const QString &name : grabbed) {
        // "[*rit.]" is a ChordPro annotation: text over the lyric, no chord.
        if (name.isEmpty() || name.startsWith(u'*'))
            continue;
        UnsortedChords.append(name);
        // A binary search with the same collator keeps `sorted` ordered as it grows; a name the
        // collator rates equal, such as "am" after "Am", stops at the check below, so the first
        // spelling wins.
        const auto at = std::lower_bound(sorted.begin(), sorted.end(), name,
                                         [&](const QString &a, const QString &b) {
                                             return collator.compare(a, b) < 0;
                                         });
        if (at != sorted.end() && collator.compare(*at, name) == 0)
            continue;
        sorted.insert(at, name);
    }

    const auto tokens = songtext::tagGroup(songtext::NonChordTokens);
    // A name is dropped when it is a substring of any non-chord token, so a short name found
    // inside a longer token goes too.
    sorted.removeIf([&](const QString &entry) {
        return std::any_of(tokens.begin(), tokens.end(), [&](const char *token) {
            return QString::fromLatin1(token).contains(entry);
        });
    });
    SortedChords = sorted;
}

QStringList PageChords::displayList(bool sorted, const QStringList &UnsortedChords,
                                    QStringList &SortedChords) {
    if (sorted)
        return SortedChords;
    QStringList holder;
    for (const QString &u : UnsortedChords) {
        // Walking backwards lets removeAt run without skipping an entry; once removed, a repeated
        // name finds nothing, so each name lands at its first appearance only. Matching is exact,
        // so a case variant left out of SortedChords never shows.
        for (qsizetype j = SortedChords.size() - 1; j >= 0; --j) {
            if (SortedChords.at(j) == u) {
                SortedChords.removeAt(j);
                holder.append(u);
            }
        }
    }
    return holder;
}

QStringList PageChords::missingChords(const QStringList &memo, const QStringList &chordNames) {
    static const QStringList markers{QStringLiteral("(push)"), QStringLiteral("(p)"),
                                     QStringLiteral("N.C."), QStringLiteral("NC")};
    QSet<QString> known;
    known.reserve(chordNames.size());
    for (const QString &n : chordNames)
        known.insert(n.toLower());
    QStringList out;
    // Database names match in any letter case, the markers only as written, so "nc" stays listed
    // as missing.
    for (const QString &line : memo)
        if (!known.contains(line.toLower()) && !markers.contains(line))
            out.append(line);
    return out;
}

QStringList PageChords::findExtraChords(const QStringList &editorLines) {
    QStringList block;
    qsizetype i = 0;
    // Without a start marker i reaches the end and the result is empty.
    while (i < editorLines.size() && !editorLines.at(i).startsWith(songtext::notation::StartOfChordVariations))
        ++i;
    for (; i < editorLines.size(); ++i) {
        if (editorLines.at(i).startsWith(songtext::notation::EndOfChordVariations))
            break;
        block.append(editorLines.at(i));
    }
    // The opening marker line, and any repeated one, holds no fingering.
    block.removeIf([](const QString &l) { return l.startsWith(songtext::notation::StartOfChordVariations); });
    return toDatabaseLines(block);
}

QStringList PageChords::toDatabaseLines(const QStringList &lines) {
    QStringList out;
    out.reserve(lines.size());
    for (QString line : lines) {
        // Example: "cv:G 3 2 0 0 0 3" becomes "G,3,2,0,0,0,3"; the part before the first comma is
        // the name, giving "3,2,0,0,0,3<G>".
        line.remove(QStringLiteral("cv:"));
        line.replace(u' ', u',');
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0)
            out.append(line + u'<' + line + u'>');
        else
            out.append(line.mid(comma + 1) + u'<' + line.left(comma) + u'>');
    }
    return out;
}

}  // namespace tavrel::sheet
