#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tavrel::app {

// One listed file: the name the user sees and orders, and the file it stands for.
struct SongItem {
    QString name;
    QString path;
    bool operator==(const SongItem &) const = default;
};

// The file list of the word-sheet and set-list windows. A name is the file
// name up to its type ("Amazing Grace" for ".../Amazing Grace.dbt"). Every
// entry keeps its own path, so two files of the same name from two folders
// stay two entries through every move and delete.
class SongPathList {
public:
    // `nameEnd` cuts the name (".d" for songs, ".r" for lyric sheets).
    explicit SongPathList(const QString &nameEnd);

    QString nameOf(const QString &path) const;
    const QList<SongItem> &items() const { return m_items; }
    QStringList paths() const;
    QStringList names() const;
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }

    // What the list box shows for an entry: its name, followed by its folder
    // when another entry has the same name.
    QString shownName(int row) const;

    // The listed paths and the chosen ones, each once, sorted by name; a
    // manual order is given up.
    void add(const QStringList &chosen);
    // The user's order (after dragging), given as the entries' paths; paths
    // not listed are ignored, and listed ones not given keep their place at
    // the end.
    void setOrder(const QStringList &paths);
    // False when there is nothing to move in that direction.
    bool moveUp(int row);
    bool moveDown(int row);
    void removeAt(int row);
    void clear();

private:
    QString m_nameEnd;
    QList<SongItem> m_items;
};

}  // namespace tavrel::app
