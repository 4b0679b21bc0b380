/*
 * Builds the recent-files editor tool window, whose SavedPlace is keyed "RegEdit", and holds its
 * global pointer, which starts null.
 */
#include "frmRegEdit.h"

namespace tavrel::app {

TEditReg *EditReg = nullptr;

TEditReg::TEditReg(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Edit MRU List"), SavedPlace{QStringLiteral("RegEdit"), true, false, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("EditReg"));
}

}  // namespace tavrel::app
