#pragma once

#include <QFont>

class QWidget;

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::app {

// What a family name that names no font ("" or the never-stored "0") does to
// the song editor's font. The settings dialog has always applied the name as
// it stands; start-up and the word-wrap toggle keep the editor's family.
enum class UnnamedFamily { Apply, KeepCurrent };

// The song editor's font from the settings: [ChordLyrics] FontName,
// [Editor] FontSize and [CrdLL] FontBold over `current`. A size that is no
// whole number, or 0 or less, keeps the current size; above 500 is 500.
QFont editorFont(QFont current, const settings::SettingsStore &ini, UnnamedFamily unnamed);

// Sets editorFont(editor's font) on the editor.
void applyEditorFont(QWidget *editor, const settings::SettingsStore &ini, UnnamedFamily unnamed);

}  // namespace tavrel::app
