/*
 * Helpers that turn text from settings and data files into whole numbers and separated fields, and
 * that gather file names from a folder; listFiles fills a list that sortFileNames can then order.
 */
#include "platform/TextFields.h"

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/LineFile.h"

#include <QDir>
#include <algorithm>

namespace tavrel::platform {

int toInt(const QString &text) {
    int v = 0;
    if (!parseInteger(text, &v))
        throw conversionError(text);
    return v;
}

// Parses before clamping, so a text that is no number throws rather than landing on a bound; "700"
// with 0..500 gives 500.
int toIntIn(const QString &text, int lo, int hi) { return std::clamp(toInt(text), lo, hi); }

QString fieldAt(const QString &source, int index, QChar separator) {
    const QStringList parts = source.split(separator);
    // Empty parts are kept, so "a,,b" split at ',' has an empty field at index 1.
    return index >= 0 && index < parts.size() ? parts.at(index) : QString();
}

void listFiles(const QString &pattern, const QString &folder, QStringList &names) {
    QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({pattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Unsorted);
    // Appends without clearing, so several patterns can be gathered into one list.
    for (const QFileInfo &e : entries)
        if (!e.isDir() && !LineFile::isLeftoverTemporary(e.fileName()))
            names.append(e.fileName());
}

void sortFileNames(QStringList &names) {
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names equal under the case-insensitive compare fall back to a case-sensitive one, so
        // "A.txt" comes before "a.txt" on every run.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
}

}  // namespace tavrel::platform
