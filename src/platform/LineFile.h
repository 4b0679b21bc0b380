#pragma once

#include "TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace tavrel::platform {

// How the lines of a file end.
enum class LineEnding { CRLF, LF, CR };

// Text files as lists of lines: songs, chord databases, tunings, colour files.
// Lines end at CR, LF or CRLF; a last line without an ending counts; an empty
// file has no lines. Read as UTF-8 when a byte-order mark says so or when the
// bytes are UTF-8 with at least one multi-byte sequence, otherwise as
// Windows-1252 (UTF-16 with its mark). Written as Windows-1252 with CRLF, or as UTF-8 with a
// byte-order mark when the text holds characters Windows-1252 cannot, so
// nothing is ever lost; or, when asked, in the encoding and with the line
// ends a file was read in. Writes are whole or not at all.
class LineFile {
public:
    // `found` receives the ending most of the lines have (CRLF on a tie, and
    // for text with no line end at all).
    static QStringList splitLines(const QString &text, LineEnding *found = nullptr);
    // `found` receives the encoding the bytes were read in (Ascii when no
    // byte is above 0x7F and no mark says otherwise), `ending` their line ends.
    static QStringList decode(const QByteArray &bytes, TextEncoding *found = nullptr,
                              LineEnding *ending = nullptr);
    static QByteArray encode(const QStringList &lines, TextEncoding encoding = TextEncoding::Windows1252,
                             LineEnding ending = LineEnding::CRLF);

    // Throw tavrel::Error with a message naming the file.
    static QByteArray loadBytes(const QString &path);
    static QStringList load(const QString &path, TextEncoding *found = nullptr, LineEnding *ending = nullptr);
    static void save(const QString &path, const QStringList &lines,
                     TextEncoding encoding = TextEncoding::Windows1252, LineEnding ending = LineEnding::CRLF);

    // Writes bytes to path through a temporary file that replaces the old
    // file only once every byte has reached the disk; on any failure the old
    // file stays as it was. Throws tavrel::Error naming the file and the reason.
    static void writeWhole(const QString &path, const QByteArray &bytes);
    // The same, returning the reason instead of throwing: empty on success.
    static QString tryWriteWhole(const QString &path, const QByteArray &bytes);

    // True for the name of a temporary file a killed save left behind beside
    // its target, so that folder listings can pass over it.
    static bool isLeftoverTemporary(const QString &fileName);

    // Where a whole write lands before it replaces the old file. The file
    // system's own is a QSaveFile; tests stand in a device that fails.
    class Target {
    public:
        virtual ~Target() = default;
        virtual bool open() = 0;
        virtual qint64 write(const QByteArray &bytes) = 0;
        virtual bool flush() = 0;   // false unless every byte reached the device
        virtual bool commit() = 0;  // replaces the old file
        virtual void cancel() = 0;
        virtual QString errorString() const = 0;
    };
    using TargetFactory = std::function<std::unique_ptr<Target>(const QString &path)>;
    // Replaces how targets are made (null restores the file system's); returns the previous.
    static TargetFactory setTargetFactory(TargetFactory factory);
};

}  // namespace tavrel::platform
