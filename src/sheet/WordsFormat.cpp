#include "WordsFormat.h"

#include "RichDoc.h"
#include "songtext/ChordBrackets.h"
#include "songtext/Notation.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <algorithm>

namespace tavrel::sheet::WordsFormat {

namespace notation = songtext::notation;

void deleteBlocks(QStringList &lines, const QString &start, const QString &end) {
    // A start marker opens a block only when an end marker follows it; the
    // block's lines and its end go, the start line stays (the directive pass
    // takes it). An end marker that closes no block is a stray line: it goes
    // alone, never the song above it.
    qsizetype lastEnd = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (!lines[i].contains(start) && lines[i].contains(end))
            lastEnd = i;
    QStringList kept;
    kept.reserve(lines.size());
    bool open = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(start)) {
            open = i < lastEnd;
            kept << lines[i];
        } else if (lines[i].contains(end)) {
            open = false;
        } else if (!open) {
            kept << lines[i];
        }
    }
    lines = kept;
}

void deleteTabBlocks(QStringList &lines) { deleteBlocks(lines, notation::StartOfTab, notation::EndOfTab); }

void deleteChordVarBlocks(QStringList &lines) {
    deleteBlocks(lines, notation::StartOfChordVariations, notation::EndOfChordVariations);
}

namespace {

// 1-based position of `c` in `s`, 0 when absent.
int pos(const QString &s, QChar c) { return int(s.indexOf(c)) + 1; }

QString inner(const QString &s, int open, int close) {
    const int len = close - open - 1;
    return len > 0 ? s.mid(open, len) : QString();
}

}  // namespace

SongTokens scanTokens(const QStringList &lines) {
    SongTokens out;
    QSet<QString> seen;
    QStringList chords;
    for (const QString &line : lines) {
        QString s = line;
        // The chord scan eats the line up to one character past each "]", so
        // only what follows the last chord is left for the directive scan.
        for (;;) {
            const bool hadClose = s.contains(QLatin1Char(']'));
            const int b = pos(s, QLatin1Char('['));
            const int c = pos(s, QLatin1Char(']'));
            const QString chord = QLatin1Char('[') + inner(s, b, c) + QLatin1Char(']');
            if (!seen.contains(chord)) {
                seen.insert(chord);
                chords << chord;
            }
            s.remove(0, c + 1);
            if (!hadClose)
                break;
        }
        for (;;) {
            const bool hadClose = s.contains(QLatin1Char('}'));
            const int b = pos(s, QLatin1Char('{'));
            const int d = pos(s, QLatin1Char('}'));
            const QString text = inner(s, b, d);
            if (!text.isEmpty())
                out.directives << QLatin1Char('{') + text + QLatin1Char('}');
            s.remove(0, d + 1);
            if (!hadClose)
                break;
        }
    }
    std::sort(chords.begin(), chords.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    out.chords = chords;
    return out;
}

QString directiveToDelete(const QString &directive, const WordSheetChoices &choices) {
    struct Rule {
        bool WordSheetChoices::*box;
        QLatin1StringView texts[3];
    };
    static const Rule rules[] = {
        {&WordSheetChoices::verse, {QLatin1StringView("Verse")}},
        {&WordSheetChoices::chorus, {QLatin1StringView("Chorus")}},
        {&WordSheetChoices::preChorus,
         {QLatin1StringView("Pre-Chorus"), QLatin1StringView("PreChorus"), QLatin1StringView("Pre Chorus")}},
        {&WordSheetChoices::bridge, {QLatin1StringView("Bridge")}},
        {&WordSheetChoices::refrain, {QLatin1StringView("Refrain")}},
        {&WordSheetChoices::comment, {QLatin1StringView("comment")}},
        {&WordSheetChoices::verse, {QLatin1StringView("sov")}},
        {&WordSheetChoices::chorus, {QLatin1StringView("soc")}},
        {&WordSheetChoices::bridge, {QLatin1StringView("sob")}},
        {&WordSheetChoices::author, {notation::Subtitle}},
        {&WordSheetChoices::songCcli, {notation::Ccli}},
        {&WordSheetChoices::copyright, {notation::Copyright}},
    };
    for (const Rule &r : rules) {
        if (!(choices.*r.box))
            continue;
        for (QLatin1StringView t : r.texts)
            if (!t.isEmpty() && directive.contains(t))
                return QString();
    }
    return directive;
}

void removeBracketed(QString &line) {
    qsizetype open = line.indexOf(QLatin1Char('['));
    while (open >= 0) {
        const qsizetype close = line.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0)
            break;
        line.remove(open, close - open + 1);
        open = line.indexOf(QLatin1Char('['), open);
    }
}

