/*
 * Shows the lines of a chord database as list rows without copying them: the model reads a
 * QStringList kept elsewhere and holds its own row count, so a removal already made in that list
 * can be reported as exactly one removed row. The view allows one selected row, no editing, and
 * passes on current-row changes as a plain row number, -1 for none.
 */
#include "app/chordlibrary/ChordList.h"

#include <QItemSelectionModel>

namespace tavrel::app {

void ChordLinesModel::showLines(const QStringList *lines) {
    beginResetModel();
    m_lines = lines;
    // This count stays fixed until the next reset or removal, whatever happens to the list
    // meanwhile.
    m_rows = lines ? int(lines->size()) : 0;
    endResetModel();
}

void ChordLinesModel::rowRemoved(int row) {
    // One row is removed only when the list is exactly one shorter than the rows shown: 10 rows
    // shown, list now 9, row 3 gives a single removal; any other case resets the whole view.
    if (!m_lines || row < 0 || row >= m_rows || m_lines->size() != m_rows - 1) {
        showLines(m_lines);
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    --m_rows;
    endRemoveRows();
}

int ChordLinesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

QVariant ChordLinesModel::data(const QModelIndex &index, int role) const {
    // The database may already have changed while the rows wait to follow.
    if (role != Qt::DisplayRole || !m_lines || !index.isValid() || index.row() >= m_lines->size())
        return {};
    return m_lines->at(index.row());
}

ChordList::ChordList(QWidget *parent) : QListView(parent), m_model(new ChordLinesModel(this)) {
    // Every row is one line of text: the view need not measure them one by one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setModel(m_model);
    // Connected after setModel because setting a model gives the view a new selection model.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { Q_EMIT currentRowChanged(current.isValid() ? current.row() : -1); });
}

int ChordList::currentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void ChordList::setCurrentRow(int row) {
    const QModelIndex index = m_model->index(row, 0);
    if (index.isValid())
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    else
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
}

// An out-of-range row gives an invalid index, whose data converts to an empty string.
QString ChordList::text(int row) const { return m_model->index(row, 0).data().toString(); }

bool ChordList::isRowSelected(int row) const {
    const QModelIndex index = m_model->index(row, 0);
    return index.isValid() && selectionModel()->isSelected(index);
}

}  // namespace tavrel::app
