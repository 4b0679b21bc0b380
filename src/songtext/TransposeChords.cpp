/*
 * Transposes chords a half step up or down by looking each note name up in one of three rows of
 * twelve names and taking its neighbour in the same row, so the chosen spelling decides how
 * accidentals come out. TransposeLine touches only the text between '[' and ']'. Transpose
 * rewrites each line of m_fileData that holds a '[', using m_spelling.
 */
#include "songtext/FormatText.h"

#include <array>

namespace tavrel::songtext {

namespace {

// The transposer keeps its own rows (the key field reads the tag table's):
// twelve names from E upwards by half steps, one row per spelling.
using NoteRow = std::array<QLatin1StringView, 12>;

constexpr NoteRow kNormalRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("F#"),
    QLatin1StringView("G"),  QLatin1StringView("G#"), QLatin1StringView("A"),
    QLatin1StringView("Bb"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("C#"), QLatin1StringView("D"), QLatin1StringView("Eb")};
constexpr NoteRow kSharpRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("F#"),
    QLatin1StringView("G"),  QLatin1StringView("G#"), QLatin1StringView("A"),
    QLatin1StringView("A#"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("C#"), QLatin1StringView("D"), QLatin1StringView("D#")};
constexpr NoteRow kFlatRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("Gb"),
    QLatin1StringView("G"),  QLatin1StringView("Ab"), QLatin1StringView("A"),
    QLatin1StringView("Bb"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("Db"), QLatin1StringView("D"), QLatin1StringView("Eb")};

// Normal, and any value outside the three cases, gives the normal row.
const NoteRow &rowOf(Spelling spelling) {
    switch (spelling) {
    case Spelling::Flat:
        return kFlatRow;
    case Spelling::Sharp:
        return kSharpRow;
    case Spelling::Normal:
        break;
    }
    return kNormalRow;
}

int indexIn(const NoteRow &row, QStringView name) {
    for (int i = 0; i < 12; ++i)
        if (row[i] == name)
            return i;
    // -1 when the name is not in the row, including a spelling from another row, such as "Db" in
    // the normal row.
    return -1;
}

void appendTransposed(QString &out, QStringView chord, bool up, const NoteRow &row) {
    qsizetype i = 0;
    while (i < chord.size()) {
        int note = -1;
        qsizetype used = 0;
        // Two characters are tried first so that "F#" is read as one note, not "F" followed by
        // "#".
        if (chord.size() - i >= 2) {
            note = indexIn(row, chord.mid(i, 2));
            used = 2;
        }
        if (note < 0) {
            note = indexIn(row, chord.mid(i, 1));
            used = 1;
        }
        // Anything that is not a note name, such as "m7" or "/", is copied character by character.
        if (note < 0) {
            out.append(chord[i]);
            ++i;
            continue;
        }
        // Adding 11 rather than subtracting 1 keeps the index in range: "E" (0) going down gives
        // index 11, "Eb". Going up in the normal row, "Am7" finds "A" at 5 and gives "Bbm7", and
        // "C/E" gives "C#/F".
        out.append(row[(note + (up ? 1 : 11)) % 12]);
        i += used;
    }
}

}  // namespace

QString TFormatText::TransposeChord(const QString &chord, bool up, Spelling spelling) {
    QString out;
    out.reserve(chord.size() + 4);
    appendTransposed(out, chord, up, rowOf(spelling));
    return out;
}

QString TFormatText::TransposeChordN(const QString &chord, bool up) {
    return TransposeChord(chord, up, Spelling::Normal);
}
QString TFormatText::TransposeChordS(const QString &chord, bool up) {
    return TransposeChord(chord, up, Spelling::Sharp);
}
QString TFormatText::TransposeChordF(const QString &chord, bool up) {
    return TransposeChord(chord, up, Spelling::Flat);
}

QString TFormatText::TransposeLine(const QString &line, bool up, Spelling spelling) {
    const NoteRow &row = rowOf(spelling);
    QString out;
    out.reserve(line.size() + 8);
    const QStringView v(line);
    qsizetype from = 0;
    for (;;) {
        // Text up to and including each '[' is copied as it stands, so lyrics are not changed:
        // "[G]Amazing" going up becomes "[G#]Amazing".
        const qsizetype open = v.indexOf(u'[', from);
        if (open < 0) {
            out.append(v.mid(from));
            break;
        }
        out.append(v.mid(from, open + 1 - from));
        const qsizetype close = v.indexOf(u']', open + 1);
        // An unclosed '[' transposes the rest of the line and adds no ']'.
        const qsizetype end = close < 0 ? v.size() : close;
        appendTransposed(out, v.mid(open + 1, end - open - 1), up, row);
        if (close < 0)
            break;
        out.append(u']');
        from = close + 1;
    }
    return out;
}

void TFormatText::Transpose(bool up) {
    // Lines without '[' keep their text as it is.
    for (QString &line : m_fileData)
        if (line.contains(u'['))
            line = TransposeLine(line, up, m_spelling);
}

}  // namespace tavrel::songtext
