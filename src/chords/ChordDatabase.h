#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

namespace tavrel::chords {

// What the four-fret rule says of a chord's values.
struct FretCheck {
    bool passes = false;  // false: the fretted values span four frets or more
    int highFret = 0;     // the largest fretted value
};

// One loaded chord database and the tuning beside it. Lines are held sorted
// by name with the names in a list of their own, item for item; every change
// writes the whole file from the loaded lines and loads it again, so the
// file, the two lists and the tuning never drift apart.
class ChordDatabase {
public:
    // Messages of the writers when the four-fret rule refuses a chord.
    static const QString FourFretCreateMessage;  // database creation
    static const QString FourFretEditMessage;    // edit dialog
    static const QString FourFretAddMessage;     // add dialogs

    // Names of a family folder's databases, for platform::listFiles: names
    // ending in ".dat" in any letter case, so neither a tuning file
    // ("Open.dat.note") nor a half-written temporary ("Open.dat.Ab12Cd") is
    // ever offered as a database.
    static const QString DatabasePattern;

    // The highest fret a writer accepts: as far as the longest fretboards
    // reach. Stored lines beyond it are still read, drawn and played.
    static constexpr int HighestFret = 24;

    // "6str" -> 6, "4str" -> 4, anything else 0.
    static int stringCount(const QString &family);
    // The four characters before the last "/" of a database path.
    static QString familyOf(const QString &crdsPath);
    // The database path with the extension of its file name replaced by ".note".
    static QString tuningPath(const QString &crdsPath);

    // Ordinal, case-sensitive order of two lines by their first-reader names,
    // and of two names: -1, 0 or 1.
    static int compareChordLines(const QString &a, const QString &b);
    static int compareNames(const QString &a, const QString &b);
    // Stable sort by compareChordLines: a name's lines keep their file order.
    static void sortChordLines(QStringList &lines);

    // Four-fret rule over a line's values: the fretted ones (neither "X", "0"
    // nor empty) must lie within three frets of each other. Open strings
    // alone pass with highFret 0. Throws when no string is played (every
    // value "X" or empty), or when one is not a fret from 1 to HighestFret.
    static FretCheck checkFrets(const QStringList &values);
    // One string's value as checkFrets takes it ("X", "0", empty or a fret
    // from 1 to HighestFret), refused with the same error; a dialog tells
    // that way which of its boxes holds the value.
    static void checkValue(const QString &value);
    // A tuning note a new database may have: a NoteList name that is still
    // one an octave up, as the library plays and draws it. Throws.
    static void checkTuningNote(const QString &note);

    // Loads, sorts and reads the tuning; the database and tuning held so far
    // stay as they were unless everything succeeds. Throws tavrel::Error.
    void load(const QString &crdsPath);
    // The same, unless `crdsPath` is the database loaded last and neither it
    // nor its tuning file has been written, replaced or removed since (size,
    // modification and change times as they were when it was read). True
    // when the files were read.
    bool loadIfChanged(const QString &crdsPath);
    // Reads the tuning of the loaded database again; on failure the tuning
    // held so far stays.
    void reloadTuning();
    // Reads the tuning file of a database for the given family; throws on a
    // missing or empty file, a missing string or a note outside NoteList.
    static QStringList readTuning(const QString &crdsPath, const QString &family);

    bool isLoaded() const { return !m_crdsPath.isEmpty(); }
    const QString &crdsPath() const { return m_crdsPath; }
    const QString &family() const { return m_instStr; }
    const QStringList &chordLines() const { return m_lines; }
    const QStringList &chordNames() const { return m_names; }
    // Per string, leftmost first: the tuning raised an octave and its indexes.
    const QStringList &tuningNames() const { return m_tuningNames; }
    const QVector<int> &tuningIndexes() const { return m_tuningIndexes; }

    // The note column k (1 = leftmost) sounds with value v and the capo: empty
    // for a muted string. Throws a conversion error for a bad value, and past
    // the end of NoteList an error naming the chord, the capo and the string.
    QString soundingNote(int column, const QString &value, int capo, const QString &chordName = {}) const;

    // Writers. Each returns false, writing nothing, when the four-fret rule
    // refuses the values; otherwise the file is rewritten whole and reloaded.
    // A failed write or reload leaves the file and the loaded lists unchanged.

    // A new line: preferred exactly when it is the first of its name.
    bool addChord(const QStringList &values, const QString &name);
    // Replaces line `index` of chordLines, keeping its variation number.
    bool editChord(int index, const QStringList &values, const QString &name, bool preferred);
    void deleteChord(int index);
    // Writes `lines` as the whole file and reads it back. Refused (an Error of
    // class ChangedOutsideClass) when the file was written by someone else
    // since it was read: read it again first.
    void writeAndReload(const QStringList &lines);
    static const QString ChangedOutsideClass;

    // A new database holding one preferred line with variation "1", and its
    // tuning file beside it. Neither file may exist yet.
    static bool createDatabase(const QString &crdsPath, const QStringList &values,
                               const QString &name, const QStringList &tuning);

private:
    void checkIndex(int index) const;
    // sortChordLines, giving the lines' names in the sorted order too.
    static void sortWithNames(QStringList &lines, QStringList &names);

    // What a file looked like when it was last read.
    struct FileStamp {
        bool exists = false;
        qint64 size = -1;
        qint64 modified = 0, changed = 0;  // ms since the epoch
        bool operator==(const FileStamp &) const = default;
    };
    static FileStamp stampOf(const QString &path);
    FileStamp m_datStamp, m_tuningStamp;

    QString m_crdsPath;
    QString m_instStr;
    QStringList m_lines;
    QStringList m_names;
    QStringList m_tuningNames;
    QVector<int> m_tuningIndexes;
};

}  // namespace tavrel::chords
