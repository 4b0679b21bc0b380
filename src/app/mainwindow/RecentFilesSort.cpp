#include "RecentFilesSort.h"

#include <algorithm>

namespace tavrel::app::RecentFilesSort {

QString fileNameOf(const QString &path) {
    // Paths of this system use "/"; a list carried over from elsewhere may use "\".
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

int compareNames(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseSensitive); }

int compareFileNames(const QString &a, const QString &b) { return compareNames(fileNameOf(a), fileNameOf(b)); }

QStringList sortByFileName(const QStringList &paths) {
    QStringList out = paths;
    std::stable_sort(out.begin(), out.end(),
                     [](const QString &a, const QString &b) { return compareFileNames(a, b) < 0; });
    return out;
}

QStringList fileNames(const QStringList &sortedPaths) {
    QStringList names;
    for (const QString &p : sortedPaths)
        names << fileNameOf(p);
    // Already in order, as the paths are sorted by the same key; sorting
    // again with a stable sort keeps every name in its path's row.
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return compareNames(a, b) < 0; });
    return names;
}

}  // namespace tavrel::app::RecentFilesSort
