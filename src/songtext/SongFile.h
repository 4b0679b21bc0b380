#pragma once

#include "platform/LineFile.h"
#include "platform/TextCodec.h"
#include "songtext/SongHeader.h"

#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The ".dbt" song file: eight header directives in a fixed order, then the
// editor's lines as they stand.
class SongFile {
public:
    static const QString Suffix;  // ".dbt"

    // The lines of a song file. `databaseItem` is the chord library's selected
    // database file name ("Chord.dat"), `instrument` "6str" or "4str".
    static QStringList build(const SongHeader &header, const QString &databaseItem,
                             const QString &instrument, const QStringList &body);
    // Writes the song whole or not at all, in the encoding and with the line
    // ends the song was read in. A new song (Windows1252, CRLF) takes the 8-bit
    // code page, and UTF-8 with a byte-order mark when the text does not fit it.
    static void write(const QString &path, const SongHeader &header, const QString &databaseItem,
                      const QString &instrument, const QStringList &body,
                      platform::TextEncoding encoding = platform::TextEncoding::Windows1252,
                      platform::LineEnding ending = platform::LineEnding::CRLF);

    struct Read {
        QStringList lines;
        platform::TextEncoding encoding = platform::TextEncoding::Windows1252;
        platform::LineEnding lineEnding = platform::LineEnding::CRLF;
        qsizetype strayNuls = 0;      // NUL characters left out of the lines
        qsizetype strayControls = 0;  // other control characters left out (not tab)
    };
    // Reads a line file. Throws tavrel::Error when the file cannot be read or
    // holds binary data, so that a picture or archive never lands in the
    // editor where a later Save would overwrite it with garbled text, or a
    // line longer than MaxLineLength, which the editor's layout could not
    // take in any reasonable time, or looks like UTF-16 written without its
    // byte-order mark; the file is left as it is. A text with a few stray NUL
    // or other control characters (a tab is text) is read without them.
    static Read read(const QString &path);
    static QStringList readLines(const QString &path) { return read(path).lines; }
    static constexpr qsizetype MaxLineLength = 65536;
    // What the user is told, in one sentence, when a read left NUL or other
    // control characters out.
    static QString strayBytesMessage(const QString &path, qsizetype nuls, qsizetype controls);

    // The song's name: the file name without its folder and without a ".dbt"
    // suffix; every other dot stays ("My.Song.v2.dbt" -> "My.Song.v2").
    static QString nameOf(const QString &path);
    // A path chosen for saving always ends in ".dbt", so a later Save writes
    // the very same file.
    static QString withSuffix(const QString &path);
    // The file name proposed for a title: title + ".dbt" (or the suffix
    // given), "default.dbt" for an empty title. Folder separators in the
    // title are replaced so the proposal stays inside the folder it is
    // offered in.
    static QString proposedName(const QString &title, const QString &suffix = Suffix);
};

}  // namespace tavrel::songtext
