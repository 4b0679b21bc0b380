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
    bool Down() const;

    QRadioButton *rbUp = nullptr;
    QRadioButton *rbDown = nullptr;
};

}  // namespace tavrel::app
