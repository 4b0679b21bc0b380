/*
 * The read and write conversions the setting formats pair up. Each reader gets the stored text and
 * the setting's fallback; the switch readers ignore the fallback and compare the whole text
 * exactly, letter case included. The number and colour readers either return the fallback, return
 * none, or pass the text to a converter that throws. Each writer produces only texts its matching
 * reader takes back.
 */
#include "settings/Setting.h"

#include "platform/IniFile.h"
#include "platform/TextFields.h"

namespace tavrel::settings::format {

namespace {
const QLatin1String kOne("1");
const QLatin1String kZero("0");
}  // namespace

// Only an exact match counts, so " 1", "01" or "true" all read as off.
bool readOneIsOn(const QString &text, const bool &) { return text == kOne; }
// Every text but exactly "0" reads as on, the empty text included.
bool readAllButZeroIsOn(const QString &text, const bool &) { return text != kZero; }
bool readYesIsOn(const QString &text, const bool &) { return text == QLatin1String("Yes"); }
QString writeOneOrZero(const bool &on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }
QString writeYesOrNo(const bool &on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); }

std::optional<bool> readOneOrZero(const QString &text, const std::optional<bool> &) {
    if (text == kOne)
        return true;
    if (text == kZero)
        return false;
    return std::nullopt;
}

// An unset value writes the empty text, which readOneOrZero turns back into none.
QString writeOptionalOneOrZero(const std::optional<bool> &on) { return on ? writeOneOrZero(*on) : QString(); }

std::optional<bool> readLowerYesOrNo(const QString &text, const std::optional<bool> &) {
    if (text == QLatin1String("yes"))
        return true;
    if (text == QLatin1String("no"))
        return false;
    return std::nullopt;
}

QString writeLowerYesOrNo(const std::optional<bool> &on) {
    if (!on)
        return QString();
    return *on ? QStringLiteral("yes") : QStringLiteral("no");
}

int readNumberOr(const QString &text, const int &fallback) {
    int v = 0;
    // v is returned only when parseInteger reports success; otherwise the caller's fallback is.
    return platform::parseInteger(text, &v) ? v : fallback;
}

// Ignores the fallback, so a present but unparsable text throws; Setting::get returns the fallback
// for a missing key before this runs.
int readNumber(const QString &text, const int &) { return platform::toInt(text); }

std::optional<int> readNumberIfAny(const QString &text, const std::optional<int> &) {
    int v = 0;
    if (platform::parseInteger(text, &v))
        return v;
    return std::nullopt;
}

QString writeNumber(const int &value) { return QString::number(value); }
QString writeNumberIfAny(const std::optional<int> &value) { return value ? QString::number(*value) : QString(); }

QString readText(const QString &text, const QString &) { return text; }
QString writeText(const QString &value) { return value; }

platform::TColor readColor(const QString &text, const platform::TColor &) { return platform::StringToColor(text); }
platform::TColor readColorOr(const QString &text, const platform::TColor &fallback) {
    platform::TColor color = 0;
    // color is returned only when tryStringToColor succeeds; its starting 0 never reaches the
    // caller.
    return platform::tryStringToColor(text, &color) ? color : fallback;
}

QString writeColor(const platform::TColor &value) { return platform::ColorToString(value); }

}  // namespace tavrel::settings::format
