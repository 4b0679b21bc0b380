#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <QStringList>

namespace tavrel::app {

// The lines of a loaded chord database as rows, read where the database
// keeps them: showing a database of any size copies nothing. The row count
// is the model's own, so the database can change first and the rows follow
// with exactly the change it made.
class ChordLinesModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows `lines` (nullptr: nothing) as they are now.
    void showLines(const QStringList *lines);
    // `lines` lost its row `row`; any other change shows the lines anew.
    void rowRemoved(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const QStringList *m_lines = nullptr;
    int m_rows = 0;
};

// A list of chord lines or names over a ChordLinesModel, answering like a
// list of items: count, current row, text of a row.
class ChordList : public QListView {
    Q_OBJECT
public:
    explicit ChordList(QWidget *parent = nullptr);

    ChordLinesModel &lines() { return *m_model; }
    int count() const { return m_model->rowCount(); }
    // -1 when no row is current.
    int currentRow() const;
    // Makes `row` current and the only one selected; -1 clears both.
    void setCurrentRow(int row);
    // The text of `row`; empty outside the list.
    QString text(int row) const;
    bool isRowSelected(int row) const;

Q_SIGNALS:
    void currentRowChanged(int row);

private:
    ChordLinesModel *m_model;
};

}  // namespace tavrel::app
