#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::chords {

// The 77 note names the chord library plays and tunes with, "E1" (index 0) to
// "G#7" (index 76), chromatic, sharps only.
class NoteList {
public:
    static constexpr int Count = 77;

    static const QStringList &names();
    // Position in the list, letter case ignored; "" gives 0, an unknown name -1.
    static int indexOf(const QString &name);
    // The same note an octave higher: "E3" -> "E4", "F#3" -> "F#4". Throws a
    // conversion error when the octave is not a digit.
    static QString octaveUp(const QString &name);
    // Throws a list-index error (as a list would) outside 0..76.
    static QString at(int index);
};

}  // namespace tavrel::chords
