#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// Word sheets: place read on every show, written when it closes.
class TWords : public ToolWindow {
    Q_OBJECT
public:
    TWords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TWords *Words;

}  // namespace tavrel::app
