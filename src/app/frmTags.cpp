/*
 * Builds the tag tool window, whose SavedPlace is keyed "TagNames", and holds its global pointer,
 * which starts null.
 */
#include "frmTags.h"

namespace tavrel::app {

TTags *Tags = nullptr;

TTags::TTags(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Tags"), SavedPlace{QStringLiteral("TagNames"), false, true, false, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Tags"));
}

}  // namespace tavrel::app
