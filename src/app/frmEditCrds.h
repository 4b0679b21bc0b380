#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// Opened under the button that asks for it, so it keeps no place of its own.
class TEditChords : public ToolWindow {
    Q_OBJECT
public:
    TEditChords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TEditChords *EditChords;

}  // namespace tavrel::app
