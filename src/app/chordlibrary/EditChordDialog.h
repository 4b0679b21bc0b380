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
    void openUnder(ChordLibraryWindow &library, const ButtonEdges &button);
    // The library the dialog writes to when shown without openUnder.
    void setLibrary(ChordLibraryWindow *library) { m_library = library; }

    // The line OK wrote last.
    const QString &lastWrittenLine() const { return m_written; }
    // The last OK was refused by the four-fret rule.
    bool refusedByFretRule() const { return m_refused; }
    // The variation number of the line being edited; it stays as it is.
    const QString &variation() const { return m_variation; }

    struct Ui {
        QGroupBox *frameBox = nullptr;
        QList<QLineEdit *> fretEdits;  // six, the ukulele uses the first four
        QLineEdit *nameEdit = nullptr;
        QPushButton *okButton = nullptr;
        QPushButton *cancelButton = nullptr;
        QCheckBox *preferredCheck = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    void clearFrets();
    // Writes the line and closes; else says why and names the box to give the
    // keyboard back at (the refused one, or OK when the write failed).
    QWidget *writeChord();
    void cancel();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    ChordLibraryWindow &library() const;
    void takeFocus();

    Ui m_ui;
    QString m_written;
    bool m_refused = false;
    QString m_highFret;
    QString m_variation;
    ChordLibraryWindow *m_library = nullptr;
    QString m_dbPath;     // database the edited line belongs to
    QString m_line;       // the line as it stood when the dialog was filled
    int m_index = -1;
    int m_strings = 6;
    QPoint m_anchor;
};


}  // namespace tavrel::app
