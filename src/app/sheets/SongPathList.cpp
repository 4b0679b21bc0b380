/*
 * Keeps the song entries behind a list window, each pairing a display name cut from the file name
 * with its full path. Entries are matched by path, not name, so same-named files from different
 * folders stay distinct. add merges new paths and re-sorts by name, dropping any manual order.
 * setOrder, moveUp, moveDown and removeAt then rearrange by path or row, and shownName adds the
 * folder only where names clash.
 */
#include "SongPathList.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace tavrel::app {

SongPathList::SongPathList(const QString &nameEnd) : m_nameEnd(nameEnd) {}

QString SongPathList::nameOf(const QString &path) const {
    // Cut inside the file name only: a folder such as "my.docs" must not
    // swallow the name.
    const QString file = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    // Example: "/x/my.docs/Amazing Grace.dbt" gives file "Amazing Grace.dbt"; ".d" is found at 13,
    // so the name is "Amazing Grace". A path without '/' is used whole, since -1 + 1 is 0.
    const qsizetype end = file.indexOf(m_nameEnd);
    return end < 0 ? file : file.left(end);
}

QStringList SongPathList::paths() const {
    QStringList out;
    out.reserve(m_items.size());
    for (const SongItem &it : m_items)
        out << it.path;
    return out;
}

QStringList SongPathList::names() const {
    QStringList out;
    out.reserve(m_items.size());
    for (const SongItem &it : m_items)
        out << it.name;
    return out;
}

QString SongPathList::shownName(int row) const {
    if (row < 0 || row >= count())
        return QString();
    const SongItem &me = m_items[row];
    const bool clash = std::any_of(m_items.cbegin(), m_items.cend(),
                                   [&me](const SongItem &o) { return o.name == me.name && o.path != me.path; });
    if (!clash)
        return me.name;
    // With no slash the max with 0 gives an empty folder, shown as "Name  ()".
    const QString folder = me.path.left(std::max<qsizetype>(0, me.path.lastIndexOf(QLatin1Char('/'))));
    return me.name + QStringLiteral("  (") + QDir::toNativeSeparators(folder) + QLatin1Char(')');
}

void SongPathList::add(const QStringList &chosen) {
    QStringList all;
    QSet<QString> seen;
    // Listed paths come before chosen ones, so a chosen path already listed is dropped and each
    // path is kept once.
    for (const QStringList &list : {paths(), chosen})
        for (const QString &p : list)
            if (!seen.contains(p)) {
                seen.insert(p);
                all << p;
            }
    std::sort(all.begin(), all.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    QList<SongItem> items;
    items.reserve(all.size());
    for (const QString &p : all)
        items.append(SongItem{nameOf(p), p});
    // The paths were first sorted locale-aware, so this stable sort by name leaves same-named
    // entries in their paths' order.
    std::stable_sort(items.begin(), items.end(), [](const SongItem &a, const SongItem &b) {
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    m_items = items;
}

void SongPathList::setOrder(const QStringList &order) {
    QList<SongItem> left = m_items;
    QList<SongItem> ordered;
    ordered.reserve(left.size());
    for (const QString &p : order) {
        const auto it = std::find_if(left.begin(), left.end(), [&p](const SongItem &s) { return s.path == p; });
        if (it != left.end()) {
            ordered.append(*it);
            left.erase(it);
        }
    }
    // Entries whose paths were not given follow, in their old relative order.
    m_items = ordered + left;
}

bool SongPathList::moveUp(int row) {
    if (row <= 0 || row >= count())
        return false;
    m_items.swapItemsAt(row, row - 1);
    return true;
}

bool SongPathList::moveDown(int row) {
    if (row < 0 || row >= count() - 1)
        return false;
    m_items.swapItemsAt(row, row + 1);
    return true;
}

void SongPathList::removeAt(int row) {
    if (row >= 0 && row < count())
        m_items.removeAt(row);
}

void SongPathList::clear() { m_items.clear(); }

}  // namespace tavrel::app
