// Every file of tests/fixtures/chordpro imported the way the menu command
// does it (read, then import), each against what that file must give.
#include "songtext/ChordProImport.h"
#include "songtext/SongFile.h"
#include "support/TestEnv.h"
#include "songtext/LoadTestSupport.h"

#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using namespace tavrel::songtext;
using tavrel::test::TestEnv;

namespace {

// One expectation per fixture file. The defaults describe a file with no metadata, so each entry
// names only what differs: no title, author or key, capo text "Capo 0", no body lines and nothing
// left out.
struct Case {
    // Also compared, exactly as written, with the names listed in the fixture directory at the end
    // of the test, so it must be the file's name on disk.
    const char *file;
    const char *title = "";
    const char *author = "";
    const char *key = "";
    // Compared with capoText(song.header.capo), so this is the printed form; a file without a capo
    // is expected to give "Capo 0".
    const char *capo = "Capo 0";
    // Checked against the exact size of song.body, so the lines list below may be partial while
    // any extra or missing line still fails the case.
    int bodyLines = 0;
    // Lines the body must hold, in this order (others may stand between).
    std::vector<const char *> lines = {};
    // What the import left out: "name:count" in the order first met.
    const char *dropped = "";
};

// The dropped strings use droppedText's format. "start_of_abc:1+3" is one directive that took
// three lines with it, "shape=:1" is an attribute, and ":2" is an entry whose name is empty,
// counted twice.
const Case corpus[] = {
    {.file = "long-names.chopro", .title = "Harbour Lights", .author = "Words and music by A. Writer",
     .key = "D", .capo = "Capo 2", .bodyLines = 15,
     .lines = {"{sov}", "[D]Harbour lights are [G]burning low", "{eov}", "{soc}", "[A]Guide me [D]home",
               "{eoc}", "{sob}", "{eob}", "{comment: Repeat chorus twice}"}},
    {.file = "short-names.cho", .title = "Field of Barley", .author = "Trad.", .key = "G", .bodyLines = 11,
     .lines = {"{c:Verse 1}", "{sov}", "[G]Golden is the [D]yield", "{eov}", "{soc}", "{eoc}", "{sob}",
               "[Em]Winter [D]comes", "{eob}"}},
    {.file = "mixed-case.chopro", .title = "Lantern Song", .author = "Folk tune", .key = "A", .bodyLines = 7,
     .lines = {"{soc}", "[D]Light the [A]way", "{eoc}", "{comment:Softly}", "{c:Verse 2}"}},
    {.file = "titles-is-not-title.chopro", .title = "My Song", .author = "Nobody", .bodyLines = 2,
     .lines = {"[C]Words for my [G]song", "[F]More words for [C]it"}, .dropped = "titles:1 columns:1"},
    // A block's label stands on its start's line: one heading, and the
    // words of a label ("Intro riff") are never taken for chords.
    {.file = "block-labels-colon.chopro", .title = "Labelled Blocks", .bodyLines = 15,
     .lines = {"{sov} 1", "{eov}", "{soc}", "[C]Chorus [G]line", "{eoc}", "{sob}", "[Em]Bridge [D]line",
               "{eob}",
               "{sot}: Intro riff", "e|--3--2--0--|", "{eot}", "{sov} 2",
               "[G]Second verse [C]line", "{eov}"}},
    {.file = "block-labels-attributes.chopro", .title = "Attribute Labels", .bodyLines = 12,
     .lines = {"{sov} 1", "{soc} 2", "{eoc}", "{sov}: Coda",
               "[B7]Last [E]line", "{sov} 3 All", "{eov}"}},
    {.file = "grid-long.chopro", .title = "Rising Grid", .bodyLines = 5,
     .lines = {"{sot}", "|| Am . . . | C . . . | D . . . | F . . . |", "{eot}",
               "[Am]There is a [C]house in [D]New Or[F]leans"}},
    {.file = "grid-short-shape.chopro", .title = "Grid Shapes", .bodyLines = 10,
     .lines = {"{sot}: Intro", "{eot}", "{sot}: Solo", "| Em . . . | C . . . |", "{eot}",
               "{sot}", "| G . | D . | C . | G . |", "{eot}"},
     .dropped = "shape=:1"},
    {.file = "tab-blocks.chopro", .title = "Tab Study", .bodyLines = 9,
     .lines = {"{sot}", "E|-----0-----|", "G|-2-------2-|", "{eot}", "[C]Sing a [G]line", "{sot}",
               "e|--0h2--3p0--|", "{eot}"}},
    {.file = "chorus-recall.chopro", .title = "Recall", .bodyLines = 8,
     .lines = {"{soc}", "{eoc}", "{c:Chorus}", "[D]More verse [G]words", "{c:Chorus Final}",
               "{c:Chorus Last time}"}},
    {.file = "comments-all.chopro", .title = "All Comments", .bodyLines = 10,
     .lines = {"{comment: Plain comment}", "{comment:Short comment}", "{comment:Italic short}",
               "{comment:Italic long}", "{comment:Boxed short}", "{comment:Boxed long}",
               "{comment:Highlighted}", "{comment:Guitar short}", "{comment:Guitar long}",
               "[C]Only [G]one lyric line"}},
    {.file = "section-comments.chopro", .title = "Section Comments", .bodyLines = 11,
     .lines = {"{c:Verse 1}", "{c:Chorus}", "{c:Intro}", "{c:Pre-Chorus}", "{c:Pre-Chorus 2}",
               "{c:Outro: G C D}", "{c:Refrain}", "[G]Re[D]frain"}},
    // Without a subtitle the artist and the composer are the author.
    {.file = "meta-long-names.chopro", .title = "Meta Song", .author = "The Examples, C. Composer", .key = "F",
     .bodyLines = 2, .lines = {"[F]Waltzing [C]slowly", "[Bb]Round and [F]round"},
     .dropped = "sorttitle:1 sortartist:1 lyricist:1 arranger:1 album:1 year:1 time:1 duration:1 tag:1"},
    {.file = "meta-directive.chopro", .title = "Meta Title", .author = "Some Artist, Someone", .key = "D",
     .capo = "Capo 2", .bodyLines = 1, .lines = {"[D]Line with [A]chords"}, .dropped = "album:1"},
    {.file = "define-chords.chopro", .title = "Defined Chords", .bodyLines = 2,
     .lines = {"[G]Strum the [Asus4]chords", "[D7]All night [G]long"}, .dropped = "define:3 chord:2"},
    {.file = "fonts-long.chopro", .title = "Font Changes", .bodyLines = 2,
     .lines = {"[A]Words in [D]colour", "[E]Words back to [A]normal"},
     .dropped = "textfont:2 textsize:2 textcolour:1 chordfont:1 chordsize:1 chordcolour:1 chorusfont:1 "
                "chorussize:1 choruscolour:1 tabfont:1 tabsize:1 tabcolour:1 gridfont:1 labelfont:1 "
                "titlefont:1 titlesize:1 titlecolour:1 tocfont:1 footerfont:1 footersize:1 textcolor:1"},
    {.file = "fonts-short.chopro", .title = "Short Fonts", .bodyLines = 2,
     .lines = {"[C]Short font [F]names", "[G]Reset [C]again"}, .dropped = "tf:2 ts:1 cf:1 cs:1"},
    {.file = "output-layout.chopro", .title = "Layout", .bodyLines = 3,
     .lines = {"[G]Column one [C]words", "[D]Column two [G]words", "[C]Next page [G]words"},
     .dropped = "columns:1 col:1 pagetype:1 diagrams:1 grid:1 g:1 no_grid:1 ng:1 titles:1 column_break:1 "
                "colb:1 new_page:1 np:1 new_physical_page:1 npp:1"},
    // The songs after the first keep their titles, as labels.
    {.file = "two-songs.chopro", .title = "First Song", .key = "C", .bodyLines = 5,
     .lines = {"[C]First song [G]line", "{comment:Second Song}", "[D]Second song [A]line", "{comment:Third Song}",
               "[E]Third song [B]line"},
     .dropped = "new_song:1 ns:1"},
    {.file = "transpose.chopro", .title = "Moved", .bodyLines = 2,
     .lines = {"[C]Sounds a [G]tone higher", "[C]Back in [G]place"}, .dropped = "transpose:2"},
    {.file = "image.chopro", .title = "With Picture", .bodyLines = 1, .lines = {"[G]Under the [C]picture"},
     .dropped = "image:2"},
    {.file = "custom-x.chopro", .title = "Custom Extensions", .bodyLines = 1, .lines = {"[G]Custom [D]free"},
     .dropped = "x_audio:1 x_chordsketch_layout:1 x_foo:1 x_upper:1"},
    {.file = "unknown-names.chopro", .title = "Strange Directives", .bodyLines = 1,
     .lines = {"[A]Still [E]here"}, .dropped = "foo:1 songbook_page:1 whatever:1 :2"},
    // Another program's notation goes with its block; a text block's words stay.
    {.file = "delegate-abc.chopro", .title = "With ABC", .bodyLines = 1, .lines = {"[G]Sung [D]after"},
     .dropped = "start_of_abc:1+3 end_of_abc:1"},
    {.file = "abc-with-chords.chopro", .title = "Tune with ABC", .bodyLines = 1, .lines = {"[G]Sing the [D]tune"},
     .dropped = "start_of_abc:1+4 end_of_abc:1"},
    {.file = "delegate-ly-svg-textblock.chopro", .title = "Other Delegates", .bodyLines = 2,
     .lines = {"{ll:A block of plain text}", "[C]Lyrics [G]follow"},
     .dropped = "start_of_ly:1+1 end_of_ly:1 start_of_svg:1+1 end_of_svg:1 start_of_textblock:1 end_of_textblock:1"},
    {.file = "textblock-attributes.chopro", .title = "Right Aligned", .bodyLines = 4,
     .lines = {"{ll:Words set to the right}", "{comment:Note}", "{ll:A centred note}", "[G]Sing [C]on"},
     .dropped = "start_of_textblock:2 align=:2 flush=:1 end_of_textblock:2"},
    {.file = "markup.chopro", .title = "Marked Up", .bodyLines = 4,
     .lines = {"{comment:Softly}", "[G]Some bold and slanted [C]words", "{comment:Intro riff}", "{c:Outro: G D G}"},
     .dropped = "<img>:2 <span>:1 <b>:2 <i>:1"},
    {.file = "custom-sections.chopro", .title = "Custom Sections", .bodyLines = 8,
     .lines = {"{c:Intro}", "[G]Intro [C]line", "{c:Pre-Chorus}", "[Am]Pre [D]chorus", "{comment:Coda}",
               "[G]Coda [D]line", "{comment:Solo}", "[Em]Solo [C]line"},
     .dropped = "start_of_intro:1 end_of_intro:1 start_of_prechorus:1 end_of_prechorus:1 start_of_coda:1 "
                "end_of_coda:1 start_of_solo:1 end_of_solo:1"},
    {.file = "selectors.chopro", .title = "Selectors", .bodyLines = 4,
     .lines = {"{soc}", "[C]Chorus for [G]guitar", "{eoc}", "[F]Plain [C]line"},
     .dropped = "textsize-ukulele:1 define-ukulele:1"},
    {.file = "legacy-chordii.pro", .title = "Old Program", .bodyLines = 1, .lines = {"[G]Old [C]program [G]words"},
     .dropped = "zoom:1 kwords:1 topic:1 pitch:1 midi:1 flow:1 number:1 book:1 footer:1 restrictions:1 "
                "author:1 a:1"},
    {.file = "utf8-french-nobom.chopro", .title = "Où est la fête ?", .author = "Chanson française",
     .bodyLines = 2, .lines = {"[C]Où est la [G]fête, “mon ami” ?", "[F]Là-bas, près du [C]café"}},
    {.file = "utf8-armenian-nobom.chopro", .title = "Ձյուն", .key = "Am", .bodyLines = 2,
     .lines = {"[Am]Ձյուն է գալիս [E]սարերից", "[Dm]Ճանապարհը [Am]սպիտակ"}},
    {.file = "utf8-bom-german.chopro", .title = "Straße der Lieder", .author = "Müller", .bodyLines = 2,
     .lines = {"[G]Über die [C]Straße", "[D]Grüße aus [G]Köln"}},
    {.file = "utf8-bom-greek-crlf.pro", .title = "Θάλασσα", .bodyLines = 3,
     .lines = {"{soc}", "[Am]Θάλασσα [E]πλατιά", "{eoc}"}},
    {.file = "cp1252-accents.pro", .title = "Café Olé", .author = "José Muñoz", .bodyLines = 2,
     .lines = {"[C]Café con [G]leche, “señor”", "[F]Cuesta 5 € – [C]olé"}},
    {.file = "cp1252-crlf.chopro", .title = "Crème brûlée", .bodyLines = 3,
     .lines = {"{soc}", "[D]Crème [A]brûlée, à la [D]carte", "{eoc}"}},
    {.file = "utf16le-bom.chopro", .title = "Wide Song", .bodyLines = 1, .lines = {"[G]Wide [C]characters ½"}},
    {.file = "cr-endings.chopro", .title = "Old Mac", .bodyLines = 3,
     .lines = {"{soc}", "[C]Carriage [G]returns", "{eoc}"}},
    {.file = "no-final-newline.chopro", .title = "Unfinished", .bodyLines = 1,
     .lines = {"[G]Last line has no [D]ending"}},
    {.file = "blanks-inside-braces.chopro", .title = "Spaced Out", .bodyLines = 5,
     .lines = {"{soc}", "[C]Spaced [G]chorus", "{eoc}", "{c:Chorus x2}", "{comment:\tTabbed}"}},
    {.file = "unclosed-directives.chopro", .title = "Unclosed", .bodyLines = 3,
     .lines = {"{soc}", "[G]Still a [C]chorus", "{eoc}"}},
    {.file = "lyrics-with-braces.chopro", .title = "Braces in Words", .bodyLines = 3,
     .lines = {"[G]Walk {slowly} [C]home", "{ll:watch the {time go by}", "[D]Brackets [G]and {braces}"}},
    {.file = "capo-forms.chopro", .title = "Capo Forms", .capo = "Capo 3", .bodyLines = 1,
     .lines = {"[G]Capo on [C]three"}},
    {.file = "key-tempo-short.pro", .title = "Short Key", .key = "Am", .bodyLines = 1, .lines = {"[Am]Short [E]forms"}},
    {.file = "lyrics-only.chopro", .bodyLines = 3,
     .lines = {"[G]No directives [C]at all", "{ll:Just words on this line}", "[D]And chords [G]here"}},
    {.file = "full-worship-song.chopro", .title = "Morning Psalm", .author = "Writers: A. One, B. Two", .key = "E",
     .capo = "Capo 4", .bodyLines = 23,
     .lines = {"{sov} 1", "[C#m]I will lift my [A]voice", "{eov}", "{soc}", "[B]Lord of [C#m]all",
               "{eoc}", "{sov} 2", "{eov}", "{sob}", "[A]Forever [B]and forever",
               "{eob}", "{c:Chorus}", "{comment: End on E}"},
     .dropped = "artist:1 time:1 columns:1 define:1 column_break:1"},
    {.file = "own-notation-inside.chopro", .title = "Own Notation", .bodyLines = 10,
     .lines = {"{ll:A lyric-only line}", "{cl:G C D}", "{solb}", "Lyric block line", "{eolb}", "{scv}",
               "cv:G 3 2 0 0 0 3", "{ecv}", "{c:;line}", "[G]After the [C]break"}},
    {.file = "ok-key-and-bpm.chopro", .title = "Original Key", .key = "G", .bodyLines = 1,
     .lines = {"[G]Original [D]key"}},
};

// A line as the notation writes a directive: block markers (a start with
// its label after it), section labels, the page break, comments, lyric-only
// and chord-only lines.
bool isNotationDirective(const QString &line)
{
    // Anchored at both ends, so the whole line must be one form. The forms are a block start with
    // label text that holds no brace or '[' ("{sov} 1", "{sot}: Intro riff"), a bare block marker,
    // a "{c:" label starting with one of the listed section names ("{c:Outro: G C D}"), the
    // "{c:;line}" break, and any comment, chord-only or lyric-only line. "{t: X}" matches none of
    // them. The expression is static, so it is compiled once for all calls.
    static const QRegularExpression forms(QStringLiteral(
        "^(\\{(soc|sov|sob|sot)\\}[^{}\\[]+"
        "|\\{(soc|eoc|sov|eov|sob|eob|sot|eot|solb|eolb|scv|ecv)\\}"
        "|\\{c:(Verse|Chorus|Bridge|Intro|Outro|Refrain|Pre-Chorus)[^}]*\\}"
        "|\\{c:;line\\}"
        "|\\{(comment|cl|ll):.*\\})$"));
    // True only when the whole line fits one alternative; a directive left over in any other
    // spelling fails the caller's check.
    return forms.match(line).hasMatch();
}

// "name:count", an attribute as "name=:count", with "+lines" for a block
// that went with its lines.
QString droppedText(const QList<DroppedDirective> &dropped)
{
    QStringList parts;
    // The "+lines" suffix is added only when lines is above zero, so a block whose lines stayed
    // shows just "name:count".
    for (const DroppedDirective &d : dropped)
        parts << d.name + (d.kind == DroppedDirective::Kind::Attribute ? "=" : "") + u':' +
                     QString::number(d.count) + (d.lines > 0 ? '+' + QString::number(d.lines) : QString());
    // Single spaces between entries. An empty list gives an empty string, which is what the Case
    // default for dropped expects.
    return parts.join(u' ');
}

// A line as it stands without markup tags.
QString withoutMarkup(QString line)
{
    // Removes opening and closing b, i, span and img tags, attributes and a self-closing '/'
    // included. The \b stops "<bold>" or "<br>" from counting as b tags, and a lone '<' or '>' in
    // text is never touched.
    static const QRegularExpression tag(QStringLiteral("</?(b|i|span|img)\\b[^<>]*>"));
    // The line is taken by value, so remove() changes only the copy.
    return line.remove(tag);
}

// For each case, the header, body size and dropped list are compared exactly. Expected lines are
// then searched for in order, every plain source line is traced into the body, and each body line
// is screened for leftover directives and mis-decoded text.
TEST(ChordProCorpus, EveryFileImportsWhole)
{
    // Names of the files that have a case, checked at the end against the files on disk.
    std::set<QString> covered;
    for (const Case &c : corpus) {
        SCOPED_TRACE(c.file);
        const QString path = TestEnv::fixture(QStringLiteral("chordpro/") + QString::fromUtf8(c.file));
        // Kept as read, before import, for the trace of source lines into the body below.
        const QStringList file = SongFile::readLines(path);
        const LoadedSong song = ChordProImport::import(file);
        // Inserted whatever the checks below find, so a failing file still counts as covered and
        // fails only on its own expectations.
        covered.insert(QString::fromUtf8(c.file));

        EXPECT_EQ(song.header.title, QString::fromUtf8(c.title));
        EXPECT_EQ(song.header.author, QString::fromUtf8(c.author));
        EXPECT_EQ(song.header.key, QString::fromUtf8(c.key));
        EXPECT_EQ(tavrel::songtext::capoText(song.header.capo), QString::fromUtf8(c.capo));
        // The whole body is printed on failure, so a wrong count shows which lines are extra or
        // missing.
        EXPECT_EQ(song.body.size(), c.bodyLines) << tavrel::test::show(song.body);
        // Compared as text, so both the counts and the order of the entries must match.
        EXPECT_EQ(droppedText(song.dropped), QString::fromUtf8(c.dropped));

        // Each search starts just after the previous match, which checks order while other lines
        // stand between. With {"{soc}", "{eoc}"} and body ["{soc}", "x", "{eoc}"], the first is
        // found at 0, at becomes 1, and the second is found at 2.
        qsizetype at = 0;
        for (const char *expected : c.lines) {
            const QString want = QString::fromUtf8(expected);
            const qsizetype found = song.body.indexOf(want, at);
            EXPECT_GE(found, 0) << "missing or out of order: " << want.toStdString() << "\n  in "
                                << tavrel::test::show(song.body);
            // On a miss the position stays, so the lines after a missing one are still checked
            // from the same place.
            if (found >= 0)
                at = found + 1;
        }

        // Every line of the file that is not a directive is in the body, in
        // its order, as it stands or as a lyric-only line, without markup;
        // only another program's notation goes with its block.
        at = 0;
        // Whether the current source line lies inside an abc, ly or svg block, whose lines the
        // import takes out with it.
        bool foreign = false;
        // By value, because the markup is stripped from this copy.
        for (QString line : file) {
            static const QRegularExpression foreignStart(QStringLiteral("^\\{start_of_(abc|ly|svg)\\b"));
            static const QRegularExpression foreignEnd(QStringLiteral("^\\{end_of_(abc|ly|svg)\\b"));
            // Turns true on a start line and stays true until an end line, which itself gives
            // false but is skipped as a directive anyway. The \b lets "{start_of_ly-guitar}" count
            // as a start. A block with no end line leaves every later line of the file out of this
            // trace.
            foreign = (foreign || foreignStart.match(line).hasMatch()) && !foreignEnd.match(line).hasMatch();
            line = withoutMarkup(line);
            // Directives are left to the case list and the screening loop. A line that held
            // nothing but markup is empty by now and is skipped, like any blank line.
            if (foreign || line.trimmed().isEmpty() || line.trimmed().startsWith(u'{'))
                continue;
            // The line may stand as it is or wrapped as a lyric-only line; both are searched from
            // the same position.
            const qsizetype asIs = song.body.indexOf(line, at);
            const qsizetype wrapped = song.body.indexOf(QStringLiteral("{ll:") + line + u'}', at);
            // Takes the earlier of the two matches so the position never skips past a line still
            // to be found. For example, asIs 5 and wrapped -1 give 5.
            const qsizetype found = asIs < 0 ? wrapped : wrapped < 0 ? asIs : std::min(asIs, wrapped);
            EXPECT_GE(found, 0) << "lost: " << line.toStdString();
            if (found >= 0)
                at = found + 1;
        }

        // No directive is left to print as lyrics, and nothing is mis-decoded.
        for (const QString &line : song.body) {
            // Every body line that opens with a brace must be one of the program's own directive
            // forms, so no ChordPro directive is printed as lyrics.
            if (line.startsWith(u'{')) {
                EXPECT_TRUE(isNotationDirective(line)) << line.toStdString();
            }
            // The text of a lyric-only line must not begin with a brace, which would be a
            // directive wrapped as words.
            if (line.startsWith(QLatin1StringView("{ll:"))) {
                EXPECT_FALSE(line.mid(4).trimmed().startsWith(u'{')) << line.toStdString();
            }
            // Each sequence is written as UTF-8 bytes and must appear in no body line.
            for (const char *garbled : {"\xC3\x83", "\xC3\xA2\xE2\x82\xAC", "\xEF\xBF\xBD", "\xC3\x95"})
                EXPECT_FALSE(line.contains(QString::fromUtf8(garbled))) << line.toStdString();
        }
    }

    // A file added to the corpus without a case would prove nothing.
    const QStringList onDisk = QDir(TestEnv::fixture(QStringLiteral("chordpro"))).entryList(QDir::Files);
    // entryList with QDir::Files lists only files, so each fixture file without a case fails here
    // by name.
    for (const QString &name : onDisk)
        EXPECT_TRUE(covered.count(name)) << "no case for " << name.toStdString();
}

}  // namespace
