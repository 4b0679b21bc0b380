#include "chords/ChordDatabase.h"

#include "chords/ChordLine.h"
#include "chords/NoteList.h"
#include "platform/Error.h"
#include "platform/LineFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <climits>
#include <numeric>
#include <vector>

namespace tavrel::chords {

using platform::LineFile;

const QString ChordDatabase::DatabasePattern = QStringLiteral("*.dat");
const QString ChordDatabase::ChangedOutsideClass = QStringLiteral("EChangedOutside");

const QString ChordDatabase::FourFretCreateMessage =
    QStringLiteral("You have exceded the four fret\rstretch. Please enter another.");
const QString ChordDatabase::FourFretEditMessage =
    QStringLiteral("You have exceded the four fret\r\nstretch. Please enter another.");
const QString ChordDatabase::FourFretAddMessage =
    QStringLiteral("You have exceded the four fret\r\nstretch. Check the string values.");

namespace {

// A fret number is plain decimal digits within the frets an instrument has;
// anything else would draw and play wrongly later, so it is refused where it
// is written, in words that say what a string may hold.
int fretNumber(const QString &value) {
    bool ok = false;
    const int fret = value.toInt(&ok);
    if (!ok || fret < 1 || fret > ChordDatabase::HighestFret || value.startsWith(QLatin1Char('+')))
        throw Error(QStringLiteral("\"%1\" is not a string value: a string is \"X\" (not played), "
                                   "\"0\" (open) or a fret from 1 to %2.")
                        .arg(value)
                        .arg(ChordDatabase::HighestFret),
                    QStringLiteral("EConvertError"));
    return fret;
}

}  // namespace

int ChordDatabase::stringCount(const QString &family) {
    if (family == QLatin1String("6str"))
        return 6;
    if (family == QLatin1String("4str"))
        return 4;
    return 0;
}

QString ChordDatabase::familyOf(const QString &crdsPath) {
    const qsizetype slash = crdsPath.lastIndexOf(QLatin1Char('/'));
    if (slash < 4)
        return {};
    return crdsPath.mid(slash - 4, 4);
}

QString ChordDatabase::tuningPath(const QString &crdsPath) {
    // Only the file name's own extension changes: a folder or a name that
    // holds ".dat" elsewhere must not send the reader to another file.
    const qsizetype slash = crdsPath.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = crdsPath.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > slash ? crdsPath.left(dot) : crdsPath;
    return stem + QStringLiteral(".note");
}

int ChordDatabase::compareNames(const QString &a, const QString &b) {
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int ChordDatabase::compareChordLines(const QString &a, const QString &b) {
    return compareNames(ChordLine::firstName(a), ChordLine::firstName(b));
}

void ChordDatabase::sortChordLines(QStringList &lines) {
    QStringList names;
    sortWithNames(lines, names);
}

void ChordDatabase::sortWithNames(QStringList &lines, QStringList &names) {
    // Keys are taken once, and are the names list afterwards; a stable sort
    // keeps a name's lines in file order, which is the order their variations
    // were written in.
    QStringList keys;
    keys.reserve(lines.size());
    for (const QString &l : lines)
        keys.append(ChordLine::firstName(l));
    // Databases are mostly stored in order (the shipped ones are; a chord
    // just added is one line out of place): then nothing moves.
    bool inOrder = true;
    for (qsizetype i = 1; inOrder && i < keys.size(); ++i)
        inOrder = compareNames(keys.at(i - 1), keys.at(i)) <= 0;
    if (inOrder) {
        names.swap(keys);
        return;
    }
    std::vector<qsizetype> order(static_cast<size_t>(keys.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](qsizetype a, qsizetype b) { return compareNames(keys.at(a), keys.at(b)) < 0; });
    QStringList sorted;
    QStringList sortedNames;
    sorted.reserve(lines.size());
    sortedNames.reserve(lines.size());
    for (const qsizetype i : order) {
        sorted.append(lines.at(i));
        sortedNames.append(keys.at(i));
    }
    lines.swap(sorted);
    names.swap(sortedNames);
}

void ChordDatabase::checkValue(const QString &value) {
    if (!value.isEmpty() && value != QLatin1String("X") && value != QLatin1String("0"))
        fretNumber(value);
}

void ChordDatabase::checkTuningNote(const QString &note) {
    if (note.isEmpty() || NoteList::indexOf(note) < 0)
        throw Error(QStringLiteral("The tuning note \"%1\" is not a note name from E1 to G#7.").arg(note));
    if (NoteList::indexOf(NoteList::octaveUp(note)) < 0)
        throw Error(QStringLiteral("The tuning note \"%1\" is too high: an octave up it would pass G#7, "
                                   "the highest note that can be played.")
                        .arg(note));
}

FretCheck ChordDatabase::checkFrets(const QStringList &values) {
    std::vector<int> frets;
    bool open = false;
    for (const QString &v : values) {
        if (v == QLatin1String("0"))
            open = true;
        if (v.isEmpty() || v == QLatin1String("X") || v == QLatin1String("0"))
            continue;
        frets.push_back(fretNumber(v));
    }
    // The tonic of an open tuning is every string open: a chord with no dot
    // in its diagram. A line with no string played at all is no chord.
    if (frets.empty()) {
        if (!open)
            throw Error(QStringLiteral("A chord needs at least one open or fretted string."));
        FretCheck check;
        check.passes = true;
        return check;
    }
    const auto [low, high] = std::minmax_element(frets.begin(), frets.end());
    FretCheck check;
    check.highFret = *high;
    check.passes = *low - *high >= -3;
    return check;
}

QStringList ChordDatabase::readTuning(const QString &crdsPath, const QString &family) {
    const int strings = stringCount(family);
    const QString path = tuningPath(crdsPath);
    const QStringList lines = LineFile::load(path);
    if (lines.isEmpty())
        throw Error(QStringLiteral("The tuning file \"%1\" is empty.").arg(QDir::toNativeSeparators(path)));
    const QStringList fields = lines.first().split(QLatin1Char(','));
    QStringList raised;
    for (int k = 0; k < strings; ++k) {
        const QString note = k < fields.size() ? fields.at(k).trimmed() : QString();
        if (note.isEmpty() || NoteList::indexOf(note) < 0)
            throw Error(QStringLiteral("The tuning file \"%1\" gives string %2 the note \"%3\", which is "
                                       "not a note name from E1 to G#7.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(k + 1)
                            .arg(note));
        const QString up = NoteList::octaveUp(note).toUpper();
        if (NoteList::indexOf(up) < 0)
            throw Error(QStringLiteral("The tuning file \"%1\" gives string %2 the note \"%3\", which is "
                                       "too high to be played.")
                            .arg(QDir::toNativeSeparators(path))
                            .arg(k + 1)
                            .arg(note));
        raised.append(up);
    }
    return raised;
}

ChordDatabase::FileStamp ChordDatabase::stampOf(const QString &path) {
    const QFileInfo info(path);
    FileStamp s;
    s.exists = info.exists();
    if (s.exists) {
        s.size = info.size();
        s.modified = info.lastModified().toMSecsSinceEpoch();
        // The change time moves on every write and rename, and no tool sets it back.
        s.changed = info.metadataChangeTime().toMSecsSinceEpoch();
    }
    return s;
}

bool ChordDatabase::loadIfChanged(const QString &crdsPath) {
    if (!m_crdsPath.isEmpty() && crdsPath == m_crdsPath && m_datStamp.exists &&
        stampOf(crdsPath) == m_datStamp && stampOf(tuningPath(crdsPath)) == m_tuningStamp)
        return false;
    load(crdsPath);
    return true;
}

void ChordDatabase::load(const QString &crdsPath) {
    // Taken before reading: a write while the files are read shows as a
    // change next time rather than being missed.
    const FileStamp datStamp = stampOf(crdsPath);
    const FileStamp tuningStamp = stampOf(tuningPath(crdsPath));
    // Everything is read into temporaries first: a missing or bad file, or a
    // bad tuning, must leave the database in use untouched.
    QStringList lines = LineFile::load(crdsPath);
    QStringList names;
    sortWithNames(lines, names);
    const QString family = familyOf(crdsPath);
    const bool knownFamily = stringCount(family) > 0;
    QStringList tuningNames;
    QVector<int> tuningIndexes;
    if (knownFamily) {
        tuningNames = readTuning(crdsPath, family);
        for (const QString &n : tuningNames)
            tuningIndexes.append(NoteList::indexOf(n));
    }
    m_crdsPath = crdsPath;
    m_instStr = family;
    m_lines.swap(lines);
    m_names.swap(names);
    m_datStamp = datStamp;
    // Another family text keeps the tuning of the previous load.
    if (knownFamily) {
        m_tuningNames.swap(tuningNames);
        m_tuningIndexes.swap(tuningIndexes);
        m_tuningStamp = tuningStamp;
    } else {
        m_datStamp = FileStamp{};  // its tuning was not read: never taken as unchanged
    }
}

void ChordDatabase::reloadTuning() {
    if (stringCount(m_instStr) == 0)
        return;
    QStringList names = readTuning(m_crdsPath, m_instStr);
    QVector<int> indexes;
    for (const QString &n : names)
        indexes.append(NoteList::indexOf(n));
    m_tuningNames.swap(names);
    m_tuningIndexes.swap(indexes);
}

QString ChordDatabase::soundingNote(int column, const QString &value, int capo, const QString &chordName) const {
    if (value == QLatin1String("X"))
        return {};
    if (column < 1 || column > m_tuningIndexes.size())
        throw listIndexError(column - 1);
    const int fret = lineNumber(value);
    // Fret and capo come from files and may be any int: add them exactly.
    const qint64 index = qint64(m_tuningIndexes.at(column - 1)) + fret + capo;
    if (index >= NoteList::Count) {
        // Strings are counted from the highest-pitched side, as players do:
        // the rightmost column is string 1.
        const qsizetype string = m_tuningIndexes.size() - column + 1;
        throw Error(QStringLiteral("The chord \"%1\" cannot be played with Capo %2:\r\n"
                                   "string %3 (fret %4) would sound above %5,\r\n"
                                   "the highest note the program knows.")
                        .arg(chordName)
                        .arg(capo)
                        .arg(string)
                        .arg(value, NoteList::names().constLast()));
    }
    if (index < 0)
        throw listIndexError(int(std::max<qint64>(index, INT_MIN)));
    return NoteList::at(int(index));
}

void ChordDatabase::checkIndex(int index) const {
    if (index < 0 || index >= m_lines.size())
        throw listIndexError(index);
}

void ChordDatabase::writeAndReload(const QStringList &lines) {
    if (!isLoaded())
        throw Error(QStringLiteral("No chord database is loaded."));
    // Another program (or a second copy of this one) may have written the
    // file since it was read: the lines in memory would throw its changes
    // away. A file that is gone is written again whole, losing nothing.
    if (m_datStamp.exists) {
        const FileStamp now = stampOf(m_crdsPath);
        if (now.exists && !(now == m_datStamp))
            throw Error(QStringLiteral("The chord database \"%1\" was changed by another program since it "
                                       "was read. Nothing was written; read it again and repeat the change.")
                            .arg(QFileInfo(m_crdsPath).fileName()),
                        ChangedOutsideClass);
    }
    QFile original(m_crdsPath);
    const bool hadFile = original.open(QIODevice::ReadOnly);
    const QByteArray before = hadFile ? original.readAll() : QByteArray();
    original.close();

    LineFile::save(m_crdsPath, lines);
    try {
        load(m_crdsPath);
    } catch (...) {
        // The lists still hold the old database; put the old file back too.
        try {
            if (hadFile) {
                LineFile::writeWhole(m_crdsPath, before);
                // The file holds again what the lists were read from: our own
                // restore is not another program's change.
                m_datStamp = stampOf(m_crdsPath);
            }
        } catch (...) {
        }
        throw;
    }
}

bool ChordDatabase::addChord(const QStringList &values, const QString &name) {
    ChordLine::checkName(name);
    const FretCheck check = checkFrets(values);
    if (!check.passes)
        return false;
    const int variation = 1 + static_cast<int>(m_names.count(name));
    const QString line =
        ChordLine::build(QString::number(check.highFret), values.join(QLatin1Char(',')), name,
                         variation == 1 ? QStringLiteral("1") : QStringLiteral("0"),
                         QString::number(variation));
    QStringList lines = m_lines;
    lines.append(line);
    writeAndReload(lines);
    return true;
}

bool ChordDatabase::editChord(int index, const QStringList &values, const QString &name, bool preferred) {
    checkIndex(index);
    ChordLine::checkName(name);
    const FretCheck check = checkFrets(values);
    if (!check.passes)
        return false;
    const ChordLine old = ChordLine::readLast(m_lines.at(index));
    QStringList lines = m_lines;
    lines[index] = ChordLine::build(QString::number(check.highFret), values.join(QLatin1Char(',')), name,
                                    preferred ? QStringLiteral("1") : QStringLiteral("0"), old.variation);
    writeAndReload(lines);
    return true;
}

void ChordDatabase::deleteChord(int index) {
    checkIndex(index);
    QStringList lines = m_lines;
    lines.removeAt(index);
    writeAndReload(lines);
}

bool ChordDatabase::createDatabase(const QString &crdsPath, const QStringList &values, const QString &name,
                                   const QStringList &tuning) {
    ChordLine::checkName(name);
    const FretCheck check = checkFrets(values);
    if (!check.passes)
        return false;
    for (const QString &note : tuning)
        checkTuningNote(note);
    for (const QString &path : {crdsPath, tuningPath(crdsPath)})
        if (QFileInfo::exists(path))
            throw Error(QStringLiteral("\"%1\" already exists.").arg(QDir::toNativeSeparators(path)));
    // The first line is its name's first variation, numbered as an added
    // first chord is, so the next chord of that name is variation 2.
    const QString line = ChordLine::build(QString::number(check.highFret), values.join(QLatin1Char(',')),
                                          name, QStringLiteral("1"), QStringLiteral("1"));
    LineFile::save(crdsPath, {line});
    try {
        LineFile::save(tuningPath(crdsPath), {tuning.join(QLatin1Char(','))});
    } catch (...) {
        // A database without its tuning cannot be loaded; do not leave one.
        QFile::remove(crdsPath);
        throw;
    }
    return true;
}

}  // namespace tavrel::chords
