#pragma once

#include <QString>
#include <QStringList>
#include <array>

class QPlainTextEdit;

namespace tavrel::app {

// One template of the tag palette: what goes into the song for each view of
// the editor, and how far the caret steps back from the end of it so that
// the user types straight into the template.
struct TagTemplate {
    QString item;
    QString plain;
    int plainBack = 0;
    QString formatted;
    int formattedBack = 0;
};

// Text work of the tag and chord-name palettes, kept apart from the windows.
namespace TagTemplates {

const std::array<TagTemplate, 16> &tagTemplates();
QStringList tagItems();

// Makes the editor's window the active one and gives the editor the keyboard
// focus, so that the user types straight on after an insert from a palette.
void focusEditor(QPlainTextEdit *editor);

// Replaces the editor's selection (or inserts at the caret) with `text`, then
// moves the caret `back` positions towards the start of the document. A line
// break counts as one position, which is what lands block templates on their
// empty middle line. Line breaks may be written as CR LF.
void insertAndStepBack(QPlainTextEdit *editor, const QString &text, int back);

// Like insertAndStepBack, for a template the song notation keeps on a line
// of its own: when the caret (once the selection is gone) stands inside a
// line, the template goes in at that line's nearer end, before it or after
// it, and the line stays whole. One edit of the editor.
void insertOnLineOfItsOwn(QPlainTextEdit *editor, const QString &text, int back);

// What the chord-name palette puts in for `name`.
QString chordNameText(const QString &name, bool formatted);

// Sorted in the user's locale, letter case significant, exact repeats dropped.
QStringList sortedUnique(const QStringList &names);

// A starts-with test where only the letters A to Z ignore case.
bool startsWithAZ(const QString &text, const QString &prefix);
bool equalsAZ(const QString &a, const QString &b);

// Index of the first item that equals `text` or begins with it (A to Z
// without case); an empty text matches only an empty item. -1: no match.
int findFirst(const QStringList &items, const QString &text);

}  // namespace TagTemplates

}  // namespace tavrel::app
