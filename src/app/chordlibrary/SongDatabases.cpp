#include "app/chordlibrary/SongDatabases.h"

#include "chords/ChordDatabase.h"
#include "platform/TextFields.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"

#include <QFileInfo>

namespace tavrel::app::SongDatabases {

QString SongDatabaseName(const QString &familyFolder, const QString &nameAsWritten) {
    if (QFileInfo(familyFolder + nameAsWritten + QStringLiteral(".dat")).isFile())
        return nameAsWritten;
    return songtext::SongLoader::cleanedDatabaseName(nameAsWritten);
}

bool SongFindsDatabase(const QString &familyFolder, const QString &family, const QString &fileName) {
    // A file system that tells letter case apart has no "Upper.dat" beside
    // "Upper.DAT", and a song names its database with ".dat".
    static const QString ext = QStringLiteral(".dat");
    if (!fileName.endsWith(ext, Qt::CaseSensitive) || fileName.size() == ext.size())
        return false;
    // The song's own line, written and read back as Save and Open do.
    const songtext::LoadedSong song =
        songtext::SongLoader::open(songtext::SongFile::build(songtext::SongHeader{}, fileName, family, {}));
    if (!song.database || !song.databaseAsWritten ||
        songtext::SongLoader::splitDatabase(*song.database).instrument != family)
        return false;
    const QString named = songtext::SongLoader::splitDatabase(*song.databaseAsWritten).database;
    return SongDatabaseName(familyFolder, named) + ext == fileName;
}

QStringList ListDatabases(const QString &familyFolder, const QString &family) {
    QStringList files;
    platform::listFiles(chords::ChordDatabase::DatabasePattern, familyFolder, files);
    platform::sortFileNames(files);
    QStringList found;
    for (const QString &f : files)
        if (SongFindsDatabase(familyFolder, family, f))
            found << f;
    return found;
}

QString DatabaseNameProblem(const QString &name, const QString &family) {
    auto refused = [&name](const QString &why) {
        return QStringLiteral("\"%1\" cannot be the name of a database: %2").arg(name, why);
    };
    // Blanks as the song reader trims them, and every other kind of space.
    auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    if (name.isEmpty())
        return refused(QStringLiteral("a database name may not be empty."));
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return refused(QStringLiteral("a database name may not hold control characters."));
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return refused(QStringLiteral("a database name may not contain \"/\" or \"\\\"."));
    if (name.startsWith(QLatin1Char('.')))
        return refused(QStringLiteral("a database name may not start with \".\"."));
    if (blank(name.front()))
        return refused(QStringLiteral("a database name may not start with a blank."));
    if (blank(name.back()))
        return refused(QStringLiteral("a database name may not end with a blank."));
    // A song names its database in one line, "{cdb:" name ".dat|" family "}",
    // which these characters would cut short.
    for (const QChar c : {QLatin1Char('|'), QLatin1Char('}'), QLatin1Char('.')})
        if (name.contains(c))
            return refused(QStringLiteral("a database name may not contain \"|\", \"}\" or \".\"; a song "
                                          "saved with it could not find it again."));
    // Whatever else a song's header could mistake the line for (another
    // header tag inside the name, say) is caught by reading it back.
    const songtext::LoadedSong song = songtext::SongLoader::open(
        songtext::SongFile::build(songtext::SongHeader{}, name + QStringLiteral(".dat"), family, {}));
    const bool found = song.databaseAsWritten && song.database &&
                       songtext::SongLoader::splitDatabase(*song.databaseAsWritten).database == name &&
                       songtext::SongLoader::splitDatabase(*song.database).instrument == family;
    if (!found)
        return refused(QStringLiteral("a song saved with it could not find it again."));
    return {};
}

}  // namespace tavrel::app::SongDatabases
