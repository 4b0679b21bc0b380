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

    QString ProgramName() const { return FProgramName; }
    void setProgramName(const QString &name) { FProgramName = name; }
    QString IniFileName() const { return FIniFileName; }
    void setIniFileName(const QString &name) { FIniFileName = name; }

    // Absent until CreateTheIniFile has run.
    platform::IniFile *ConfigFile() const { return m_config.get(); }
    void CreateTheIniFile();

    // For a run whose own data folder cannot be used: the data (settings,
    // chord databases, styles, colours) lives in `folder` instead.
    void useDataFolder(const QString &folder) { m_dataFolder = folder; }

    // Folders, computed afresh on every call; paths use "/".
    QString PathToAppData() const;  // ends with "/"
    QString PathToDocs() const;     // ends with "/"
    QString PathTo6Str() const;     // no trailing "/"
    QString PathTo4Str() const;     // no trailing "/"
    QString SettingsFilePath() const;

    QString ReadStr(const QString &TheSection, const QString &TheName) const;
    // A folder setting; the shipped "Default" (like "0" or nothing) names no
    // folder on disk but the program's own one, PathToDocs() + defaultName.
    QString ReadFolder(const QString &TheSection, const QString &TheName, const QString &defaultName) const;
    // Runs writes with every key kept in memory, then writes the file once:
    // whole, or (throwing) not at all.
    void WriteTogether(const std::function<void()> &writes);
    void SaveStr(const QString &TheSection, const QString &TheName, const QString &TheStr);
    void SaveTheValues(const QString &TheSection, const QString &TheName, const QString &TheValue);

    void SaveIntRG(const QString &TheSection, const QString &TheName, int Int);

    // A colour setting, DefaultColor when missing, onto a swatch; throws the
    // conversion error for a text that is neither colour name nor number.
    void ReadTags(const QString &Tag, const QString &TheTag, const QString &DefaultColor,
                  SwatchColor *Shape) const;

    // The open file; throws when CreateTheIniFile has not run.
    platform::IniFile &file() const;

private:
    QString FProgramName = QStringLiteral("Your Program");
    QString FIniFileName = QStringLiteral("Your File");
    std::unique_ptr<platform::IniFile> m_config;
    QString m_dataFolder;  // in place of the application-data folder's, when set
};

}  // namespace tavrel::settings
