#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// What a load left out because the notation has no place for it, and how
// many times the file held it: a directive, an attribute of a block start
// ("align=right") or a markup tag ("<img .../>").
struct DroppedDirective {
    enum class Kind { Directive, Attribute, Markup };
    QString name;  // lower case, as in "define" or "x_audio"; "#" for the format's comment lines
    int count = 0;
    Kind kind = Kind::Directive;
    int lines = 0;  // lines of a block (ABC, Lilypond, SVG) left out with it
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
    // with a label ("{start_of_verse: Verse 1}") carries it on its own line
    // ("{sov} 1"), so the page shows one heading, "Verse 1". A block of
    // another program's notation (ABC, Lilypond, SVG) goes with its lines.
    // From a ChordPro file, layout attributes of block starts and markup
    // tags are left out as well. Returns what was left out, in the order it
    // was first met.
    static QList<DroppedDirective> map(QStringList &lines, Source source);

    // The message naming what a load left out; empty when nothing was.
    static QString droppedMessage(const QList<DroppedDirective> &dropped);
};

}  // namespace tavrel::songtext
