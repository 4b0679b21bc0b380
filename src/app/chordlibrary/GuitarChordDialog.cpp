/*
 * Sets up the guitar form of the chord-adding dialog: its title, the "6str" tag, its play prompt
 * and the object name "GChord".
 */
#include "app/chordlibrary/GuitarChordDialog.h"

namespace tavrel::app {


GuitarChordDialog::GuitarChordDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : AddChordDialog(QStringLiteral("Guitar Chord"), QStringLiteral("6str"), QStringLiteral("Play the tab notes"), ini,
                     dialogs, parent) {
    setObjectName(QStringLiteral("GChord"));
}

}  // namespace tavrel::app
