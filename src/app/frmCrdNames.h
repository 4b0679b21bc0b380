#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The chord-name palette: place read on every show, written when it closes.
class TCrdNames : public ToolWindow {
    Q_OBJECT
public:
    TCrdNames(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TCrdNames *CrdNames;

}  // namespace tavrel::app
