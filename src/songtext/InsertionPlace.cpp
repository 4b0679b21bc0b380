/*
 * Works out where new lines may go in the song editor so that they split no chord/lyric pair or
 * block. groupsOf builds the groups: one per line in the unformatted view, or from
 * FormattedView::pieces in the formatted view. groupOf finds the group that holds a given line.
 * before, after, nearerEnd and startOrAfter each rebuild the groups from the lines passed in and
 * return one end of a group. standingAlone completes copied formatted lines so that they close
 * their own pair or block.
 */
#include "songtext/InsertionPlace.h"

#include "songtext/FormattedView.h"
#include "songtext/Notation.h"

#include <algorithm>

namespace tavrel::songtext {

QList<InsertionPlace::Group> InsertionPlace::groupsOf(const QStringList &lines, bool formatted) {
    QList<Group> out;
    // In the unformatted view each line is its own closed group, so every line boundary is a place
    // for new lines.
    if (!formatted) {
        out.reserve(lines.size());
        for (int i = 0; i < int(lines.size()); ++i)
            out.append(Group{i, 1, false});
        return out;
    }
    using Kind = FormattedView::PieceKind;
    const QList<FormattedView::Piece> pieces = FormattedView::pieces(lines);
    out.reserve(pieces.size());
    for (qsizetype p = 0; p < pieces.size(); ++p) {
        const FormattedView::Piece &piece = pieces[p];
        Group g{int(piece.first), int(piece.count), false};
        if (piece.kind == Kind::Pair) {
            // A pair piece of one line is a chord line with no lyric under it, so the next line
            // put there would become its lyric.
            g.open = piece.count == 1;
        } else if (piece.kind == Kind::BlockStart) {
            // The block's lines are copied as they stand: a line put in
            // among them would be copied too, not read as what it shows.
            qsizetype q = p + 1;
            while (q < pieces.size() && pieces[q].kind == Kind::BlockLine)
                ++q;
            const bool ended = q < pieces.size() && pieces[q].kind == Kind::BlockEnd;
            const qsizetype last = ended ? q : q - 1;
            g.count = int(pieces[last].first + pieces[last].count - piece.first);
            g.open = !ended;
            // Skips the pieces now inside this group; the loop's ++p then moves past them.
            p = last;
        }
        out.append(g);
    }
    return out;
}

int InsertionPlace::groupOf(const QList<Group> &groups, int line) {
    // The first group that ends after the line.
    const auto it = std::upper_bound(groups.begin(), groups.end(), line,
                                     [](int l, const Group &g) { return l < g.first + g.count; });
    // The binary search relies on the groups being in line order. A line past all of them falls to
    // the last group.
    return it == groups.end() ? int(groups.size()) - 1 : int(it - groups.begin());
}

InsertionPlace::Lines InsertionPlace::before(const QStringList &lines, bool formatted, int line) {
    const QList<Group> groups = groupsOf(lines, formatted);
    if (groups.isEmpty())
        return Lines{0, false};
    return Lines{groups[groupOf(groups, line)].first, false};
}

InsertionPlace::Lines InsertionPlace::after(const QStringList &lines, bool formatted, int line) {
    const QList<Group> groups = groupsOf(lines, formatted);
    if (groups.isEmpty())
        return Lines{0, false};
    const Group &g = groups[groupOf(groups, line)];
    // Nothing may follow an open group: it would be taken into it.
    return Lines{g.open ? g.first : g.first + g.count, false};
}

InsertionPlace::Lines InsertionPlace::nearerEnd(const QStringList &lines, bool formatted, TextSpot caret) {
    const QList<Group> groups = groupsOf(lines, formatted);
    if (groups.isEmpty())
        return Lines{0, false};
    const Group &g = groups[groupOf(groups, caret.line)];
    const qsizetype length = lines.value(caret.line).size();
    // When the caret stands alone on an empty line, that line itself is replaced.
    if (g.count == 1 && length == 0)
        return Lines{g.first, true};
    // Where the caret stands in the group, in lines: its line's number in
    // the group plus how far along that line it is.
    const qint64 row = caret.line - g.first;
    const qint64 column = std::clamp<qint64>(caret.column, 0, length);
    // Compares the caret's place with half the group, taking every line as long as the caret's own
    // line. For example, in a two-line group with length 10 and the caret at column 0 of the
    // second line, 2*10 <= 2*10 is a tie, so the start is chosen.
    const bool before = length == 0 ? 2 * row <= g.count : 2 * (row * length + column) <= g.count * length;
    // An open group only takes new lines before it.
    if (before || g.open)
        return Lines{g.first, false};
    return Lines{g.first + g.count, false};
}

InsertionPlace::Lines InsertionPlace::startOrAfter(const QStringList &lines, bool formatted, TextSpot caret) {
    const QList<Group> groups = groupsOf(lines, formatted);
    if (groups.isEmpty())
        return Lines{0, false};
    const Group &g = groups[groupOf(groups, caret.line)];
    if ((caret.line == g.first && caret.column == 0) || g.open)
        return Lines{g.first, false};
    return Lines{g.first + g.count, false};
}

int InsertionPlace::lastLineTouched(TextSpot start, TextSpot end) {
    // A selection from (2,3) to (5,0) gives 4 as the last line touched.
    if (end.line > start.line && end.column == 0)
        return end.line - 1;
    return end.line;
}

QStringList InsertionPlace::standingAlone(const QStringList &formattedLines) {
    QStringList out = formattedLines;
    const QList<FormattedView::Piece> pieces = FormattedView::pieces(out);
    if (pieces.isEmpty())
        return out;
    using Kind = FormattedView::PieceKind;
    const FormattedView::Piece &last = pieces.last();
    // A trailing lone chord line gets an empty lyric line to pair with.
    if (last.kind == Kind::Pair && last.count == 1) {
        out.append(QString());
        return out;
    }
    // A block still open at the end: find the marker that opened it.
    for (qsizetype p = pieces.size() - 1; p >= 0; --p) {
        // A block end met first means the last block is closed, so nothing is appended.
        if (pieces[p].kind == Kind::BlockEnd)
            break;
        if (pieces[p].kind == Kind::BlockStart) {
            // The start line is shown as a label, so it is turned back into its tag to tell which
            // block it opens. A start that is neither a tab nor a lyric block is taken as chord
            // variations.
            const QString start = FormattedView::labelsToTags({out[pieces[p].first]}).value(0);
            if (start.startsWith(notation::StartOfTab))
                out.append(notation::EndOfTab);
            else if (start.startsWith(notation::StartOfLyricBlock))
                out.append(notation::EndOfLyricBlock);
            else
                out.append(notation::EndOfChordVariations);
            break;
        }
    }
    return out;
}

}  // namespace tavrel::songtext
