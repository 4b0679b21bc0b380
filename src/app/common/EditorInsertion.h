#pragma once

#include "songtext/InsertionPlace.h"

#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QTextDocument;

namespace tavrel::songtext {
class FormattedView;
}

namespace tavrel::app {

// Puts the palettes' text, the chord-variation block and pasted lines into
// the song editor without splitting anything that belongs together: lines go
// in on lines of their own, and in the formatted view never between a chord
// line and its lyric line, so that UnFormat gives the song back with only
// the new lines added. What the user selected stays in the song. Each put is
// one edit of the editor, which one Undo takes back.
class EditorInsertion {
public:
    static QStringList linesOf(const QTextDocument *document);
    static songtext::TextSpot spotOf(const QTextDocument *document, int position);

    // A tag template (lines joined by CR LF). With only a caret it goes to
    // the nearer end of the caret's line (the formatted view: of its pair or
    // block), or takes the place of an empty line the caret stands in; the
    // caret then stands `back` positions before the template's end. With a
    // selection the selected lines stay: a template that `wraps` puts its
    // first line before the lines the selection touches and its last line
    // after them (the caret after that), any other goes in before them.
    static void putTemplate(QPlainTextEdit *editor, bool formatted, const QString &text, int back, bool wraps);

    // A chord name from the palette. Unformatted: "[" + name + "]" at the
    // caret, or before a selection; a caret inside another chord's brackets
    // puts it before that chord. Formatted: over the syllable at the caret
    // (or at the selection's start), the pair laid out again by `view`; where
    // no syllable of a pair is there, as a chord-only line of its own. The
    // caret ends after the name.
    static void putChordName(QPlainTextEdit *editor, songtext::FormattedView *view, bool formatted,
                             const QString &name);

    // Pasted or dropped text of several lines: on lines of their own at the
    // nearer end of the caret's line (or pair), or before the lines a
    // selection touches. In the formatted view the lines are first made to
    // stand on their own. The caret ends after them.
    static void putLines(QPlainTextEdit *editor, bool formatted, const QString &text);
    // Whether text is several lines and so goes in by putLines.
    static bool isSeveralLines(const QString &text);

    // A block of lines that goes before the caret's line (or pair) when the
    // caret stands at its very start, after it otherwise; with a selection,
    // by the caret's end of it. The caret ends after the block.
    static void putBlock(QPlainTextEdit *editor, bool formatted, const QStringList &block);
};

}  // namespace tavrel::app