void deleteLinesWith(QStringList &lines, const QString &text) {
    if (text.isEmpty())
        return;
    lines.removeIf([&](const QString &l) { return l.contains(text); });
}

SongTokens stripToWords(QStringList &lines, const WordSheetChoices &choices) {
    deleteTabBlocks(lines);
    deleteChordVarBlocks(lines);
    SongTokens tokens = scanTokens(lines);
    const QString lyricOnly = notation::LyricLine;
    const QString bar = QStringLiteral("|");
    // Lyric-only lines are the words themselves and are never deleted; every
    // directive found, lyric-only ones included, clears the "|" lines once more.
    QStringList pending = tokens.directives;
    pending.removeIf([&](const QString &d) { return d.contains(lyricOnly); });
    for (qsizetype round = 0; round < tokens.directives.size(); ++round) {
        if (round < pending.size())
            deleteLinesWith(lines, directiveToDelete(pending[round], choices));
        deleteLinesWith(lines, bar);
    }
    // Not by the scan's chord list: the scan steps one character past each
    // "]", so a chord right after another ("[G][C]") never reaches it. No
    // chord name belongs on a lyric sheet; every bracketed token goes.
    for (QString &l : lines)
        removeBracketed(l);
    return tokens;
}

QString songTitle(const QStringList &lines, const QString &listedName) {
    if (lines.isEmpty())
        return listedName;
    QString title;
    for (const QString &l : lines)
        if (l.contains(notation::Title))
            title = l.size() > notation::Title.size() + 1
                        ? l.mid(notation::Title.size(), l.size() - notation::Title.size() - 1)
                        : QString();
    return title;
}

void deleteEmptyHeaderLines(QStringList &lines) {
    lines.removeIf([](const QString &line) {
        const QString l = line.trimmed();
        if (!l.endsWith(QLatin1Char('}')))
            return false;
        for (QLatin1StringView tag : {notation::Subtitle, notation::Copyright, notation::Ccli})
            if (l.startsWith(tag))
                return l.mid(tag.size(), l.size() - tag.size() - 1).trimmed().isEmpty();
        return false;
    });
}

void rewriteDirectives(QStringList &lines) {
    using L1 = QLatin1StringView;
    static const std::pair<QLatin1StringView, QLatin1StringView> swaps[] = {
        {notation::LyricLine, L1("")},
        {notation::Label, L1("")},
        {L1("}"), L1("")},
        {notation::Comment, L1("")},
        {L1("{sov"), L1("Verse")},
        {L1("{soc"), L1("Chorus")},
        {L1("{sob"), L1("Bridge")},
        {notation::Subtitle, L1("")},
        {notation::Ccli, L1("CCLI Song: ")},
        {notation::Copyright, L1("")},
    };
    for (QString &l : lines) {
        if (l.isEmpty())
            continue;
        for (const auto &[from, to] : swaps)
            l.replace(from, to);
    }
}

void dropBlankLines(QStringList &lines) {
    lines.removeIf([](const QString &l) { return l.isEmpty(); });
}

void dropIndents(QStringList &lines) {
    for (QString &l : lines) {
        qsizetype n = 0;
        while (n < l.size() && l[n].unicode() <= 32)
            ++n;
        l.remove(0, n);
    }
}

WordSheetSong filterSong(const QStringList &fileLines, const QString &listedName,
                         const WordSheetChoices &choices) {
    WordSheetSong song;
    song.title = songTitle(fileLines, listedName.left(100));
    // A chord-only line with its names in brackets is a chord-only line
    // still: the directive pass takes it like any other.
    song.lines.reserve(fileLines.size());
    for (const QString &line : fileLines)
        song.lines << songtext::ChordBrackets::bareChordLine(line);
    stripToWords(song.lines, choices);
    deleteEmptyHeaderLines(song.lines);
    rewriteDirectives(song.lines);
    song.nothingLeft = song.lines.isEmpty();
    if (!song.nothingLeft && !choices.blankLines)
        dropBlankLines(song.lines);
    if (!choices.indents)
        dropIndents(song.lines);
    return song;
}

