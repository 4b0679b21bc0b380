#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::sheet {

// The song's chords as the page and the chord library see them: the list of
// names (sorted, or in order of first appearance), the names the current
// database lacks, and the fingerings of the song's chord-variation block.
class PageChords {
public:
    // Brackets the bare chords of `editorLines` for the moment, collects every
    // bracketed name and takes the brackets out again; `editorLines` ends as
    // the unbracketing leaves it. UnsortedChords: every name in order,
    // repetitions included. SortedChords: each name once (a name differing
    // from an earlier one only in letter case is not added), sorted without
    // regard to case by the locale, without the names that are part of a
    // token that never is a chord ("x", "1", "|", ...).
    static void collectChords(QStringList &editorLines, QStringList &UnsortedChords,
                                QStringList &SortedChords);

    // The names the chord library shows for the song. Sorted: SortedChords.
    // Otherwise each name of SortedChords once, at its first appearance in
    // UnsortedChords; the names shown are taken out of SortedChords.
    static QStringList displayList(bool sorted, const QStringList &UnsortedChords,
                                   QStringList &SortedChords);

    // The memo without the names the database has (letter case ignored) and
    // without the markers that are no chords.
    static QStringList missingChords(const QStringList &memo, const QStringList &chordNames);

    // The lines of the first chord-variation block in database notation
    // ("values<name>"). A block that is never closed runs to the song's end.
    static QStringList findExtraChords(const QStringList &editorLines);
    // "cv:G 3 2 0 0 0 3" -> "3,2,0,0,0,3<G>"; a line without a comma -> "x<x>".
    static QStringList toDatabaseLines(const QStringList &lines);
};

}  // namespace tavrel::sheet
