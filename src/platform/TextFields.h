#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

namespace tavrel::platform {

// Whole-number conversion of a text as the settings and data files write
// numbers (see parseInteger); throws a conversion error.
int toInt(const QString &text);
// The same, brought into lo..hi: a number read from a file may be anything.
int toIntIn(const QString &text, int lo, int hi);

// The field at index `index` of `source` split at `separator`; empty past
// either end.
QString fieldAt(const QString &source, int index, QChar separator);

// Names (without folder) of the files in `folder` matching `pattern`, in the
// order the file system gives them; folders and what a killed save left
// behind are skipped.
void listFiles(const QString &pattern, const QString &folder, QStringList &names);
// File names in the order a file chooser shows them: letter case ignored,
// names that differ only by case in a fixed order.
void sortFileNames(QStringList &names);

}  // namespace tavrel::platform
