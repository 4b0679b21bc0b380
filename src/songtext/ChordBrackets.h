#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// Bare chord names (those of intro and outro labels and of chord-only lines)
// put in brackets and taken out again, so that the chord collection and the
// transposer see every chord the same way; and the collection of the
// bracketed names.
class ChordBrackets {
public:
    // Puts every bare chord name of intro and outro labels and chord-only lines
    // in brackets. Lines into which a space had to be inserted are recorded in
    // bracketList.
    static void bracketChords(QStringList &lines, QStringList &bracketList);
    // Takes those brackets and recorded spaces out again and empties
    // bracketList, so no stale record can touch a later song.
    static void unbracketChords(QStringList &lines, QStringList &bracketList);
    // One line with every word in brackets (a word holding one already stays
    // as it is); runs of spaces stay as they are.
    static QString bracketWords(const QString &line);
    // A chord-only line written with its names in brackets
    // ("{cl:[C] [F] [G]}") in the bare form of the notation ("{cl:C F G}");
    // any other line as it is.
    static QString bareChordLine(const QString &line);
    // Every bracketed name, line by line and left to right, with one empty
    // entry after the names of each line.
    static QStringList grabChords(const QStringList &lines);
};

}  // namespace tavrel::songtext
