#include "frmUChord.h"

namespace tavrel::app {

TUChord *UChord = nullptr;

TUChord::TUChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Ukulele Chord"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("UChord"));
}

}  // namespace tavrel::app
