/*
 * Keeps a QListWidget showing a SongPathList's names. move changes the list first and refills the
 * box only when the list really moved, then keeps the moved entry current.
 */
#include "SongListBox.h"

#include "app/SongPathList.h"

#include <QListWidget>

namespace tavrel::app::SongListBox {

int selectedRow(const QListWidget *box) {
    const auto selected = box->selectedItems();
    return selected.isEmpty() ? -1 : box->row(selected.first());
}

void show(QListWidget *box, const SongPathList &list) {
    box->clear();
    box->addItems(list.names());
}

void move(QListWidget *box, SongPathList &list, int row, bool up) {
    if (!(up ? list.moveUp(row) : list.moveDown(row)))
        return;
    show(box, list);
    box->setCurrentRow(up ? row - 1 : row + 1);
}

}  // namespace tavrel::app::SongListBox
