#include "settings/SettingsStore.h"

#include "platform/Error.h"
#include "platform/SpecialFolders.h"

namespace tavrel::settings {

using platform::IniFile;

SettingsStore::SettingsStore(QObject *owner) : QObject(owner) {}
SettingsStore::~SettingsStore() = default;

void SettingsStore::CreateTheIniFile() {
    m_config = std::make_unique<IniFile>(SettingsFilePath());
    m_config->requireReadable();
}

IniFile &SettingsStore::file() const {
    if (!m_config)
        throw Error(QStringLiteral("The settings file is not open."));
    return *m_config;
}

QString SettingsStore::PathToAppData() const {
    if (!m_dataFolder.isEmpty())
        return m_dataFolder.endsWith(u'/') ? m_dataFolder : m_dataFolder + QLatin1Char('/');
    QString base;
    platform::GetSpecialFolderPath(5, base);
    return base + QLatin1Char('/') + FProgramName + QLatin1Char('/');
}

QString SettingsStore::PathToDocs() const {
    QString base;
    platform::GetSpecialFolderPath(4, base);
    return base + QLatin1Char('/') + FProgramName + QLatin1Char('/');
}

QString SettingsStore::PathTo6Str() const { return PathToAppData() + QStringLiteral("6str"); }
QString SettingsStore::PathTo4Str() const { return PathToAppData() + QStringLiteral("4str"); }
QString SettingsStore::SettingsFilePath() const { return PathToAppData() + FIniFileName; }

QString SettingsStore::ReadStr(const QString &s, const QString &n) const {
    return file().readString(s, n, QStringLiteral("0"));
}

QString SettingsStore::ReadFolder(const QString &s, const QString &n, const QString &defaultName) const {
    const QString value = ReadStr(s, n);
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("Default"))
        return PathToDocs() + defaultName;
    return value;
}

void SettingsStore::WriteTogether(const std::function<void()> &writes) {
    platform::IniBatch batch(file());
    writes();
    batch.commit();
}

void SettingsStore::SaveStr(const QString &s, const QString &n, const QString &v) { file().writeString(s, n, v); }
void SettingsStore::SaveTheValues(const QString &s, const QString &n, const QString &v) { SaveStr(s, n, v); }

void SettingsStore::SaveIntRG(const QString &s, const QString &n, int Int) { file().writeInteger(s, n, Int); }

void SettingsStore::ReadTags(const QString &Tag, const QString &TheTag, const QString &DefaultColor,
                             SwatchColor *Shape) const {
    Shape->setBrushColor(platform::StringToColor(file().readString(Tag, TheTag, DefaultColor)));
}

}  // namespace tavrel::settings