QString emptySongMessage(const QString &title) {
    return QStringLiteral("The song \"") + title + QStringLiteral("\" has only one line in it.") +
           QStringLiteral("\rOnly the title will print");
}

WordSheetStyles addDesignStyles(RichDoc &doc) {
    auto style = [&doc](const QString &name, int size, bool title) {
        TextStyle s;
        s.name = name;
        s.fontName = QStringLiteral("Arial");
        s.size = size;
        if (title) {
            s.bold = true;
            s.underline = true;
            s.color = 0xFF0000;  // blue, as TColor (0x00BBGGRR)
        }
        s.standard = false;
        return doc.addTextStyle(s);
    };
    WordSheetStyles out;
    out.titleBase = style(QStringLiteral("Title"), 9, true);
    for (int size = 7; size <= 12; ++size) {
        const int i = style(QStringLiteral("Lyrics%1").arg(size), size, false);
        if (size == 7)
            out.lyrics7 = i;
    }
    for (int size = 7; size <= 12; ++size) {
        const int i = style(QStringLiteral("Title%1").arg(size), size, true);
        if (size == 7)
            out.title7 = i;
    }
    return out;
}

namespace {

int titleStyleFor(RichDoc &doc, const WordSheetStyles &styles, int fontSize) {
    if (fontSize >= 7 && fontSize <= 12)
        return styles.title7 + (fontSize - 7);
    if (fontSize <= 0)
        return styles.titleBase;
    // Larger sizes have no design style: the same look at the lyric size.
    TextStyle s = doc.textStyle(styles.title7);
    s.name = QStringLiteral("Title%1").arg(fontSize);
    s.size = fontSize;
    return doc.findOrAddTextStyle(s);
}

}  // namespace

void appendSongTable(RichDoc &doc, const WordSheetStyles &styles, const WordSheetSong &song,
               const QString &fontName, int fontSize, bool withTitle) {
    TextStyle lyric;
    lyric.name = QStringLiteral("Lyrics");
    lyric.fontName = fontName;
    // A size the settings never offer (a missing key reads 0) would give no
    // readable font at all.
    lyric.size = fontSize > 0 ? fontSize : 10;
    lyric.standard = false;
    const int lyricStyle = doc.addTextStyle(lyric);
    const int titleStyle = withTitle ? titleStyleFor(doc, styles, fontSize) : -1;

    // A song ends with an empty line, so that the next one never follows
    // its last words directly: Qt sets two tables edge to edge on paper, and
    // the plain text knows nothing of cells.
    // A title with no words under it is parted from the next song as well.
    QStringList lines = song.lines;
    if ((!lines.isEmpty() && !lines.last().isEmpty()) || (lines.isEmpty() && withTitle))
        lines << QString();
    QTextTable *table = doc.addTable({QStringList{lines.join(QLatin1Char('\n'))}}, lyricStyle, 0);
    if (!withTitle || !table)
        return;
    RichDoc::ProgramEdit edit(doc);
    QTextCursor c = table->cellAt(0, 0).firstCursorPosition();
    // The title becomes the cell's first paragraph; the lyric lines move down.
    c.insertBlock(doc.blockFormat(0), doc.charFormat(lyricStyle));
    c.movePosition(QTextCursor::PreviousBlock);
    c.setBlockCharFormat(doc.charFormat(titleStyle));
    c.insertText(song.title, doc.charFormat(titleStyle));
}

QStringList plainLines(const RichDoc &doc) {
    // Every song lives in a table cell; the paragraphs Qt keeps around the
    // tables are no lines of the sheet.
    QStringList out;
    for (QTextBlock b = doc.document()->begin(); b.isValid(); b = b.next())
        if (QTextCursor(b).currentTable())
            out << b.text();
    // What parts the last song from a next one parts it from nothing.
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

}  // namespace tavrel::sheet::WordsFormat
