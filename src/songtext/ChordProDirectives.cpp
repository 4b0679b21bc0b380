#include "songtext/ChordProDirectives.h"

#include "songtext/Notation.h"
#include "songtext/TagTable.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

namespace tavrel::songtext {

namespace {

inline bool isBlank(QChar c) { return c.unicode() <= 0x20; }

QStringView trimmedView(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// What a directive line holds: its name in lower case and what follows the
// name, without the colon that may separate them and without the closing
// brace. Text after the closing brace belongs to the argument as well, so
// "{c: Chorus} x2" loses nothing.
struct Directive {
    QString name;
    QString rest;
};

std::optional<Directive> parseDirective(const QString &line)
{
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n && isBlank(line[i]))
        ++i;
    if (i >= n || line[i] != u'{')
        return std::nullopt;
    ++i;
    while (i < n && isBlank(line[i]))
        ++i;
    const qsizetype nameStart = i;
    while (i < n && line[i] != u':' && line[i] != u'}' && !isBlank(line[i]))
        ++i;
    Directive d;
    d.name = line.mid(nameStart, i - nameStart).toLower();
    const qsizetype close = line.lastIndexOf(u'}');
    if (close >= i) {
        d.rest = line.mid(i, close - i);
        const QStringView after = trimmedView(QStringView(line).sliced(close + 1));
        if (!after.isEmpty())
            d.rest += u' ' + after.toString();
    } else {
        d.rest = line.mid(i);  // never closed: the directive ends with the line
    }
    qsizetype j = 0;
    while (j < d.rest.size() && isBlank(d.rest[j]))
        ++j;
    if (j < d.rest.size() && d.rest[j] == u':')
        d.rest.remove(0, j + 1);
    return d;
}

// The section words a label starts with, in the spelling the notation uses.
// A word counts only when no letter follows it, so "Versed in" is no label.
std::optional<QString> sectionLabel(QStringView text)
{
    struct Word {
        QLatin1StringView spelling;
        QLatin1StringView canonical;
    };
    static const Word words[] = {
        {QLatin1StringView("pre-chorus"), QLatin1StringView("Pre-Chorus")},
        {QLatin1StringView("pre chorus"), QLatin1StringView("Pre-Chorus")},
        {QLatin1StringView("pre_chorus"), QLatin1StringView("Pre-Chorus")},
        {QLatin1StringView("prechorus"), QLatin1StringView("Pre-Chorus")},
        {QLatin1StringView("verse"), QLatin1StringView("Verse")},
        {QLatin1StringView("chorus"), QLatin1StringView("Chorus")},
        {QLatin1StringView("bridge"), QLatin1StringView("Bridge")},
        {QLatin1StringView("intro"), QLatin1StringView("Intro")},
        {QLatin1StringView("outro"), QLatin1StringView("Outro")},
        {QLatin1StringView("refrain"), QLatin1StringView("Refrain")},
    };
    for (const Word &w : words) {
        const qsizetype len = w.spelling.size();
        if (text.size() < len || text.first(len).compare(w.spelling, Qt::CaseInsensitive) != 0)
            continue;
        if (text.size() > len && text[len].isLetter())
            continue;
        return QString(w.canonical) + text.sliced(len).toString();
    }
    return std::nullopt;
}

// The words after "Intro" or "Outro" in a label are the intro's chords to
// this program: they get diagrams and move with the transposer. Only a label
// whose every word reads as a chord or a repeat mark may say so; "Intro riff"
// or "Outro, slowly" is no list of chords.
bool namesOnlyChords(QStringView rest)
{
    static const QRegularExpression chord(QStringLiteral(
        "^[A-G][#b]?(maj|min|m|M|dim|aug|sus|add|alt|no|[0-9#b+()\\-])*(/[A-G][#b]?)?$"));
    const auto tokens = tagGroup(NonChordTokens);
    for (QStringView word : rest.split(u' ', Qt::SkipEmptyParts)) {
        while (!word.isEmpty() && (word.front() == u':' || word.front() == u'(' || word.front() == u'['))
            word = word.sliced(1);
        while (!word.isEmpty() && (word.back() == u':' || word.back() == u')' || word.back() == u']' ||
                                   word.back() == u','))
            word.chop(1);
        if (word.isEmpty() || chord.match(word.toString()).hasMatch())
            continue;
        if (word == QLatin1StringView("N.C.") || word == QLatin1StringView("NC"))
            continue;
        bool mark = std::any_of(tokens.begin(), tokens.end(),
                                [&](const char *token) { return QLatin1StringView(token).contains(word); });
        // Dashes and the like stand between the label and its chords.
        mark = mark || std::none_of(word.begin(), word.end(), [](QChar c) { return c.isLetterOrNumber(); });
        if (!mark)
            return false;
    }
    return true;
}

// A section label ("Intro riff") as a line of the notation: a label, or a
// comment when its words would be taken for the intro's or outro's chords.
QString sectionLine(const QString &section)
{
    const bool chordsFollow = section.startsWith(QLatin1StringView("Intro")) ||
                              section.startsWith(QLatin1StringView("Outro"));
    if (chordsFollow && !namesOnlyChords(QStringView(section).sliced(5)))
        return notation::Comment + section + u'}';
    return notation::Label + section + u'}';
}

// A label as a line of the notation: a section label when it starts with a
// section word, a comment otherwise (a "{c:" line with any other word would
// be taken for lyrics).
QString labelLine(QStringView text)
{
    const QStringView label = trimmedView(text);
    if (label.isEmpty())
        return QString();
    if (const auto section = sectionLabel(label))
        return sectionLine(*section);
    return notation::Comment + label.toString() + u'}';
}

// Length of the attribute name in "name=value" at the start of `text`, or 0.
qsizetype attributeNameLength(QStringView text)
{
    if (text.isEmpty() || !(text[0].isLetter() || text[0] == u'_'))
        return 0;
    qsizetype i = 1;
    while (i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_' || text[i] == u'-'))
        ++i;
    return i < text.size() && text[i] == u'=' ? i : 0;
}

// What a block start says besides its kind: a label, and the attributes the
// notation has no place for.
struct BlockArgument {
    QString label;
    QStringList attributes;  // names, lower case, in the order written
};

// The argument of a block start. Written as attributes
// ('label="Verse 1" align=right'), only the label is kept; otherwise the
// whole argument is the label. "\n" in a label asks for a line break, which
// a heading here cannot hold.
BlockArgument blockArgument(QStringView rest, bool grid)
{
    BlockArgument out;
    QStringView arg = trimmedView(rest);
    if (attributeNameLength(arg) > 0) {
        while (!arg.isEmpty()) {
            const qsizetype n = attributeNameLength(arg);
            if (n == 0) {
                // A stray word among the attributes says nothing.
                qsizetype end = 0;
                while (end < arg.size() && !isBlank(arg[end]))
                    ++end;
                arg = trimmedView(arg.sliced(end));
                continue;
            }
            const QString name = arg.first(n).toString().toLower();
            const QStringView value = arg.sliced(n + 1);
            QStringView text;
            qsizetype used = 0;
            if (!value.isEmpty() && (value[0] == u'"' || value[0] == u'\'')) {
                const qsizetype end = value.indexOf(value[0], 1);
                text = end < 0 ? value.sliced(1) : value.sliced(1, end - 1);
                used = end < 0 ? value.size() : end + 1;
            } else {
                while (used < value.size() && !isBlank(value[used]))
                    ++used;
                text = value.first(used);
            }
            if (name == QLatin1StringView("label"))
                out.label = text.toString();
            else
                out.attributes << name;
            arg = trimmedView(value.sliced(used));
        }
    } else {
        if (grid) {
            // A grid's legacy argument opens with its shape ("4x4",
            // "1+4x2+4"); a label may follow it.
            qsizetype end = 0;
            while (end < arg.size() && !isBlank(arg[end]))
                ++end;
            const QStringView shape = arg.first(end);
            bool isShape = !shape.isEmpty();
            for (QChar c : shape)
                isShape = isShape && (c.isDigit() || c == u'x' || c == u'+');
            if (isShape)
                arg = trimmedView(arg.sliced(end));
        }
        out.label = arg.toString();
    }
    out.label.replace(QLatin1StringView("\\n"), QLatin1StringView(" "));
    return out;
}

// The word a block start shows as its heading.
QLatin1StringView blockWord(QLatin1StringView marker)
{
    if (marker == QLatin1StringView("soc"))
        return QLatin1StringView("Chorus");
    if (marker == QLatin1StringView("sov"))
        return QLatin1StringView("Verse");
    if (marker == QLatin1StringView("sob"))
        return QLatin1StringView("Bridge");
    return QLatin1StringView("Tab");
}

// A block start and its label as lines of the notation. The label stands on
// the start's own line, after the marker, where the page shows it after the
// block's heading: a label that begins with the heading's word gives only the
// rest ("Verse 1" on a verse: "{sov} 1", shown as "Verse 1"), any other
// follows a colon ("Coda": "{sov}: Coda", shown as "Verse: Coda"). So a
// labelled block has one heading, and no word of its label is taken for a
// chord. A label that only repeats the heading ("{soc: Chorus}") adds nothing.
QStringList blockStartLines(QLatin1StringView target, const QString &label)
{
    const QString marker = u'{' + target + u'}';
    const QStringView text = trimmedView(label);
    const QLatin1StringView word = blockWord(target);
    QStringView bare = text;
    if (bare.endsWith(u':'))
        bare.chop(1);
    if (text.isEmpty() || bare.compare(word, Qt::CaseInsensitive) == 0)
        return {marker};
    // Chords in a label go over a heading line of their own.
    if (text.contains(u'['))
        return {marker, labelLine(text)};
    if (text.size() > word.size() && text.first(word.size()).compare(word, Qt::CaseInsensitive) == 0 &&
        !text[word.size()].isLetter())
        return {marker + text.sliced(word.size()).toString()};
    return {marker + QStringLiteral(": ") + text.toString()};
}

// A block start of our own notation with text after it ("{sov} 1"): the
// line stands as it is.
bool isOwnBlockStartWithText(const QString &line, const QString &name)
{
    const QStringView text = trimmedView(line);
    const QString marker = u'{' + name + u'}';
    return text.size() > marker.size() && text.startsWith(marker);
}

// The blocks of another program's notation, which the page cannot show:
// their lines go with them.
bool isForeignNotation(QStringView name)
{
    if (const qsizetype dash = name.indexOf(u'-'); dash >= 0)
        name = name.first(dash);
    return name == QLatin1StringView("abc") || name == QLatin1StringView("ly") || name == QLatin1StringView("svg");
}

// Markup tags of lyrics and comments ("<b>", "<span ...>", "<img .../>").
const QRegularExpression &markupTag()
{
    static const QRegularExpression tag(
        QStringLiteral("<(/?)(b|big|i|s|small|span|strike|sub|sup|tt|u|img)(\\s[^<>]*)?/?>"),
        QRegularExpression::CaseInsensitiveOption);
    return tag;
}

// A value as ChordPro may quote it: {title: "My Song"}.
QString unquoted(const QString &rest)
{
    const QStringView v = trimmedView(rest);
    if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0])
        return v.sliced(1, v.size() - 2).toString();
    return rest;
}

enum class Kind {
    Header,      // becomes "{" + target + ":" + value + "}"
    BlockStart,  // becomes "{" + target + "}", then its label if any
    GridStart,   // a chord grid: taken as a tab block
    BlockEnd,    // becomes "{" + target + "}"
    Comment,     // a section label or a comment
    ChorusHere,  // "play the chorus here": a label
    PreChorus,   // "{pre chorus}"
    Meta,        // "{meta: name value}" stands for "{name: value}"
    Author,      // an artist or composer: the author field, unless a subtitle gives it
    OtherStart,  // a section of a kind the notation lacks: its label stays
    Own,         // written only by this program: kept as it stands
    Drop,        // no place in the notation
};

struct Rule {
    Kind kind;
    const char *target;
};

const QHash<QString, Rule> &rules()
{
    static const QHash<QString, Rule> table = [] {
        QHash<QString, Rule> t;
        auto add = [&t](std::initializer_list<const char *> names, Kind kind, const char *target) {
            for (const char *name : names)
                t.insert(QString::fromLatin1(name), Rule{kind, target});
        };
        // Whatever the table of dropped directives names goes; the names
        // below extend it with the rest of the format's layout and meta
        // directives (fonts, sizes, colours, columns, pages, diagrams,
        // images, chord definitions, transposition, sorting, ...).
        for (const char *tag : tagGroup(DroppedTags)) {
            QString name = QString::fromLatin1(tag).mid(1);
            if (name.endsWith(u':'))
                name.chop(1);
            t.insert(name, Rule{Kind::Drop, nullptr});
        }
        add({"new_song", "ns", "sorttitle", "sortartist", "lyricist", "arranger", "tag", "titles",
             "columns", "col", "column_break", "colb", "pagetype", "diagrams", "grid", "g",
             "no_grid", "ng", "image", "chord", "transpose", "cf", "cs", "tf", "ts"},
            Kind::Drop, nullptr);
        for (const char *element :
             {"chord", "chorus", "footer", "grid", "label", "tab", "text", "title", "toc"}) {
            for (const char *property : {"font", "size", "colour", "color"})
                t.insert(QString::fromLatin1(element) + QLatin1StringView(property),
                         Rule{Kind::Drop, nullptr});
        }

        add({"title", "t"}, Kind::Header, "t");
        add({"subtitle", "st"}, Kind::Header, "st");
        add({"key", "k", "ok"}, Kind::Header, "k");
        add({"tempo", "metronome", "b"}, Kind::Header, "b");
        add({"copyright", "cr"}, Kind::Header, "cr");
        add({"capo", "ca"}, Kind::Header, "ca");
        add({"ccli"}, Kind::Header, "ccli");
        add({"start_of_chorus", "soc"}, Kind::BlockStart, "soc");
        add({"start_of_verse", "sov"}, Kind::BlockStart, "sov");
        add({"start_of_bridge", "sob"}, Kind::BlockStart, "sob");
        add({"start_of_tab", "sot"}, Kind::BlockStart, "sot");
        add({"start_of_grid", "sog"}, Kind::GridStart, "sot");
        add({"end_of_chorus", "eoc"}, Kind::BlockEnd, "eoc");
        add({"end_of_verse", "eov"}, Kind::BlockEnd, "eov");
        add({"end_of_bridge", "eob"}, Kind::BlockEnd, "eob");
        add({"end_of_tab", "eot", "end_of_grid", "eog"}, Kind::BlockEnd, "eot");
        // An italic or boxed comment is still the writer's words: it prints as
        // a plain comment rather than vanishing with the layout directives.
        add({"c", "comment", "gc", "guitar_comment", "highlight", "ci", "comment_italic", "cb",
             "comment_box"},
            Kind::Comment, nullptr);
        add({"chorus"}, Kind::ChorusHere, nullptr);
        add({"pre"}, Kind::PreChorus, nullptr);
        add({"meta"}, Kind::Meta, nullptr);
        add({"cdb", "ll", "cl", "solb", "eolb", "scv", "ecv"}, Kind::Own, nullptr);
        add({"artist", "composer"}, Kind::Author, nullptr);
        return t;
    }();
    return table;
}

// The rule for a name; nullopt for a name nobody knows. A name may carry a
// selector ("textsize-ukulele"), which does not change what it is.
std::optional<Rule> ruleFor(const QString &name)
{
    const QHash<QString, Rule> &table = rules();
    QString base = name;
    for (;;) {
        const auto it = table.constFind(base);
        if (it != table.cend())
            return *it;
        const qsizetype dash = base.lastIndexOf(u'-');
        if (dash <= 0)
            break;
        base.truncate(dash);
    }
    if (base.startsWith(QLatin1StringView("x_")))
        return Rule{Kind::Drop, nullptr};  // the format's custom extensions
    // Sections of any other name ("start_of_abc", "start_of_intro"): their
    // lines stay, the markers go.
    if (base.startsWith(QLatin1StringView("start_of_")))
        return Rule{Kind::OtherStart, nullptr};
    if (base.startsWith(QLatin1StringView("end_of_")))
        return Rule{Kind::Drop, nullptr};
    return std::nullopt;
}

class Mapper {
public:
    explicit Mapper(ChordProDirectives::Source source) : m_source(source) {}

