#pragma once

#include "chords/ChordDatabase.h"
#include "chords/DiagramBatch.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tavrel::chords {

// The chord library without its window: the loaded database with its family
// and tuning, the line chosen in it, the database the song uses, the song's
// chord names, the chords missing from the database and the page's diagrams.
//
// A load either succeeds or leaves everything as it was, so a missing
// database never leaves one database's name over another's chords.
class ChordLibrary {
public:
    // `dataFolder` holds the family folders ("6str", "4str") and ends in "/".
    explicit ChordLibrary(const QString &dataFolder);

    QString familyFolder(const QString &family) const;

    // ---- the loaded database ------------------------------------------------------
    const ChordDatabase &database() const { return m_db; }
    ChordDatabase &database() { return m_db; }
    // Family code of the loaded database ("6str", "4str"; empty before a load).
    const QString &family() const { return m_family; }
    // File name of the loaded database ("Chord.dat") and its full path.
    const QString &fileName() const { return m_fileName; }
    const QString &path() const { return m_path; }
    // Loads folder + file of the family and makes it current; nothing is
    // chosen in it afterwards. Throws, leaving everything as it was.
    void load(const QString &family, const QString &fileName);
    // Reads the current database again; nothing is chosen afterwards. Throws.
    void reload();

    // ---- the chosen line ------------------------------------------------------------
    // Row of the chosen database line, -1 when none.
    int chosenLine() const { return m_chosen; }
    // A row outside the lines chooses none.
    void chooseLine(int row);
    // Where `line` stands now that the database was read again: the line
    // itself, else the same chord (name and fingering) with its flag or
    // variation changed elsewhere; -1 when gone or `line` is empty.
    int findAgain(const QString &line) const;

    // ---- the song's database --------------------------------------------------------
    // The song's database from now on: its family, the item a saved song
    // records, and the file its page's diagrams come from (empty: none
    // installed of its family).
    void songUses(const QString &family, const QString &item, const QString &diagrams);
    // Nothing recorded yet: the song takes what the library shows.
    bool songChosen() const { return !m_song.family.isEmpty(); }
    const QString &songFamily() const { return m_song.family; }
    const QString &songItem() const { return m_song.item; }
    // The database the song's page shows diagrams of, as the header names it.
    const QString &songDiagramsItem() const { return m_song.diagrams.isEmpty() ? m_song.item : m_song.diagrams; }
    // The database the song's page draws from: the loaded one, the song's own
    // read beside it, or none when the song's is not there.
    const ChordDatabase *pageDatabase();

    // ---- the song's chords ----------------------------------------------------------
    const QStringList &songChordNames() const { return m_songChords; }
    void setSongChordNames(const QStringList &names);
    const QStringList &missingChords() const { return m_missing; }
    void setMissingChords(const QStringList &names);
    // The song's chords that the database its page draws from lacks, as the
    // page builder found them: that database (which the library need not be
    // showing) is what the list is about from now on.
    void setSongMissingChords(const QStringList &names);
    // The family and file name ("Chord.dat") of the database the missing
    // chords were found missing from; empty while no song named them.
    const QString &missingFamily() const { return m_missingFrom.family; }
    const QString &missingItem() const { return m_missingFrom.item; }
    // Drops the empty entries from the missing ones, and the chords just
    // added when they were added to the database the list is about: a chord
    // added to another is still missing where the song looks for it.
    void dropFromMissing(const QString &sixStringName, const QString &fourStringName);

    // ---- the page's diagrams --------------------------------------------------------
    DiagramBatch &pageDiagrams() { return m_page; }
    // Draws the page's diagrams of the song's chords and hands each to
    // `insert`, drawn for the capo's fret; the two values are the settings'
    // "Chord diagrams" and "Chord vars". Nothing when the song's database is
    // not there.
    void insertPageDiagrams(const QString &chordDiagrams, const QString &chordVars, const QStringList &extraChords,
                            int capo, const DiagramBatch::InsertDiagramsFn &insert);
    // Told of the lines of a database (its path) that a page left off
    // because they cannot be drawn.
    std::function<void(const QString &path, const QStringList &lines)> onUnreadable;

private:
    struct SongDatabase {
        QString family, item, diagrams;
    };

    QString m_dataFolder;
    ChordDatabase m_db;
    QString m_family;
    QString m_fileName;
    QString m_path;
    int m_chosen = -1;
    SongDatabase m_song;
    ChordDatabase m_songDb;  // the song's, while the library shows another
    QStringList m_songChords;
    QStringList m_missing;
    struct MissingFrom {
        QString family, item;
    } m_missingFrom;
    DiagramBatch m_page;
};

}  // namespace tavrel::chords
