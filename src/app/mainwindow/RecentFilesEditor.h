#pragma once

#include "app/common/ToolWindow.h"

#include <QPoint>
#include <QPointer>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace tavrel::app {

class RecentFilesMenu;

// The recent-files editor: place read once, when it is created, and written whenever it closes.
class RecentFilesEditor : public ToolWindow {
    Q_OBJECT
public:
    RecentFilesEditor(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    struct Ui {
        QPushButton *deleteButton = nullptr;
        QListWidget *nameList = nullptr;  // file names, sorted by name
    };
    const Ui &ui() const { return m_ui; }

    // The recent-files list this edits and the window its question stands
    // over, handed over by the program.
    void setRecentFiles(RecentFilesMenu *list, QWidget *standOver);

    // The full paths, row for row with the names shown.
    const QStringList &paths() const { return m_paths; }
    // The full path of the chosen name; empty with nothing chosen.
    QString selectedPath() const;

    // Asks, then removes the chosen file from the recent files and closes.
    void deleteSelected();

    QPoint questionPos() const { return m_question; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void placeQuestion();
    void prepareShow();

    Ui m_ui;
    QStringList m_paths;
    QPointer<RecentFilesMenu> m_list;
    QPointer<QWidget> m_standOver;
    QPoint m_question;
};


}  // namespace tavrel::app
