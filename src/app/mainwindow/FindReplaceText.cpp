/*
 * Searches and replaces in plain strings for the Find and Replace commands. find steps through
 * indexOf matches and, in whole-word searches, skips any match that touches a word character at
 * either end. replace copies the text and swaps out either the first match or every match.
 */
#include "FindReplaceText.h"

namespace tavrel::app {

bool FindReplaceText::isWordChar(QChar c) { return c.isLetterOrNumber() || c.isMark() || c == u'_'; }

int FindReplaceText::find(const QString &text, const QString &what, int from, bool matchCase, bool wholeWord) {
    if (what.isEmpty() || from < 0 || from > text.size())
        return -1;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype at = text.indexOf(what, from, cs);
    while (at >= 0 && wholeWord) {
        const qsizetype end = at + what.size();
        const bool startsWord = at == 0 || !isWordChar(text[at - 1]);
        const bool endsWord = end >= text.size() || !isWordChar(text[end]);
        if (startsWord && endsWord)
            break;
        // For example, searching "cats cat" for "cat": the match at 0 is followed by 's', so the
        // search resumes at 1 and accepts the match at 5.
        at = text.indexOf(what, at + 1, cs);
    }
    return static_cast<int>(at);
}

QString FindReplaceText::replace(const QString &text, const QString &what, const QString &with, bool all,
                                 bool matchCase) {
    if (what.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString out = text;
    if (all)
        return out.replace(what, with, cs);
    const qsizetype at = out.indexOf(what, 0, cs);
    if (at >= 0)
        out.replace(at, what.size(), with);
    return out;
}

}  // namespace tavrel::app
