#pragma once

#include "app/common/PopupPlacement.h"
#include "app/common/ToolWindow.h"

#include <QList>

class QButtonGroup;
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
    void Open(ChordLibraryWindow &library, const ButtonEdges &button);
    // The library the dialog writes to when shown without Open.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }

    // "6str" or "4str" as the family choice stands.
    QString family() const;

    // The controls exist from the first opening, polish or command on.
    QPlainTextEdit *Memo1 = nullptr;
    QGroupBox *rgSelectInstBox = nullptr;
    QButtonGroup *rgSelectInst = nullptr;
    // Edit6th, Edit5th, Edit4th, Edit3rd, Edit2nd, Edit1st
    QList<QLineEdit *> Tuning;
    // btn6up, btn6down, btn5up, ... btn1down: Tag 0 to 11
    QList<QToolButton *> StepButtons;
    QComboBox *cbSelectTuning = nullptr;
    QComboBox *cbDuration = nullptr;
    QLineEdit *EditDBName = nullptr;
    QLineEdit *ChordNameEdit = nullptr;
    QList<QLineEdit *> Tab;  // One to Six
    QPushButton *btnPlay = nullptr;
    QPushButton *btnCreate = nullptr;

    void FormShow();
    void rgSelectInstClick();
    void cbSelectTuningCloseUp();
    void KeyChange(int tag);
    void btnPlayClick();
    void btnCreateClick();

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
    void ShowNotes();
    void applyFamily();
    void takeFocus();
    template <class F> void command(F &&body);

    ChordLibraryWindow *m_library = nullptr;
    bool m_built = false;
};


}  // namespace tavrel::app