    // Appends what the lines become to `out`.
    void map(const QStringList &lines, QStringList &out)
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (const qsizetype end = foreignBlockEnd(lines, i); end > i) {
                i = end;
                continue;
            }
            const qsizetype before = out.size();
            mapLine(lines.at(i), out, 0);
            for (qsizetype j = before; j < out.size() && !m_songStarted; ++j)
                m_songStarted = !trimmedView(out.at(j)).isEmpty();
        }
    }

    // After the last line: the authors become the author field when the
    // song gives no subtitle; with one, they are left out like the rest.
    void finish(QStringList &out)
    {
        if (m_authors.isEmpty())
            return;
        if (m_subtitleGiven)
            return;
        // They were counted as left out when met, so that the message keeps
        // the order of the file; they are not left out after all.
        for (const auto &[name, value] : std::as_const(m_authors)) {
            for (qsizetype i = 0; i < m_dropped.size(); ++i) {
                if (m_dropped[i].name == name) {
                    if (--m_dropped[i].count == 0)
                        m_dropped.removeAt(i);
                    break;
                }
            }
        }
        QStringList names;
        for (const auto &[name, value] : std::as_const(m_authors))
            if (!names.contains(value))
                names << value;
        // At the top, where the topmost author line is the one the header takes.
        out.prepend(notation::Subtitle + names.join(QStringLiteral(", ")) + u'}');
    }

