/*
 * Turns a song file's raw lines into the editor's body and header fields. open runs the steps in a
 * fixed order: trimLines, supplyDatabaseLine, takeHeader (which removes the header lines and
 * returns their values), findNoTagLyricLines, findStartEnd and findNoTagLines, and then applyInfo
 * builds the header. openRecent first maps ChordPro directives, then runs open and attaches the
 * dropped ones. Each step works on the lines as the step before left them, so moving a step
 * changes which lines the later ones see. The two substring tables in the anonymous namespace
 * decide which lines are wrapped as lyric lines and which are copied as they stand.
 */
#include "songtext/SongLoader.h"
#include "songtext/SongDatabase.h"

#include "songtext/Notation.h"
#include "songtext/TagTable.h"

#include <array>
#include <vector>

namespace tavrel::songtext {

// Appended when a file has no database line at index 6 or 7. It is a full directive, so takeHeader
// extracts it like a line the file held.
const QString SongLoader::DefaultDatabaseLine = QStringLiteral("{cdb:Chord.dat|6str}");

namespace {

// Any code point up to U+0020 counts as blank: the space and every control character, such as tab,
// carriage return and NUL.
inline bool isBlank(QChar c) { return c.unicode() <= 0x20; }

bool containsAny(const QString &line, const QStringList &texts)
{
    for (const QString &t : texts) {
        // Substring match: a text anywhere in the line counts, not only at its start.
        if (line.contains(t))
            return true;
    }
    return false;
}

// Removes the first occurrence of text, if any.
void removeFirst(QString &line, QLatin1StringView text)
{
    const qsizetype pos = line.indexOf(text);
    if (pos >= 0)
        line.remove(pos, text.size());
}

void replaceFirst(QString &line, QLatin1StringView from, QLatin1StringView to)
{
    const qsizetype pos = line.indexOf(from);
    if (pos >= 0)
        line.replace(pos, from.size(), to);
}

// A short capo line such as "{ca:2}" or "{ca: 3}" names only the fret; it is
// rewritten into the list's own spelling "{ca: Capo 2}".
QString rebuildShortCapo(const QString &line)
{
    const qsizetype pos = line.indexOf(notation::Capo);
    // Only short lines are rebuilt, measured from the tag to the line's end. "{ca:2}" is 6
    // characters and passes; "{ca: Capo 2}" is 12 and comes back unchanged, so a spelt-out capo is
    // not wrapped twice.
    if (pos < 0 || line.size() - pos >= 10)
        return line;
    // Skips four characters from the tag's start. For "{ca:2}" this leaves "2}"; the brace goes
    // and "{ca: Capo 2}" is returned, whose value "Capo 2" capoFromText matches to fret 2.
    QString rest = trimControl(line.mid(pos + 4));
    const qsizetype brace = rest.lastIndexOf(u'}');
    if (brace >= 0)
        rest.remove(brace, 1);
    rest = trimControl(rest);
    return QStringLiteral("{ca: Capo ") + rest + u'}';
}

// The value of a header directive: what follows the tag, without the closing
// brace. Taken from the tag itself rather than from a fixed column, so a line
// with leading or trailing spaces still gives the right value.
QString headerValue(const QString &line, const QString &tag, bool trim)
{
    const qsizetype pos = line.indexOf(tag);
    // Trailing blanks go before the brace is looked for, so a line ending in "} " still loses its
    // brace.
    QString value = trimRightControl(line.mid(pos + tag.size()));
    if (value.endsWith(u'}'))
        value.chop(1);
    return trim ? trimControl(value) : value;
}

QString databaseValue(QString value)
{
    // Commas, spaces and dashes go first, so "G-C-E-A" and "G, C, E, A" both become "GCEA" and
    // then "GCEA.dat|4str". A value matching none of the three names is returned cleaned, so "Open
    // D.dat|6str" becomes "OpenD.dat|6str".
    value.remove(u',').remove(u' ').remove(u'-');
    if (value == QLatin1String("GCEA"))
        return QStringLiteral("GCEA.dat|4str");
    if (value == QLatin1String("DGBE"))
        return QStringLiteral("DGBE.dat|4str");
    if (value == QLatin1String("GCEALowG"))
        return QStringLiteral("GCEALow.dat|4str");
    return value;
}

const QStringList &keepUnwrapped()
{
    // A line containing any of these texts is not wrapped as a lyric line. Matching is by
    // substring, so any line with "|", "]" or "---" stays as it is, and so does a lyric that
    // merely contains a word such as "verse".
    static const QStringList texts = {
        notation::StartOfVerse,        notation::EndOfVerse,        notation::StartOfChorus,
        notation::EndOfChorus,        notation::StartOfBridge,        notation::EndOfBridge,
        notation::StartOfTab,        notation::EndOfTab,        notation::StartOfChordVariations,
        notation::EndOfChordVariations,        QStringLiteral("cv:"),          QStringLiteral("]"),
        QStringLiteral("{c:Verse"),     QStringLiteral("Bridge"),       QStringLiteral("Chorus"),
        QStringLiteral("Verse"),        QStringLiteral("Refrain"),      QStringLiteral("bridge"),
        QStringLiteral("chorus"),       QStringLiteral("verse"),        QStringLiteral("refrain"),
        QStringLiteral("{c:Bridge"),    QStringLiteral("{c:Chorus"),    QStringLiteral("{c:Refrain"),
        notation::Comment,    QStringLiteral("Intro"),        QStringLiteral("Outro"),
        QStringLiteral("intro"),        QStringLiteral("outro"),        notation::IntroLabel,
        notation::OutroLabel,     notation::ChordLine,         notation::LyricLine,
        QStringLiteral("|"),            QStringLiteral("---"),
        QStringLiteral("{c:aLead"),     QStringLiteral("{c:pre-chorus"), QStringLiteral("{c:pre chorus"),
        QStringLiteral("{c:prechorus"), QStringLiteral("{c:Pre-Chorus"), QStringLiteral("{c:Pre Chorus"),
        QStringLiteral("{c:PreChorus"), QStringLiteral("{c:;line"),
    };
    return texts;
}

const QStringList &copiedAsTheyStand()
{
    // Lines containing any of these texts are copied unchanged by findNoTagLines; "[" alone covers
    // every line that carries a bracketed chord.
    static const QStringList texts = {
        QStringLiteral("{c:Chorus"),  QStringLiteral("{c:Verse"),   notation::IntroLabel,
        QStringLiteral("{sov"),       QStringLiteral("{eov"),       QStringLiteral("{soc"),
        QStringLiteral("{eoc"),       QStringLiteral("{sob"),       QStringLiteral("{eob"),
        notation::OutroLabel,   QStringLiteral("{c:Bridge"),  QStringLiteral("{c:Refrain"),
        QStringLiteral("{c:Pre-Chorus"), QStringLiteral("{c:;line"), QStringLiteral("["),
        QStringLiteral("comment:"),   QStringLiteral("ll:"),        QStringLiteral("cl:"),
    };
    return texts;
}

}  // namespace

QString trimRightControl(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && isBlank(s[end - 1]))
        --end;
    // Returns s itself when nothing was trimmed, so the common case builds no new string.
    return end == s.size() ? s : s.left(end);
}

