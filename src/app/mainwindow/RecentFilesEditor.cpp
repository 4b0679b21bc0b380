/*
 * Shows a tool window that lists the recent files by file name and deletes the chosen entry after
 * a confirmation. Each show that is not spontaneous refills the list from the RecentFilesMenu and
 * places the question a third of the way into the window it stands over. m_paths is kept row for
 * row with the names. A delete removes the path from the menu and the row from both lists, then
 * closes the window.
 */
#include "app/mainwindow/RecentFilesEditor.h"

#include "app/common/SettingsBinding.h"
#include "app/mainwindow/RecentFilesSort.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavrel::app {
namespace {

// Its place, which only this window reads and writes.
const QString kPlaceSection = QStringLiteral("RegEdit");

// Shown exactly as users have always seen it, trailing spaces included.
const QString kAskSure = QStringLiteral("Are you sure?   ");

}  // namespace

RecentFilesEditor::RecentFilesEditor(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Edit MRU List"), SavedPlace{kPlaceSection, true, false, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("EditReg"));
    setWindowFlag(Qt::Tool);
    setClosesOnEscape(true);
    resize(320, 240);

    auto *layout = new QVBoxLayout(this);
    m_ui.deleteButton = new QPushButton(QStringLiteral("Delete MRU Item"), this);
    m_ui.deleteButton->setObjectName(QStringLiteral("btnDelete"));
    layout->addWidget(m_ui.deleteButton);
    layout->addWidget(new QLabel(QStringLiteral("Select a link to delete:"), this));
    m_ui.nameList = new QListWidget(this);
    m_ui.nameList->setObjectName(QStringLiteral("NameLB"));
    layout->addWidget(m_ui.nameList, 1);

    connect(m_ui.deleteButton, &QPushButton::clicked, this, [this] { deleteSelected(); });
}

void RecentFilesEditor::setRecentFiles(RecentFilesMenu *list, QWidget *standOver) {
    m_list = list;
    m_standOver = standOver;
}

// QStringList::value gives an empty string for row -1 or any row out of range.
QString RecentFilesEditor::selectedPath() const { return m_paths.value(m_ui.nameList->currentRow()); }

void RecentFilesEditor::fillList() {
    m_ui.nameList->clear();
    m_paths.clear();
    // With no menu handed over, the list stays empty.
    if (!m_list)
        return;
    // The full paths are sorted first and the names are taken from that same sorted list, so
    // widget row i always names m_paths[i].
    m_paths = RecentFilesSort::sortByFileName(m_list->items());
    m_ui.nameList->addItems(RecentFilesSort::fileNames(m_paths));
}

void RecentFilesEditor::placeQuestion() {
    // Without a window to stand over, the question keeps its previous position, (0,0) at first.
    if (m_standOver) {
        const QRect g = m_standOver->frameGeometry();
        // A frame at (100,50) sized 600x300 gives (300,150).
        m_question = QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3);
    }
}

void RecentFilesEditor::deleteSelected() {
    command([&] {
        // Nothing chosen: nothing to ask about, nothing to delete.
        const QListWidgetItem *current = m_ui.nameList->currentItem();
        // A row can be current yet deselected; that also counts as nothing chosen.
        if (!current || !current->isSelected())
            return;
        if (dialogs().messageAt(kAskSure, platform::MsgType::Confirmation, platform::mbOKCancel, m_question) !=
            platform::ModalResult::OK)
            return;
        // The answer may have come after the list changed under the question.
        const int row = m_ui.nameList->currentRow();
        const QListWidgetItem *chosen = m_ui.nameList->currentItem();
        // If the row no longer matches, the list error is thrown inside command() and nothing is
        // removed.
        if (row < 0 || row >= m_paths.size() || !chosen || !chosen->isSelected())
            throw listIndexError(row, QStringLiteral("EListError"));
        if (m_list)
            m_list->removeItem(m_paths[row]);
        m_paths.removeAt(row);
        // takeItem hands the item over to the caller, so it is deleted here.
        delete m_ui.nameList->takeItem(row);
        close();
    });
}

void RecentFilesEditor::prepareShow() {
    command([&] {
        fillList();
        placeQuestion();
    });
}

void RecentFilesEditor::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // Spontaneous shows, such as restoring from minimised, leave the list and the question
    // position untouched.
    if (!event->spontaneous())
        prepareShow();
}

}  // namespace tavrel::app
