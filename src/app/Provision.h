#pragma once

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

// Where the shipped files are kept inside the program.
inline QString shippedRoot() { return QStringLiteral(":/shipped"); }

}  // namespace tavrel::app
