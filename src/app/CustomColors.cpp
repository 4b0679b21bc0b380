/*
 * Converts the sixteen custom colours to and from "ColorX=value" lines and reads or writes them
 * through LineFile; fromLines undoes toLines, and load falls back to sixteen empty slots.
 */
#include "CustomColors.h"

#include "platform/ColorNames.h"
#include "platform/LineFile.h"

#include <QFile>

namespace tavrel::app::CustomColors {

namespace {
QString keyOf(int i) { return QStringLiteral("Color") + QChar(u'A' + i); }
}  // namespace

QStringList toLines(const QList<QColor> &colors) {
    QStringList lines;
    for (int i = 0; i < Count; ++i) {
        // Exactly Count lines are written; colours past the list's end count as empty slots.
        const QColor c = i < colors.size() ? colors.at(i) : QColor();
        QString value;
        if (c.isValid()) {
            // Red goes into the low byte: pure red (255,0,0) packs to 0x0000FF, written "0000FF"
            // after padding to six digits.
            const quint32 bgr = quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
            value = QString::number(bgr, 16).toUpper().rightJustified(6, u'0');
        } else {
            value = QStringLiteral("FFFFFFFF");
        }
        lines << keyOf(i) + u'=' + value;
    }
    return lines;
}

QList<QColor> fromLines(const QStringList &lines) {
    QList<QColor> colors(Count);
    for (const QString &line : lines) {
        const int eq = line.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        if (key.size() != 6 || !key.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            continue;
        // The key's letter picks the slot, in either case: "colorc" gives slot 2; a later line for
        // the same slot overwrites an earlier one, and unmentioned slots stay empty.
        const int slot = key.at(5).toUpper().unicode() - u'A';
        if (slot < 0 || slot >= Count)
            continue;
        bool ok = false;
        const qulonglong v = line.mid(eq + 1).trimmed().toULongLong(&ok, 16);
        // Anything past 24 bits (the empty-slot mark among them) is no colour.
        if (!ok || v > 0xFFFFFFull)
            continue;
        colors[slot] = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    return colors;
}

QList<QColor> load(const QString &path) {
    if (!QFile::exists(path))
        return QList<QColor>(Count);
    try {
        return fromLines(platform::LineFile::load(path));
    } catch (...) {
        return QList<QColor>(Count);
    }
}

void save(const QString &path, const QList<QColor> &colors) { platform::LineFile::save(path, toLines(colors)); }

}  // namespace tavrel::app::CustomColors
