#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrel::app {

// The song editor's Find dialog. Modeless: it stays up while the user edits
// the song, and its text and choices stay for the whole run (Find Next uses
// them even when the dialog is closed).
class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget *parent = nullptr);

    QString FindText() const;
    void setFindText(const QString &text);
    bool MatchCase() const;
    void setMatchCase(bool on);
    bool WholeWord() const;
    void setWholeWord(bool on);
    // Shown for the user's sake; the song editor always searches downwards.
    bool Down() const;

    // Shows the dialog with its top-left corner at `topLeft`, or brings it
    // forward when it is already up.
    void Execute(const QPoint &topLeft);
    void CloseDialog() { hide(); }

    QLineEdit *edFind = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QRadioButton *rbUp = nullptr;
    QRadioButton *rbDown = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnCancel = nullptr;

Q_SIGNALS:
    // The user asked for the next occurrence.
    void OnFind();
};

}  // namespace tavrel::app
