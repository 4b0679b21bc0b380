#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tavrel::platform {

// Text files as lists of lines: songs, chord databases, tunings, colour files.
// Lines end at CR, LF or CRLF; a last line without an ending counts; an empty
// file has no lines. Read as UTF-8 when a byte-order mark says so or when the
// bytes are UTF-8 with at least one multi-byte sequence, otherwise as
// Windows-1252 (UTF-16 with its mark). Written as Windows-1252 with CRLF, or as UTF-8 with a
// byte-order mark when the text holds characters Windows-1252 cannot, so
// nothing is ever lost. Writes are whole or not at all.
class LineFile {
public:
    static QStringList splitLines(const QString &text);
    static QStringList decode(const QByteArray &bytes);
    static QByteArray encode(const QStringList &lines);

    // Throw tavrel::Error with a message naming the file.
    static QStringList load(const QString &path);
    static void save(const QString &path, const QStringList &lines);

    // Writes bytes to path through a temporary file and a rename.
    static void writeWhole(const QString &path, const QByteArray &bytes);
};

}  // namespace tavrel::platform
