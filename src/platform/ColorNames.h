#pragma once

#include <QColor>
#include <QString>

namespace tavrel::platform {

// A colour as the settings files store it: 0x00BBGGRR for plain colours,
// 0xFF0000nn for the system colour number nn, and the two specials.
using TColor = qint32;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;

// "clRed", "$000000FF", "255", "0x0000FF". Throws tavrel::Error for a text
// that is neither a colour name nor a number.
TColor StringToColor(const QString &text);
bool tryStringToColor(const QString &text, TColor *color);
// A name where the colour has one, otherwise "$" and eight upper-case hex digits.
QString ColorToString(TColor color);

// Plain and system colours to a QColor; clNone and clDefault give `fallback`.
QColor toQColor(TColor color, const QColor &fallback = QColor());
TColor fromQColor(const QColor &color);

}  // namespace tavrel::platform