QString trimControl(const QString &s)
{
    qsizetype begin = 0;
    // An all-blank input is emptied by the right trim, so the left loop then does not run.
    const QString right = trimRightControl(s);
    while (begin < right.size() && isBlank(right[begin]))
        ++begin;
    return begin == 0 ? right : right.mid(begin);
}

void SongLoader::trimLines(QStringList &lines)
{
    for (QString &line : lines) {
        // Only lines ending in a blank are rebuilt; the rest are left as they are.
        if (!line.isEmpty() && isBlank(line.back()))
            line = trimRightControl(line);
    }
}

void SongLoader::supplyDatabaseLine(QStringList &lines)
{
    const QString tag = headerTag(HeaderTag::Database);
    // Only positions 6 and 7 are checked. A database line elsewhere still gets the default
    // appended below it, but takeHeader keeps the topmost line of a tag, so the file's own value
    // wins and the appended line is consumed with it.
    const bool at6 = lines.size() > 6 && lines[6].startsWith(tag);
    const bool at7 = lines.size() > 7 && lines[7].startsWith(tag);
    if (!at6 && !at7)
        lines.append(DefaultDatabaseLine);
}

FoundHeader SongLoader::takeHeader(QStringList &lines)
{
    FoundHeader info;
    // One slot per HeaderTag, indexed by its value; an empty slot means the tag was not seen.
    std::array<std::optional<QString>, 8> found;
    // Lines are consumed by the tags in their table order; a line taken by an
    // earlier tag is gone for the later ones. The topmost line of a tag wins.
    std::vector<bool> consumed(static_cast<size_t>(lines.size()), false);
    for (int t = 0; t < HeaderTags.count; ++t) {
        const auto which = static_cast<HeaderTag>(t);
        const QString tag = headerTag(which);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // Each of the eight tags rescans every line, which keeps the step linear in the line
            // count.
            if (consumed[static_cast<size_t>(i)] || !lines[i].contains(tag))
                continue;
            consumed[static_cast<size_t>(i)] = true;
            // A later line whose tag was already found is still consumed, so duplicate header
            // lines are dropped from the body rather than kept as text.
            if (found[static_cast<size_t>(t)])
                continue;
            // Only the capo line is rewritten first, so a short "{ca:2}" yields "Capo 2" as its
            // value.
            const QString line = which == HeaderTag::Capo ? rebuildShortCapo(lines[i]) : lines[i];
            // Every field except the database is trimmed on both ends; the database keeps its
            // leading blanks for databaseAsWritten.
            found[static_cast<size_t>(t)] = headerValue(line, tag, which != HeaderTag::Database);
        }
    }
    QStringList kept;
    kept.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!consumed[static_cast<size_t>(i)])
            kept.append(lines[i]);
    }
    // The body keeps the unconsumed lines in their original order.
    lines = std::move(kept);

    auto text = [&](HeaderTag t) { return found[static_cast<size_t>(t)].value_or(QString()); };
    info.header.title = text(HeaderTag::Title);
    info.header.author = text(HeaderTag::Author);
    info.header.key = text(HeaderTag::Key);
    info.header.copyright = text(HeaderTag::Copyright);
    info.header.tempo = text(HeaderTag::Tempo);
    info.header.ccli = text(HeaderTag::CCLI);
    if (const auto &capo = found[static_cast<size_t>(HeaderTag::Capo)]) {
        info.capo = *capo;
        info.capoFound = true;
    }
    if (const auto &db = found[static_cast<size_t>(HeaderTag::Database)]) {
        // database holds the cleaned form used to choose the library file; databaseAsWritten keeps
        // the spelling the file used.
        info.database = databaseValue(*db);
        info.databaseAsWritten = *db;
    }
    return info;
}

