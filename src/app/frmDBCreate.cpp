/*
 * Builds the chord-database creation tool window with its title, object name and a default
 * SavedPlace, and holds its global pointer, which starts null.
 */
#include "frmDBCreate.h"

namespace tavrel::app {

TDBCreate *DBCreate = nullptr;

TDBCreate::TDBCreate(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Create Chord Database"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("DBCreate"));
}

}  // namespace tavrel::app
