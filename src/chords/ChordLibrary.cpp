#include "chords/ChordLibrary.h"

#include "chords/ChordDiagram.h"
#include "chords/ChordLine.h"
#include "platform/Error.h"

namespace tavrel::chords {

namespace {

// The song's chord names once reached the page through a text box, one a
// line; its reading of them is kept: no names is no lines, and a name is
// never split or joined differently from what a box would give back.
QStringList asLines(const QStringList &names) {
    const QString text = names.join(QLatin1Char('\n'));
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

}  // namespace

ChordLibrary::ChordLibrary(const QString &dataFolder) : m_dataFolder(dataFolder) {}

QString ChordLibrary::familyFolder(const QString &family) const { return m_dataFolder + family + '/'; }

void ChordLibrary::load(const QString &family, const QString &fileName) {
    if (ChordDatabase::stringCount(family) == 0)
        throw Error(QStringLiteral("\"%1\" is not an instrument family of the chord library.").arg(family));
    if (fileName.isEmpty())
        throw Error(QStringLiteral("No chord database is chosen."));
    const QString path = familyFolder(family) + fileName;
    // Every Open of a song switches here; its database is most often the one
    // already loaded, and reading it again would give the same lists.
    m_db.loadIfChanged(path);
    m_family = family;
    m_fileName = fileName;
    m_path = path;
    m_chosen = -1;
    m_page.createImage(m_family);
}

void ChordLibrary::reload() {
    if (m_path.isEmpty())
        throw Error(QStringLiteral("No chord database is chosen."));
    m_db.load(m_path);
    m_chosen = -1;
    m_page.createImage(m_family);
}

void ChordLibrary::chooseLine(int row) { m_chosen = row >= 0 && row < m_db.chordLines().size() ? row : -1; }

int ChordLibrary::findAgain(const QString &line) const {
    if (line.isEmpty())
        return -1;
    const QStringList &lines = m_db.chordLines();
    const qsizetype same = lines.indexOf(line);
    if (same >= 0)
        return static_cast<int>(same);
    const ChordLine was = ChordLine::readLast(line);
    for (int i = 0; i < lines.size(); ++i) {
        const ChordLine now = ChordLine::readLast(lines.at(i));
        if (now.Name == was.Name && now.values == was.values)
            return i;
    }
    return -1;
}

void ChordLibrary::songUses(const QString &family, const QString &item, const QString &diagrams) {
    m_song = SongDatabase{family, item, diagrams};
}

const ChordDatabase *ChordLibrary::pageDatabase() {
    // Before any song or choice, the page takes what the library shows.
    if (m_song.family.isEmpty())
        return &m_db;
    if (m_song.diagrams.isEmpty())
        return nullptr;
    const QString path = familyFolder(m_song.family) + m_song.diagrams;
    if (m_db.isLoaded() && m_db.crdsPath() == path)
        return &m_db;
    // The library shows a database made since; the song's own is read for
    // its page. Gone meanwhile, the page gets no diagrams of another.
    try {
        m_songDb.loadIfChanged(path);
    } catch (const Error &) {
        return nullptr;
    }
    return &m_songDb;
}

void ChordLibrary::setSongChordNames(const QStringList &names) { m_songChords = asLines(names); }

void ChordLibrary::setMissingChords(const QStringList &names) { m_missing = asLines(names); }

void ChordLibrary::setSongMissingChords(const QStringList &names) {
    setMissingChords(names);
    m_missingFrom = songChosen() ? MissingFrom{m_song.family, songDiagramsItem()} : MissingFrom{m_family, m_fileName};
}

void ChordLibrary::dropFromMissing(const QString &sixStringName, const QString &fourStringName) {
    const bool addedThere =
        m_missingFrom.item.isEmpty() || (m_missingFrom.family == m_family && m_missingFrom.item == m_fileName);
    for (qsizetype i = m_missing.size() - 1; i >= 0; --i) {
        const QString &l = m_missing.at(i);
        if (l.isEmpty() || (addedThere && (l == sixStringName || l == fourStringName)))
            m_missing.removeAt(i);
    }
}

void ChordLibrary::insertPageDiagrams(const QString &chordDiagrams, const QString &chordVars,
                                      const QStringList &extraChords, int capo,
                                      const DiagramBatch::InsertDiagramsFn &insert) {
    m_page.insertDiagram = insert;
    const ChordDatabase *db = pageDatabase();
    if (!db)
        return;
    if (m_page.pagePicture.size() != ChordDiagram::imageGeometry(db->family(), DiagramTarget::Page).size())
        m_page.createImage(db->family());
    m_page.insertChords(chordDiagrams, chordVars, m_songChords, extraChords, db->chordLines(), db->family(),
                           capo);
    if (!m_page.unreadable.isEmpty() && onUnreadable)
        onUnreadable(db->crdsPath(), m_page.unreadable);
}

}  // namespace tavrel::chords