void SongLoader::findNoTagLyricLines(QStringList &lines)
{
    const QStringList &keep = keepUnwrapped();
    for (QString &line : lines) {
        // Empty lines stay empty, so blank spacing survives. Every other line without a kept text
        // is wrapped in notation::LyricLine and a closing brace.
        if (line.isEmpty() || containsAny(line, keep))
            continue;
        line = notation::LyricLine + line + u'}';
    }
}

void SongLoader::findStartEnd(QStringList &lines)
{
    const QLatin1StringView solb = notation::StartOfLyricBlock;
    const QLatin1StringView eolb = notation::EndOfLyricBlock;
    bool inBlock = false;
    // Walks from the bottom up: an end marker turns inBlock on for itself and for each line above
    // it until a start marker turns it off, so block membership is known without looking ahead. A
    // line holding both markers counts as a start, and an end with no start above it keeps the
    // flag on up to the first line.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        QString &line = lines[i];
        if (line.contains(solb))
            inBlock = false;
        else if (line.contains(eolb))
            inBlock = true;
        if (inBlock) {
            // Inside a block the wrapping is taken back: the first lyric-line prefix and the first
            // closing brace are removed.
            removeFirst(line, notation::LyricLine);
            removeFirst(line, QLatin1StringView("}"));
        } else {
            // Outside a block only the literal "{ll:{solb}" is replaced by the start marker; the
            // pass below also turns "{solb}}" into the start marker.
            replaceFirst(line, QLatin1StringView("{ll:{solb}"), notation::StartOfLyricBlock);
        }
    }
    for (QString &line : lines)
        replaceFirst(line, QLatin1StringView("{solb}}"), notation::StartOfLyricBlock);
}

