/*
 * Builds the Chord Variations tool window: position only, read on each show and written when it
 * closes.
 */
#include "frmChordVars.h"

namespace tavrel::app {

TChordVars *ChordVars = nullptr;

TChordVars::TChordVars(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Variations"), SavedPlace{QStringLiteral("ChordVars"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("ChordVars"));
}

}  // namespace tavrel::app
