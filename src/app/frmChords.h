#pragma once

#include "app/ToolWindow.h"

namespace tavrel::app {

// The chord library: its place is read when it is created and each time it is shown, and written when it closes.
class TChords : public ToolWindow {
    Q_OBJECT
public:
    TChords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TChords *Chords;

}  // namespace tavrel::app
