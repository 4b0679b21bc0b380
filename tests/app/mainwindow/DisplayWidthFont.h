#pragma once

#include <QByteArray>
#include <QChar>
#include <QFontDatabase>
#include <QList>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <set>

namespace tavrel::test {

// A fixed-pitch font made for a test, whose glyphs have the widths a terminal
// gives them: Korean, Chinese and Japanese characters and emoji two columns,
// combining marks none, everything else one. The machines the tests run on
// carry no CJK font, and the fallback box of a missing glyph is one column
// wide: without this font a double-width script could not be seen at all.
// The glyphs have no outlines; only their advances matter.
class DisplayWidthFont {
public:
    // Registers a font holding printable ASCII and every character of `text`
    // for as long as this object lives: a font left behind would be the
    // fallback for those scripts in every later test of the process.
    explicit DisplayWidthFont(const QString &text) {
        std::set<char32_t> chars;
        for (char32_t c = 0x20; c < 0x7F; ++c)
            chars.insert(c);
        for (char32_t c : text.toUcs4())
            chars.insert(c);
        m_id = QFontDatabase::addApplicationFontFromData(build(chars));
        const QStringList families = QFontDatabase::applicationFontFamilies(m_id);
        if (!families.isEmpty())
            m_family = families.first();
    }
    ~DisplayWidthFont() {
        if (m_id >= 0)
            QFontDatabase::removeApplicationFont(m_id);
    }
    DisplayWidthFont(const DisplayWidthFont &) = delete;
    DisplayWidthFont &operator=(const DisplayWidthFont &) = delete;

    // Empty when Qt refused the font.
    QString family() const { return m_family; }

    static int columnsOf(char32_t c) {
        const QChar::Category cat = QChar::category(c);
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_Enclosing)
            return 0;
        const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                          (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                          (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x1F300 && c <= 0x1F64F) ||
                          (c >= 0x20000 && c <= 0x3FFFD);
        return wide ? 2 : 1;
    }

    static constexpr int UnitsPerColumn = 500;

private:
    int m_id = -1;
    QString m_family;

    struct Table {
        const char *tag;
        QByteArray data;
    };

    static void u16(QByteArray &b, quint32 v) {
        b.append(char((v >> 8) & 0xFF));
        b.append(char(v & 0xFF));
    }
    static void u32(QByteArray &b, quint32 v) {
        u16(b, v >> 16);
        u16(b, v & 0xFFFF);
    }
    static quint32 checksum(const QByteArray &data) {
        QByteArray d = data;
        while (d.size() % 4)
            d.append('\0');
        quint32 sum = 0;
        for (qsizetype i = 0; i < d.size(); i += 4)
            sum += qFromBigEndian<quint32>(d.constData() + i);
        return sum;
    }

    static QByteArray build(const std::set<char32_t> &chars) {
        const QList<char32_t> mapped(chars.begin(), chars.end());
        const quint32 glyphs = quint32(mapped.size()) + 1;  // glyph 0 is .notdef

        QByteArray head;
        u32(head, 0x00010000);  // version
        u32(head, 0x00010000);  // font revision
        u32(head, 0);           // checksum adjustment
        u32(head, 0x5F0F3CF5);  // magic
        u16(head, 0x000B);      // flags: baseline at 0, integer scaling
        u16(head, 1000);        // units per em
        for (int i = 0; i < 4; ++i)
            u32(head, 0);  // created, modified
        u16(head, 0), u16(head, 0xFF38), u16(head, 1000), u16(head, 800);  // bounding box
        u16(head, 0), u16(head, 8), u16(head, 2);                          // style, smallest size, direction
        u16(head, 0), u16(head, 0);  // short offsets, glyph data format

        QByteArray hhea;
        u32(hhea, 0x00010000);
        u16(hhea, 800), u16(hhea, 0xFF38), u16(hhea, 0);  // ascender, descender, line gap
        u16(hhea, 2 * UnitsPerColumn);                     // widest advance
        u16(hhea, 0), u16(hhea, 0), u16(hhea, 1000);       // min bearings, extent
        u16(hhea, 1), u16(hhea, 0), u16(hhea, 0);          // caret
        for (int i = 0; i < 4; ++i)
            u16(hhea, 0);
        u16(hhea, 0), u16(hhea, glyphs);  // metric format, metrics

        QByteArray maxp;
        u32(maxp, 0x00010000);
        u16(maxp, glyphs);
        for (int i = 0; i < 13; ++i)
            u16(maxp, i == 4 ? 2 : 0);  // one zone besides the twilight one

        QByteArray hmtx;
        u16(hmtx, UnitsPerColumn), u16(hmtx, 0);
        for (char32_t c : mapped)
            u16(hmtx, quint32(columnsOf(c) * UnitsPerColumn)), u16(hmtx, 0);

        QByteArray loca;  // every glyph empty
        for (quint32 i = 0; i <= glyphs; ++i)
            u16(loca, 0);
        const QByteArray glyf(4, '\0');

        // One format-12 subtable, one group per character.
        QByteArray sub;
        u16(sub, 12), u16(sub, 0);
        u32(sub, 16 + 12 * quint32(mapped.size()));
        u32(sub, 0);
        u32(sub, quint32(mapped.size()));
        for (qsizetype i = 0; i < mapped.size(); ++i)
            u32(sub, mapped[i]), u32(sub, mapped[i]), u32(sub, quint32(i + 1));
        QByteArray cmap;
        u16(cmap, 0), u16(cmap, 2);
        u16(cmap, 0), u16(cmap, 4), u32(cmap, 20);   // Unicode, full repertoire
        u16(cmap, 3), u16(cmap, 10), u32(cmap, 20);  // Windows, full repertoire
        cmap += sub;

        const QString family = QStringLiteral("Tavrel Display Width Test");
        const QStringList names{family, QStringLiteral("Regular"), family,
                                QStringLiteral("TavrelDisplayWidthTest")};
        const int ids[] = {1, 2, 4, 6};
        QByteArray strings;
        QByteArray name;
        u16(name, 0), u16(name, 4), u16(name, 6 + 12 * 4);
        for (int i = 0; i < 4; ++i) {
            QByteArray s;
            for (QChar ch : names[i])
                u16(s, ch.unicode());
            u16(name, 3), u16(name, 1), u16(name, 0x409), u16(name, quint32(ids[i]));
            u16(name, quint32(s.size())), u16(name, quint32(strings.size()));
            strings += s;
        }
        name += strings;

        QByteArray post;
        u32(post, 0x00030000);
        u32(post, 0);
        u16(post, 0xFF9C), u16(post, 50);  // underline
        u32(post, 1);                      // fixed pitch
        for (int i = 0; i < 4; ++i)
            u32(post, 0);

        // Tables in tag order, as the directory must list them.
        const QList<Table> tables{{"cmap", cmap}, {"glyf", glyf}, {"head", head}, {"hhea", hhea},
                                  {"hmtx", hmtx}, {"loca", loca}, {"maxp", maxp}, {"name", name},
                                  {"post", post}};
        QByteArray font;
        const quint32 n = quint32(tables.size());
        u32(font, 0x00010000);
        u16(font, n), u16(font, 128), u16(font, 3), u16(font, n * 16 - 128);
        quint32 offset = 12 + 16 * n;
        QByteArray body;
        for (const Table &t : tables) {
            font.append(t.tag, 4);
            u32(font, checksum(t.data));
            u32(font, offset + quint32(body.size()));
            u32(font, quint32(t.data.size()));
            body += t.data;
            while (body.size() % 4)
                body.append('\0');
        }
        return font + body;
    }
};

}  // namespace tavrel::test
