#include "LineFile.h"

#include "Error.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace tavrel::platform {

QStringList LineFile::splitLines(const QString &text) {
    QStringList lines;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.append(text.mid(start, i - start));
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

QStringList LineFile::decode(const QByteArray &bytes) {
    // Most programs of today write UTF-8 without a byte-order mark; read in
    // the 8-bit code page such a file would turn every accent into two signs.
    // (A UTF-16 mark is never valid UTF-8, so only the UTF-8 mark needs
    // leaving to decodeText, which strips it.)
    if (!bytes.startsWith("\xEF\xBB\xBF") && isMultiByteUtf8(bytes))
        return splitLines(QString::fromUtf8(bytes));
    return splitLines(decodeText(bytes));
}

QByteArray LineFile::encode(const QStringList &lines) {
    const QString text = lines.isEmpty() ? QString() : lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    bool fits = false;
    QByteArray bytes = toWindows1252(text, &fits);
    if (fits)
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QStringList LineFile::load(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()),
                    QStringLiteral("EFOpenError"));
    return decode(f.readAll());
}

void LineFile::save(const QString &path, const QStringList &lines) { writeWhole(path, encode(lines)); }

void LineFile::writeWhole(const QString &path, const QByteArray &bytes) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()),
                    QStringLiteral("EFCreateError"));
}

}  // namespace tavrel::platform
