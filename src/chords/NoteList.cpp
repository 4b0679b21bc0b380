/*
 * Builds the fixed table of note names once and maps between names, positions and octaves; indexOf
 * and at both read the table from names(), while octaveUp works on the text alone.
 */
#include "chords/NoteList.h"

#include "platform/Error.h"

namespace tavrel::chords {

const QStringList &NoteList::names() {
    // Walks the chromatic scale from E in octave 1 and raises the octave at each C: 8 names in
    // octave 1, 12 each in octaves 2 to 6, then 9 in octave 7 (C7 to G#7) make 77.
    static const QStringList names = [] {
        static const char *const scale[] = {"C", "C#", "D", "D#", "E", "F",
                                            "F#", "G", "G#", "A", "A#", "B"};
        QStringList list;
        int step = 4;  // E
        int octave = 1;
        while (list.size() < Count) {
            list.append(QString::fromLatin1(scale[step]) + QString::number(octave));
            if (++step == 12) {
                step = 0;
                ++octave;
            }
        }
        return list;
    }();
    return names;
}

int NoteList::indexOf(const QString &name) {
    if (name.isEmpty())
        return 0;
    // Upper-casing lets "f#3" match "F#3"; a flat name such as "Db3" is not in the table and gives
    // -1.
    return static_cast<int>(names().indexOf(name.toUpper()));
}

QString NoteList::octaveUp(const QString &name) {
    const qsizetype sharp = name.indexOf(QLatin1Char('#'));
    const qsizetype flat = name.indexOf(QLatin1Char('b'));
    int octavePos;
    if (sharp == 1 || flat == 1)
        octavePos = 2;
    else if (sharp < 0 || flat < 0)
        octavePos = 1;
    else
        return {};  // both signs, neither in its place: not a note name
    const QString digit = name.mid(octavePos, 1);
    if (digit.size() != 1 || !digit.at(0).isDigit() || digit.at(0).unicode() > '9')
        throw conversionError(digit);
    return name.left(octavePos) + QString::number(digit.at(0).unicode() - '0' + 1);
}

QString NoteList::at(int index) {
    if (index < 0 || index >= Count)
        throw listIndexError(index);
    return names().at(index);
}

}  // namespace tavrel::chords
