#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::chords {

// One line of a chord database: highFret ":" values "<" name ">" flag variation,
// e.g. "3:X,3,2,0,1,0<C>11". There is no escaping, so two ways of taking a
// line apart exist and both are part of the format: readers that look for the
// last ":", "<" and ">" of the line, and readers that look for the first ones.
// They only disagree on names the writers refuse.
struct ChordLine {
    QString highFret;
    QString values;     // one value per string joined by ","
    QString Name;
    QString Preferred;  // "1" or "0" (one character, possibly missing)
    QString variation;

    // Fields found with the last ":", "<" and ">" of the line; a missing
    // delimiter leaves its fields empty.
    static ChordLine readLast(const QString &line);
    // The name between the first "<" and the first ">" (sorting, name list,
    // same-name searches); empty when either is missing or out of order.
    static QString firstName(const QString &line);
    // The character after the first ">" (same-name searches of the edit dialog).
    static QString firstPreferred(const QString &line);
    // From after the last "<" through the character after the last ">": what a
    // song chord name followed by ">1" is compared with for the page diagrams.
    static QString preferredKey(const QString &line);
    // From after the last ":" up to and including the first ">" after it: what
    // an entry of the song's chord-variation block is compared with.
    static QString variationKey(const QString &line);

    // Value of column k (1 = leftmost string); a column past the last gives "".
    QString columnValue(int column) const;

    // Joins the fields; refuses a name the readers could not take back apart.
    static QString build(const QString &highFret, const QString &values, const QString &name,
                         const QString &preferred, const QString &variation);
    // Throws tavrel::Error for a name holding ":", "<", ">" or ",", or one
    // longer than LongestName.
    static void checkName(const QString &name);
    static constexpr int LongestName = 20;
};

// Field `index` (0 = first) of a comma list; an index past the last gives "".
QString commaField(const QString &text, int index);

// A fret, capo or high-fret number as the program has always read them:
// decimal or "$"/"0x" hexadecimal, signed, blanks around allowed. Anything
// else throws the conversion error the user knows.
int lineNumber(const QString &text);

}  // namespace tavrel::chords
