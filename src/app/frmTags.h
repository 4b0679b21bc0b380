#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The tag palette: place read on every show; only the main window's close writes it.
class TTags : public ToolWindow {
    Q_OBJECT
public:
    TTags(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TTags *Tags;

}  // namespace tavrel::app
