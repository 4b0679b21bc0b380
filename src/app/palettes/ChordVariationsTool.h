#pragma once

#include "app/common/ToolWindow.h"

#include <QStringList>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {

class SongEditor;
class ChordLibraryWindow;

// The chord variations tool: fingerings picked from the chord library's
// database go into the song as its one chord-variation block. Place read on
// every show, written when it closes.
class ChordVariationsTool : public ToolWindow {
    Q_OBJECT
public:
    static inline const QString MsgNoChord = QStringLiteral("You must select a chord");
    static inline const QString MsgTabFormat =
        QStringLiteral("Sorry, you need to seperate\r\nThe tab with commas like this:\r\n0,0,2,2,2,0");

    ChordVariationsTool(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Collaborators, handed over by the program; null when missing.
    void setSongEditor(SongEditor *song) { m_song = song; }
    // Also follows the library's changes to its lines while this window shows.
    void setLibrary(ChordLibraryWindow *chords);

    struct Ui {
        QWidget *toolbar = nullptr;
        QPushButton *addButton = nullptr;
        QPushButton *deselectButton = nullptr;
        QPushButton *nameSearchButton = nullptr;
        QPushButton *tabSearchButton = nullptr;
        QLineEdit *nameEdit = nullptr;
        QLineEdit *tabEdit = nullptr;
        QCheckBox *hideOnSheetCheck = nullptr;
        QListWidget *chordList = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    void addToSong();
    void removeBlock();
    void insertBlock();
    void searchName();
    void searchTab();
    void deselectAll();
    void enableDeselect();
    void saveHideOnSheet();
    void clearNameHint();
    void clearTabHint();
    void nameKeyTyped(QChar &key);
    void refresh();

    QStringList lines() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void fitGrid(const QStringList &shown);
    void dropFocus();
    void select(int row);

    Ui m_ui;
    // The block the last Add built, entries bottom to top as it goes in.
    QStringList m_block;
    SongEditor *m_song = nullptr;
    ChordLibraryWindow *m_library = nullptr;
};


}  // namespace tavrel::app
