#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <array>

namespace tavrel::platform {
namespace {

// 0x80..0x9F of Windows-1252. The five bytes the code page leaves undefined
// map to the C1 control with the same number, as Windows itself does, so
// every byte survives a read and a write.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteFor(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c)
            return 0x80 + i;
    return -1;
}

}  // namespace

QString fromWindows1252(QByteArrayView bytes) {
    QString out;
    out.resize(bytes.size());
    QChar *d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray toWindows1252(QStringView text, bool *ok) {
    QByteArray out;
    out.resize(text.size());
    bool allFit = true;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int b = byteFor(text[i].unicode());
        if (b < 0) {
            allFit = false;
            out[i] = '?';
        } else {
            out[i] = static_cast<char>(b);
        }
    }
    if (ok)
        *ok = allFit;
    return out;
}

bool fitsWindows1252(QStringView text) {
    for (QChar c : text)
        if (byteFor(c.unicode()) < 0)
            return false;
    return true;
}

QString decodeText(const QByteArray &bytes, TextEncoding *found) {
    auto decodeWith = [&](QStringDecoder::Encoding enc, qsizetype skip, TextEncoding kind) {
        if (found)
            *found = kind;
        QStringDecoder dec(enc, QStringDecoder::Flag::Stateless);
        return QString(dec.decode(QByteArrayView(bytes).sliced(skip)));
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringDecoder::Utf8, 3, TextEncoding::Utf8Bom);
    if (bytes.startsWith("\xFF\xFE"))
        return decodeWith(QStringDecoder::Utf16LE, 2, TextEncoding::Utf16LE);
    if (bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringDecoder::Utf16BE, 2, TextEncoding::Utf16BE);
    if (found)
        *found = TextEncoding::Windows1252;
    return fromWindows1252(bytes);
}

QByteArray encodeText(const QString &text, TextEncoding encoding) {
    switch (encoding) {
    case TextEncoding::Utf8:
    case TextEncoding::Ascii:
        return text.toUtf8();
    case TextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE: {
        QStringEncoder enc(encoding == TextEncoding::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                           QStringConverter::Flag::WriteBom);
        return enc.encode(text);
    }
    case TextEncoding::Windows1252:
        break;
    }
    bool fits = false;
    QByteArray bytes = toWindows1252(text, &fits);
    // The reader takes well-formed multi-byte UTF-8 for UTF-8; 8-bit text
    // that happens to look like it ("\xC9\xBB" for "É»") goes out as UTF-8,
    // with its mark, so it opens as it was saved.
    if (fits && !isMultiByteUtf8(bytes))
        return bytes;
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

bool isMultiByteUtf8(QByteArrayView bytes) {
    bool multiByte = false;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        // Length of the sequence and the range its second byte must fall in:
        // this rules out overlong forms, UTF-16 surrogates and code points
        // beyond U+10FFFF, none of which a UTF-8 writer produces.
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            if (b == 0xE0)
                low = 0xA0;
            else if (b == 0xED)
                high = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n)
            return false;
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        if (second < low || second > high)
            return false;
        for (int k = 2; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (c < 0x80 || c > 0xBF)
                return false;
        }
        multiByte = true;
        i += length;
    }
    return multiByte;
}

}  // namespace tavrel::platform
