/*
 * Builds the word-sheet tool window, whose SavedPlace is keyed "Words", and holds its global
 * pointer, which starts null.
 */
#include "frmWords.h"

namespace tavrel::app {

TWords *Words = nullptr;

TWords::TWords(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Word Sheets"), SavedPlace{QStringLiteral("Words"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Words"));
}

}  // namespace tavrel::app
