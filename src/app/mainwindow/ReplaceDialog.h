/*
 * Declares the Replace dialog: the search dialog plus a replacement field and two buttons. Their
 * clicks arrive as one replaceRequested signal whose `all` tells them apart.
 */
#pragma once

#include "app/mainwindow/SearchDialog.h"

namespace tavrel::app {

// The song editor's Replace dialog.
class ReplaceDialog : public SearchDialog {
    Q_OBJECT
public:
    explicit ReplaceDialog(QWidget *parent = nullptr);

    QString replaceText() const;
    void setReplaceText(const QString &text);

    QLineEdit *replaceEdit() const { return m_replaceEdit; }
    QPushButton *replaceButton() const { return m_replaceButton; }
    QPushButton *replaceAllButton() const { return m_replaceAllButton; }

Q_SIGNALS:
    // `all`: the Replace All button, otherwise Replace.
    void replaceRequested(bool all);

private:
    // Created in the constructor with the dialog as Qt parent.
    QLineEdit *m_replaceEdit = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
};

}  // namespace tavrel::app
