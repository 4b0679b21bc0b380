#pragma once

#include "platform/ColorNames.h"
#include "platform/IniFile.h"
#include "settings/SwatchColor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;
class QCheckBox;
class QButtonGroup;
class QComboBox;
class QAbstractButton;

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

    // Throw tavrel::Error (a conversion error) for a value that is not a number;
    // the values before it are already applied.
    void ReadForm(const QString &Form, QWidget *TheForm) const;
    // Position and size reach the file in one write.
    void SaveForm(const QString &Form, const QWidget *TheForm);
    void ReadFormPos(const QString &Form, QWidget *TheForm) const;
    void SaveFormPos(const QString &Form, const QWidget *TheForm);

    void ReadCKB(const QString &Section, const QString &Name, QCheckBox *CKB) const;
    void SaveCKB(const QCheckBox *CKB, const QString &TheSection, const QString &TheName);
    void ReadRGInt(const QString &TheSection, const QString &TheName, QButtonGroup *RG) const;
    void SaveIntRG(const QString &TheSection, const QString &TheName, int Int);

    int FindString(const QString &s, QComboBox *CB) const;
    int SetCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const;
    int SetfsCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const;
    void SaveCBValue(const QString &sec, const QString &name, const QComboBox *CB);

    void ReadTags(const QString &Tag, const QString &TheTag, const QString &DefaultColor,
                  SwatchColor *Shape) const;

    void SavePosition(const QString &TheSection, const QString &TheName, const QAbstractButton *RB1,
                      const QAbstractButton *RB2, const QAbstractButton *RB3);
    void ReadPosition(const QString &TheSection, const QString &TheName, QAbstractButton *RB1,
                      QAbstractButton *RB2, QAbstractButton *RB3) const;

    // Names (without folder) of the files in Path matching the pattern ext,
    // in the order the file system gives them; folders are skipped.
    static void ListFileDir(const QString &ext, const QString &Path, QStringList &FileList);
    static QString StringSplit(const QString &Source, int p, QChar separator);

    // Radio groups: the chosen button by id, or -1 for none.
    static void setRadioIndex(QButtonGroup *RG, int index);

private:
    platform::IniFile &file() const;

    QString FProgramName = QStringLiteral("Your Program");
    QString FIniFileName = QStringLiteral("Your File");
    std::unique_ptr<platform::IniFile> m_config;
};

// Whole-number conversion of a settings text; throws a conversion error.
int StrToInt(const QString &text);
// The same, brought into lo..hi: a number read from a file may be anything.
int StrToIntIn(const QString &text, int lo, int hi);

}  // namespace tavrel::settings
