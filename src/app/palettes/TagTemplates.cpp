/*
 * Holds the fixed table of 16 tag templates, and derives the palette's item names from it in the
 * same order. Also provides small text helpers for the palettes: handing the keyboard back to the
 * editor, a locale-aware sort that drops exact repeats, and prefix and equality tests that ignore
 * case only for A to Z.
 */
#include "app/palettes/TagTemplates.h"

#include <QPlainTextEdit>
#include <algorithm>

namespace tavrel::app::TagTemplates {

const std::array<TagTemplate, 16> &tagTemplates() {
    // Example: Intro's plain text {c:Intro:} with a back count of 1 leaves the caret just before
    // the closing brace. Its formatted Intro: with a count of 0 leaves the caret at the end. Only
    // the Verse, Chorus and Bridge blocks are marked to wrap.
    static const std::array<TagTemplate, 16> table{{
        {"Intro", "{c:Intro:}", 1, "Intro:", 0},
        {"Outro", "{c:Outro:}", 1, "Outro:", 0},
        {"Verse", "{c:Verse:}", 0, "Verse:", 0},
        {"Verse Block", "{sov}\r\n\r\n{eov}", 6, "Start of Verse\r\n\r\nEnd of Verse", 13, true},
        {"Chorus", "{c:Chorus:}", 0, "Chorus:", 0},
        {"Chorus Block", "{soc}\r\n\r\n{eoc}", 6, "Start of Chorus\r\n\r\nEnd of Chorus", 14, true},
        {"Pre-Chorus", "{c:Pre-Chorus:}", 0, "Pre-Chorus:", 0},
        {"Bridge", "{c:Bridge:}", 0, "Bridge:", 0},
        {"Bridge Block", "{sob}\r\n\r\n{eob}", 6, "Start of Bridge\r\n\r\nEnd of Bridge", 14, true},
        {"Tab Block", "{sot}\r\n\r\n{eot}", 6, "{sot}\r\n\r\n{eot}", 6},
        {"Refrain", "{c:Refrain:}", 0, "Refrain:", 0},
        {"Comment", "{comment:}", 1, "**", 0},
        {"Lyric Line", "{ll:}", 1, "##", 0},
        {"Lyric Block", "{solb}\r\n\r\n{eolb}", 7, "{solb}\r\n\r\n{eolb}", 7},
        {"Chord Line", "{cl:}", 1, "cl:", 0},
        {"Page Break", "{c:;line}", 0, ";line", 0},
    }};
    return table;
}

QStringList tagItems() {
    QStringList out;
    for (const TagTemplate &t : tagTemplates())
        out << t.item;
    return out;
}

void focusEditor(QPlainTextEdit *editor) {
    // The palettes are windows of their own: the editor's window must become
    // the active one, or the keys typed next still go to the palette.
    editor->window()->raise();
    editor->window()->activateWindow();
    editor->setFocus(Qt::OtherFocusReason);
}

QStringList sortedUnique(const QStringList &names) {
    QStringList out = names;
    std::stable_sort(out.begin(), out.end(), [](const QString &a, const QString &b) {
        const int c = QString::localeAwareCompare(a, b);
        // Names the locale counts as equal still differ when their code
        // points do; keep them apart so that neither is taken for a repeat.
        return c != 0 ? c < 0 : a < b;
    });
    // std::unique drops only neighbours that are equal. The sort places exact repeats side by
    // side, so each one is dropped here.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {
QChar foldAZ(QChar c) {
    const ushort u = c.unicode();
    // Subtracting 32 maps 'a' (97) to 'A' (65). Any other character, é for example, keeps its case
    // and must match exactly.
    return (u >= 'a' && u <= 'z') ? QChar(u - 32) : c;
}
}  // namespace

bool startsWithAZ(const QString &text, const QString &prefix) {
    // A longer prefix cannot match, and this check also keeps text[i] in range in the loop below.
    if (prefix.size() > text.size())
        return false;
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (foldAZ(text[i]) != foldAZ(prefix[i]))
            return false;
    return true;
}

bool equalsAZ(const QString &a, const QString &b) { return a.size() == b.size() && startsWithAZ(a, b); }

int findFirst(const QStringList &items, const QString &text) {
    for (int i = 0; i < items.size(); ++i) {
        // Example: for items {"Verse", "Verse Block"}, the text "verse" gives 0, because only A to
        // Z ignore case.
        if (text.isEmpty() ? items[i].isEmpty() : startsWithAZ(items[i], text))
            return i;
    }
    return -1;
}

}  // namespace tavrel::app::TagTemplates
