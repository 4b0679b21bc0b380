#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::app {

// Which chord databases a song can name in its header line and find again:
// the song's own line decides, written and read back as Save and Open do.
namespace SongDatabases {

// The database a song names, as it lies in the family folder: the name as
// the song spells it when that file is there, else the form older songs were
// read by, without blanks, commas and dashes ("Open D", else "OpenD").
QString SongDatabaseName(const QString &familyFolder, const QString &nameAsWritten);

// True when a song saved with this database file of the family folder
// finds it again when it is opened (on a file system where letter case counts).
bool SongFindsDatabase(const QString &familyFolder, const QString &family, const QString &fileName);
// The databases of a family folder that a song can name and find again,
// sorted as a file chooser sorts them: all the library ever offers.
QStringList ListDatabases(const QString &familyFolder, const QString &family);

// Why a database name cannot be used, or "" when it can: it must make a file
// of the family folder and be found again by a song saved with it.
QString DatabaseNameProblem(const QString &name, const QString &family);

}  // namespace SongDatabases

}  // namespace tavrel::app
