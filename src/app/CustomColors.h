#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace tavrel::app {

// The colour dialog's sixteen custom colours, kept in a small text file
// ("ColorA=" .. "ColorP=", the 0x00BBGGRR value in capital hexadecimal;
// FFFFFFFF for an empty slot). An empty slot is an invalid QColor.
namespace CustomColors {

constexpr int Count = 16;

// A missing or unreadable file gives sixteen empty slots.
QList<QColor> load(const QString &path);
// Throws the platform's error when the file cannot be written.
void save(const QString &path, const QList<QColor> &colors);

QStringList toLines(const QList<QColor> &colors);
QList<QColor> fromLines(const QStringList &lines);

}  // namespace CustomColors
}  // namespace tavrel::app
