#pragma once

#include <QString>

namespace tavrel::app {

// The text side of Find and Replace in the song editor: where a search text
// occurs, and what a text looks like after replacing it. Positions are
// indexes into the editor's text (line breaks count one).
class FindReplaceText {
public:
    // Index of the first occurrence of `what` at or after `from`, or -1.
    // An empty search text is found nowhere: it would select nothing and
    // leave repeated searches standing still. With `wholeWord` an
    // occurrence counts only when no letter, digit or underscore touches
    // either end of it.
    static int find(const QString &text, const QString &what, int from, bool matchCase, bool wholeWord);

    // `text` with the first (or every) occurrence of `what` replaced by
    // `with`, searching from the start; occurrences never overlap. An empty
    // `what` changes nothing.
    static QString replace(const QString &text, const QString &what, const QString &with, bool all,
                           bool matchCase);

    // A character that belongs to a word for whole-word searches.
    static bool isWordChar(QChar c);
};

}  // namespace tavrel::app
