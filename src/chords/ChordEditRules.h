#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::chords {

// What the add, edit and database creation dialogs decide without a window.
namespace ChordEditRules {

// Texts of the dialogs' refusals, byte for byte as the user has always seen them.
extern const QString MissingNotesMessage;
extern const QString EditMissingNotesMessage;  // the edit dialog's, which has no Add button
extern const QString NameTheChordMessage;
extern const QString NameTheDatabaseMessage;
extern const QString StringsNeedValueMessage;
extern const QString DuplicateDatabaseMessage;
extern const QString DuplicateTuningMessage;
extern const QString CreateCaption;  // caption of the four-fret box of database creation

// The help texts of the two add dialogs.
QString addHelpText(int strings);

// The message when a chord is edited without leaving a preferred line for its name.
QString noPreferredMessage(const QString &name);

// Open strings played one after another: the delay, then every tuning note an
// octave higher, leftmost string first.
QString openStringNotes(const QString &delay, const QStringList &tuning);

// One half step up or down the note list, wrapping at either end. A name not
// in the list goes to "E1" upwards and is refused downwards.
QString stepNote(const QString &note, bool up);

// The first line of a tuning file split into `strings` note names; missing
// fields are empty.
QStringList tuningFields(const QString &firstLine, int strings);

// A name that differs from one of `names` only by blanks ("Am 7" beside
// "Am7"): that stored name, else "". Songs never use such a second spelling.
QString blankOnlyTwin(const QStringList &names, const QString &name);
QString blankOnlyMessage(const QString &name, const QString &stored);

// Which string holds the highest fret of `values` (the first such, from 0);
// -1 when none is fretted. Where a refusal by the four-fret rule points.
int highestFretString(const QStringList &values);

// The new line for an add: variation 1 + the lines already under exactly this
// name, preferred when it is the first.
QString newChordLine(const QStringList &names, const QStringList &values, const QString &name);

// An edit of line `index`: the line it becomes, and the whole list with the
// name's other preferred lines un-preferred when this one is preferred.
struct EditResult {
    bool passes = false;    // false: the four-fret rule refused the values
    // Names the edit leaves without a preferred line: the name written when
    // its box is cleared and no other line of it is preferred, and the old
    // name when its only preferred line is renamed away from lines it keeps.
    QStringList namesWithoutPreferred;
    QString line;
    QStringList lines;
};
EditResult editLines(const QStringList &lines, int index, const QStringList &values, const QString &name,
                     bool preferred);

// Where a line just written stands in the reloaded list: the line itself,
// else the first equal to it but for the letter case of A to Z; -1 if gone.
int findWrittenLine(const QStringList &lines, const QString &line);

// True when `fileName` (a database name + ".dat") is among `files`, letter case ignored.
bool databaseExists(const QStringList &files, const QString &fileName);
// The name typed for a new database without a ".dat" of any letter case at
// its end, so the extension is never doubled.
QString typedDatabaseName(const QString &typed);

}  // namespace ChordEditRules

}  // namespace tavrel::chords
