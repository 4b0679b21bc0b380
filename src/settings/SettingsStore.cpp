/*
 * Holds one IniFile opened from a computed path and sends every read and write through file(),
 * which throws until openSettingsFile has run. Folder paths are worked out on each call from the
 * overrides set by useDataFolder and useSettingsFile, or else from a special folder plus the
 * program name. So the program name, file name and overrides must be set before openSettingsFile
 * for the file to open where intended.
 */
#include "settings/SettingsStore.h"

#include "platform/Error.h"
#include "platform/SpecialFolders.h"

namespace tavrel::settings {

using platform::IniFile;

SettingsStore::SettingsStore(QObject *owner) : QObject(owner) {}
SettingsStore::~SettingsStore() = default;

void SettingsStore::openSettingsFile() {
    // Uses settingsFilePath() as it is now; changing the name or overrides later does not move a
    // file already open.
    m_config = std::make_unique<IniFile>(settingsFilePath());
    m_config->requireReadable();
}

IniFile &SettingsStore::file() const {
    if (!m_config)
        throw Error(QStringLiteral("The settings file is not open."));
    return *m_config;
}

QString SettingsStore::appDataFolder() const {
    if (!m_dataFolder.isEmpty())
        return m_dataFolder.endsWith(u'/') ? m_dataFolder : m_dataFolder + QLatin1Char('/');
    QString base;
    platform::GetSpecialFolderPath(5, base);
    return base + QLatin1Char('/') + m_programName + QLatin1Char('/');
}

QString SettingsStore::documentsFolder() const {
    QString base;
    platform::GetSpecialFolderPath(4, base);
    return base + QLatin1Char('/') + m_programName + QLatin1Char('/');
}

// appDataFolder already ends with "/", so none is added here.
QString SettingsStore::guitarFolder() const { return appDataFolder() + QStringLiteral("6str"); }
QString SettingsStore::ukuleleFolder() const { return appDataFolder() + QStringLiteral("4str"); }
QString SettingsStore::settingsFilePath() const {
    // A path set by useSettingsFile is taken whole; otherwise the name is joined to the data
    // folder.
    return m_settingsFile.isEmpty() ? appDataFolder() + m_settingsFileName : m_settingsFile;
}

QString SettingsStore::value(const QString &s, const QString &n) const {
    // A missing key reads as "0", which is why folder treats "0" as naming no folder.
    return file().readString(s, n, QStringLiteral("0"));
}

QString SettingsStore::folder(const QString &s, const QString &n, const QString &defaultName) const {
    const QString stored = value(s, n);
    if (stored.isEmpty() || stored == QLatin1String("0") || stored == QLatin1String("Default"))
        return documentsFolder() + defaultName;
    return stored;
}

void SettingsStore::writeTogether(const std::function<void()> &writes) {
    platform::IniBatch batch(file());
    // commit runs only when writes() returns normally; if it throws, the batch is left
    // uncommitted.
    writes();
    batch.commit();
}

void SettingsStore::setValue(const QString &s, const QString &n, const QString &v) { file().writeString(s, n, v); }

void SettingsStore::setInteger(const QString &s, const QString &n, int v) { file().writeInteger(s, n, v); }

void SettingsStore::loadSwatchColor(const QString &section, const QString &key, const QString &defaultColor,
                                    SwatchColor *swatch) const {
    // A missing key reads as defaultColor here, not "0"; the swatch is changed only if the
    // conversion returns.
    swatch->setBrushColor(platform::StringToColor(file().readString(section, key, defaultColor)));
}

}  // namespace tavrel::settings
