#pragma once

#include "app/mainwindow/SearchDialog.h"

class QRadioButton;

namespace tavrel::app {

// The song editor's Find dialog. Its text and choices are used by Find Next
// even when the dialog is closed.
class FindDialog : public SearchDialog {
    Q_OBJECT
public:
    explicit FindDialog(QWidget *parent = nullptr);

    // Shown for the user's sake; the song editor always searches downwards.
    bool searchesDown() const;

    QRadioButton *upButton() const { return m_upButton; }
    QRadioButton *downButton() const { return m_downButton; }

private:
    QRadioButton *m_upButton = nullptr;
    QRadioButton *m_downButton = nullptr;
};

}  // namespace tavrel::app
