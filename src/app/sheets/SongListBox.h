#pragma once

#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class QWidget;

namespace tavrel::app {

class SongPathList;

// The list box in which the word-sheet and set-list windows show their
// SongPathList and let the user pick and order its names.
namespace SongListBox {

// The messages of the list's buttons.
inline const QString MoveMessage =
    QStringLiteral("You either need to add\ranother song to the list or\rselect the song to move");
inline const QString DeleteSelectMessage = QStringLiteral("You need to select a\rsong from the list\rto delete");
inline const QString DeleteQuestion = QStringLiteral("Are you sure you want\r\ndelete this song from\r\nthe list?");
inline const QString ClearQuestion = QStringLiteral("Are you sure you want\r\nto clear all of the songs?");

// A button of the windows' button column.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint);
// A drag in the box reorders the list's entries the same way.
void followDrags(QListWidget *box, SongPathList &list);
// Adds the files the open dialog chose and returns the folder to remember:
// the one of the first file chosen this time or, when none was, the last
// time (`lastChosen` keeps it); empty when no file was ever chosen.
QString addChosen(SongPathList &list, const QStringList &chosen, QString &lastChosen);

// -1 when nothing is selected.
int selectedRow(const QListWidget *box);
// Fills the box with the list's entries, each row holding its path.
void show(QListWidget *box, const SongPathList &list);
// Moves the entry at `row` one place up or down in the list and the box, and
// keeps it the current row. Nothing happens at either end.
void move(QListWidget *box, SongPathList &list, int row, bool up);

}  // namespace SongListBox
}  // namespace tavrel::app
