#include "songtext/ChordTransposer.h"
#include "songtext/TagTable.h"

#include <array>

namespace tavrel::songtext {

namespace {

// The transposer keeps its own rows (the key field reads the tag table's):
// twelve names from E upwards by half steps, one row per spelling.
using NoteRow = std::array<QLatin1StringView, 12>;

constexpr NoteRow kNormalRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("F#"),
    QLatin1StringView("G"),  QLatin1StringView("G#"), QLatin1StringView("A"),
    QLatin1StringView("Bb"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("C#"), QLatin1StringView("D"), QLatin1StringView("Eb")};
constexpr NoteRow kSharpRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("F#"),
    QLatin1StringView("G"),  QLatin1StringView("G#"), QLatin1StringView("A"),
    QLatin1StringView("A#"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("C#"), QLatin1StringView("D"), QLatin1StringView("D#")};
constexpr NoteRow kFlatRow{
    QLatin1StringView("E"),  QLatin1StringView("F"), QLatin1StringView("Gb"),
    QLatin1StringView("G"),  QLatin1StringView("Ab"), QLatin1StringView("A"),
    QLatin1StringView("Bb"), QLatin1StringView("B"), QLatin1StringView("C"),
    QLatin1StringView("Db"), QLatin1StringView("D"), QLatin1StringView("Eb")};

const NoteRow &rowOf(Spelling spelling) {
    switch (spelling) {
    case Spelling::Flat:
        return kFlatRow;
    case Spelling::Sharp:
        return kSharpRow;
    case Spelling::Normal:
        break;
    }
    return kNormalRow;
}

// Row index (from E) of a natural note letter, or -1.
int naturalIndex(QChar c) {
    switch (c.unicode()) {
    case u'E': return 0;
    case u'F': return 1;
    case u'G': return 3;
    case u'A': return 5;
    case u'B': return 7;
    case u'C': return 8;
    case u'D': return 10;
    default: return -1;
    }
}

// Texts written in a chord's place that are no chord: the no-chord mark in
// its usual spellings, the repeat and bar tokens of the tag table, and the
// annotations ChordPro files write as "[*Coda]". Moving their letters would
// turn "N.C." into "N.C#." and "Coda" into "C#oda".
bool isNonChordToken(QStringView chord) {
    if (chord.startsWith(u'*'))
        return true;
    QString plain;
    for (QChar c : chord)
        if (c != u'.' && c != u' ')
            plain.append(c.toLower());
    if (plain == QLatin1StringView("nc"))
        return true;
    if (chord.isEmpty())
        return false;
    for (const char *token : tagGroup(NonChordTokens))
        if (QLatin1StringView(token).contains(chord))
            return true;
    return false;
}

// True when the letter at `at` begins a note name rather than a word written
// in a chord's place ("Chorus", "Bridge", "Coda", "D.S."): what follows the
// letter and its accidental is nothing, a sign, or suffix words in letters.
bool startsNote(QStringView chord, qsizetype at) {
    qsizetype k = at + 1;
    if (k < chord.size() && (chord[k] == u'#' || chord[k] == u'b'))
        ++k;
    if (k >= chord.size())
        return true;
    auto isWordLetter = [](QChar c) { return c >= u'a' && c <= u'z'; };
    if (chord[k] == u'.')
        return false;
    if (!isWordLetter(chord[k]))
        return true;
    // The run of letters must be made of these words ("madd" is "m" + "add",
    // not "ma" + "dd"); "h" is the half-diminished sign.
    static constexpr QLatin1StringView words[] = {
        QLatin1StringView("omit"), QLatin1StringView("maj"), QLatin1StringView("min"),
        QLatin1StringView("dim"),  QLatin1StringView("aug"), QLatin1StringView("sus"),
        QLatin1StringView("add"),  QLatin1StringView("alt"), QLatin1StringView("mi"),
        QLatin1StringView("ma"),   QLatin1StringView("no"),  QLatin1StringView("m"),
        QLatin1StringView("o"),    QLatin1StringView("h"),
    };
    qsizetype end = k;
    while (end < chord.size() && isWordLetter(chord[end]))
        ++end;
    const QStringView run = chord.sliced(k, end - k);
    constexpr qsizetype kLongestSuffix = 24;
    if (run.size() > kLongestSuffix)
        return false;
    // reachable[i]: the first i letters split into words.
    std::array<bool, kLongestSuffix + 1> reachable{};
    reachable[0] = true;
    for (qsizetype i = 0; i < run.size(); ++i) {
        if (!reachable[size_t(i)])
            continue;
        for (QLatin1StringView w : words)
            if (run.sliced(i).startsWith(w))
                reachable[size_t(i + w.size())] = true;
    }
    return reachable[size_t(run.size())];
}

// `shift` half steps up, 0 to 11.
void appendTransposed(QString &out, QStringView chord, int shift, const NoteRow &row) {
    if (isNonChordToken(chord)) {
        out.append(chord);
        return;
    }
    // A note is read as its pitch whichever spelling wrote it (a sharp or a
    // flat of any row, "Cb" and "E#" too), and written back in the row's own
    // name, so no accidental is ever stacked on another.
    qsizetype i = 0;
    while (i < chord.size()) {
        int note = naturalIndex(chord[i]);
        if (note < 0 || !startsNote(chord, i)) {
            out.append(chord[i]);
            ++i;
            continue;
        }
        ++i;
        if (i < chord.size() && chord[i] == u'#') {
            note += 1;
            ++i;
        } else if (i < chord.size() && chord[i] == u'b') {
            note += 11;
            ++i;
        }
        out.append(row[(note + shift) % 12]);
    }
}

}  // namespace

QString ChordTransposer::transposeChord(const QString &chord, bool up, Spelling spelling) {
    QString out;
    out.reserve(chord.size() + 4);
    appendTransposed(out, chord, up ? 1 : 11, rowOf(spelling));
    return out;
}

QString ChordTransposer::transposeChordNormal(const QString &chord, bool up) {
    return transposeChord(chord, up, Spelling::Normal);
}
QString ChordTransposer::transposeChordSharp(const QString &chord, bool up) {
    return transposeChord(chord, up, Spelling::Sharp);
}
QString ChordTransposer::transposeChordFlat(const QString &chord, bool up) {
    return transposeChord(chord, up, Spelling::Flat);
}

QString ChordTransposer::transposeLine(const QString &line, bool up, Spelling spelling) {
    return shiftLine(line, up ? 1 : 11, spelling);
}

QString ChordTransposer::shiftLine(const QString &line, int shift, Spelling spelling) {
    const NoteRow &row = rowOf(spelling);
    QString out;
    out.reserve(line.size() + 8);
    const QStringView v(line);
    qsizetype from = 0;
    for (;;) {
        const qsizetype open = v.indexOf(u'[', from);
        if (open < 0) {
            out.append(v.mid(from));
            break;
        }
        out.append(v.mid(from, open + 1 - from));
        const qsizetype close = v.indexOf(u']', open + 1);
        const qsizetype end = close < 0 ? v.size() : close;
        appendTransposed(out, v.mid(open + 1, end - open - 1), shift, row);
        if (close < 0)
            break;
        out.append(u']');
        from = close + 1;
    }
    return out;
}

void ChordTransposer::transpose(bool up) {
    for (QString &line : m_fileData)
        if (line.contains(u'['))
            line = transposeLine(line, up, m_spelling);
}

void ChordTransposer::transposeBy(int steps) {
    if (steps == 0)
        return;
    const int shift = ((steps % 12) + 12) % 12;
    for (QString &line : m_fileData)
        if (line.contains(u'['))
            line = shiftLine(line, shift, m_spelling);
}

}  // namespace tavrel::songtext
