#pragma once

#include "app/mainwindow/SearchDialog.h"

namespace tavrel::app {

// The song editor's Replace dialog.
class ReplaceDialog : public SearchDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget *parent = nullptr);

    QString ReplaceText() const;
    void setReplaceText(const QString &text);

    QLineEdit *edReplace = nullptr;
    QPushButton *btnReplace = nullptr;
    QPushButton *btnReplaceAll = nullptr;

Q_SIGNALS:
    // `all`: the Replace All button, otherwise Replace.
    void OnReplace(bool all);
};

}  // namespace tavrel::app
