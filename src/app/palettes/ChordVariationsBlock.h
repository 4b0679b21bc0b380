#pragma once

#include "songtext/Notation.h"

#include <QString>
#include <QStringList>

class QPlainTextEdit;

namespace tavrel::app {

// The chord-variation block of a song: "{scv}", one "cv:" entry per picked
// fingering, "{ecv}". A song holds one such block.
namespace ChordVariationsBlock {

inline const QString Start = songtext::notation::StartOfChordVariations;
inline const QString End = songtext::notation::EndOfChordVariations;

// "0:X,3,2,0,1,0<C>1,1" gives "cv:C X 3 2 0 1 0".
QString entryOf(const QString &databaseLine);
// The block for the checked lines, given top to bottom as the list shows
// them; the entries come out bottom to top. Empty when nothing is checked.
QStringList blockOf(const QStringList &checkedLines);

// The searchable parts of a database line.
QString nameOf(const QString &databaseLine);
QString fingeringOf(const QString &databaseLine);

// Whether a song line belongs to a block (and so goes before a new one is
// added): "{scv}", "{ecv}" and the lines that start with "cv:".
bool isBlockLine(const QString &line);

// Puts the block's lines in on lines of their own through the editor's text
// cursor: above the line when the caret stands at its start, otherwise after
// the caret's line, which stays whole; in the formatted view the same for the
// caret's chord/lyric pair. A selection is kept as text (the block goes by
// the caret's end of it); the caret ends after the block.
void insertAt(QPlainTextEdit *editor, bool formatted, const QStringList &block);

// Deletes every block line of the editor, bottom to top, as ordinary edits;
// the caret ends where the topmost deleted line began. False: none found, the
// caret and selection are left alone.
bool removeFrom(QPlainTextEdit *editor);

}  // namespace ChordVariationsBlock

}  // namespace tavrel::app
