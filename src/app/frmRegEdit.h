#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The recent-files editor: place read once, when it is created, and written whenever it closes.
class TEditReg : public ToolWindow {
    Q_OBJECT
public:
    TEditReg(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TEditReg *EditReg;

}  // namespace tavrel::app
