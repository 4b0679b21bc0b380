/*
 * Reads and writes the sixteen custom colour slots as key=value lines: load and save put fromLines
 * and toLines around LineFile, and load turns every read failure into empty slots.
 */
#include "CustomColorFile.h"

#include "platform/LineFile.h"

#include <QFileInfo>

namespace tavrel::platform {

namespace {

QChar letter(int i) { return QChar(u'A' + i); }

}  // namespace

QStringList CustomColorFile::toLines(const QList<QColor> &colors) {
    QStringList lines;
    for (int i = 0; i < kCount; ++i) {
        // Slots past the end of `colors` are written as empty. For example, QColor(255,0,0) packs
        // to 0x0000FF and is written as "ColorA=0000FF".
        const QColor c = i < colors.size() ? colors[i] : QColor();
        QString value;
        if (!c.isValid()) {
            value = QStringLiteral("FFFFFFFF");
        } else {
            const quint32 bgr = quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
            value = QStringLiteral("%1").arg(bgr, 6, 16, QLatin1Char('0')).toUpper();
        }
        lines << QStringLiteral("Color") + letter(i) + QLatin1Char('=') + value;
    }
    return lines;
}

QList<QColor> CustomColorFile::fromLines(const QStringList &lines) {
    QList<QColor> colors(kCount);
    for (const QString &line : lines) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Hand-edited files may carry blanks around the name.
        const QString key = line.left(eq).trimmed();
        if (key.size() != 6 || !key.startsWith(QLatin1String("Color"), Qt::CaseInsensitive))
            continue;
        // The sixth character picks the slot, so "colorc" gives 2; letters beyond P are skipped,
        // and a later line for the same letter overwrites an earlier one.
        const int i = key.at(5).toUpper().unicode() - u'A';
        if (i < 0 || i >= kCount)
            continue;
        bool ok = false;
        const qulonglong v = line.mid(eq + 1).trimmed().toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFF)
            continue;  // the empty slot (FFFFFFFF) and anything unreadable
        colors[i] = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    }
    return colors;
}

QList<QColor> CustomColorFile::load(const QString &path) {
    if (!QFileInfo::exists(path))
        return QList<QColor>(kCount);
    try {
        return fromLines(LineFile::load(path));
    } catch (...) {
        return QList<QColor>(kCount);
    }
}

void CustomColorFile::save(const QString &path, const QList<QColor> &colors) {
    LineFile::save(path, toLines(colors));
}

}  // namespace tavrel::platform
