#pragma once

#include "app/common/PopupPlacement.h"
#include "app/common/ToolWindow.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

class ChordLibraryWindow;

// Changes one line of the chord library's database: values, name and the
// preferred flag; the variation number stays. Opened under the library's
// Edit Chord button, so it keeps no place of its own.
class EditChordDialog : public ToolWindow {
    Q_OBJECT
public:
    EditChordDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Fills the dialog from the line selected in the library and shows it
    // under the button. Nothing selected: nothing happens.
    void Open(ChordLibraryWindow &library, const ButtonEdges &button);
    // The library the dialog writes to when shown without Open.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }

    QString Namecrd;      // the line OK wrote last
    bool noEdit = false;  // the last OK was refused by the four-fret rule

    QGroupBox *gbEditChords = nullptr;
    QList<QLineEdit *> Strs;  // Str1 to Str6
    QLineEdit *EditName = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;
    QCheckBox *ckbPre = nullptr;
    QString hiFret;
    QString CrdVar;

    void ClearEdits();
    void btnOkClick();
    void btnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ChordLibraryWindow &library() const;
    void takeFocus();
    template <class F> void command(F &&body);

    ChordLibraryWindow *m_library = nullptr;
    QString m_dbPath;     // database the edited line belongs to
    QString m_line;       // the line as it stood when the dialog was filled
    int m_index = -1;
    int m_strings = 6;
    QPoint m_anchor;
};


}  // namespace tavrel::app
