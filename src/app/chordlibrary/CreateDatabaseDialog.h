#pragma once

#include "app/common/PopupPlacement.h"
#include "app/common/ToolWindow.h"

#include <QList>

class QButtonGroup;
class QGridLayout;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace tavrel::app {

class ChordLibraryWindow;

// Makes a chord database for any tuning: a family, a tuning moved string by
// string in half steps, a name and a first chord. Opened under the button
// that asks for it, so it keeps no place of its own.
class CreateDatabaseDialog : public ToolWindow {
    Q_OBJECT
public:
    CreateDatabaseDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Shows the dialog for the library under the button.
    void openUnder(ChordLibraryWindow &library, const ButtonEdges &button);
    // The library the dialog writes to when shown without openUnder.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }

    // "6str" or "4str" as the family choice stands.
    QString family() const;

    // The controls exist from the first opening, polish or command on.
    struct Ui {
        QPlainTextEdit *instructionsView = nullptr;
        QGroupBox *familyBox = nullptr;
        QButtonGroup *familyGroup = nullptr;
        // From the 6th string to the 1st.
        QList<QLineEdit *> tuningEdits;
        // Up and down for each string from the 6th on: step 0 to 11.
        QList<QToolButton *> stepButtons;
        QComboBox *tuningCombo = nullptr;
        QComboBox *noteDelayCombo = nullptr;
        QLineEdit *databaseNameEdit = nullptr;
        QLineEdit *chordNameEdit = nullptr;
        QList<QLineEdit *> fretEdits;  // the first chord's tab
        QPushButton *playButton = nullptr;
        QPushButton *createButton = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    void prepare();
    void switchFamily();
    void applyChosenTuning();
    // Moves one string half a step: even steps up, odd ones down.
    void stepString(int step);
    void playTuning();
    // Writes the database, switches the library to it and closes; else says
    // why and names the box to give the keyboard back at (the refused one,
    // or Create when the write failed).
    QWidget *createDatabase();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    ChordLibraryWindow &library() const;
    QString familyFolder() const;
    int strings() const;
    QList<QLineEdit *> tuningFields() const;
    void fillTunings();
    void showNotes();
    void applyFamily();
    void takeFocus();

    Ui m_ui;
    ChordLibraryWindow *m_library = nullptr;
    bool m_built = false;
    QGridLayout *m_grid = nullptr;  // captions, tuning and tab boxes by string
};


}  // namespace tavrel::app
