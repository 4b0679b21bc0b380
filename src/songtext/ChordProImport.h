#pragma once

#include "songtext/SongLoader.h"

#include <QStringList>

namespace tavrel::songtext {

// Brings a ChordPro song (".chopro", ".pro") into the program's notation:
// long and alternative directive spellings become the short ones, lines with
// directives the program has no use for are deleted, and the usual clean-up
// runs on the rest.
class ChordProImport {
public:
    // The whole import pipeline over the file's lines. Lines are not trimmed
    // and the final wrapping of Open is not run.
    static LoadedSong import(QStringList lines);

    // Removes the space after "{c:" in a section label ("{c: Verse 2}" ->
    // "{c:Verse 2}"), so the alias that turns "{c: " into a comment spares it.
    static void CheckForSpace(QStringList &lines);
    // CheckForSpace, then each alias pair in table order: an alias found with
    // its exact letter case is replaced everywhere in any letter case.
    static void ReplaceAllTags(QStringList &lines);
    // Deletes every line that holds one of the dropped directives (exact case).
    static void DeleteTheLine(QStringList &lines);
};

}  // namespace tavrel::songtext
