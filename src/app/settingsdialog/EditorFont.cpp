/*
 * Lays three stored settings (family, point size and bold) over a given font; applyEditorFont
 * passes in the widget's own font and sets the result back on the widget.
 */
#include "app/settingsdialog/EditorFont.h"

#include "platform/IniFile.h"
#include "settings/SettingsStore.h"

#include <QWidget>
#include <algorithm>

namespace tavrel::app {

QFont editorFont(QFont current, const settings::SettingsStore &ini, UnnamedFamily unnamed) {
    const QString name = ini.value(QStringLiteral("ChordLyrics"), QStringLiteral("FontName"));
    int size = 0;
    if (!platform::parseInteger(ini.value(QStringLiteral("Editor"), QStringLiteral("FontSize")), &size))
        size = 0;
    const bool bold = ini.value(QStringLiteral("CrdLL"), QStringLiteral("FontBold")) == QLatin1String("1");
    const bool names = !name.isEmpty() && name != QLatin1String("0");
    // An empty or "0" name is applied only under UnnamedFamily::Apply.
    if (names || unnamed == UnnamedFamily::Apply)
        current.setFamily(name);
    // Unparsable or non-positive sizes keep the current size, and 800 becomes 500.
    if (size > 0)
        current.setPointSize(std::min(size, 500));
    current.setBold(bold);
    return current;
}

void applyEditorFont(QWidget *editor, const settings::SettingsStore &ini, UnnamedFamily unnamed) {
    editor->setFont(editorFont(editor->font(), ini, unnamed));
}

}  // namespace tavrel::app
