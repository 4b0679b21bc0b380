#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::app {

// The file list of the word-sheet and set-list windows: the full paths the
// commands use and the names the user sees and orders. A name is the file
// name up to its type ("Amazing Grace" for ".../Amazing Grace.dbt").
class SongPathList {
public:
    // `nameEnd` cuts the name (".d" for songs, ".r" for lyric sheets).
    explicit SongPathList(const QString &nameEnd);

    QString nameOf(const QString &path) const;
    const QStringList &paths() const { return m_paths; }
    const QStringList &names() const { return m_names; }
    int count() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }

    // The listed paths and the chosen ones, each once, sorted by name; a
    // manual order is given up.
    void add(const QStringList &chosen);
    // The user's order of the names (after dragging).
    void setNames(const QStringList &names);
    // The paths put in the order of the names.
    void reorder();
    // False when there is nothing to move in that direction.
    bool moveUp(int row);
    bool moveDown(int row);
    void removeAt(int row);
    void clear();

private:
    QString m_nameEnd;
    QStringList m_paths;
    QStringList m_names;
};

}  // namespace tavrel::app
