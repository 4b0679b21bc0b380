#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The settings dialog: its place is read once, when it is created, and written whenever it closes.
class TSettings : public ToolWindow {
    Q_OBJECT
public:
    TSettings(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TSettings *Settings;

}  // namespace tavrel::app
