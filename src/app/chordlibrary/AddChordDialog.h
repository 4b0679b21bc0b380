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
// and a name, appended to the database the chord library has open. The
// program has one for the guitar and one for the ukulele. Opened under the
// chord library's New Chord button, so it keeps no place of its own.
class AddChordDialog : public ToolWindow {
    Q_OBJECT
public:
    // What tells the two instances apart; the string count follows the family.
    struct Instrument {
        QString objectName;
        QString caption;
        QString family;  // "6str" or "4str"
        QString playHint;
    };
    static const Instrument Guitar;
    static const Instrument Ukulele;

    AddChordDialog(const Instrument &instrument, SettingsBinding &ini, platform::Dialogs &dialogs,
                   QWidget *parent = nullptr);

    // Shows the dialog for the library's current database under the button.
    void openUnder(ChordLibraryWindow &library, const ButtonEdges &button);

    // The name of the chord this dialog added last; empty until then.
    const QString &lastAddedName() const { return m_lastAdded; }
    // The library the dialog writes to when shown without openUnder.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }
    // The other family's dialog: an add clears the chords both have added.
    void setPartner(AddChordDialog *other) { m_partner = other; }
    // The window the help message is centred on; the library without one.
    void setHelpCentredOn(QWidget *window) { m_helpCentre = window; }

    struct Ui {
        QLabel *databaseLabel = nullptr;
        QList<QLabel *> tuningLabels;  // leftmost string first
        QList<QLineEdit *> fretEdits;  // the tab, leftmost string first
        QLineEdit *nameEdit = nullptr;
        QPushButton *addButton = nullptr;
        QPushButton *resetButton = nullptr;
        QPushButton *playButton = nullptr;
        QLabel *helpLabel = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    // Describes the library's database, refusing one of another family.
    void describeDatabase();
    void clearFields();
    // Adds the chord and closes; else says why and names the box to give the
    // keyboard back at (the refused one, or Add when the write failed).
    QWidget *addChord();
    void reset();
    void playOpenStrings();
    void showHelp();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ChordLibraryWindow &library() const;
    void takeFocus();

    Ui m_ui;
    QString m_lastAdded;
    QString m_family;
    ChordLibraryWindow *m_library = nullptr;
    QPointer<AddChordDialog> m_partner;
    QPointer<QWidget> m_helpCentre;
    QPoint m_anchor;
};


// After a write: chooses and draws the line in the library, if it is there.
void SelectWrittenLine(ChordLibraryWindow &library, const QString &line);

}  // namespace tavrel::app
