/*
 * Lays the stored editor font choice over a given font and returns the result; applyEditorFont
 * does the same to a widget's own font and sets the result back.
 */
#include "app/mainwindow/EditorFont.h"

#include "app/common/SharedSettings.h"

#include <QWidget>
#include <algorithm>

namespace tavrel::app {

QFont editorFont(QFont current, const settings::SettingsStore &ini, UnnamedFamily unnamed) {
    const EditorFontChoice stored = SharedSettings::editorFontIn(ini);
    const QString &name = stored.family;
    const int size = stored.size;
    const bool bold = stored.bold;
    // "" and "0" name no font, so with KeepCurrent they leave the family as it was.
    const bool names = !name.isEmpty() && name != QLatin1String("0");
    if (names || unnamed == UnnamedFamily::Apply)
        current.setFamily(name);
    // For example, 600 gives 500, while 0 or -3 keep the current point size.
    if (size > 0)
        current.setPointSize(std::min(size, 500));
    current.setBold(bold);
    return current;
}

void applyEditorFont(QWidget *editor, const settings::SettingsStore &ini, UnnamedFamily unnamed) {
    editor->setFont(editorFont(editor->font(), ini, unnamed));
}

}  // namespace tavrel::app
