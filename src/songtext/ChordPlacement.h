#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QStringView>
#include <functional>

namespace tavrel::songtext {

// Width of a text in the song editor's font. Injected so the placement can be
// driven by a fake measurer in tests and by the real font in the window.
using TextWidth = std::function<double(const QString &)>;

// Measures with QFontMetricsF in the given font; the metrics are built once.
TextWidth fontTextWidth(const QFont &font);

// One chord of a chord-and-lyric line: its name and the number of lyric
// characters that stand before it.
struct ChordMark {
    QString name;
    int position = 0;
    friend bool operator==(const ChordMark &, const ChordMark &) = default;
};

struct SplitChordLine {
    QString lyric;
    QList<ChordMark> chords;
};

// Takes the bracketed names out of a line. A "[" that is never closed is kept,
// with the rest of the line, as lyric text, so a typing slip loses nothing.
SplitChordLine splitChords(QStringView line);

// Appends each chord name to chordLine, padded with spaces so that the name
// starts as close as the font allows above its syllable. Consecutive names are
// always kept at least one space apart, otherwise they would read back as one
// chord.
void placeChords(const QString &lyric, QString &chordLine, const QList<ChordMark> &chords,
                 const TextWidth &width);
// The same where the chord line is shown in another font than the text under
// it (chords over a label): each is measured in its own font.
void placeChords(const QString &lyric, QString &chordLine, const QList<ChordMark> &chords,
                 const TextWidth &chordWidth, const TextWidth &lyricWidth);

// The chord line as it must be shown over `lyric`. A lyric written right to
// left (Hebrew, Arabic) starts at the right edge, so its chord line has to run
// right to left too: invisible direction marks make the line's first name the
// rightmost, and keep every name reading left to right ("C#m7", "D/F#"). The
// spaces between the names are unchanged, so each still stands as far from
// the line's start as its syllable. Any other chord line comes back as it is.
QString chordLineOver(const QString &lyric, const QString &chordLine);

}  // namespace tavrel::songtext
