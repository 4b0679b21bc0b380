#pragma once

#include "app/common/ToolWindow.h"

#include <QPoint>

class QListWidget;
class QPushButton;

namespace tavrel::app {

class MainWindow;

// The recent-files editor: place read once, when it is created, and written whenever it closes.
class RecentFilesEditor : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MsgSure = QStringLiteral("Are you sure?   ");

    RecentFilesEditor(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // The main window whose recent-files list this edits, handed over by the program.
    MainWindow *mainWindow = nullptr;

    QPushButton *btnDelete = nullptr;
    QListWidget *NameLB = nullptr;   // file names, shown
    QListWidget *FilesLB = nullptr;  // full paths, hidden, row for row with NameLB

    void ShowMRUList();
    void LeftTopPos();
    void NameLBClick();
    void btnDeleteClick();
    void FormShow();

    QPoint questionPos() const { return m_question; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    MainWindow *mainOf() const;
    QPoint m_question;
};


}  // namespace tavrel::app
