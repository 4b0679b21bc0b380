/*
 * Inserts text into a plain-text song editor as whole lines. Each public method reads the document
 * as a list of lines, asks InsertionPlace which line to use, and applies that choice through
 * insertLines with one cursor inside one edit block. placeCaret then puts the caret inside the
 * document's range. Every position is counted in document characters, and each line break counts
 * as one.
 */
#include "app/common/EditorInsertion.h"

#include "songtext/FormattedView.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace tavrel::app {

using songtext::InsertionPlace;
using songtext::TextSpot;

namespace {

// Inserts `lines` at `place` through `c`, inside the caller's edit block.
// Gives where the first new line starts and where the last one ends.
struct Put {
    // Document position where the first new line begins.
    int start = 0;
    // Position just after the last inserted character, the line breaks between new lines included.
    int end = 0;
    bool lineFollows = false;  // a line break follows the new lines
};

Put insertLines(QTextCursor &c, const QStringList &lines, InsertionPlace::Lines place) {
    QTextDocument *doc = c.document();
    const QString text = lines.join(u'\n');
    Put put;
    // Every position is taken before the text changes.
    if (place.at < doc->blockCount()) {
        const QTextBlock b = doc->findBlockByNumber(place.at);
        const int start = b.position();
        // A block's length counts its own separator, so this is the position just before it.
        const int end = b.position() + b.length() - 1;
        put.start = start;
        c.setPosition(start);
        if (place.fill) {
            // When the filled block is the document's last one, no line break follows the new
            // text.
            put.lineFollows = b.next().isValid();
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.insertText(text);
        } else {
            put.lineFollows = true;
            c.insertText(text + u'\n');
        }
    } else {
        const QTextBlock last = doc->lastBlock();
        const int end = last.position() + last.length() - 1;
        put.start = end + 1;
        c.setPosition(end);
        c.insertText(u'\n' + text);
    }
    put.end = put.start + int(text.size());
    return put;
}

void placeCaret(QPlainTextEdit *editor, int position) {
    QTextCursor c = editor->textCursor();
    // characterCount includes the final paragraph separator, so the last position a caret can take
    // is one less than that count.
    c.setPosition(std::clamp(position, 0, editor->document()->characterCount() - 1));
    editor->setTextCursor(c);
}

QStringList templateLines(const QString &text) {
    QString plain = text;
    // Templates join their lines with CR LF; only that pair is turned into a line break here.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return plain.split(u'\n');
}

}  // namespace

QStringList EditorInsertion::linesOf(const QTextDocument *document) {
    QStringList out;
    out.reserve(document->blockCount());
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        out.append(b.text());
    return out;
}

TextSpot EditorInsertion::spotOf(const QTextDocument *document, int position) {
    const QTextBlock b = document->findBlock(position);
    // The column counts from the start of its block.
    return TextSpot{b.blockNumber(), position - b.position()};
}

void EditorInsertion::putTemplate(QPlainTextEdit *editor, bool formatted, const QString &text, int back,
                                  bool wraps) {
    QTextDocument *doc = editor->document();
    const QStringList lines = linesOf(doc);
    const QStringList added = templateLines(text);
    QTextCursor c = editor->textCursor();
    c.beginEditBlock();
    int caret = 0;
    if (!c.hasSelection()) {
        const Put put = insertLines(c, added, InsertionPlace::nearerEnd(lines, formatted, spotOf(doc, c.position())));
        caret = put.end - back;
    } else {
        const TextSpot from = spotOf(doc, c.selectionStart());
        const int last = InsertionPlace::lastLineTouched(from, spotOf(doc, c.selectionEnd()));
        const InsertionPlace::Lines before = InsertionPlace::before(lines, formatted, from.line);
        // Only the first and third template lines go in; the selected lines stand in the middle
        // one's place.
        if (wraps && added.size() == 3) {
            // The block's end first: the start's line number stays good.
            const InsertionPlace::Lines after = InsertionPlace::after(lines, formatted, last);
            insertLines(c, {added[2]}, after);
            insertLines(c, {added[0]}, before);
            // The closing line went in at after.at, and the opening line put in before it moves it
            // down by one, so the caret lands at that line's end.
            const QTextBlock end = doc->findBlockByNumber(after.at + 1);
            caret = end.position() + end.length() - 1;
        } else {
            caret = insertLines(c, added, before).end - back;
        }
    }
    c.endEditBlock();
    placeCaret(editor, caret);
}

