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
    QString findText() const;
    void setFindText(const QString &text);
    bool matchCase() const;
    void setMatchCase(bool on);
    bool wholeWord() const;
    void setWholeWord(bool on);

    // Shows the dialog with its top-left corner at `topLeft`, or brings it
    // forward when it is already up.
    void showAt(const QPoint &topLeft);
    void closeDialog() { hide(); }

    QLineEdit *findEdit() const { return m_findEdit; }
    QCheckBox *wholeWordBox() const { return m_wholeWordBox; }
    QCheckBox *matchCaseBox() const { return m_matchCaseBox; }
    QPushButton *findNextButton() const { return m_findNextButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }

Q_SIGNALS:
    // The user asked for the next occurrence.
    void findRequested();

protected:
    SearchDialog(const QString &objectName, const QString &title, QWidget *parent);

    // Puts Tab through `order` in that order; the widgets a dialog adds of its
    // own are made after the common ones and would otherwise come last.
    void setTabChain(std::initializer_list<QWidget *> order);

    QLabel *findLabel() const { return m_findLabel; }

private:
    QLineEdit *m_findEdit = nullptr;
    QLabel *m_findLabel = nullptr;
    QCheckBox *m_wholeWordBox = nullptr;
    QCheckBox *m_matchCaseBox = nullptr;
    QPushButton *m_findNextButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

}  // namespace tavrel::app
