#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tavrel::app {

// What a first start sets up. A fresh install has no data folder: the files
// that travel inside the program (settings, chord databases, styles, colour
// files) are copied out into it, and the documents folder gets the folders the
// dialogs start in. A file that already exists is the user's and is never
// touched; a folder that cannot be written is noted and start-up goes on.
struct ProvisionResult {
    QStringList copied;   // paths written
    QStringList failed;   // paths that could not be written
};

ProvisionResult provisionDataFolder(const QString &shippedRoot, const QString &dataFolder);
ProvisionResult provisionDocuments(const QString &documentsFolder);

// Why the data folder cannot hold the program's data ("… is a file, not a
// folder", "… is not writable"), or an empty text when it can, or can be made.
QString dataFolderProblem(const QString &dataFolder);

// What start-up found in the settings file and did about it.
struct SettingsRepair {
    enum class Outcome {
        Sound,     // every shipped section and key there, or no file to look at
        Mended,    // keys it lacked were added with their shipped values
        Replaced,  // damaged: kept as `keptCopy`, the shipped file put in its place
        Failed,    // damaged, and could not be replaced (see `failure`)
        Unreadable, // there, but cannot be read; `failure` says why
    };
    Outcome outcome = Outcome::Sound;
    QStringList added;  // "[Section] Key" of each key added
    QString keptCopy;
    QString failure;
};

// A settings file that cannot be read as settings at all (empty, blank,
// binary bytes, no section) is kept beside itself as
// "Settings.ini.damaged-<date and time>" and the shipped file takes its
// place. One that lacks keys or whole sections (cut short by a full disk)
// gains them with their shipped values, every line it had kept byte for
// byte; a numbered list that is there (the element order) is completed by
// the settings dialog instead. A missing file is left to the step that
// provides it; one that cannot be read is left as it is, with the cause in
// words. Two copies of the program starting at once mend the file once.
SettingsRepair repairSettingsFile(const QString &shippedSettings, const QString &settingsPath, const QDateTime &now);

// Where the shipped files are kept inside the program.
inline QString shippedRoot() { return QStringLiteral(":/shipped"); }

}  // namespace tavrel::app
