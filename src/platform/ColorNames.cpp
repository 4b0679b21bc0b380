/*
 * Converts between the settings files' colour values, their text and QColor. Text is first matched
 * by case-insensitive name against kNames and otherwise read as a number; the same table supplies
 * the name when a value is written back. Values whose top byte is 0xFF are resolved against the
 * running application's palette, and other values are unpacked as blue, green and red bytes.
 */
#include "ColorNames.h"

#include "Error.h"
#include "IniFile.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace tavrel::platform {
namespace {

struct Named {
    TColor value;
    const char *name;
};

// Builds the system colour code for number n: sys(13) is 0xFF00000D, which is negative once cast
// to TColor.
constexpr quint32 sys(int n) { return 0xFF000000u | static_cast<quint32>(n); }

// The names the settings files use, in the order a name is chosen when two
// share a value.
const std::array<Named, 52> kNames = {{
    {0x000000, "clBlack"}, {0x000080, "clMaroon"}, {0x008000, "clGreen"}, {0x008080, "clOlive"},
    {0x800000, "clNavy"}, {0x800080, "clPurple"}, {0x808000, "clTeal"}, {0x808080, "clGray"},
    {0xC0C0C0, "clSilver"}, {0x0000FF, "clRed"}, {0x00FF00, "clLime"}, {0x00FFFF, "clYellow"},
    {0xFF0000, "clBlue"}, {0xFF00FF, "clFuchsia"}, {0xFFFF00, "clAqua"}, {0xFFFFFF, "clWhite"},
    {0xC0DCC0, "clMoneyGreen"}, {0xF0CAA6, "clSkyBlue"}, {0xF0FBFF, "clCream"}, {0xA4A0A0, "clMedGray"},
    {static_cast<TColor>(sys(0)), "clScrollBar"}, {static_cast<TColor>(sys(1)), "clBackground"},
    {static_cast<TColor>(sys(2)), "clActiveCaption"}, {static_cast<TColor>(sys(3)), "clInactiveCaption"},
    {static_cast<TColor>(sys(4)), "clMenu"}, {static_cast<TColor>(sys(5)), "clWindow"},
    {static_cast<TColor>(sys(6)), "clWindowFrame"}, {static_cast<TColor>(sys(7)), "clMenuText"},
    {static_cast<TColor>(sys(8)), "clWindowText"}, {static_cast<TColor>(sys(9)), "clCaptionText"},
    {static_cast<TColor>(sys(10)), "clActiveBorder"}, {static_cast<TColor>(sys(11)), "clInactiveBorder"},
    {static_cast<TColor>(sys(12)), "clAppWorkSpace"}, {static_cast<TColor>(sys(13)), "clHighlight"},
    {static_cast<TColor>(sys(14)), "clHighlightText"}, {static_cast<TColor>(sys(15)), "clBtnFace"},
    {static_cast<TColor>(sys(16)), "clBtnShadow"}, {static_cast<TColor>(sys(17)), "clGrayText"},
    {static_cast<TColor>(sys(18)), "clBtnText"}, {static_cast<TColor>(sys(19)), "clInactiveCaptionText"},
    {static_cast<TColor>(sys(20)), "clBtnHighlight"}, {static_cast<TColor>(sys(21)), "cl3DDkShadow"},
    {static_cast<TColor>(sys(22)), "cl3DLight"}, {static_cast<TColor>(sys(23)), "clInfoText"},
    {static_cast<TColor>(sys(24)), "clInfoBk"}, {static_cast<TColor>(sys(26)), "clHotLight"},
    {static_cast<TColor>(sys(27)), "clGradientActiveCaption"},
    {static_cast<TColor>(sys(28)), "clGradientInactiveCaption"},
    {static_cast<TColor>(sys(29)), "clMenuHighlight"}, {static_cast<TColor>(sys(30)), "clMenuBar"},
    {clNone, "clNone"}, {clDefault, "clDefault"},
}};

// Unpacks 0x00BBGGRR, so 0x0000FF gives red 255, green 0, blue 0.
QColor fromBgr(quint32 v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

QColor systemColor(int n) {
    // Without a QApplication a default-constructed palette is used, so the call also works before
    // the application exists.
    const QPalette pal = qApp ? QGuiApplication::palette() : QPalette();
    // Several system numbers share one palette role; any number not listed here, 25 among them,
    // takes the button colour.
    switch (n) {
    case 1: case 5: case 24: return pal.color(QPalette::Base);
    case 2: case 13: case 29: case 27: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 7: case 8: case 9: case 18: case 23: return pal.color(QPalette::WindowText);
    case 16: case 21: return pal.color(QPalette::Dark);
    case 17: case 19: return pal.color(QPalette::Disabled, QPalette::Text);
    case 20: case 22: return pal.color(QPalette::Light);
    case 26: return pal.color(QPalette::Link);
    default: return pal.color(QPalette::Button);
    }
}

}  // namespace

// Blanks around the text are ignored and a name is tried before a number; on false *color is left
// untouched.
bool tryStringToColor(const QString &text, TColor *color) {
    const QString t = text.trimmed();
    for (const Named &n : kNames) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *color = n.value;
            return true;
        }
    }
    int v = 0;
    if (!parseInteger(t, &v))
        return false;
    *color = v;
    return true;
}

TColor StringToColor(const QString &text) {
    TColor c = 0;
    if (!tryStringToColor(text, &c))
        throw conversionError(text);
    return c;
}

// The first table entry with this value gives the name; otherwise the raw 32 bits are printed, so
// 0x123456 becomes "$00123456" and sys(25) becomes "$FF000019".
QString ColorToString(TColor color) {
    for (const Named &n : kNames)
        if (n.value == color)
            return QLatin1String(n.name);
    return QStringLiteral("$%1").arg(static_cast<quint32>(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor toQColor(TColor color, const QColor &fallback) {
    // The specials are caught first because the mask below would otherwise unpack clNone
    // (0x1FFFFFFF) as white.
    if (color == clNone || color == clDefault)
        return fallback;
    const auto v = static_cast<quint32>(color);
    // A top byte other than 0xFF is masked away and the value is read as a plain colour.
    if ((v & 0xFF000000u) == 0xFF000000u)
        return systemColor(static_cast<int>(v & 0xFF));
    return fromBgr(v & 0x00FFFFFFu);
}

TColor fromQColor(const QColor &color) {
    // An invalid QColor becomes clNone; alpha is dropped, and the result is always a plain
    // 0x00BBGGRR value, never a system colour.
    if (!color.isValid())
        return clNone;
    return static_cast<TColor>(static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
                               (static_cast<quint32>(color.blue()) << 16));
}

}  // namespace tavrel::platform
