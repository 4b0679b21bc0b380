#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable failure output for the song text tests: texts as quoted UTF-8.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &list, std::ostream *os) {
    *os << "{\n";
    for (const QString &s : list)
        *os << "  \"" << s.toStdString() << "\"\n";
    *os << "}";
}
QT_END_NAMESPACE
