#include "songtext/ChordProImport.h"

namespace tavrel::songtext {

LoadedSong ChordProImport::import(QStringList lines)
{
    QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::ChordPro);
    SongLoader::CheckForDB(lines);
    const FoundHeader info = SongLoader::takeHeader(lines);
    SongLoader::FindNoTagLyricLines(lines);
    SongLoader::FindStartEnd(lines);
    return LoadedSong{std::move(lines), SongLoader::applyInfo(info, SongHeader{}), info.database,
                      std::move(dropped), info.databaseAsWritten};
}

}  // namespace tavrel::songtext
