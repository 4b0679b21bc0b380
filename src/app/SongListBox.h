#pragma once

class QListWidget;

namespace tavrel::app {

class SongPathList;

// The list box in which the word-sheet and set-list windows show their
// SongPathList and let the user pick and order its names.
namespace SongListBox {

// -1 when nothing is selected.
int selectedRow(const QListWidget *box);
// Fills the box with the list's names.
void show(QListWidget *box, const SongPathList &list);
// Moves the entry at `row` one place up or down in the list and the box, and
// keeps it the current row. Nothing happens at either end.
void move(QListWidget *box, SongPathList &list, int row, bool up);

}  // namespace SongListBox
}  // namespace tavrel::app
