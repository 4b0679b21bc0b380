/*
 * Reads and writes chord lines of the form highFret:values<name>, followed directly by the
 * preferred flag and the variation. readLast, preferredKey and variationKey look for the last
 * separators, while firstName and firstPreferred look for the first. build runs checkName first,
 * so a stored name never contains ':', '<' or '>' and both lookups agree on the positions.
 * commaField and lineNumber are the shared helpers for reading single values.
 */
#include "chords/ChordLine.h"

#include "platform/Error.h"
#include "platform/IniFile.h"

namespace tavrel::chords {

namespace {

// Text strictly between two positions; empty when they are missing or crossed.
QString between(const QString &s, qsizetype open, qsizetype close) {
    if (open < 0 || close < 0 || close <= open)
        return {};
    return s.mid(open + 1, close - open - 1);
}

}  // namespace

ChordLine ChordLine::readLast(const QString &line) {
    ChordLine c;
    // For "3:0,2,2<Am>12", colon is 1, lt is 7 and gt is 10, giving highFret "3", values "0,2,2",
    // Name "Am", Preferred "1" and variation "2". Without a ':', highFret and values both stay
    // empty.
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    const qsizetype lt = line.lastIndexOf(QLatin1Char('<'));
    const qsizetype gt = line.lastIndexOf(QLatin1Char('>'));
    if (colon >= 0)
        c.highFret = line.left(colon);
    c.values = between(line, colon, lt);
    c.Name = between(line, lt, gt);
    if (gt >= 0) {
        c.Preferred = line.mid(gt + 1, 1);
        c.variation = line.mid(gt + 2);
    }
    return c;
}

QString ChordLine::firstName(const QString &line) {
    const qsizetype lt = line.indexOf(QLatin1Char('<'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    return between(line, lt, gt);
}

QString ChordLine::firstPreferred(const QString &line) {
    const qsizetype gt = line.indexOf(QLatin1Char('>'));
    return gt < 0 ? QString() : line.mid(gt + 1, 1);
}

QString ChordLine::preferredKey(const QString &line) {
    const qsizetype lt = line.lastIndexOf(QLatin1Char('<'));
    const qsizetype gt = line.lastIndexOf(QLatin1Char('>'));
    if (lt < 0 || gt < 0 || gt < lt)
        return {};
    // The result runs from after '<' through the flag: "Am>1" for the line above.
    return line.mid(lt + 1, gt - lt + 1);
}

QString ChordLine::variationKey(const QString &line) {
    const qsizetype colon = line.lastIndexOf(QLatin1Char(':'));
    const qsizetype gt = line.indexOf(QLatin1Char('>'), colon + 1);
    if (gt < 0)
        return {};
    // The result runs from after the ':' through '>': "0,2,2<Am>". With no ':', colon is -1, so it
    // runs from the line's start.
    return line.mid(colon + 1, gt - colon);
}

QString ChordLine::columnValue(int column) const {
    // Columns count from 1; column 1 is field 0, and a column out of range gives "".
    return commaField(values, column - 1);
}

void ChordLine::checkName(const QString &name) {
    // Longer than any chord's name, and than a diagram or the list can show.
    if (name.size() > LongestName)
        throw Error(QStringLiteral("The chord name \"%1...\" is too long: a chord name has at most %2 characters.")
                        .arg(name.left(LongestName))
                        .arg(LongestName));
    for (const QChar c : name) {
        if (c == QLatin1Char(':') || c == QLatin1Char('<') || c == QLatin1Char('>') ||
            c == QLatin1Char(','))
            throw Error(QStringLiteral("The chord name \"%1\" cannot be stored: a chord name may not "
                                       "contain \":\", \"<\", \">\" or \",\".")
                            .arg(name));
    }
}

QString ChordLine::build(const QString &highFret, const QString &values, const QString &name,
                         const QString &preferred, const QString &variation) {
    checkName(name);
    // The flag and the variation follow '>' with no separator, which is why readLast takes exactly
    // one character after '>' as the flag.
    return highFret + QLatin1Char(':') + values + QLatin1Char('<') + name + QLatin1Char('>') +
           preferred + variation;
}

QString commaField(const QString &text, int index) {
    // split keeps empty fields, so field 1 of "0,,2" is "" and not "2".
    const QStringList parts = text.split(QLatin1Char(','));
    return index >= 0 && index < parts.size() ? parts.at(index) : QString();
}

int lineNumber(const QString &text) {
    int v = 0;
    // A text that fails to parse throws conversionError, so a caller never receives a partial
    // value.
    if (!platform::parseInteger(text, &v))
        throw conversionError(text);
    return v;
}

}  // namespace tavrel::chords
