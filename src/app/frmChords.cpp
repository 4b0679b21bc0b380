/*
 * Builds the chord library window: position only, read at creation and on every show, written when
 * it closes.
 */
#include "frmChords.h"

namespace tavrel::app {

TChords *Chords = nullptr;

TChords::TChords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Editor"), SavedPlace{QStringLiteral("Crds"), true, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Chords"));
}

}  // namespace tavrel::app
