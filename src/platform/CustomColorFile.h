#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace tavrel::platform {

// The custom colours of a colour dialog, kept in a small text file: sixteen
// lines "ColorA=" to "ColorP=" with the colour's 0x00BBGGRR value in capital
// hexadecimal digits (six of them), an empty slot written as FFFFFFFF.
// An invalid QColor stands for an empty slot.
class CustomColorFile {
public:
    static constexpr int kCount = 16;

    // Always kCount entries. A missing file, a missing letter, an empty slot or
    // a value that is not a colour reads as an empty slot: the colours are a
    // convenience, never a reason for a command to fail.
    static QList<QColor> load(const QString &path);
    // Throws tavrel::Error when the file cannot be written.
    static void save(const QString &path, const QList<QColor> &colors);

    static QStringList toLines(const QList<QColor> &colors);
    static QList<QColor> fromLines(const QStringList &lines);
};

}  // namespace tavrel::platform
