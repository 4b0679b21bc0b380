#pragma once

#include <QPoint>

class QPlainTextEdit;

namespace tavrel::songtext {
class FormattedView;
}

namespace tavrel::app {

// The song being edited, as the palettes use it: they put their text at its
// caret, ask whether it may take text now, and gather its chords. The main
// window's side implements it; the palettes know no more of that window.
class SongEditor {
public:
    virtual ~SongEditor() = default;

    // The song's text; palette text goes in at its caret.
    virtual QPlainTextEdit *textEdit() const = 0;
    // Its tab is showing and it is not read-only (a song being transposed
    // takes nothing).
    virtual bool takesPaletteText() const = 0;
    // Chords stand above the words (Format) rather than in brackets.
    virtual bool isFormatted() const = 0;
    // The conversion between the two views, which lays out a chord line
    // again when a chord is put over a syllable.
    virtual songtext::FormattedView *formattedView() const = 0;
    // The song's chords put in the chord library's list, as Process does.
    virtual void listSongChords() = 0;
    // Where messages about the song stand.
    virtual QPoint messagePlace() const = 0;
};

}  // namespace tavrel::app
