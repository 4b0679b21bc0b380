/*
 * Converts between key names and spellings for transposition: reads the stored spelling position,
 * lists a spelling's key names from the tag table, moves a key one name along that list with
 * wraparound, and respells key fields and chord names in song lines. replaceAll is the rewriting
 * step that respellKey and respellSong share, and it applies their tables pair by pair, so the
 * order of the pairs is part of the result.
 */
#include "songtext/TransposeKey.h"

#include "songtext/TagTable.h"

#include <initializer_list>
#include <utility>

namespace tavrel::songtext {

namespace {

using Pair = std::pair<const char16_t *, const char16_t *>;

// Each pair is applied over the whole text before the next one, so a later pair also sees what
// earlier pairs wrote; matching is case-sensitive, so "ab" is left alone.
void replaceAll(QString &text, std::initializer_list<Pair> table) {
    for (const auto &[from, to] : table)
        text.replace(QString::fromUtf16(from), QString::fromUtf16(to), Qt::CaseSensitive);
}

}  // namespace

// Only the exact texts "1" and "2" pick a spelling; " 1", "01" or an empty text all give Normal.
Spelling spellingFromPosition(const QString &position) {
    if (position == u"1")
        return Spelling::Flat;
    if (position == u"2")
        return Spelling::Sharp;
    return Spelling::Normal;
}

QStringList keyNamesOf(Spelling spelling) {
    const TagGroup group = spelling == Spelling::Flat    ? KeyNamesFlat
                           : spelling == Spelling::Sharp ? KeyNamesSharp
                                                         : KeyNamesNormal;
    QStringList names;
    for (int i = 0; i < group.count; ++i)
        names.append(tagAt(group, i));
    return names;
}

QString keyChange(const QString &key, QChar direction, const QStringList &keyNames) {
    if (key.isEmpty() || keyNames.isEmpty())
        return key;
    // The root is the first character plus a following '#' or 'b': "C#m7" splits into root "C#"
    // and rest "m7", and "Am" into "A" and "m".
    qsizetype rootLength = 1;
    if (key.size() >= 2) {
        if (key[1] == u'#')
            rootLength = 2;
        else if (key[1] == u'b')
            rootLength = 2;  // "Bb" alone, or "Bbm": both have the flat in the root
    }
    const QString root = key.left(rootLength);
    const QString rest = key.mid(rootLength);
    qsizetype index = -1;
    for (qsizetype i = 0; i < keyNames.size(); ++i) {
        // Matching ignores letter case, so "c#" finds "C#", and the result then takes the list's
        // own spelling of the root.
        if (keyNames[i].compare(root, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return key;
    const qsizetype last = keyNames.size() - 1;
    // Any direction other than '+' moves down. Both ends wrap: up from the last name gives index
    // 0, and down from index 0 gives the last.
    if (direction == u'+')
        index = index == last ? 0 : index + 1;
    else
        index = index == 0 ? last : index - 1;
    return keyNames[index] + rest;
}

QString respellKey(const QString &key, Spelling spelling) {
    QString k = key;
    switch (spelling) {
    case Spelling::Normal:
        // For example, "Gbm" becomes "F#m": only the Gb pair matches, and no later pair rewrites
        // F#.
        replaceAll(k, {{u"Ab", u"G#"}, {u"Fb", u"E"}, {u"E#", u"F"}, {u"Gb", u"F#"},
                       {u"A#", u"Bb"}, {u"Cb", u"B"}, {u"B#", u"C"}, {u"Db", u"C#"},
                       {u"D#", u"Eb"}});
        break;
    case Spelling::Flat:
        replaceAll(k, {{u"E#", u"F"}, {u"F#", u"Gb"}, {u"G#", u"Ab"}, {u"A#", u"Bb"},
                       {u"C#", u"Db"}, {u"B#", u"C"}, {u"D#", u"Eb"}});
        break;
    case Spelling::Sharp:
        replaceAll(k, {{u"Fb", u"E"}, {u"Gb", u"F#"}, {u"Ab", u"G#"}, {u"Cb", u"B"},
                       {u"Bb", u"A#"}, {u"Db", u"C#"}, {u"Eb", u"D#"}});
        break;
    }
    return k;
}

QStringList respellSong(const QStringList &lines, Spelling spelling) {
    // Without this, splitting the empty joined text would hand back one empty line instead of
    // none.
    if (lines.isEmpty())
        return {};
    // No search text spans a line break, so one pass per replacement over the
    // joined text gives what line by line would, much faster.
    QString text = lines.join(u'\n');
    switch (spelling) {
    case Spelling::Normal:
        replaceAll(text, {{u"[Ab", u"[G#"}, {u"/Ab", u"/G#"}, {u"[Fb", u"[E"}, {u"/Fb", u"/E"},
                          {u"[E#", u"[F"},  {u"/E#", u"/F"},  {u"[Gb", u"[F#"}, {u"/Gb", u"/F#"},
                          {u"[A#", u"[Bb"}, {u"/A#", u"/Bb"}, {u"[Cb", u"[B"},  {u"/Cb", u"/B"},
                          {u"[B#", u"[C"},  {u"/B#", u"/C"},  {u"[Db", u"[C#"}, {u"/Db", u"/C#"},
                          {u"[D#", u"[Eb"}, {u"/D#", u"/Eb"}});
        break;
    case Spelling::Flat:
        replaceAll(text, {{u"[E#", u"[F"},  {u"[F#", u"[Gb"}, {u"[G#", u"[Ab"}, {u"[A#", u"[Bb"},
                          {u"[C#", u"[Db"}, {u"[B#", u"[C"},  {u"[D#", u"[Eb"}, {u"/E#", u"/F"},
                          {u"/F#", u"/Gb"}, {u"/G#", u"/Ab"}, {u"/A#", u"/Bb"}, {u"/C#", u"/Db"},
                          {u"/B#", u"/C"},  {u"/D#", u"/Eb"}});
        break;
    case Spelling::Sharp:
        replaceAll(text, {{u"[Gb", u"[F#"}, {u"[Ab", u"[G#"}, {u"[Bb", u"[A#"}, {u"[Db", u"[C#"},
                          {u"[Eb", u"[D#"}, {u"/Gb", u"/F#"}, {u"/Ab", u"/G#"}, {u"/Bb", u"/A#"},
                          {u"/Db", u"/C#"}, {u"/Eb", u"/D#"}});
        break;
    }
    return text.split(u'\n');
}

}  // namespace tavrel::songtext
