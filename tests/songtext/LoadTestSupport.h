#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

// Readable failure output for Qt strings in the song text tests.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '{';
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", \"" : "\"") << l[i].toStdString() << '"';
    *os << '}';
}

namespace tavrel::test {
inline std::string show(const QStringList &lines) { return lines.join(" / ").toStdString(); }
}  // namespace tavrel::test
