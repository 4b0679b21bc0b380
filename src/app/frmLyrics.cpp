/*
 * Builds the set-list creator tool window, whose SavedPlace is keyed "Lyrics", and holds its
 * global pointer, which starts null.
 */
#include "frmLyrics.h"

namespace tavrel::app {

TLyrics *Lyrics = nullptr;

TLyrics::TLyrics(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Set List Creator"), SavedPlace{QStringLiteral("Lyrics"), false, true, true, false}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("Lyrics"));
}

}  // namespace tavrel::app
