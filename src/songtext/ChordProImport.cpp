#include "songtext/ChordProImport.h"

#include "songtext/TagTable.h"

#include <array>
#include <vector>

namespace tavrel::songtext {

LoadedSong ChordProImport::import(QStringList lines)
{
    ReplaceAllTags(lines);
    DeleteTheLine(lines);
    SongLoader::CheckForDB(lines);
    const EditBoxInfo info = SongLoader::GetEditBoxInfo(lines);
    SongLoader::FindNoTagLyricLines(lines);
    SongLoader::FindStartEnd(lines);
    return LoadedSong{std::move(lines), SongLoader::applyInfo(info, SongHeader{}), info.database,
                      info.databaseAsWritten};
}

void ChordProImport::CheckForSpace(QStringList &lines)
{
    static const std::array<QLatin1String, 8> words = {
        QLatin1String("verse"),  QLatin1String("chorus"),  QLatin1String("bridge"),
        QLatin1String("intro"),  QLatin1String("outro"),   QLatin1String("refrain"),
        QLatin1String("pre-chorus"), QLatin1String("pre chorus"),
    };
    static const QString spaced = QStringLiteral("{c: ");
    for (QString &line : lines) {
        const qsizetype pos = line.indexOf(spaced);
        if (pos < 0)
            continue;
        const QString lower = line.toLower();
        bool isLabel = false;
        for (const QLatin1String &w : words)
            isLabel = isLabel || lower.contains(w);
        if (!isLabel)
            continue;
        // Only the blanks right after "{c:" go; whatever stands before the
        // directive is kept.
        qsizetype next = pos + 3;
        while (next < line.size() && line[next].unicode() <= 0x20)
            ++next;
        line.remove(pos + 3, next - (pos + 3));
    }
}

void ChordProImport::ReplaceAllTags(QStringList &lines)
{
    CheckForSpace(lines);
    // Every alias opens with "{" and none holds a line break, so only lines
    // with a brace need looking at, and testing and replacing line by line
    // is the same as doing it on the song as one text.
    std::vector<qsizetype> braced;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(u'{'))
            braced.push_back(i);
    }
    for (int a = 0; a < TagAliasFrom.count; ++a) {
        const QString from = tagAt(TagAliasFrom, a);
        bool present = false;
        for (qsizetype i : braced) {
            if (lines[i].contains(from)) {
                present = true;
                break;
            }
        }
        if (!present)
            continue;
        const QString to = tagAt(TagAliasTo, a);
        for (qsizetype i : braced) {
            QString &line = lines[i];
            if (line.contains(from, Qt::CaseInsensitive))
                line.replace(from, to, Qt::CaseInsensitive);
        }
    }
}

void ChordProImport::DeleteTheLine(QStringList &lines)
{
    const auto dropped = tagGroup(DroppedTags);
    auto isDropped = [&](const QString &line) {
        // Every dropped directive opens with "{".
        if (!line.contains(u'{'))
            return false;
        for (const char *tag : dropped) {
            if (line.contains(QLatin1String(tag)))
                return true;
        }
        return false;
    };
    QStringList kept;
    kept.reserve(lines.size());
    for (const QString &line : std::as_const(lines)) {
        if (!isDropped(line))
            kept.append(line);
    }
    lines = std::move(kept);
}

}  // namespace tavrel::songtext
