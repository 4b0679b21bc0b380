#pragma once

#include "platform/ColorNames.h"
#include "settings/SettingsStore.h"

#include <QLatin1StringView>
#include <QString>
#include <algorithm>
#include <optional>
#include <utility>

namespace tavrel::settings {

// How one setting's value is spelled in the file. `read` gives the value of
// a stored text; for a text its readers have never taken, some kinds give
// the setting's fallback, some none, some throw, each as its readers always
// have. `write` gives the text stored for a value. The file a user already
// has was written with these texts, so each kind keeps them exactly, letter
// case included.
template <typename T>
struct SettingFormat {
    T (*read)(const QString &text, const T &fallback);
    QString (*write)(const T &value);
};

namespace format {

// The conversions behind the kinds below.
bool readOneIsOn(const QString &text, const bool &fallback);
bool readAllButZeroIsOn(const QString &text, const bool &fallback);
bool readYesIsOn(const QString &text, const bool &fallback);
QString writeOneOrZero(const bool &on);
QString writeYesOrNo(const bool &on);
std::optional<bool> readOneOrZero(const QString &text, const std::optional<bool> &fallback);
QString writeOptionalOneOrZero(const std::optional<bool> &on);
std::optional<bool> readLowerYesOrNo(const QString &text, const std::optional<bool> &fallback);
QString writeLowerYesOrNo(const std::optional<bool> &on);
int readNumberOr(const QString &text, const int &fallback);
int readNumber(const QString &text, const int &fallback);
std::optional<int> readNumberIfAny(const QString &text, const std::optional<int> &fallback);
QString writeNumber(const int &value);
QString writeNumberIfAny(const std::optional<int> &value);
QString readText(const QString &text, const QString &fallback);
QString writeText(const QString &value);
platform::TColor readColor(const QString &text, const platform::TColor &fallback);
platform::TColor readColorOr(const QString &text, const platform::TColor &fallback);
QString writeColor(const platform::TColor &value);

template <int Lo, int Hi>
int readNumberIn(const QString &text, const int &fallback);

// A switch stored "1" (on) or "0": only "1" is on ("Yes", "true", "01" are off).
inline constexpr SettingFormat<bool> OneIsOn{readOneIsOn, writeOneOrZero};
// A switch stored "1" or "0" whose readers take every text but "0" as on.
inline constexpr SettingFormat<bool> AllButZeroIsOn{readAllButZeroIsOn, writeOneOrZero};
// A switch stored "Yes" or "No": only "Yes", in that letter case, is on.
inline constexpr SettingFormat<bool> YesIsOn{readYesIsOn, writeYesOrNo};
// "1" on, "0" off, any other text none (its readers keep what they have).
inline constexpr SettingFormat<std::optional<bool>> OneOrZero{readOneOrZero, writeOptionalOneOrZero};
// "yes" on, "no" off, in lower case; any other text none.
inline constexpr SettingFormat<std::optional<bool>> LowerYesOrNo{readLowerYesOrNo, writeLowerYesOrNo};
// A whole number as platform::parseInteger reads it ("12", " -3", "$1F",
// "0x1f"); the fallback for a text that is none.
inline constexpr SettingFormat<int> NumberOr{readNumberOr, writeNumber};
// A whole number that must be one: a text that is none throws the
// conversion error.
inline constexpr SettingFormat<int> Number{readNumber, writeNumber};
// A whole number, or none for a text that is none.
inline constexpr SettingFormat<std::optional<int>> NumberIfAny{readNumberIfAny, writeNumberIfAny};
// A whole number that must be one, brought into Lo..Hi: a number read from
// a file may be anything.
template <int Lo, int Hi>
inline constexpr SettingFormat<int> NumberIn{readNumberIn<Lo, Hi>, writeNumber};
// The text as it stands.
inline constexpr SettingFormat<QString> Text{readText, writeText};
// A colour name ("clRed") or number ("$000000FF", "255"); a text that is
// neither throws the conversion error. Writes a name where the colour has one.
inline constexpr SettingFormat<platform::TColor> Color{readColor, writeColor};
// The same, with the fallback for a text that is neither.
inline constexpr SettingFormat<platform::TColor> ColorOr{readColorOr, writeColor};

}  // namespace format

// One setting: where it lives in the file, what it is when the file lacks it,
// and how its value is spelled there. Every read sees the file as it is now.
template <typename T>
class Setting {
public:
    Setting(QString section, QString key, T fallback, SettingFormat<T> format)
        : m_section(std::move(section)), m_key(std::move(key)), m_fallback(std::move(fallback)), m_format(format) {}
    // A key the file must hold: a missing one reads as the empty text, which
    // the format takes or refuses as it would in the file.
    Setting(QString section, QString key, SettingFormat<T> format)
        : m_section(std::move(section)), m_key(std::move(key)), m_format(format) {}

    const QString &section() const { return m_section; }
    const QString &key() const { return m_key; }
    // None for a key the file must hold.
    const std::optional<T> &fallback() const { return m_fallback; }

    // The stored value; the fallback when the key is not in the file.
    // Throws when the settings file is not open.
    T get(const SettingsStore &store) const {
        const platform::IniFile &file = store.file();
        if (m_fallback && !file.valueExists(m_section, m_key))
            return *m_fallback;
        return m_format.read(file.readString(m_section, m_key, QString()), m_fallback ? *m_fallback : T{});
    }
    // The text `value` is stored as.
    QString text(const T &value) const { return m_format.write(value); }
    void set(SettingsStore &store, const T &value) const { store.setValue(m_section, m_key, text(value)); }

private:
    QString m_section;
    QString m_key;
    std::optional<T> m_fallback;
    SettingFormat<T> m_format;
};

namespace format {
template <int Lo, int Hi>
int readNumberIn(const QString &text, const int &fallback) {
    return std::clamp(readNumber(text, fallback), Lo, Hi);
}
}  // namespace format

}  // namespace tavrel::settings
