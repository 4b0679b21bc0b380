#pragma once

#include "app/ToolWindow.h"

class QComboBox;

namespace tavrel::app {

// The interface style chooser: place read on every show, written when it closes.
class TStyleSelect : public ToolWindow {
    Q_OBJECT
public:
    TStyleSelect(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // The registered interface styles, sorted, no typing; the main window
    // fills it and chooses the saved style each time the main window is shown.
    QComboBox *cbStyles = nullptr;
};

extern TStyleSelect *StyleSelect;

}  // namespace tavrel::app
