#pragma once

#include "songtext/SongLoader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// Brings a ChordPro song (".chopro", ".pro") into the program's notation:
// the directives are read by their whole name in any letter case, the long
// and alternative spellings become the short ones, directives the notation
// has no place for are left out (and counted, so the user can be told), and
// the usual clean-up runs on the rest. A directive never ends up as lyric
// text, and no lyric or chord line is ever lost.
class ChordProImport {
public:
    // Whose file the lines come from.
    enum class Source {
        // A file from another program: every directive is brought into the
        // notation's own spelling, and one nobody knows is left out.
        ChordPro,
        // One of our own song files: our spellings stay exactly as they
        // stand and a directive nobody knows is kept, as the user may have
        // typed it; only ChordPro spellings are mapped or left out.
        SongFile,
    };

    // The whole import pipeline over the file's lines. Lines are not trimmed
    // and the final wrapping of Open is not run.
    static LoadedSong import(QStringList lines);

    // Rewrites every directive line (a line whose first sign after any blanks
    // is "{") into the notation's own form, or removes it. A block start
    // with a label ("{start_of_verse: Verse 1}") becomes the block start
    // followed by a label line. Returns the directives left out, in the order
    // they were first met.
    static QList<DroppedDirective> MapDirectives(QStringList &lines, Source source);

    // The message naming what an import left out; empty when nothing was.
    static QString droppedMessage(const QList<DroppedDirective> &dropped);
};

}  // namespace tavrel::songtext
