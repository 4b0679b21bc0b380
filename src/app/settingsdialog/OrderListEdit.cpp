/*
 * Edits the referenced list and selected-row index in place, so the caller's own variables change
 * with each gesture. Moves and drags quietly ignore rows out of range, while the separator edits
 * throw through requireSelection.
 */
#include "OrderListEdit.h"

#include "platform/Error.h"

namespace tavrel::app {

void OrderListEdit::requireSelection() const {
    if (m_selected < 0 || m_selected >= m_list.size())
        throw listIndexError(m_selected, QStringLiteral("EListError"));
}

void OrderListEdit::moveUp() {
    if (m_selected >= 1 && m_selected < m_list.size())
        m_list.swapItemsAt(m_selected, m_selected - 1);
}

void OrderListEdit::moveDown() {
    if (m_selected >= 0 && m_selected < m_list.size() - 1)
        m_list.swapItemsAt(m_selected, m_selected + 1);
}

void OrderListEdit::insertSeparator(const QString &separator) {
    requireSelection();
    m_list.insert(m_selected, separator);
    // The old entry moved down one row, and the index follows it.
    ++m_selected;
}

bool OrderListEdit::deleteSeparator(const QString &separator) {
    requireSelection();
    if (m_list.at(m_selected) != separator)
        return false;
    m_list.removeAt(m_selected);
    // Example: deleting row 3 of five leaves four entries with row 0 selected; an emptied list
    // selects -1.
    m_selected = m_list.isEmpty() ? -1 : 0;
    return true;
}

void OrderListEdit::dragOver(int row) {
    if (row < 0 || row >= m_list.size() || row == m_selected || m_selected < 0 || m_selected >= m_list.size())
        return;
    m_list.swapItemsAt(m_selected, row);
    m_selected = row;
}

}  // namespace tavrel::app
