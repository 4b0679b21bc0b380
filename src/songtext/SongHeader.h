#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::songtext {

// The header fields of the song editor, as text. `capo` is the text of the
// capo list's selected item; an empty text means no item is selected.
struct SongHeader {
    QString title;
    QString author;
    QString copyright;
    QString ccli;
    QString key;
    QString tempo;
    QString capo = QStringLiteral("Capo 0");

    bool operator==(const SongHeader &) const = default;
};

// The capo list: "Capo 0" to "Capo 10".
QStringList capoItems();

// Index of the first item equal to text (exact comparison); the item count
// when none is equal, which selects nothing.
int FindComboItem(const QString &text, const QStringList &items);

}  // namespace tavrel::songtext
