#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tavrel::songtext {

// The capo as the header's list offers it: a fret from 0 to 10, or none
// chosen (a song whose capo the list does not hold), which a saved file
// writes as an empty value.
using Capo = std::optional<int>;

// The header fields of the song.
struct SongHeader {
    QString title;
    QString author;
    QString copyright;
    QString ccli;
    QString key;
    QString tempo;
    Capo capo = 0;

    bool operator==(const SongHeader &) const = default;
};

// The capo list: "Capo 0" to "Capo 10"; the item at index n is fret n.
QStringList capoItems();
// The list's text for a capo ("Capo 2"), empty for none chosen.
QString capoText(Capo capo);
// A song file's capo value: the fret of the list item it equals exactly
// ("Capo 2"), none when no item does.
Capo capoFromText(const QString &text);

}  // namespace tavrel::songtext
