/*
 * Compares text case-insensitively for A to Z only, and derives a database's name and header
 * label, the tab-text check, the note string and the playback sound's MIDI program. The name and
 * tab searches share one loop. For each line in list order it tries a whole-line match first and
 * then a prefix match on a field taken apart with ChordLine::readLast. The first line that passes
 * either test is returned.
 */
#include "chords/ChordLookup.h"

#include "chords/ChordLine.h"
#include "chords/MidiPlayer.h"

namespace tavrel::chords::ChordLookup {

namespace {

// Only the code units 'a' to 'z' are raised, by their distance from 'a'. Every other character,
// accented or not, comes back unchanged.
QChar foldAZ(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z')
        return QChar(char16_t(u - u'a' + u'A'));
    return c;
}

// Precondition: text holds at least part.size() characters. Both callers check the sizes first,
// because text.at past the end is not allowed.
bool equalFrom(const QString &text, const QString &part) {
    // `part` is compared with the first part.size() characters of `text`.
    for (qsizetype i = 0; i < part.size(); ++i)
        if (foldAZ(text.at(i)) != foldAZ(part.at(i)))
            return false;
    return true;
}

template <class Field>
SearchResult search(const QStringList &lines, const QString &text, Field field) {
    // A later line that is the whole text does not beat an earlier line whose field merely starts
    // with it, since each line is fully tested before the next.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (sameTextAZ(text, line))
            return {Hit::WholeLine, int(i)};
        // An empty text is a prefix of every field, so it may match only an empty line, through
        // the whole-line test above.
        if (text.isEmpty())
            continue;
        if (startsWithAZ(field(line), text))
            return {Hit::Start, int(i)};
    }
    return {};
}

}  // namespace

bool sameTextAZ(const QString &a, const QString &b) { return a.size() == b.size() && equalFrom(a, b); }

bool startsWithAZ(const QString &text, const QString &prefix) {
    return prefix.size() <= text.size() && equalFrom(text, prefix);
}

QString databaseName(const QString &fileName) {
    // The last dot is used, so earlier dots stay in the name: "My.G.dat" has its last dot at 4 and
    // gives "My.G". A name without a dot comes back whole.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? fileName : fileName.left(dot);
}

QString databaseHeaderLabel(const QString &fileName) { return QStringLiteral("Database: ") + databaseName(fileName); }

SearchResult nameSearch(const QStringList &lines, const QString &text) {
    return search(lines, text, [](const QString &line) { return ChordLine::readLast(line).Name; });
}

TabCheck checkTabText(const QString &text) {
    // The checks run in this order, so "C" is TooShort even though it also lacks a comma, while
    // "Cm" is NoComma.
    if (text.size() < 2)
        return TabCheck::TooShort;
    if (!text.contains(QLatin1Char(',')))
        return TabCheck::NoComma;
    return TabCheck::Ok;
}

SearchResult tabSearch(const QStringList &lines, const QString &text) {
    return search(lines, text, [](const QString &line) { return ChordLine::readLast(line).values; });
}

QString noteString(const QString &durationItem, const QStringList &soundingNames) {
    return durationItem + QLatin1Char(',') + soundingNames.join(QLatin1Char(','));
}

// Any other choice, negative ones included, gives -1.
int playbackProgram(int choice) {
    switch (choice) {
    case 0: return mgAcousticNylonGuitar;
    case 1: return mgAcousticSteelGuitar;
    case 2: return mgAcousticGrandPiano;
    case 3: return mgElectricGrandPiano;
    default: return -1;
    }
}

}  // namespace tavrel::chords::ChordLookup