private:
    // A block of another program's notation opening at line i ("{start_of_abc}")
    // goes whole, markers and lines, when its end follows: the index of that
    // end. Otherwise i, and the lines stay (its start is left out below).
    qsizetype foreignBlockEnd(const QStringList &lines, qsizetype i)
    {
        // What stands in our own file is the user's.
        if (m_source != ChordProDirectives::Source::ChordPro)
            return i;
        const std::optional<Directive> d = parseDirective(lines.at(i));
        if (!d || !d->name.startsWith(QLatin1StringView("start_of_")))
            return i;
        const QStringView kind = QStringView(d->name).sliced(9);
        if (!isForeignNotation(kind))
            return i;
        QStringView base = kind;
        if (const qsizetype dash = base.indexOf(u'-'); dash >= 0)
            base = base.first(dash);
        for (qsizetype j = i + 1; j < lines.size(); ++j) {
            const std::optional<Directive> e = parseDirective(lines.at(j));
            if (!e || !e->name.startsWith(QLatin1StringView("end_of_")))
                continue;
            QStringView endKind = QStringView(e->name).sliced(7);
            if (const qsizetype dash = endKind.indexOf(u'-'); dash >= 0)
                endKind = endKind.first(dash);
            if (endKind != base)
                continue;
            drop(d->name, DroppedDirective::Kind::Directive, int(j - i - 1));
            drop(e->name);
            m_songStarted = true;
            return j;
        }
        return i;
    }

    // Takes the markup tags out of a line of a ChordPro file, naming each.
    // False when nothing but markup was on the line: it goes.
    bool withoutMarkup(QString &line)
    {
        if (m_source != ChordProDirectives::Source::ChordPro || m_inTab || !line.contains(u'<'))
            return true;
        QRegularExpressionMatchIterator it = markupTag().globalMatch(line);
        if (!it.hasNext())
            return true;
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (m.capturedView(1).isEmpty())  // an opening tag names its element
                drop(u'<' + m.captured(2).toLower() + u'>', DroppedDirective::Kind::Markup);
        }
        line.remove(markupTag());
        return !trimmedView(line).isEmpty();
    }

    void mapLine(const QString &fileLine, QStringList &out, int depth)
    {
        // A line the format marks as a comment is the file writer's note to
        // self: no ChordPro program prints it, so neither does the page here.
        if (m_source == ChordProDirectives::Source::ChordPro && fileLine.startsWith(u'#')) {
            drop(QStringLiteral("#"));
            return;
        }
        QString line = fileLine;
        if (!withoutMarkup(line))
            return;
        const bool hadMarkup = line.size() != fileLine.size();
        const std::optional<Directive> d = parseDirective(line);
        if (!d) {
            out.append(line);
            return;
        }
        const bool ours = m_source == ChordProDirectives::Source::SongFile;
        const std::optional<Rule> rule = ruleFor(d->name);
        if (!rule) {
            if (ours)
                out.append(line);
            else
                drop(d->name);
            return;
        }
        switch (rule->kind) {
        case Kind::Header: {
            const QString value = ours ? d->rest : unquoted(d->rest);
            const QLatin1StringView target(rule->target);
            const bool title = target == QLatin1StringView("t") || target == QLatin1StringView("st");
            if (m_laterSong && title) {
                // The header fields are the first song's; a later song of the
                // file keeps its title and subtitle as labels of its own.
                if (const QStringView text = trimmedView(value); !text.isEmpty())
                    out.append(notation::Comment + text.toString() + u'}');
                return;
            }
            if (target == QLatin1StringView("st") && !m_headerSeen.contains(QStringLiteral("st")) &&
                !trimmedView(value).isEmpty())
                m_subtitleGiven = true;
            if (ours) {
                // Our own file gives each field at its top; a later line is
                // the user's, and stays as it was written, as Open keeps it.
                if (m_headerSeen.contains(QString(target))) {
                    out.append(line);
                    return;
                }
                m_headerSeen.insert(QString(target), QString());
            } else {
                // A header field holds one value, and the song keeps only the
                // topmost line of each; but a song may change key or tempo on
                // the way ("{key: A}" before the last chorus). A later value
                // stays where it stands, as a label; an empty one, or one
                // repeating the value, says nothing and never hides a later value.
                const QStringView text = trimmedView(value);
                if (const auto seen = m_headerSeen.constFind(QString(target)); seen != m_headerSeen.cend()) {
                    if (!text.isEmpty() && text != *seen)
                        out.append(notation::Comment + laterHeaderLabel(target, text) + u'}');
                    return;
                }
                if (text.isEmpty())
                    return;
                m_headerSeen.insert(QString(target), text.toString());
            }
            out.append(u'{' + QLatin1StringView(rule->target) + u':' + value + u'}');
            return;
        }
        case Kind::BlockStart:
        case Kind::GridStart: {
            const QLatin1StringView target(rule->target);
            m_inTab = target == QLatin1StringView("sot");
            if (isOwnBlockStartWithText(line, d->name) && d->name == target) {
                out.append(line);
                return;
            }
            const BlockArgument arg = blockArgument(d->rest, rule->kind == Kind::GridStart);
            dropAttributes(arg);
            out.append(blockStartLines(target, arg.label));
            return;
        }
        case Kind::BlockEnd:
            if (QLatin1StringView(rule->target) == QLatin1StringView("eot"))
                m_inTab = false;
            out.append(u'{' + QLatin1StringView(rule->target) + u'}');
            return;
        case Kind::Comment:
            // A comment that held nothing but markup has nothing left to say.
            if (hadMarkup && trimmedView(d->rest).isEmpty())
                return;
            out.append(comment(line, *d));
            return;
        case Kind::ChorusHere: {
            const BlockArgument arg = blockArgument(d->rest, false);
            dropAttributes(arg);
            const QString label = arg.label.trimmed();
            if (label.isEmpty())
                out.append(labelLine(u"Chorus"));
            else
                out.append(labelLine(sectionLabel(label) ? label : QStringLiteral("Chorus ") + label));
            return;
        }
        case Kind::OtherStart: {
            drop(d->name);
            const BlockArgument arg = blockArgument(d->rest, false);
            dropAttributes(arg);
            QString label = arg.label;
            if (label.trimmed().isEmpty()) {
                // "{start_of_intro}" still says where the intro begins.
                QString kind = d->name.mid(QLatin1StringView("start_of_").size());
                if (const qsizetype dash = kind.indexOf(u'-'); dash >= 0)
                    kind.truncate(dash);
                if (sectionLabel(kind))
                    label = kind;
            }
            const QString labelText = labelLine(label);
            if (!labelText.isEmpty())
                out.append(labelText);
            return;
        }
        case Kind::PreChorus: {
            const QStringView rest = trimmedView(d->rest);
            if (rest.startsWith(QLatin1StringView("chorus"), Qt::CaseInsensitive)) {
                out.append(labelLine(QStringLiteral("Pre-") + rest.toString()));
            } else if (ours) {
                out.append(line);
            } else {
                drop(d->name);
            }
            return;
        }
        case Kind::Meta: {
            // "{meta: artist Someone}" is "{artist: Someone}"; an empty or
            // nested meta has nothing to say.
            const QStringView item = trimmedView(d->rest);
            if (item.isEmpty() || depth > 0)
                drop(d->name);
            else
                mapLine(u'{' + item.toString() + u'}', out, depth + 1);
            return;
        }
        case Kind::Author: {
            // A later song's authors are not this song's.
            const QString value = trimmedView(unquoted(d->rest)).toString();
            if (m_laterSong || !value.isEmpty())
                drop(d->name);
            if (!m_laterSong && !value.isEmpty())
                m_authors.append({d->name, value});
            m_songStarted = true;
            return;
        }
        case Kind::Own:
            out.append(line);
            return;
        case Kind::Drop:
            // A file may open with the marker; only one after some of a
            // song starts a later song.
            if ((d->name == QLatin1StringView("new_song") || d->name == QLatin1StringView("ns")) && m_songStarted)
                m_laterSong = true;
            drop(d->name);
            return;
        }
    }

