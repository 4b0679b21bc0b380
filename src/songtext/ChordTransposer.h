#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The three ways the transposer spells the notes between E and Eb.
enum class Spelling { Normal, Flat, Sharp };

// Moves the bracketed chords of a song by half steps, spelling each moved
// note from the row of the chosen spelling.
class ChordTransposer {
public:
    void setSpelling(Spelling spelling) { m_spelling = spelling; }
    Spelling spelling() const { return m_spelling; }

    // The song being transposed, taken straight from the editor.
    void loadSong(const QStringList &lines) { m_fileData = lines; }
    const QStringList &song() const { return m_fileData; }
    // Moves every bracketed chord of the song one half step.
    void transpose(bool up);
    // Moves every bracketed chord by any number of half steps, down when
    // negative. No step leaves every chord as written; twelve respell it.
    void transposeBy(int steps);

    static QString transposeChordNormal(const QString &chord, bool up);
    static QString transposeChordSharp(const QString &chord, bool up);
    static QString transposeChordFlat(const QString &chord, bool up);
    static QString transposeChord(const QString &chord, bool up, Spelling spelling);
    // One line: every chord text between "[" and the next "]" (or the line's
    // end when the bracket is never closed) is moved.
    static QString transposeLine(const QString &line, bool up, Spelling spelling);
    // The same by `shift` half steps up, 0 to 11; 0 respells each note.
    static QString shiftLine(const QString &line, int shift, Spelling spelling);

private:
    Spelling m_spelling = Spelling::Normal;
    QStringList m_fileData;
};

}  // namespace tavrel::songtext
