#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace tavrel::platform {

// The 8-bit code page our text files use (Windows-1252), with our own table so
// that the result never depends on which codecs the Qt build carries.
QString fromWindows1252(QByteArrayView bytes);
// Returns false in *ok when a character has no Windows-1252 byte; such
// characters come out as '?'.
QByteArray toWindows1252(QStringView text, bool *ok = nullptr);
bool fitsWindows1252(QStringView text);

enum class TextEncoding { Windows1252, Utf8Bom, Utf16LE, Utf16BE };

// Honours a UTF-8 or UTF-16 byte-order mark, otherwise Windows-1252.
QString decodeText(const QByteArray &bytes, TextEncoding *found = nullptr);

}  // namespace tavrel::platform
