#pragma once

#include <QString>
#include <QStringList>

namespace tavrel::app {

// The editing gestures of the page's element order: the list and its selected
// row, as the settings dialog's order list shows them.
class OrderListEdit {
public:
    static inline const QString BlankLine = QStringLiteral("Blank Line");
    static inline const QString SolidLine = QStringLiteral("Solid Line");

    OrderListEdit(QStringList &list, int &selected) : m_list(list), m_selected(selected) {}

    // Exchange the selected entry with its neighbour; the selection stays on
    // the row, which now holds the other entry. Nothing at either end.
    void moveUp();
    void moveDown();
    // Inserts before the selected entry, which stays selected.
    void insertSeparator(const QString &separator);
    // Deletes the selected entry when it is exactly that separator and selects
    // the first entry; false (nothing changed) for any other entry.
    bool deleteSeparator(const QString &separator);
    // A drag passing over another entry: the two exchange places and the one
    // under the mouse becomes the selected one.
    void dragOver(int row);

private:
    // A gesture without a selected entry is the list's index error.
    void requireSelection() const;

    QStringList &m_list;
    int &m_selected;
};

}  // namespace tavrel::app
