#pragma once

#include "songtext/ChordPlacement.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The three ways the transposer spells the notes between E and Eb.
enum class Spelling { Normal, Flat, Sharp };

// The song text engine: the formatted view (chord lines set over their
// syllables), the bracketing of bare chord names, the chord collection and the
// chord transposer. It works on the editor's lines handed in and out as
// string lists; the window owns the editor and the lists it keeps between
// commands (SheetLines, BracketList).
class TFormatText {
public:
    explicit TFormatText(TextWidth width = {});

    // Every placement measures with this; without one, each character counts
    // as one unit, which is what a fixed-pitch font gives.
    void setTextWidth(TextWidth width);
    const TextWidth &textWidth() const { return m_width; }

    // ---- Formatted view ----------------------------------------------------

    // Inline notation to the formatted view. The caller has wrapped plain
    // lines first, as the Format command does. Remembers which song line
    // each shown line or chord/lyric pair came from, for UnFormatFile.
    QStringList FormatFile(const QStringList &editorLines);
    // Formatted view back to the inline notation. A line or pair left as the
    // last FormatFile showed it gives back the song line it came from; an
    // edited one is rebuilt, each chord in front of the character under which
    // its name starts.
    QStringList UnFormatFile(const QStringList &formattedLines);

    // Directives to their readable labels and back, line by line. Only the
    // braces of a directive go; a "}" of the song's text stays.
    static QStringList ChangeTheTags(const QStringList &lines);
    static QStringList ChangeTheTagsBack(const QStringList &lines);

    // A lyric-only line, as the load wraps a plain line: "{ll:" with no
    // complete chord in it (an unclosed "[" is a typing slip, not a chord).
    static bool IsLyricOnlyLine(const QString &line);

    // Splits every line into Finish: a line holding "[" becomes its chord line
    // and its lyric line, any other line is copied.
    void Sendlines(const QStringList &lines);
    // Splits one line the same way (the page builder's entry): Finish holds the
    // result, and Crd and LL the chord and lyric line when the line holds "[".
    void Sendline(const QString &s);

    // Merges a chord line and its lyric line into one inline line.
    static QString Convert(const QString &chordLine, const QString &lyricLine);

    QStringList Finish;  // result of the last split
    QString Crd;         // chord line last built
    QString LL;          // lyric line last built

    // ---- Bracketing and chord collection ------------------------------------

    // Puts every bare chord name of intro and outro labels and chord-only lines
    // in brackets, so the collection and the transposer see them. Lines into
    // which a space had to be inserted are recorded in bracketList.
    static void BracketChords(QStringList &lines, QStringList &bracketList);
    // Takes those brackets and recorded spaces out again and empties
    // bracketList, so no stale record can touch a later song.
    static void UnBracketChords(QStringList &lines, QStringList &bracketList);
    // One line with every word in brackets (a word holding one already stays
    // as it is); runs of spaces stay as they are.
    static QString GetIntro(const QString &line);
    // Every bracketed name, line by line and left to right, with one empty
    // entry after the names of each line.
    static QStringList GrabChords(const QStringList &lines);

    // ---- Transposition ----------------------------------------------------

    void setSpelling(Spelling spelling) { m_spelling = spelling; }
    Spelling spelling() const { return m_spelling; }

    // The song being transposed, taken straight from the editor.
    void LoadSong(const QStringList &lines) { m_fileData = lines; }
    const QStringList &Song() const { return m_fileData; }
    // Moves every bracketed chord of the song one half step.
    void Transpose(bool up);
    // Moves every bracketed chord by any number of half steps, down when
    // negative. No step leaves every chord as written; twelve respell it.
    void TransposeBy(int steps);

    static QString TransposeChordN(const QString &chord, bool up);
    static QString TransposeChordS(const QString &chord, bool up);
    static QString TransposeChordF(const QString &chord, bool up);
    static QString TransposeChord(const QString &chord, bool up, Spelling spelling);
    // One line: every chord text between "[" and the next "]" (or the line's
    // end when the bracket is never closed) is moved.
    static QString TransposeLine(const QString &line, bool up, Spelling spelling);
    // The same by `shift` half steps up, 0 to 11; 0 respells each note.
    static QString ShiftLine(const QString &line, int shift, Spelling spelling);

private:
    void Pullchords(const QString &line);

    TextWidth m_width;
    // Formatted-view text of a line or pair -> the song lines it was made
    // from, in order (the same text may come from several lines).
    QHash<QString, QStringList> m_viewSources;
    Spelling m_spelling = Spelling::Normal;
    QStringList m_fileData;
};

}  // namespace tavrel::songtext