void EditorInsertion::putChordName(QPlainTextEdit *editor, songtext::FormattedView *view, bool formatted,
                                   const QString &name) {
    QTextDocument *doc = editor->document();
    QTextCursor c = editor->textCursor();
    const int at = c.hasSelection() ? c.selectionStart() : c.position();
    if (!formatted) {
        // Inside another chord's brackets the name would break that chord:
        // it goes in front of it instead.
        const QTextBlock b = doc->findBlock(at);
        const QString line = b.text();
        const int column = at - b.position();
        // The column > 0 test matters: lastIndexOf with a start of -1 would search from the end of
        // the line.
        const qsizetype open = line.lastIndexOf(u'[', column - 1);
        int where = at;
        // The caret is inside brackets when the last '[' before it comes after any ']' before it
        // and a ']' follows. For example, in "[Am]la" with the caret at column 2, open is 0 and a
        // ']' is found at 3, so the name goes in at the '['.
        if (column > 0 && open >= 0 && line.lastIndexOf(u']', column - 1) < open && line.indexOf(u']', column) >= 0)
            where = b.position() + int(open);
        // Setting the position drops any selection, so the name goes in at the selection's start
        // and the selected text stays.
        c.setPosition(where);
        const QString text = u'[' + name + u']';
        c.insertText(text);
        placeCaret(editor, where + int(text.size()));
        return;
    }
    // In the formatted view an empty name adds nothing, while the unformatted branch above still
    // inserts "[]".
    if (name.isEmpty())
        return;
    const QStringList lines = linesOf(doc);
    const TextSpot spot = spotOf(doc, at);
    if (view) {
        using Kind = songtext::FormattedView::PieceKind;
        for (const songtext::FormattedView::Piece &p : songtext::FormattedView::pieces(lines)) {
            if (spot.line < p.first || spot.line >= p.first + p.count)
                continue;
            // Only a chord and lyric pair can take the name; the caret's line in any other kind of
            // piece falls through to the chord-only line below.
            if (p.kind != Kind::Pair)
                break;
            const QStringList pair = lines.mid(p.first, p.count);
            const QString lyric = pair.value(1);
            // On the chord line the column is mapped to the syllable under it; on the lyric line
            // it is cut to the lyric's length.
            const int position = spot.line == p.first ? view->syllableUnder(pair[0], spot.column, lyric)
                                                      : std::min(spot.column, int(lyric.size()));
            const auto added = view->addChord(pair, position, name);
            // When addChord gives nothing, the name goes on a chord-only line instead.
            if (!added)
                break;
            const int start = doc->findBlockByNumber(int(p.first)).position();
            const QTextBlock last = doc->findBlockByNumber(int(p.first + p.count - 1));
            c.setPosition(start);
            // The whole pair is replaced in one insertText, up to the end of its last line but not
            // that line's separator.
            c.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
            c.insertText(added->pair.join(u'\n'));
            placeCaret(editor, start + added->nameEnd);
            return;
        }
    }
    // No syllable to stand over: a chord-only line of its own.
    c.beginEditBlock();
    const InsertionPlace::Lines place = c.hasSelection() ? InsertionPlace::before(lines, true, spot.line)
                                                         : InsertionPlace::nearerEnd(lines, true, spot);
    const Put put = insertLines(c, {QStringLiteral("cl:") + name}, place);
    c.endEditBlock();
    placeCaret(editor, put.end);
}

bool EditorInsertion::isSeveralLines(const QString &text) {
    return text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar::ParagraphSeparator) ||
           text.contains(QChar::LineSeparator);
}

void EditorInsertion::putLines(QPlainTextEdit *editor, bool formatted, const QString &text) {
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // CR LF must be turned into a line break before a lone CR is, or each CR LF would give two
    // line breaks.
    plain.replace(u'\r', u'\n');
    plain.replace(QChar::ParagraphSeparator, u'\n');
    plain.replace(QChar::LineSeparator, u'\n');
    QStringList added = plain.split(u'\n');
    // A last line break ends the last line; it makes no line of its own.
    if (added.size() > 1 && added.last().isEmpty())
        added.removeLast();
    if (formatted)
        added = InsertionPlace::standingAlone(added);
    QTextDocument *doc = editor->document();
    const QStringList lines = linesOf(doc);
    QTextCursor c = editor->textCursor();
    const InsertionPlace::Lines place =
        c.hasSelection() ? InsertionPlace::before(lines, formatted, spotOf(doc, c.selectionStart()).line)
                         : InsertionPlace::nearerEnd(lines, formatted, spotOf(doc, c.position()));
    c.beginEditBlock();
    const Put put = insertLines(c, added, place);
    c.endEditBlock();
    // When a line break follows the new lines, the caret goes past it to the start of the next
    // line.
    placeCaret(editor, put.lineFollows ? put.end + 1 : put.end);
}

void EditorInsertion::putBlock(QPlainTextEdit *editor, bool formatted, const QStringList &block) {
    QTextDocument *doc = editor->document();
    const QStringList lines = linesOf(doc);
    QTextCursor c = editor->textCursor();
    c.beginEditBlock();
    const Put put = insertLines(c, block, InsertionPlace::startOrAfter(lines, formatted, spotOf(doc, c.position())));
    c.endEditBlock();
    placeCaret(editor, put.lineFollows ? put.end + 1 : put.end);
}

}  // namespace tavrel::app
