/*
 * Imports a ChordPro song by mapping its directives in place before any SongLoader pass runs, so
 * those passes read lines already in the notation's spelling; the list of what was dropped goes
 * into the LoadedSong.
 */
#include "songtext/ChordProImport.h"

namespace tavrel::songtext {

LoadedSong ChordProImport::import(QStringList lines)
{
    QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::ChordPro);
    SongLoader::supplyDatabaseLine(lines);
    const FoundHeader info = SongLoader::takeHeader(lines);
    SongLoader::findNoTagLyricLines(lines);
    SongLoader::findStartEnd(lines);
    return LoadedSong{std::move(lines), SongLoader::applyInfo(info, SongHeader{}), info.database,
                      std::move(dropped), info.databaseAsWritten};
}

}  // namespace tavrel::songtext
