#include "frmGChord.h"

namespace tavrel::app {

TGChord *GChord = nullptr;

TGChord::TGChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Guitar Chord"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("GChord"));
}

}  // namespace tavrel::app
