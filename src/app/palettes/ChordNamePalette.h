#pragma once

#include "app/common/ToolWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {

class MainWindow;
class ChordLibraryWindow;
class TagPalette;

// The chord-name palette: a list of chord names, gathered from the song or
// picked from the chord library's database, put into the song at the caret.
// Place read on every show, written when it closes (and by the main window).
class ChordNamePalette : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MsgNoName =
        QStringLiteral("There are either no Chordnames to\r\n insert, or you need to select one.");
    static inline const QString MsgFormatted =
        QStringLiteral("Please swicth to the UnFormatted\r\nmode to get the chord names");
    static inline const QString MsgCutChord = QStringLiteral("Are you sure you want to delete this chord?");
    static inline const QString MsgClearList = QStringLiteral("Are you sure you want to clear these chords?");
    static constexpr int kClientWidth = 149;
    // The lists' heights while there is room for them.
    static constexpr int kChordListHeight = 170;
    static constexpr int kPickListHeight = 150;

    ChordNamePalette(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Collaborators, handed over by the program; null when missing.
    MainWindow *mainWindow = nullptr;
    ChordLibraryWindow *library = nullptr;
    TagPalette *tags = nullptr;

    // True after a mouse button went down on ChordList, until one goes down
    // on the tag palette's list.
    bool ChordListClicked = false;
    // The last list collected from the song or merged: what the palette
    // shows again when it is reopened over a song with chords.
    QStringList SLChords;

    QWidget *CrdNamePanel = nullptr;
    QListWidget *ChordList = nullptr;
    QPushButton *btnInsertCrdNames = nullptr;
    QPushButton *btnGetCrdName = nullptr;
    QPushButton *btnClearItem = nullptr;
    QPushButton *btnClearList = nullptr;
    QPushButton *btnGrabChords = nullptr;
    QWidget *ChkCrdNamePanel = nullptr;
    QLabel *sLabel1 = nullptr;
    QListWidget *CrdNameCLB = nullptr;
    QLineEdit *Edit1 = nullptr;
    QPushButton *btnSearch = nullptr;
    QPushButton *btnAddNames = nullptr;

    void btnInsertCrdNamesClick();
    void btnGrabChordsClick();
    void btnGetCrdNameClick();
    void btnAddNamesClick();
    void btnSearchClick();
    void btnClearItemClick();
    void btnClearListClick();
    void ChordListMouseDown();
    // A character typed at the start of the search text is upper-cased.
    void Edit1KeyPress(QChar &Key);
    void Edit1MouseDown();
    void AddNewChords();
    void FormShow();
    void FormClose();

    // Where this palette's messages stand.
    QPoint messagePos() const;
    // The selected row of a list, -1 when none.
    static int selectedRow(const QListWidget *list);
    QStringList chordListItems() const;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindow *mainOf() const;
    ChordLibraryWindow *libraryOf() const;
    TagPalette *tagsOf() const;
    void dropFocus();
    void fitHeight();
    template <class F> void command(F &&body);
};


}  // namespace tavrel::app
