#pragma once

#include "app/ToolWindow.h"

#include <QPoint>

class QListWidget;
class QPushButton;

namespace tavrel::app {

class TMain;

// The recent-files editor: place read once, when it is created, and written whenever it closes.
class TEditReg : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MsgSure = QStringLiteral("Are you sure?   ");

    TEditReg(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // The main window whose recent-files list this edits; the program's own unless set.
    TMain *mainWindow = nullptr;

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
    TMain *mainOf() const;
    QPoint m_question;
};

extern TEditReg *EditReg;

}  // namespace tavrel::app
