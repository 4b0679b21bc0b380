#pragma once

#include <QList>
#include <QStringList>

namespace tavrel::songtext {

// A place in the song editor's text: a line and a column in it.
struct TextSpot {
    int line = 0;
    int column = 0;
};

// Where lines put into the song editor go so that they stand on lines of
// their own and split nothing that belongs together. In the unformatted view
// every line stands alone; in the formatted view a chord line belongs with
// its lyric line, and a tab, lyric or chord-variation block with all its
// lines, as UnFormat reads them: lines put between those would be read as
// part of them.
class InsertionPlace {
public:
    // Lines that nothing may come between. An open group has no end of its
    // own (a last chord line with no lyric, a block never ended): a line
    // after it would join it.
    struct Group {
        int first = 0;
        int count = 1;
        bool open = false;
        friend bool operator==(const Group &, const Group &) = default;
    };
    static QList<Group> groupsOf(const QStringList &lines, bool formatted);

    // New lines go in before line `at` (the line count: after the last
    // line). `fill`: line `at` is an empty line standing alone that the first
    // new line takes the place of.
    struct Lines {
        int at = 0;
        bool fill = false;
    };

    // For a caret: the nearer end of the caret's group, its start on a tie;
    // an empty line the caret stands in alone is filled.
    static Lines nearerEnd(const QStringList &lines, bool formatted, TextSpot caret);
    // For a caret: before the caret's group when the caret stands at its very
    // start, after it otherwise.
    static Lines startOrAfter(const QStringList &lines, bool formatted, TextSpot caret);
    // Before the group that holds `line`, and after it.
    static Lines before(const QStringList &lines, bool formatted, int line);
    static Lines after(const QStringList &lines, bool formatted, int line);

    // The last line a selection from `start` to `end` touches: a selection
    // that ends at the very start of a line does not take that line in.
    static int lastLineTouched(TextSpot start, TextSpot end);

    // Lines copied out of the formatted view, made to stand on their own
    // wherever they are put: a chord line left last gets an empty lyric line
    // under it, and a block left open gets its end, so that neither takes
    // in the song's lines that follow.
    static QStringList standingAlone(const QStringList &formattedLines);

private:
    static int groupOf(const QList<Group> &groups, int line);
};

}  // namespace tavrel::songtext
