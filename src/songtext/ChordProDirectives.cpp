#include "songtext/ChordProDirectives.h"

#include "songtext/Notation.h"
#include "songtext/TagTable.h"

#include <QHash>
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

// A label as a line of the notation: a section label when it starts with a
// section word, a comment otherwise (a "{c:" line with any other word would
// be taken for lyrics).
QString labelLine(QStringView text)
{
    const QStringView label = trimmedView(text);
    if (label.isEmpty())
        return QString();
    if (const auto section = sectionLabel(label))
        return notation::Label + *section + u'}';
    return notation::Comment + label.toString() + u'}';
}

// The label of a block start: label="..." (or '...') when the argument is
// written as attributes, otherwise the whole argument. "\n" in a label asks
// for a line break, which a label line here cannot hold.
QString blockLabel(QStringView rest, bool grid)
{
    QStringView arg = trimmedView(rest);
    QString label;
    const qsizetype at = arg.indexOf(QLatin1StringView("label="), 0, Qt::CaseInsensitive);
    if (at >= 0 && (at == 0 || isBlank(arg[at - 1]))) {
        QStringView value = arg.sliced(at + 6);
        if (!value.isEmpty() && (value[0] == u'"' || value[0] == u'\'')) {
            const qsizetype end = value.indexOf(value[0], 1);
            label = (end < 0 ? value.sliced(1) : value.sliced(1, end - 1)).toString();
        } else {
            qsizetype end = 0;
            while (end < value.size() && !isBlank(value[end]))
                ++end;
            label = value.first(end).toString();
        }
    } else if (arg.contains(QLatin1StringView("=\"")) || arg.contains(QLatin1StringView("='"))) {
        return QString();  // attributes without a label (shape="4x4", ...)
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
        label = arg.toString();
    }
    label.replace(QLatin1StringView("\\n"), QLatin1StringView(" "));
    return label;
}

// True when a block's label only repeats what the block start already shows
// ("{soc: Chorus}"): a label line would print the word a second time.
bool namesItsBlock(const QString &label, const char *marker)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("soc"), QStringLiteral("chorus")}, {QStringLiteral("sov"), QStringLiteral("verse")},
        {QStringLiteral("sob"), QStringLiteral("bridge")}, {QStringLiteral("sot"), QStringLiteral("tab")},
    };
    QStringView text = trimmedView(label);
    if (text.endsWith(u':'))
        text.chop(1);
    return text.compare(words.value(QLatin1StringView(marker)), Qt::CaseInsensitive) == 0;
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

    // Appends what the line becomes to `out`.
    void map(const QString &line, QStringList &out)
    {
        const qsizetype before = out.size();
        mapLine(line, out, 0);
        for (qsizetype i = before; i < out.size() && !m_songStarted; ++i)
            m_songStarted = !trimmedView(out.at(i)).isEmpty();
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
    void mapLine(const QString &line, QStringList &out, int depth)
    {
        // A line the format marks as a comment is the file writer's note to
        // self: no ChordPro program prints it, so neither does the page here.
        if (m_source == ChordProDirectives::Source::ChordPro && line.startsWith(u'#')) {
            drop(QStringLiteral("#"));
            return;
        }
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
            out.append(u'{' + QLatin1StringView(rule->target) + u'}');
            const QString label = blockLabel(d->rest, rule->kind == Kind::GridStart);
            if (!namesItsBlock(label, rule->target)) {
                if (const QString labelText = labelLine(label); !labelText.isEmpty())
                    out.append(labelText);
            }
            return;
        }
        case Kind::BlockEnd:
            out.append(u'{' + QLatin1StringView(rule->target) + u'}');
            return;
        case Kind::Comment:
            out.append(comment(line, *d));
            return;
        case Kind::ChorusHere: {
            const QString label = blockLabel(d->rest, false).trimmed();
            if (label.isEmpty())
                out.append(labelLine(u"Chorus"));
            else
                out.append(labelLine(sectionLabel(label) ? label : QStringLiteral("Chorus ") + label));
            return;
        }
        case Kind::OtherStart: {
            drop(d->name);
            QString label = blockLabel(d->rest, false);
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
            return notation::Label + *section + u'}';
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

    void drop(const QString &name)
    {
        for (DroppedDirective &d : m_dropped) {
            if (d.name == name) {
                ++d.count;
                return;
            }
        }
        m_dropped.append(DroppedDirective{name, 1});
    }

    ChordProDirectives::Source m_source;
    QList<DroppedDirective> m_dropped;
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
    for (const QString &line : std::as_const(lines))
        mapper.map(line, out);
    mapper.finish(out);
    lines = std::move(out);
    return mapper.dropped();
}

QString ChordProDirectives::droppedMessage(const QList<DroppedDirective> &dropped)
{
    if (dropped.isEmpty())
        return QString();
    QStringList items;
    for (const DroppedDirective &d : dropped) {
        if (d.name == u'#')
            items << QStringLiteral("\"#\" comment lines %1\u00D7").arg(d.count);
        else
            items << QStringLiteral("{%1} %2\u00D7").arg(d.name).arg(d.count);
    }
    return QStringLiteral("These directives have no place in a song here and were left out:\r\n") +
           items.join(QStringLiteral(", "));
}

}  // namespace tavrel::songtext
