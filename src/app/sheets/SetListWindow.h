#pragma once

#include "app/sheets/SongListBox.h"
#include "app/sheets/SongPathList.h"
#include "app/common/ToolWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {

class MainWindow;

// The set-list creator: saved lyric sheets (RTF) joined one after another
// into the Preview document, each on a page of its own. Place read on every
// show, written when it closes.
class SetListWindow : public ToolWindow {
    Q_OBJECT
public:
    SetListWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    static inline const QString &MoveMessage = SongListBox::MoveMessage;
    static inline const QString &DeleteSelectMessage = SongListBox::DeleteSelectMessage;
    static inline const QString &DeleteQuestion = SongListBox::DeleteQuestion;
    static inline const QString &ClearQuestion = SongListBox::ClearQuestion;
    static inline const QString SetListName = QStringLiteral("Set List");
    static inline const QString NoSheetsMessage = QStringLiteral(
        "There are no lyric sheets in the list.\r\nClick the \"Add Songs\" button\r\nand select the sheets for the set list.");

    // The main window whose Preview document receives the set list; the
    // program's main window unless another one was given.
    void setMain(MainWindow *main) { m_main = main; }

    void FormShow();
    void FormClose();
    void btnAddSongsClick();
    void LoopNames();
    void ListBox2Click();
    void EditSearchChange();
    void btnMoveupClick();
    void btnMoveDownClick();
    void btnDeleteClick();
    void btnClearClick();
    void btnInsertClick();
    void SendAll();
    void ListBox2DblClick();
    void btnExitClick();

    QLabel *Label1 = nullptr;
    QLineEdit *EditSearch = nullptr;
    QWidget *LBPanel = nullptr;
    QListWidget *ListBox2 = nullptr;
    QPushButton *btnAddSongs = nullptr, *btnInsert = nullptr, *btnDelete = nullptr, *btnClear = nullptr,
                *btnMoveup = nullptr, *btnMoveDown = nullptr, *btnExit = nullptr;

    SongPathList ListBox1{QStringLiteral(".r")};
    int ListBox1Index = -1;
    QString OpenDir;
    QString StartFolder;
    QString CurrentFile;
    bool SetListMade = false;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow *mainWindow() const;
    QPoint messagePos() const;
    void showNames();
    int selectedRow() const;
    bool checkSelection(const QString &message);
    // Create Set List is offered only while there is something to make one of.
    void updateCreate();

    MainWindow *m_main = nullptr;
    QString m_lastDialogFile;
    QStringList m_failures;
    bool m_building = false;
};

extern SetListWindow *Lyrics;

}  // namespace tavrel::app
