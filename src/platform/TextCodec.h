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

// How a text file was written. Ascii is a file with no byte above 0x7F, which
// reads the same in every one of them; decodeText itself reports it as
// Windows1252, only a line file's reader tells it apart.
enum class TextEncoding { Windows1252, Utf8, Utf8Bom, Utf16LE, Utf16BE, Ascii };

// Honours a UTF-8 or UTF-16 byte-order mark, otherwise Windows-1252.
QString decodeText(const QByteArray &bytes, TextEncoding *found = nullptr);

// True when the bytes are well-formed UTF-8 and hold at least one multi-byte
// sequence. Text with accents saved as Windows-1252 practically never passes
// (an accented letter would have to be followed by exactly the right symbols),
// and plain ASCII reads the same either way, so this tells a UTF-8 file
// written without a byte-order mark from one in the 8-bit code page.
bool isMultiByteUtf8(QByteArrayView bytes);

// The text in the encoding, with the byte-order mark the encoding carries.
// Windows1252 is the code page where every character fits and UTF-8 with
// its mark otherwise, so nothing is ever lost. Ascii is UTF-8 without a mark:
// plain ASCII as it was, and what every program on Linux takes an ASCII file
// to be once it holds more.
QByteArray encodeText(const QString &text, TextEncoding encoding);

}  // namespace tavrel::platform