public:
    QList<DroppedDirective> dropped() const { return m_dropped; }

private:
    QString comment(const QString &line, const Directive &d) const
    {
        const QStringView text = trimmedView(d.rest);
        if (const auto section = sectionLabel(text))
            return m_source == ChordProDirectives::Source::ChordPro ? sectionLine(*section)
                                                                    : notation::Label + *section + u'}';
        const QStringView kept = trimmedView(line);
        // The page break this program writes, and the two the page builder
        // also breaks on.
        if (d.name == QLatin1StringView("c") &&
            (text == QLatin1StringView(";line") || text == QLatin1StringView("line") ||
             text == QLatin1StringView("np")))
            return kept.toString();
        // Our own comment line stays as the user wrote it, and so does a
        // label of our own in a word the list does not hold ("{c:Coda}").
        const bool ownComment = kept.startsWith(notation::Comment);
        const bool ownLabel = m_source == ChordProDirectives::Source::SongFile &&
                              kept.startsWith(notation::Label) && !d.rest.isEmpty() &&
                              !isBlank(d.rest[0]);
        if ((ownComment || ownLabel) && kept.endsWith(u'}'))
            return kept.toString();
        return notation::Comment + text.toString() + u'}';
    }

    static QString laterHeaderLabel(QLatin1StringView target, QStringView text)
    {
        static const QHash<QString, QString> captions = {
            {QStringLiteral("k"), QStringLiteral("Key")},
            {QStringLiteral("b"), QStringLiteral("Tempo")},
            {QStringLiteral("ca"), QStringLiteral("Capo")},
            {QStringLiteral("cr"), QStringLiteral("Copyright")},
            {QStringLiteral("ccli"), QStringLiteral("CCLI")},
        };
        const QString caption = captions.value(QString(target));
        return caption.isEmpty() ? text.toString() : caption + QStringLiteral(": ") + text.toString();
    }

    void drop(const QString &name, DroppedDirective::Kind kind = DroppedDirective::Kind::Directive, int lines = 0)
    {
        for (DroppedDirective &d : m_dropped) {
            if (d.name == name && d.kind == kind) {
                ++d.count;
                d.lines += lines;
                return;
            }
        }
        m_dropped.append(DroppedDirective{name, 1, kind, lines});
    }

    void dropAttributes(const BlockArgument &arg)
    {
        for (const QString &name : arg.attributes)
            drop(name, DroppedDirective::Kind::Attribute);
    }

    ChordProDirectives::Source m_source;
    QList<DroppedDirective> m_dropped;
    bool m_inTab = false;  // inside a tab block or grid: lines are as typed
    bool m_laterSong = false;  // past a "{new_song}": the file holds more than one song
    bool m_songStarted = false;  // a line or directive of the first song has been met
    bool m_subtitleGiven = false;
    QList<std::pair<QString, QString>> m_authors;  // directive name and value, in file order
    QHash<QString, QString> m_headerSeen;  // the header fields met so far (an import: with their value)
};

}  // namespace

