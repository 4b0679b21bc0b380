#pragma once

#include "app/common/ToolWindow.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrel::app {

class SongEditor;
class ChordLibraryWindow;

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
    void setSongEditor(SongEditor *song) { m_song = song; }
    // The pick list follows the song's database while it is open.
    void setLibrary(ChordLibraryWindow *library);

    // True after a mouse button went down on the chord list, until one goes
    // down on the tag palette's list.
    bool chordListPressed = false;
    // The last list collected from the song or merged: what the palette
    // shows again when it is reopened over a song with chords.
    QStringList gatheredChords;

    struct Ui {
        QWidget *chordPanel = nullptr;
        QListWidget *chordList = nullptr;
        QPushButton *insertButton = nullptr;
        QPushButton *pickButton = nullptr;
        QPushButton *removeButton = nullptr;
        QPushButton *clearButton = nullptr;
        QPushButton *gatherButton = nullptr;
        // Below the chord list, open while names are picked from the database.
        QWidget *pickPanel = nullptr;
        QLabel *pickLabel = nullptr;
        QListWidget *pickList = nullptr;
        QLineEdit *searchEdit = nullptr;
        QPushButton *searchButton = nullptr;
        QPushButton *addButton = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    void insertChordName();
    void gatherSongChords();
    void openPickPanel();
    void addPickedNames();
    void searchPickList();
    void removeChord();
    void clearChords();
    void noteChordListPressed();
    // A character typed at the start of the search text is upper-cased;
    // Enter searches.
    void searchKeyTyped(QChar &key);
    void selectSearchText();
    void fillPickList();
    void showGatheredChords();
    void emptyChordList();

    // Where this palette's messages stand.
    QPoint messagePos() const;
    // The selected row of a list, -1 when none.
    static int selectedRow(const QListWidget *list);
    QStringList chordListItems() const;

Q_SIGNALS:
    // A mouse button went down on the chord list: the tag palette's list
    // is no longer the one last pressed.
    void chordListWasPressed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui m_ui;
    SongEditor *m_song = nullptr;
    ChordLibraryWindow *m_library = nullptr;
    void dropFocus();
    void fitHeight();
};


}  // namespace tavrel::app
