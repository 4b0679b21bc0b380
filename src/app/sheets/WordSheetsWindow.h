#pragma once

#include "app/sheets/SongListBox.h"
#include "app/sheets/SongPathList.h"
#include "app/common/ToolWindow.h"
#include "sheet/WordsFormat.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace tavrel::sheet {
class RichDoc;
}

namespace tavrel::app {

class MainWindow;

// Word sheets: songs picked and ordered by the user, filtered down to their
// lyrics, one table cell per song, printed in two columns or saved as RTF or
// plain text. Place read on every show, written when it closes.
class WordSheetsWindow : public ToolWindow {
    Q_OBJECT
public:
    WordSheetsWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~WordSheetsWindow() override;

    static inline const QString ProcessingText = QStringLiteral("Processing Files....");
    static inline const QString ProgressText = QStringLiteral("Progress:");
    static inline const QString &MoveMessage = SongListBox::MoveMessage;
    static inline const QString &DeleteSelectMessage = SongListBox::DeleteSelectMessage;
    static inline const QString &DeleteQuestion = SongListBox::DeleteQuestion;
    static inline const QString &ClearQuestion = SongListBox::ClearQuestion;
    static inline const QString NoSongsMessage = QStringLiteral(
        "There are no songs in the\r\n\"Songs To Be Printed\" list.\r\nClick the \"Add Songs\" button\r\n"
        "and select the song to print.");

    // The word-sheet check boxes. Until the settings dialog hands over its
    // live boxes, they are read from the settings file's [AllowWS] keys.
    std::function<sheet::WordSheetChoices()> ReadChoices;
    static sheet::WordSheetChoices choicesFromSettings(const settings::SettingsStore &ini);

    // The main window whose two-column print shows the sheet; the program's
    // main window unless another one was given.
    void setMain(MainWindow *main) { m_main = main; }

    void FormShow();
    void FormClose();
    void ListBox2Click();
    void btnAddClick();
    void LoopNames();
    void btnMoveUpClick();
    void btnMoveDownClick();
    void btnRemoveClick();
    void btnClearClick();
    void btnPrintClick();
    void btnSaveRTFClick();
    void btnSaveTxtClick();
    void btnExitClick();
    // Builds the word-sheet document from every listed song.
    void Send();
    void LBSend();
    void Load();
    void Insert();
    void MakeCells();
    void SDWSClose();

    QLabel *Label3 = nullptr;
    QLabel *Label1 = nullptr;
    QListWidget *ListBox2 = nullptr;
    QPushButton *btnAdd = nullptr, *btnMoveUp = nullptr, *btnMoveDown = nullptr, *btnRemove = nullptr,
                *btnClear = nullptr, *btnPrint = nullptr, *btnSaveRTF = nullptr, *btnSaveTxt = nullptr,
                *btnExit = nullptr;
    QProgressBar *PB = nullptr;

    // The listed songs, each a name and its path.
    SongPathList ListBox1{QStringLiteral(".d")};
    int ListBox1Index = -1;
    QString OpenDir;
    QString aPath;
    QString EditTitle;
    QStringList Memo1;
    sheet::WordSheetSong Current;
    sheet::RichDoc &RichViewEdit1() const { return *m_doc; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    template <class F> void command(F &&body);
    QPoint messagePos() const;
    void showNames();
    int selectedRow() const;
    // Shows `message` and answers false unless a listed song is selected.
    bool checkSelection(const QString &message);
    bool checkNotEmpty();
    void saveAs(bool rtf);
    MainWindow *mainWindow() const;

    MainWindow *m_main = nullptr;
    std::unique_ptr<sheet::RichDoc> m_doc;
    sheet::WordsFormat::WordSheetStyles m_styles;
    QString m_lastDialogFile;
    bool m_building = false;
};

extern WordSheetsWindow *Words;

}  // namespace tavrel::app
