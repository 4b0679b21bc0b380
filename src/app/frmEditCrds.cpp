/*
 * Builds the chord-editing tool window with its title, object name and a default SavedPlace, and
 * holds its global pointer, which starts null.
 */
#include "frmEditCrds.h"

namespace tavrel::app {

TEditChords *EditChords = nullptr;

TEditChords::TEditChords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Edit Chords"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("EditChords"));
}

}  // namespace tavrel::app
