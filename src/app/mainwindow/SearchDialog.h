#pragma once

#include <QDialog>
#include <initializer_list>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

// What the song editor's Find and Replace dialogs have in common: the text
// to look for, the two match choices, Find Next and Cancel. Both are
// modeless and keep their texts and choices for the whole run.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    QString FindText() const;
    void setFindText(const QString &text);
    bool MatchCase() const;
    void setMatchCase(bool on);
    bool WholeWord() const;
    void setWholeWord(bool on);

    // Shows the dialog with its top-left corner at `topLeft`, or brings it
    // forward when it is already up.
    void Execute(const QPoint &topLeft);
    void CloseDialog() { hide(); }

    QLineEdit *edFind = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnCancel = nullptr;

Q_SIGNALS:
    // The user asked for the next occurrence.
    void OnFind();

protected:
    SearchDialog(const QString &objectName, const QString &title, QWidget *parent);

    // Puts Tab through `order` in that order; the widgets a dialog adds of its
    // own are made after the common ones and would otherwise come last.
    void setTabChain(std::initializer_list<QWidget *> order);

    QLabel *findLabel = nullptr;
};

}  // namespace tavrel::app
