#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::chords {

// What the chord library decides about its lines and names: searches, the
// database name it shows and the note string it plays.
namespace ChordLookup {

// Letter case is ignored for the unaccented letters A to Z only, so "é" and
// "É" stay different, whatever the locale.
bool sameTextAZ(const QString &a, const QString &b);
bool startsWithAZ(const QString &text, const QString &prefix);

// A database file's name without its extension: "My.G.dat" -> "My.G".
QString databaseName(const QString &fileName);
// The main window's header label.
QString databaseHeaderLabel(const QString &fileName);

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
SearchResult nameSearch(const QStringList &lines, const QString &text);

enum class TabCheck { TooShort, NoComma, Ok };
// A tab search text needs two characters and a comma to be searched for.
TabCheck checkTabText(const QString &text);
// As nameSearch, with the line's values text in place of its name.
SearchResult tabSearch(const QStringList &lines, const QString &text);

// Strum delay, then the sounding note of every string ("" for a muted one).
QString noteString(const QString &durationItem, const QStringList &soundingNames);

// General MIDI program of a playback sound choice; -1 when none is chosen.
int playbackProgram(int choice);

}  // namespace ChordLookup

}  // namespace tavrel::chords
