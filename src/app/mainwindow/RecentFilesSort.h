#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::app {

// The recent-files editor's two lists: the file names, and the full paths in
// the same order, both sorted by file name, character code by character code
// (so "Zoo.dbt" comes before "apple.dbt").
namespace RecentFilesSort {

// The part after the last folder separator; the whole text without one.
QString fileNameOf(const QString &path);
int compareFileNames(const QString &a, const QString &b);
int compareNames(const QString &a, const QString &b);
// Paths sorted by their file names; equal names keep their list order.
QStringList sortByFileName(const QStringList &paths);
// The file names of sorted paths, row for row.
QStringList fileNames(const QStringList &sortedPaths);

}  // namespace RecentFilesSort

}  // namespace tavrel::app
