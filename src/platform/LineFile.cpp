#include "LineFile.h"

#include "Error.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <utility>

namespace tavrel::platform {

QStringList LineFile::splitLines(const QString &text, LineEnding *found) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    qsizetype crlf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
                ++crlf;
            } else {
                ++(c == u'\r' ? cr : lf);
            }
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    if (found) {
        // One stray ending pasted in from elsewhere does not decide for the file.
        if (lf > crlf && lf >= cr)
            *found = LineEnding::LF;
        else if (cr > crlf && cr > lf)
            *found = LineEnding::CR;
        else
            *found = LineEnding::CRLF;
    }
    return lines;
}

QStringList LineFile::decode(const QByteArray &bytes, TextEncoding *found, LineEnding *ending) {
    // Most programs of today write UTF-8 without a byte-order mark; read in
    // the 8-bit code page such a file would turn every accent into two signs.
    // (A UTF-16 mark is never valid UTF-8, so only the UTF-8 mark needs
    // leaving to decodeText, which strips it.)
    if (!bytes.startsWith("\xEF\xBB\xBF") && isMultiByteUtf8(bytes)) {
        if (found)
            *found = TextEncoding::Utf8;
        return splitLines(QString::fromUtf8(bytes), ending);
    }
    TextEncoding encoding = TextEncoding::Windows1252;
    const QString text = decodeText(bytes, &encoding);
    if (encoding == TextEncoding::Windows1252 &&
        std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return static_cast<unsigned char>(b) < 0x80; }))
        encoding = TextEncoding::Ascii;
    if (found)
        *found = encoding;
    return splitLines(text, ending);
}

QByteArray LineFile::encode(const QStringList &lines, TextEncoding encoding, LineEnding ending) {
    const QString end = ending == LineEnding::LF   ? QStringLiteral("\n")
                        : ending == LineEnding::CR ? QStringLiteral("\r")
                                                   : QStringLiteral("\r\n");
    const QString text = lines.isEmpty() ? QString() : lines.join(end) + end;
    return encodeText(text, encoding);
}

QByteArray LineFile::loadBytes(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()),
                    QStringLiteral("EFOpenError"));
    return f.readAll();
}

QStringList LineFile::load(const QString &path, TextEncoding *found, LineEnding *ending) {
    return decode(loadBytes(path), found, ending);
}

void LineFile::save(const QString &path, const QStringList &lines, TextEncoding encoding, LineEnding ending) {
    writeWhole(path, encode(lines, encoding, ending));
}

namespace {

class SaveFileTarget final : public LineFile::Target {
public:
    explicit SaveFileTarget(const QString &path) : m_file(path) {}
    bool open() override { return m_file.open(QIODevice::WriteOnly); }
    qint64 write(const QByteArray &bytes) override { return m_file.write(bytes); }
    // QSaveFile::commit() can report success although its own flush of the
    // write buffer failed (a full disk), and would then put an empty file in
    // place of the old one: flush first and look at the device's error.
    bool flush() override { return m_file.flush() && m_file.error() == QFileDevice::NoError; }
    bool commit() override { return m_file.commit(); }
    void cancel() override { m_file.cancelWriting(); }
    QString errorString() const override { return m_file.errorString(); }

private:
    QSaveFile m_file;
};

LineFile::TargetFactory &targetFactory() {
    static LineFile::TargetFactory factory;
    return factory;
}

std::unique_ptr<LineFile::Target> makeTarget(const QString &path) {
    if (const LineFile::TargetFactory &f = targetFactory())
        return f(path);
    return std::make_unique<SaveFileTarget>(path);
}

QString openFailure(const QString &path, const QString &reason) {
    return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

// Empty when the bytes are in place; else the reason, and *opened tells
// whether the temporary file could be made at all.
QString writeThrough(const QString &path, const QByteArray &bytes, bool *opened) {
    const std::unique_ptr<LineFile::Target> t = makeTarget(path);
    // A failure must never read as success, even one without a text.
    const auto reason = [&t] {
        const QString text = t->errorString();
        return text.isEmpty() ? QStringLiteral("Unknown error") : text;
    };
    *opened = t->open();
    if (!*opened)
        return reason();
    if (t->write(bytes) != bytes.size() || !t->flush()) {
        const QString why = reason();
        t->cancel();
        return why;
    }
    if (!t->commit())
        return reason();
    return {};
}

}  // namespace

LineFile::TargetFactory LineFile::setTargetFactory(TargetFactory factory) {
    return std::exchange(targetFactory(), std::move(factory));
}

QString LineFile::tryWriteWhole(const QString &path, const QByteArray &bytes) {
    bool opened = false;
    return writeThrough(path, bytes, &opened);
}

void LineFile::writeWhole(const QString &path, const QByteArray &bytes) {
    bool opened = false;
    const QString reason = writeThrough(path, bytes, &opened);
    if (reason.isEmpty())
        return;
    if (!opened)
        throw Error(openFailure(path, reason), QStringLiteral("EFCreateError"));
    throw Error(QStringLiteral("Unable to write to %1: %2").arg(QDir::toNativeSeparators(path), reason),
                QStringLiteral("EWriteError"));
}

bool LineFile::isLeftoverTemporary(const QString &fileName) {
    // A save's temporary file is its target's name, a dot and six letters or
    // digits ("Db.dat.aBcDeF"); the target's own name has an extension.
    static const QRegularExpression leftover(QStringLiteral("^[^.].*\\.[^.]+\\.[A-Za-z0-9]{6}$"));
    return leftover.match(fileName).hasMatch();
}

}  // namespace tavrel::platform
