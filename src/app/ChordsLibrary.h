#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::app {

// What the chord library window decides without a window: searches, the
// database name it shows and the note string it plays.
namespace ChordsLibrary {

// Letter case is ignored for the unaccented letters A to Z only, so "é" and
// "É" stay different, whatever the locale.
bool SameTextAZ(const QString &a, const QString &b);
bool StartsWithAZ(const QString &text, const QString &prefix);

// A database file's name without its extension: "My.G.dat" -> "My.G".
QString DatabaseName(const QString &fileName);
// The main window's header label.
QString DatabaseLabel(const QString &fileName);

// The database a song names, as it lies in the family folder: the name as
// the song spells it when that file is there, else the form older songs were
// read by, without blanks, commas and dashes ("Open D", else "OpenD").
QString SongDatabaseName(const QString &familyFolder, const QString &nameAsWritten);

// True when a song saved with this database file of the family folder
// finds it again when it is opened (on a file system where letter case counts).
bool SongFindsDatabase(const QString &familyFolder, const QString &family, const QString &fileName);
// The databases of a family folder that a song can name and find again, in
// the order the file system lists them: all the library ever offers.
QStringList ListDatabases(const QString &familyFolder, const QString &family);

enum class Hit {
    None,       // nothing matched; nothing changes
    WholeLine,  // the text is a whole database line
    Start,      // the line's name (or values) begins with the text
};
struct SearchResult {
    Hit hit = Hit::None;
    int index = -1;
    bool operator==(const SearchResult &) const = default;
};

// The first line, in list order, that the text is, or whose name begins with
// it. An empty text matches only an empty line.
SearchResult NameSearch(const QStringList &lines, const QString &text);

enum class TabCheck { TooShort, NoComma, Ok };
// A tab search text needs two characters and a comma to be searched for.
TabCheck CheckTabText(const QString &text);
// As NameSearch, with the line's values text in place of its name.
SearchResult TabSearch(const QStringList &lines, const QString &text);

// Strum delay, then the sounding note of every string ("" for a muted one).
QString NoteString(const QString &durationItem, const QStringList &soundingNames);

// General MIDI program of a playback sound choice; -1 when none is chosen.
int PlaybackProgram(int choice);

}  // namespace ChordsLibrary

}  // namespace tavrel::app
