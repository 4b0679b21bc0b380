#pragma once

#include "songtext/ChordProDirectives.h"
#include "songtext/SongHeader.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tavrel::songtext {

// What the header directives of a loaded file gave. A tag that was not found
// gives an empty text field; capo and database stay unset so the caller keeps
// its current capo selection and database.
struct FoundHeader {
    // The text fields as found; the capo is in `capo`, not in the header.
    SongHeader header;
    // The capo value as the file gives it ("Capo 2", which need not be one
    // of the list's items), and only when capoFound.
    QString capo;
    bool capoFound = false;
    std::optional<QString> database;  // e.g. "Chord.dat|6str"
    // The value as the file holds it, before blanks, commas and dashes are
    // dropped: "Open D.dat|6str" names "Open D", which the cleaned form loses.
    std::optional<QString> databaseAsWritten;
};

// A cleaned song, ready for the editor: nothing here has touched a window.
struct LoadedSong {
    QStringList body;
    SongHeader header;
    std::optional<QString> database;  // cleaned "{cdb:" value, e.g. "Chord.dat|6str"
    QList<DroppedDirective> dropped;  // the user is told about these
    std::optional<QString> databaseAsWritten;
};

// The clean-up steps applied to a song file's lines on the way into the
// editor, and the two pipelines built from them. Every step is linear in the
// number of lines, so a 100,000-line file costs no more than its size.
class SongLoader {
public:
    static const QString DefaultDatabaseLine;  // "{cdb:Chord.dat|6str}"

    // Open: trim, supply the database line, take out the header, wrap plain
    // lines, repair lyric blocks, and wrap what remains outside blocks.
    static LoadedSong open(QStringList lines);
    // Opening from the recent-files list: ChordPro spellings are mapped and
    // ChordPro directives without a place here dropped first (our own
    // directives and unknown ones stay); then the song is cleaned as Open
    // cleans it.
    static LoadedSong openRecent(QStringList lines);

    // The steps, in the names the rest of the program knows them by.
    static void trimLines(QStringList &lines);
    static void supplyDatabaseLine(QStringList &lines);
    static FoundHeader takeHeader(QStringList &lines);
    static void findNoTagLyricLines(QStringList &lines);
    static void findStartEnd(QStringList &lines);
    // Wraps every remaining plain line outside tab, lyric and chord-variation
    // blocks as a lyric-only line. Also run by Format.
    static QStringList findNoTagLines(const QStringList &lines);

    // Header fields from what takeHeader found, starting from `base`.
    static SongHeader applyInfo(const FoundHeader &info, const SongHeader &base);

    // "Chord.dat|6str" -> database "Chord", instrument "6str"; the part before
    // the first "." and the part after the first "|" (whole text when absent).
    struct DatabaseChoice {
        QString database;
        QString instrument;
    };
    static DatabaseChoice splitDatabase(const QString &crdDb);

    // The name a song's database goes by once blanks, commas and dashes are
    // dropped, as older songs were read: "Open D" -> "OpenD", "G-C-E-A" -> "GCEA".
    static QString cleanedDatabaseName(const QString &name);
};

// Text with the spaces and control characters removed from its end / both ends.
QString trimRightControl(const QString &s);
QString trimControl(const QString &s);

}  // namespace tavrel::songtext
