#pragma once

#include "songtext/ChordTransposer.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The spelling stored as [Transpose] "Position": "0" normal, "1" flats,
// "2" sharps. Any other value counts as normal, so the transposer always has
// a row to spell with.
Spelling spellingFromPosition(const QString &position);

// The twelve key names of a spelling, E first, from the tag table.
QStringList keyNamesOf(Spelling spelling);

// Moves the key field one name through keyNames: direction '+' up, '-' down.
// A key whose root is not among the names is left as it is, in either
// direction: it cannot be moved, and guessing a name would be wrong.
QString keyChange(const QString &key, QChar direction, const QStringList &keyNames);

// Respells the key field into the spelling.
QString respellKey(const QString &key, Spelling spelling);

// Respells the note names right after "[" and "/" in the song's lines.
QStringList respellSong(const QStringList &lines, Spelling spelling);

}  // namespace tavrel::songtext
