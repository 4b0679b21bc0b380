#pragma once

#include "app/AddChordWindow.h"

namespace tavrel::app {

// Opened under the chord library's New Chord button, so it keeps no place of its own.
class TUChord : public AddChordWindow {
    Q_OBJECT
public:
    TUChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TUChord *UChord;

}  // namespace tavrel::app