QList<DroppedDirective> ChordProDirectives::map(QStringList &lines, Source source)
{
    Mapper mapper(source);
    QStringList out;
    out.reserve(lines.size());
    mapper.map(lines, out);
    mapper.finish(out);
    lines = std::move(out);
    return mapper.dropped();
}

QString ChordProDirectives::droppedMessage(const QList<DroppedDirective> &dropped)
{
    QStringList directives, attributes, markup;
    for (const DroppedDirective &d : dropped) {
        const QString times = QStringLiteral(" %1\u00D7").arg(d.count);
        switch (d.kind) {
        case DroppedDirective::Kind::Directive:
            if (d.name == u'#')
                directives << QStringLiteral("\"#\" comment lines") + times;
            else if (d.lines > 0)
                directives << u'{' + d.name + u'}' + times + QStringLiteral(" with %1 line%2").arg(d.lines).arg(d.lines == 1 ? "" : "s");
            else
                directives << u'{' + d.name + u'}' + times;
            break;
        case DroppedDirective::Kind::Attribute:
            attributes << d.name + times;
            break;
        case DroppedDirective::Kind::Markup:
            markup << d.name + times;
            break;
        }
    }
    QStringList parts;
    if (!directives.isEmpty())
        parts << QStringLiteral("These directives have no place in a song here and were left out:\r\n") +
                     directives.join(QStringLiteral(", "));
    if (!attributes.isEmpty())
        parts << QStringLiteral("These layout attributes have no place in a song here and were left out:\r\n") +
                     attributes.join(QStringLiteral(", "));
    if (!markup.isEmpty())
        parts << QStringLiteral("This markup has no place in a song here and was left out:\r\n") +
                     markup.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("\r\n"));
}

}  // namespace tavrel::songtext
