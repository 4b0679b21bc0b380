/*
 * Helpers that keep a QListWidget in step with a SongPathList: show rebuilds every row from the
 * list and stores each entry's path under Qt::UserRole, move changes the list before redrawing,
 * and followDrags reads those paths back after a drag to reorder the list.
 */
#include "SongListBox.h"

#include "app/sheets/SongPathList.h"

#include <QAbstractItemModel>
#include <QListWidget>
#include <QPushButton>

namespace tavrel::app::SongListBox {

int selectedRow(const QListWidget *box) {
    const auto selected = box->selectedItems();
    return selected.isEmpty() ? -1 : box->row(selected.first());
}

void show(QListWidget *box, const SongPathList &list) {
    box->clear();
    for (int row = 0; row < list.count(); ++row) {
        auto *item = new QListWidgetItem(list.shownName(row), box);
        item->setData(Qt::UserRole, list.items()[row].path);
    }
}

void move(QListWidget *box, SongPathList &list, int row, bool up) {
    if (!(up ? list.moveUp(row) : list.moveDown(row)))
        return;
    show(box, list);
    // show clears and refills the box, so the moved entry is made current again at its new place:
    // moving row 3 up selects row 2.
    box->setCurrentRow(up ? row - 1 : row + 1);
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint) {
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    return b;
}

void followDrags(QListWidget *box, SongPathList &list) {
    // Each row carries its entry's path: rows of the same name stay apart.
    QObject::connect(box->model(), &QAbstractItemModel::rowsMoved, box, [box, &list] {
        QStringList order;
        for (int i = 0; i < box->count(); ++i)
            order << box->item(i)->data(Qt::UserRole).toString();
        list.setOrder(order);
    });
}

QString addChosen(SongPathList &list, const QStringList &chosen, QString &lastChosen) {
    if (!chosen.isEmpty())
        lastChosen = chosen.first();
    list.add(chosen);
    // Cuts at the last slash: a/b/song.rtf gives a/b, and a name with no slash gives an empty
    // folder.
    const qsizetype slash = lastChosen.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : lastChosen.left(slash);
}

}  // namespace tavrel::app::SongListBox
