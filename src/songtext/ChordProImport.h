#pragma once

#include "songtext/ChordProDirectives.h"
#include "songtext/SongLoader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// Brings a ChordPro song (".chopro", ".pro") into the program's notation:
// the directives are mapped (see ChordProDirectives) and the usual clean-up
// runs on the rest. A directive never ends up as lyric text, and no lyric or
// chord line is ever lost.
class ChordProImport {
public:
    // The whole import pipeline over the file's lines. Lines are not trimmed
    // and the final wrapping of Open is not run.
    static LoadedSong import(QStringList lines);
};

}  // namespace tavrel::songtext
