/*
 * Builds the ukulele chord window on AddChordWindow with its title, the string "4str" and a play
 * label, and holds its global pointer, which starts null.
 */
#include "frmUChord.h"

namespace tavrel::app {

TUChord *UChord = nullptr;

TUChord::TUChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : AddChordWindow(QStringLiteral("Ukulele Chord"), QStringLiteral("4str"), QStringLiteral("Play tab notes"), ini,
                     dialogs, parent) {
    setObjectName(QStringLiteral("UChord"));
}

}  // namespace tavrel::app
