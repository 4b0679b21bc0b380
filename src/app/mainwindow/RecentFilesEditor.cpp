#include "app/mainwindow/RecentFilesEditor.h"

#include "app/mainwindow/RecentFilesSort.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace tavrel::app {


RecentFilesEditor::RecentFilesEditor(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Edit MRU List"), SavedPlace{QStringLiteral("RegEdit"), true, false, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("EditReg"));
    setWindowFlag(Qt::Tool);
    setClosesOnEscape(true);
    resize(320, 240);

    auto *layout = new QVBoxLayout(this);
    btnDelete = new QPushButton(QStringLiteral("Delete MRU Item"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    layout->addWidget(btnDelete);
    layout->addWidget(new QLabel(QStringLiteral("Select a link to delete:"), this));
    NameLB = new QListWidget(this);
    NameLB->setObjectName(QStringLiteral("NameLB"));
    layout->addWidget(NameLB, 1);
    FilesLB = new QListWidget(this);
    FilesLB->setObjectName(QStringLiteral("FilesLB"));
    FilesLB->hide();

    connect(NameLB, &QListWidget::currentRowChanged, this, [this] { NameLBClick(); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(); });
}

MainWindow *RecentFilesEditor::mainOf() const { return mainWindow; }

void RecentFilesEditor::ShowMRUList() {
    NameLB->clear();
    FilesLB->clear();
    MainWindow *m = mainOf();
    if (!m || !m->recentFiles)
        return;
    const QStringList paths = RecentFilesSort::LoadSortFiles(m->recentFiles->FItems());
    FilesLB->addItems(paths);
    NameLB->addItems(RecentFilesSort::StripNames(paths));
}

void RecentFilesEditor::LeftTopPos() {
    if (MainWindow *m = mainOf()) {
        const QRect g = m->frameGeometry();
        m_question = QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3);
    }
}

void RecentFilesEditor::NameLBClick() { FilesLB->setCurrentRow(NameLB->currentRow()); }

void RecentFilesEditor::btnDeleteClick() {
    platform::runCommand(dialogs(), this, [&] {
        // Nothing chosen: nothing to ask about, nothing to delete.
        const QListWidgetItem *current = NameLB->currentItem();
        if (!current || !current->isSelected())
            return;
        if (dialogs().messageAt(MsgSure, platform::MsgType::Confirmation, platform::mbOKCancel, m_question) !=
            platform::ModalResult::OK)
            return;
        const int row = FilesLB->currentRow();
        const QListWidgetItem *chosen = NameLB->currentItem();
        if (row < 0 || row >= FilesLB->count() || !chosen || !chosen->isSelected() || NameLB->currentRow() != row)
            throw listIndexError(row, QStringLiteral("EListError"));
        MainWindow *m = mainOf();
        if (m && m->recentFiles)
            m->recentFiles->RemoveItem(FilesLB->item(row)->text());
        delete FilesLB->takeItem(row);
        delete NameLB->takeItem(row);
        close();
    });
}

void RecentFilesEditor::FormShow() {
    platform::runCommand(dialogs(), this, [&] {
        ShowMRUList();
        LeftTopPos();
    });
}

void RecentFilesEditor::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

}  // namespace tavrel::app
