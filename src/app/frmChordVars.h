#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The chord variations tool: place read on every show, written when it closes.
class TChordVars : public ToolWindow {
    Q_OBJECT
public:
    TChordVars(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TChordVars *ChordVars;

}  // namespace tavrel::app
