/*
 * Sets up the ukulele form of the chord-adding dialog: its title, the "4str" tag, its play prompt
 * and the object name "UChord".
 */
#include "app/chordlibrary/UkuleleChordDialog.h"

namespace tavrel::app {


UkuleleChordDialog::UkuleleChordDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : AddChordDialog(QStringLiteral("Ukulele Chord"), QStringLiteral("4str"), QStringLiteral("Play tab notes"), ini,
                     dialogs, parent) {
    setObjectName(QStringLiteral("UChord"));
}

}  // namespace tavrel::app
