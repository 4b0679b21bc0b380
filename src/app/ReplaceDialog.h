#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tavrel::app {

// The song editor's Replace dialog. Modeless like the Find dialog; its texts
// and choices stay for the whole run.
class TReplaceDialog : public QDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget *parent = nullptr);

    QString FindText() const;
    void setFindText(const QString &text);
    QString ReplaceText() const;
    void setReplaceText(const QString &text);
    bool MatchCase() const;
    void setMatchCase(bool on);
    bool WholeWord() const;
    void setWholeWord(bool on);

    void Execute(const QPoint &topLeft);
    void CloseDialog() { hide(); }

    QLineEdit *edFind = nullptr;
    QLineEdit *edReplace = nullptr;
    QCheckBox *cbWholeWord = nullptr;
    QCheckBox *cbMatchCase = nullptr;
    QPushButton *btnFindNext = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;
    QPushButton *btnCancel = nullptr;

Q_SIGNALS:
    void OnFind();
    // `all`: the Replace All button, otherwise Replace.
    void OnReplace(bool all);
};

}  // namespace tavrel::app
