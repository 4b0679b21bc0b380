#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// Opened under the button that asks for it, so it keeps no place of its own.
class TDBCreate : public ToolWindow {
    Q_OBJECT
public:
    TDBCreate(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TDBCreate *DBCreate;

}  // namespace tavrel::app
