#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// A directive a load left out because the notation has no place for it, and
// how many lines of the file held it.
struct DroppedDirective {
    QString name;  // lower case, as in "define" or "x_audio"; "#" for the format's comment lines
    int count = 0;
    bool operator==(const DroppedDirective &) const = default;
};

// The ChordPro directives as the notation knows them: read by their whole
// name in any letter case, the long and alternative spellings turned into
// the short ones, and those the notation has no place for left out (and
// counted, so the user can be told). Both the import of a ChordPro file and
// the reopening of our own files run their lines through here.
class ChordProDirectives {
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

    // Rewrites every directive line (a line whose first sign after any blanks
    // is "{") into the notation's own form, or removes it. A block start
    // with a label ("{start_of_verse: Verse 1}") becomes the block start
    // followed by a label line. Returns the directives left out, in the order
    // they were first met.
    static QList<DroppedDirective> map(QStringList &lines, Source source);

    // The message naming what a load left out; empty when nothing was.
    static QString droppedMessage(const QList<DroppedDirective> &dropped);
};

}  // namespace tavrel::songtext
