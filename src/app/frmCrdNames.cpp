/*
 * Builds the Chord Names tool window: its position is read on each show and written on close, size
 * not kept.
 */
#include "frmCrdNames.h"

namespace tavrel::app {

TCrdNames *CrdNames = nullptr;

TCrdNames::TCrdNames(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Names"), SavedPlace{QStringLiteral("CrdNames"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("CrdNames"));
}

}  // namespace tavrel::app
