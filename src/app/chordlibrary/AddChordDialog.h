#pragma once

#include "app/common/PopupPlacement.h"
#include "app/common/ToolWindow.h"

#include <QList>
#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

class ChordLibraryWindow;

// The add-chord dialog of one instrument family: one fret value per string
// and a name, appended to the database the chord library has open.
class AddChordDialog : public ToolWindow {
    Q_OBJECT
public:
    AddChordDialog(const QString &caption, const QString &family, const QString &playHint,
                   SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent);

    // Shows the dialog for the library's current database under the button.
    void Open(ChordLibraryWindow &library, const ButtonEdges &button);
    // The library the dialog writes to when shown without Open.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }

    // The name of the chord this dialog added last; empty until then.
    QString CrdName;
    // The other family's dialog: an add clears the chords both have added.
    void setPartner(AddChordDialog *other) { m_partner = other; }
    // The window the help message is centred on; the library without one.
    void setMainWindow(QWidget *main) { m_mainWindow = main; }

    QLabel *LabelCrdDB = nullptr;
    QList<QLabel *> Labels;      // Label1.., the tuning, leftmost string first
    QList<QLineEdit *> Strs;     // Str1.., the tab, leftmost string first
    QLineEdit *EditName = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnReset = nullptr;
    QPushButton *btnPlay = nullptr;
    QLabel *LabelHelp = nullptr;

    void FormShow();
    void ClearEdits();
    void btnAddClick();
    void btnResetClick();
    void btnPlayClick();
    void LabelHelpClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChordLibraryWindow &library() const;
    void takeFocus();
    template <class F> void command(F &&body);

    QString m_family;
    ChordLibraryWindow *m_library = nullptr;
    QPointer<AddChordDialog> m_partner;
    QPointer<QWidget> m_mainWindow;
    QPoint m_anchor;
};

// After a write: chooses and draws the line in the library, if it is there.
void SelectWrittenLine(ChordLibraryWindow &library, const QString &line);

}  // namespace tavrel::app
