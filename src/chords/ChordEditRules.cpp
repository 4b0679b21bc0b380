/*
 * Holds the add, edit and database-creation dialogs' decisions as free functions over plain
 * strings and lists, so they run without a window. Chord lines are split and built through
 * ChordLine, the four-fret rule comes from ChordDatabase::checkFrets, and note names step through
 * NoteList. editLines is the central path: it checks the index and the name, records which names
 * would be left without a preferred line, and only when the frets pass does it clear the name's
 * other preferred flags and write the rebuilt line. The refusal texts are shared constants that
 * the dialogs show unchanged.
 */
#include "chords/ChordEditRules.h"

#include "chords/ChordDatabase.h"
#include "chords/ChordLine.h"
#include "chords/ChordLookup.h"
#include "chords/NoteList.h"
#include "platform/Error.h"

namespace tavrel::chords::ChordEditRules {


const QString MissingNotesMessage = QStringLiteral(
    "You have one or more\r\nnotes that are unselected.\r\n\r\nMake sure all strings have\r\na note selected and "
    "click\r\nthe Add to Database button again");
const QString EditMissingNotesMessage = QStringLiteral(
    "You have one or more\r\nnotes that are unselected.\r\n\r\nMake sure all strings have\r\na note selected and "
    "click\r\nOK again");
const QString NameTheChordMessage = QStringLiteral("You need to name the chord");
const QString NameTheDatabaseMessage = QStringLiteral("You need to name the database");
const QString StringsNeedValueMessage = QStringLiteral("One or more of the strings needs a value");
const QString DuplicateDatabaseMessage =
    QStringLiteral("There is already a database\n\rwith that name. Please\n\rgive it a different name.");
const QString DuplicateTuningMessage =
    QStringLiteral("There is already a tuning file\n\rwith that name. Please\n\rgive the database a different name.");
const QString CreateCaption = QStringLiteral("Sorry!");

// Only a count of exactly 4 picks the four-string example; any other count, 5 or 6 alike, gets the
// six-string one.
QString addHelpText(int strings) {
    const QString example =
        strings == 4 ? QStringLiteral("If the tab for the chord is 2220, place the\r\nfirst 2 in the left most box and "
                                      "progress to\r\nthe 0 into the right most box.")
                     : QStringLiteral("If the tab for the chord is 002220, place the\r\nfirst 0 in the left most box "
                                      "and progress to\r\nthe last 0 into the right most box.");
    return QStringLiteral("Enter the tab for the song in the edit\r\nboxes starting from the left to the right.\r\n") +
           example +
           QStringLiteral("\r\n\r\nIf you need more help, please go the the help\r\nfile and see the "
                          "\"How to use the Chord Editor\"");
}

QString noPreferredMessage(const QString &name) {
    return QStringLiteral("There are no preferred \"") + name + QStringLiteral("\" chords!") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("It will not show up on the finished lyric sheet without one.") +
           QStringLiteral("\r\n") + QStringLiteral("Go back to the list of chords and select one to be preferred.");
}

// With delay d and tuning {t1, t2}, the result is d + "," + octaveUp(t1) + "," + octaveUp(t2). An
// empty tuning returns d alone.
QString openStringNotes(const QString &delay, const QStringList &tuning) {
    QString notes = delay;
    for (const QString &t : tuning)
        notes += QLatin1Char(',') + NoteList::octaveUp(t);
    return notes;
}

QString stepNote(const QString &note, bool up) {
    const int i = NoteList::indexOf(note);
    // An empty name counts as unknown whatever indexOf returns for it. Going up from an unknown
    // name gives the list's first note, while going down throws.
    if (i < 0 || note.isEmpty()) {
        if (up)
            return NoteList::at(0);
        throw Error(QStringLiteral("\"%1\" is not a note name from E1 to G#7.").arg(note));
    }
    // Count is added before subtracting so the index never goes negative: index 0 stepped down
    // gives Count-1, the last note, and the last note stepped up wraps to 0.
    return NoteList::at(up ? (i + 1) % NoteList::Count : (i + NoteList::Count - 1) % NoteList::Count);
}

QStringList tuningFields(const QString &firstLine, int strings) {
    const QStringList fields = firstLine.split(QLatin1Char(','));
    QStringList out;
    // Fields past `strings` are dropped and missing ones come back empty: "E,A" with 4 strings
    // gives E, A, "", "".
    for (int k = 0; k < strings; ++k)
        out << (k < fields.size() ? fields.at(k) : QString());
    return out;
}

QString blankOnlyTwin(const QStringList &names, const QString &name) {
    // Strips every whitespace character, not only spaces, so tabs and line breaks count as blanks
    // too.
    auto bare = [](const QString &s) {
        QString out;
        for (const QChar c : s)
            if (!c.isSpace())
                out += c;
        return out;
    };
    const QString wanted = bare(name);
    // The exact spelling is skipped, so only a different spelling is returned; the first match in
    // list order wins.
    for (const QString &n : names)
        if (n != name && bare(n) == wanted)
            return n;
    return {};
}

QString blankOnlyMessage(const QString &name, const QString &stored) {
    return QStringLiteral("The chord name \"%1\" differs from the chord \"%2\" only by blanks.\r\n"
                          "Name it \"%2\", or give it a name of its own.")
        .arg(name, stored);
}

// Fields that do not parse, such as an empty one, are skipped. Since highest starts at 0 and the
// test is strict, an all-open set gives -1 and a tie keeps the earlier string: {"0","3","5","5"}
// gives 2.
int highestFretString(const QStringList &values) {
    int at = -1;
    int highest = 0;
    for (int k = 0; k < values.size(); ++k) {
        bool ok = false;
        const int fret = values.at(k).toInt(&ok);
        if (ok && fret > highest) {
            highest = fret;
            at = k;
        }
    }
    return at;
}

QString newChordLine(const QStringList &names, const QStringList &values, const QString &name) {
    const chords::FretCheck check = ChordDatabase::checkFrets(values);
    // count() matches names exactly. With two "Am" lines already stored, variation is 3 and the
    // flag is "0"; with none, variation is 1 and the flag is "1". build throws for a name it
    // cannot store.
    const int variation = 1 + static_cast<int>(names.count(name));
    return ChordLine::build(QString::number(check.highFret), values.join(QLatin1Char(',')), name,
                            variation == 1 ? QStringLiteral("1") : QStringLiteral("0"), QString::number(variation));
}

EditResult editLines(const QStringList &lines, int index, const QStringList &values, const QString &name,
                     bool preferred) {
    // Both checks throw before any result exists, so a bad index or name changes nothing.
    if (index < 0 || index >= lines.size())
        throw listIndexError(index);
    ChordLine::checkName(name);
    EditResult r;
    r.lines = lines;
    // Every other preferred line of the name, as the list stands now and
    // under the name being written, so a rename cannot leave two preferred.
    QList<int> others;
    for (int i = 0; i < lines.size(); ++i)
        if (i != index && ChordLine::firstName(lines.at(i)) == name &&
            ChordLine::firstPreferred(lines.at(i)) == QLatin1String("1"))
            others << i;
    // This is recorded before the fret check, so a refused edit still reports it.
    if (!preferred && others.isEmpty())
        r.namesWithoutPreferred << name;
    const QString oldName = ChordLine::firstName(lines.at(index));
    // Only a rename of a preferred line matters here. The old name is reported only when other
    // lines of it remain and none of them is preferred; if it was the name's only line, nothing is
    // reported.
    if (oldName != name && ChordLine::firstPreferred(lines.at(index)) == QLatin1String("1")) {
        bool keepsLines = false;
        bool keepsPreferred = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (i == index || ChordLine::firstName(lines.at(i)) != oldName)
                continue;
            keepsLines = true;
            keepsPreferred = keepsPreferred || ChordLine::firstPreferred(lines.at(i)) == QLatin1String("1");
        }
        if (keepsLines && !keepsPreferred)
            r.namesWithoutPreferred << oldName;
    }
    const chords::FretCheck check = ChordDatabase::checkFrets(values);
    // On refusal, lines is an unchanged copy, line stays empty and passes stays false.
    if (!check.passes)
        return r;
    r.passes = true;
    if (preferred) {
        for (const int i : others) {
            QString &l = r.lines[i];
            // Every line in others was chosen because firstPreferred returned "1", so a '>' exists
            // with a character after it; that character, the flag, becomes '0'.
            l[l.indexOf(QLatin1Char('>')) + 1] = QLatin1Char('0');
        }
    }
    // The variation comes from the old line, so an edit never renumbers; the high fret is
    // recomputed from the new values.
    const ChordLine old = ChordLine::readLast(lines.at(index));
    r.line = ChordLine::build(QString::number(check.highFret), values.join(QLatin1Char(',')), name,
                              preferred ? QStringLiteral("1") : QStringLiteral("0"), old.variation);
    r.lines[index] = r.line;
    return r;
}

int findWrittenLine(const QStringList &lines, const QString &line) {
    const qsizetype exact = lines.indexOf(line);
    if (exact >= 0)
        return static_cast<int>(exact);
    for (int i = 0; i < lines.size(); ++i)
        if (ChordLookup::sameTextAZ(lines.at(i), line))
            return i;
    return -1;
}

// Letter case is ignored, so "Chord.DAT" matches "chord.dat".
bool databaseExists(const QStringList &files, const QString &fileName) {
    for (const QString &f : files)
        if (f.compare(fileName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString typedDatabaseName(const QString &typed) {
    static const QString ext = QStringLiteral(".dat");
    // chopped drops the four extension characters: "Mine.DAT" gives "Mine", and "Mine.dat.dat"
    // loses only one, giving "Mine.dat".
    return typed.endsWith(ext, Qt::CaseInsensitive) ? typed.chopped(ext.size()) : typed;
}

}  // namespace tavrel::chords::ChordEditRules
