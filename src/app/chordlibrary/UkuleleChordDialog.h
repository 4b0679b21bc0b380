#pragma once

#include "app/chordlibrary/AddChordDialog.h"

namespace tavrel::app {

// Opened under the chord library's New Chord button, so it keeps no place of its own.
class UkuleleChordDialog : public AddChordDialog {
    Q_OBJECT
public:
    UkuleleChordDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
};


}  // namespace tavrel::app
