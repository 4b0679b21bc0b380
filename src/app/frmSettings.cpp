/*
 * Builds the settings tool window, whose SavedPlace is keyed "Settings", and holds its global
 * pointer, which starts null.
 */
#include "frmSettings.h"

namespace tavrel::app {

TSettings *Settings = nullptr;

TSettings::TSettings(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Settings"), SavedPlace{QStringLiteral("Settings"), true, false, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Settings"));
}

}  // namespace tavrel::app
