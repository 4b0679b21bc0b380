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
    // A block the user may ask for around selected lines: its first line
    // goes before them and its last after them.
    bool wraps = false;
};

// Text work of the tag and chord-name palettes, kept apart from the windows.
namespace TagTemplates {

const std::array<TagTemplate, 16> &tagTemplates();
QStringList tagItems();

// Makes the editor's window the active one and gives the editor the keyboard
// focus, so that the user types straight on after an insert from a palette.
void focusEditor(QPlainTextEdit *editor);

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
