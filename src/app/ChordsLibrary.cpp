/*
 * Answers the chord library's questions without a window: letter-case comparisons that fold only a
 * to z, database names derived from file names, and which database files of a family folder a song
 * can name and find again. ListDatabases lists the folder's database files and keeps each one that
 * survives a song written with SongFile::build and reopened with SongLoader::open. NameSearch and
 * TabSearch share one first-match search over database lines, differing only in the field that
 * ChordLine::ReadLast gives them.
 */
#include "app/ChordsLibrary.h"

#include "chords/ChordLine.h"
#include "chords/MidiGen.h"
#include "chords/ChordDatabase.h"
#include "settings/Inisave.h"
#include "songtext/SongFile.h"
#include "songtext/SongLoader.h"

#include <QFileInfo>

namespace tavrel::app::ChordsLibrary {

namespace {

QChar foldAZ(QChar c) {
    const char16_t u = c.unicode();
    // Only u+0061 to u+007A move: 'g' (0x67) becomes 0x67 - 0x61 + 0x41 = 0x47, which is 'G';
    // accented letters and everything else pass through unchanged.
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - u'a' + u'A'));
    return c;
}

// Reads text.at(i) for every i below part.size(), so the caller must make sure text is at least
// that long; SameTextAZ and StartsWithAZ check the sizes first.
bool equalFrom(const QString &text, const QString &part) {
    // `part` is compared with the first part.size() characters of `text`.
    for (qsizetype i = 0; i < part.size(); ++i)
        if (foldAZ(text.at(i)) != foldAZ(part.at(i)))
            return false;
    return true;
}

template <class Field>
SearchResult search(const QStringList &lines, const QString &text, Field field) {
    // Lines are tried in order, and for each line the whole-line test comes before the prefix
    // test, so an earlier line that only starts with the text wins over a later exact line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (SameTextAZ(text, line))
            return {Hit::WholeLine, int(i)};
        // An empty prefix would match every line, so empty text can only hit an empty line through
        // the test above.
        if (text.isEmpty())
            continue;
        if (StartsWithAZ(field(line), text))
            return {Hit::Start, int(i)};
    }
    return {};
}

}  // namespace

bool SameTextAZ(const QString &a, const QString &b) { return a.size() == b.size() && equalFrom(a, b); }

bool StartsWithAZ(const QString &text, const QString &prefix) {
    return prefix.size() <= text.size() && equalFrom(text, prefix);
}

QString DatabaseName(const QString &fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString DatabaseLabel(const QString &fileName) { return QStringLiteral("Database: ") + DatabaseName(fileName); }

QString SongDatabaseName(const QString &familyFolder, const QString &nameAsWritten) {
    if (QFileInfo(familyFolder + nameAsWritten + QStringLiteral(".dat")).isFile())
        return nameAsWritten;
    return songtext::SongLoader::cleanedDatabaseName(nameAsWritten);
}

bool SongFindsDatabase(const QString &familyFolder, const QString &family, const QString &fileName) {
    // A file system that tells letter case apart has no "Upper.dat" beside
    // "Upper.DAT", and a song names its database with ".dat".
    static const QString ext = QStringLiteral(".dat");
    // A name that is exactly ".dat" has no database name left and is refused.
    if (!fileName.endsWith(ext, Qt::CaseSensitive) || fileName.size() == ext.size())
        return false;
    // The song's own line, written and read back as Save and Open do.
    const songtext::LoadedSong song =
        songtext::SongLoader::open(songtext::SongFile::build(songtext::SongHeader{}, fileName, family, {}));
    // Both the resolved and the as-written database must come back, and the family read back must
    // be the one asked for.
    if (!song.database || !song.databaseAsWritten ||
        songtext::SongLoader::splitDatabase(*song.database).instrument != family)
        return false;
    const QString named = songtext::SongLoader::splitDatabase(*song.databaseAsWritten).database;
    return SongDatabaseName(familyFolder, named) + ext == fileName;
}

QStringList ListDatabases(const QString &familyFolder, const QString &family) {
    QStringList files;
    settings::TIniSave::ListFileDir(chords::ChordDatabase::DatabasePattern, familyFolder, files);
    QStringList found;
    for (const QString &f : files)
        if (SongFindsDatabase(familyFolder, family, f))
            found << f;
    return found;
}

SearchResult NameSearch(const QStringList &lines, const QString &text) {
    return search(lines, text, [](const QString &line) { return chords::ChordLine::ReadLast(line).Name; });
}

TabCheck CheckTabText(const QString &text) {
    if (text.size() < 2)
        return TabCheck::TooShort;
    if (!text.contains(QLatin1Char(',')))
        return TabCheck::NoComma;
    return TabCheck::Ok;
}

SearchResult TabSearch(const QStringList &lines, const QString &text) {
    return search(lines, text, [](const QString &line) { return chords::ChordLine::ReadLast(line).Values; });
}

QString NoteString(const QString &durationItem, const QStringList &soundingNames) {
    return durationItem + QLatin1Char(',') + soundingNames.join(QLatin1Char(','));
}

int PlaybackProgram(int choice) {
    switch (choice) {
    case 0: return chords::mgAcousticNylonGuitar;
    case 1: return chords::mgAcousticSteelGuitar;
    case 2: return chords::mgAcousticGrandPiano;
    case 3: return chords::mgElectricGrandPiano;
    default: return -1;
    }
}

}  // namespace tavrel::app::ChordsLibrary
