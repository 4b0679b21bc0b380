#pragma once

#include <QString>

namespace tavrel::songtext {

// The chord database a song names, split once where the song is read:
// "{cdb:Open D.dat|6str}" names "Open D" of the family "6str".
struct SongDatabase {
    QString name = QStringLiteral("Chord");
    QString family;

    // "Chord.dat|6str" -> "Chord", "6str": the part before the first "." and
    // the part after the first "|" (the whole text when either is absent).
    static SongDatabase fromValue(const QString &value)
    {
        const qsizetype bar = value.indexOf(u'|');
        const qsizetype dot = value.indexOf(u'.');
        return SongDatabase{dot < 0 ? value : value.left(dot), bar < 0 ? value : value.mid(bar + 1)};
    }
    QString fileName() const { return name + QStringLiteral(".dat"); }
    bool operator==(const SongDatabase &) const = default;
};

}  // namespace tavrel::songtext
