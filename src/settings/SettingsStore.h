#pragma once

#include "platform/ColorNames.h"
#include "platform/IniFile.h"
#include "settings/SwatchColor.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tavrel::settings {

// The settings store: every setting is text by section and key in one INI
// file in the program's data folder. A missing key reads as "0".
class SettingsStore : public QObject {
    Q_OBJECT
public:
    explicit SettingsStore(QObject *owner = nullptr);
    ~SettingsStore() override;

    // The folder name under the data and documents folders.
    QString programName() const { return m_programName; }
    void setProgramName(const QString &name) { m_programName = name; }
    // The settings file's name in the data folder.
    QString settingsFileName() const { return m_settingsFileName; }
    void setSettingsFileName(const QString &name) { m_settingsFileName = name; }

    // Absent until openSettingsFile has run.
    platform::IniFile *iniFile() const { return m_config.get(); }
    void openSettingsFile();

    // For a run whose own data folder cannot be used: the data (settings,
    // chord databases, styles, colours) lives in `folder` instead.
    void useDataFolder(const QString &folder) { m_dataFolder = folder; }
    // For a run whose settings file cannot be read: the settings live in
    // `path` instead; the data folder stays the user's.
    void useSettingsFile(const QString &path) { m_settingsFile = path; }

    // Folders, computed afresh on every call; paths use "/".
    QString appDataFolder() const;  // ends with "/"
    QString documentsFolder() const;  // ends with "/"
    QString guitarFolder() const;   // no trailing "/"
    QString ukuleleFolder() const;  // no trailing "/"
    QString settingsFilePath() const;

    QString value(const QString &section, const QString &key) const;
    // A folder setting; the shipped "Default" (like "0" or nothing) names no
    // folder on disk but the program's own one, documentsFolder() + defaultName.
    QString folder(const QString &section, const QString &key, const QString &defaultName) const;
    // Runs writes with every key kept in memory, then writes the file once:
    // whole, or (throwing) not at all.
    void writeTogether(const std::function<void()> &writes);
    void setValue(const QString &section, const QString &key, const QString &value);
    void setInteger(const QString &section, const QString &key, int value);

    // A colour setting, DefaultColor when missing, onto a swatch; throws the
    // conversion error for a text that is neither colour name nor number.
    void loadSwatchColor(const QString &section, const QString &key, const QString &defaultColor,
                         SwatchColor *swatch) const;

    // The open file; throws when openSettingsFile has not run.
    platform::IniFile &file() const;

private:
    QString m_programName = QStringLiteral("Your Program");
    QString m_settingsFileName = QStringLiteral("Your File");
    std::unique_ptr<platform::IniFile> m_config;
    QString m_dataFolder;  // in place of the application-data folder's, when set
    QString m_settingsFile;  // in place of the data folder's settings file, when set
};

}  // namespace tavrel::settings
