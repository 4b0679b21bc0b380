/*
 * Builds the guitar chord window on AddChordWindow with its title, the string "6str" and a play
 * label, and holds its global pointer, which starts null.
 */
#include "frmGChord.h"

namespace tavrel::app {

TGChord *GChord = nullptr;

TGChord::TGChord(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : AddChordWindow(QStringLiteral("Guitar Chord"), QStringLiteral("6str"), QStringLiteral("Play the tab notes"), ini,
                     dialogs, parent) {
    setObjectName(QStringLiteral("GChord"));
}

}  // namespace tavrel::app
