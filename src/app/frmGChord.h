#pragma once

#include "app/AddChordWindow.h"

namespace tavrel::app {

// Opened under the chord library's New Chord button, so it keeps no place of its own.
class TGChord : public AddChordWindow {
    Q_OBJECT
public:
    TGChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};

extern TGChord *GChord;

}  // namespace tavrel::app
