#include "SongPathList.h"

#include <QSet>
#include <algorithm>

namespace tavrel::app {

SongPathList::SongPathList(const QString &nameEnd) : m_nameEnd(nameEnd) {}

QString SongPathList::nameOf(const QString &path) const {
    // Cut inside the file name only: a folder such as "my.docs" must not
    // swallow the name.
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype end = file.indexOf(m_nameEnd);
    return end < 0 ? file : file.left(end);
}

void SongPathList::add(const QStringList &chosen) {
    QStringList all;
    QSet<QString> seen;
    for (const QStringList *list : std::initializer_list<const QStringList *>{&m_paths, &chosen})
        for (const QString &p : *list)
            if (!seen.contains(p)) {
                seen.insert(p);
                all << p;
            }
    std::sort(all.begin(), all.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    std::stable_sort(all.begin(), all.end(), [this](const QString &a, const QString &b) {
        return QString::compare(nameOf(a), nameOf(b), Qt::CaseSensitive) < 0;
    });
    m_paths = all;
    m_names.clear();
    for (const QString &p : m_paths)
        m_names << nameOf(p);
}

void SongPathList::setNames(const QStringList &names) { m_names = names; }

void SongPathList::reorder() {
    // Each name takes the first path of that exact name not taken yet, so a
    // name ending another one, or the same name in two folders, keeps one
    // path per entry.
    QStringList left = m_paths;
    QStringList ordered;
    for (const QString &name : m_names) {
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (nameOf(left[i]) == name) {
                ordered << left.takeAt(i);
                break;
            }
        }
    }
    m_paths = ordered;
}

bool SongPathList::moveUp(int row) {
    if (row <= 0 || row >= count())
        return false;
    m_names.swapItemsAt(row, row - 1);
    reorder();
    return true;
}

bool SongPathList::moveDown(int row) {
    if (row < 0 || row >= count() - 1)
        return false;
    m_names.swapItemsAt(row, row + 1);
    reorder();
    return true;
}

void SongPathList::removeAt(int row) {
    reorder();
    if (row < 0 || row >= count())
        return;
    m_names.removeAt(row);
    if (row < m_paths.size())
        m_paths.removeAt(row);
}

void SongPathList::clear() {
    m_paths.clear();
    m_names.clear();
}

}  // namespace tavrel::app