QStringList SongLoader::findNoTagLines(const QStringList &lines)
{
    // Each block starter is paired with its end marker. Lines are tested with startsWith, so a
    // marker further inside a line does not open a block.
    static const std::array<std::pair<QString, QString>, 3> blocks = {{
        {notation::StartOfChordVariations, notation::EndOfChordVariations},
        {notation::StartOfTab, notation::EndOfTab},
        {notation::StartOfLyricBlock, notation::EndOfLyricBlock},
    }};
    const QStringList &copied = copiedAsTheyStand();
    QStringList out;
    out.reserve(lines.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines[i];
        // Empty and copied lines are checked before block starts. A start line that also contains
        // a copied text such as "[" is therefore copied on its own, and its following lines are
        // judged one by one.
        if (line.isEmpty() || containsAny(line, copied)) {
            out.append(line);
            ++i;
            continue;
        }
        const QString *end = nullptr;
        for (const auto &[start, stop] : blocks) {
            if (line.startsWith(start)) {
                end = &stop;
                break;
            }
        }
        // Any other line is wrapped as a lyric line.
        if (!end) {
            out.append(notation::LyricLine + line + u'}');
            ++i;
            continue;
        }
        // An unterminated block runs to the end of the song.
        out.append(line);
        ++i;
        // Lines inside the block, and the end line itself, are copied unchanged and are not
        // checked against the tables.
        while (i < lines.size()) {
            out.append(lines[i]);
            if (lines[i++].startsWith(*end))
                break;
        }
    }
    return out;
}

SongHeader SongLoader::applyInfo(const FoundHeader &info, const SongHeader &base)
{
    SongHeader h = info.header;
    // A capo text equal to no list item gives none chosen. With no capo line the base's capo is
    // kept, which for open is the default 0 of SongHeader{}.
    h.capo = info.capoFound ? capoFromText(info.capo) : base.capo;
    return h;
}

LoadedSong SongLoader::open(QStringList lines)
{
    // Trimming comes first so header values and wrapped lines carry no trailing blanks. The
    // database line must exist before takeHeader consumes it.
    trimLines(lines);
    supplyDatabaseLine(lines);
    const FoundHeader info = takeHeader(lines);
    findNoTagLyricLines(lines);
    findStartEnd(lines);
    // dropped stays empty here; only openRecent fills it.
    return LoadedSong{findNoTagLines(lines), applyInfo(info, SongHeader{}), info.database, {},
                      info.databaseAsWritten};
}

LoadedSong SongLoader::openRecent(QStringList lines)
{
    // The song must come out of the list as it comes out of Open: a capo
    // left over from the song before, or lines left unwrapped that a later
    // Format rewrites unasked, would be written into the file by the next Save.
    QList<DroppedDirective> dropped = ChordProDirectives::map(lines, ChordProDirectives::Source::SongFile);
    // open runs on the mapped lines, so the replaced spellings reach takeHeader and the wrapping
    // steps.
    LoadedSong song = open(std::move(lines));
    song.dropped = std::move(dropped);
    return song;
}

SongLoader::DatabaseChoice SongLoader::splitDatabase(const QString &crdDb)
{
    SongDatabase split = SongDatabase::fromValue(crdDb);
    return DatabaseChoice{std::move(split.name), std::move(split.family)};
}

QString SongLoader::cleanedDatabaseName(const QString &name)
{
    // Cleans first, so "G-C-E-A" reaches the split as "GCEA.dat|4str".
    return splitDatabase(databaseValue(name)).database;
}

}  // namespace tavrel::songtext
