#include "app/common/SharedSettings.h"

#include "platform/IniFile.h"
#include "platform/TextFields.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace tavrel::app {

namespace keys = settings::keys;

SharedSettings::SharedSettings(const settings::SettingsStore &store, QObject *parent)
    : QObject(parent), m_store(store) {}

songtext::Spelling SharedSettings::transposeSpelling() const {
    const platform::IniFile *file = m_store.iniFile();
    int index = file ? file->readInteger(keys::section::Transpose, keys::transpose::Position, 0) : 0;
    if (index == -1)
        index = 1;
    index = qBound(0, index, 2);
    return index == 1   ? songtext::Spelling::Flat
           : index == 2 ? songtext::Spelling::Sharp
                        : songtext::Spelling::Normal;
}

QString SharedSettings::transposePosition() const {
    return m_store.value(keys::section::Transpose, keys::transpose::Position);
}

std::optional<bool> SharedSettings::stayOnTop() const {
    const QString onTop = m_store.value(keys::section::TagsChords, keys::tagsChords::OnTop);
    if (onTop != QLatin1String("0") && onTop != QLatin1String("1"))
        return std::nullopt;
    return onTop == QLatin1String("1");
}

EditorFontChoice SharedSettings::editorFontIn(const settings::SettingsStore &store) {
    EditorFontChoice choice;
    choice.family = store.value(keys::section::ChordLyrics, keys::font::Name);
    if (!platform::parseInteger(store.value(keys::section::Editor, keys::font::Size), &choice.size))
        choice.size = 0;
    choice.bold = store.value(keys::section::CrdLL, keys::font::Bold) == QLatin1String("1");
    return choice;
}

bool SharedSettings::editorFontStored() const {
    const platform::IniFile *f = m_store.iniFile();
    return f && (f->valueExists(keys::section::ChordLyrics, keys::font::Name) ||
                 f->valueExists(keys::section::Editor, keys::font::Size) ||
                 f->valueExists(keys::section::CrdLL, keys::font::Bold));
}

void SharedSettings::announceTransposeSpelling() { Q_EMIT transposeSpellingChanged(transposeSpelling()); }

void SharedSettings::announceStayOnTop() {
    if (const std::optional<bool> onTop = stayOnTop())
        Q_EMIT stayOnTopChanged(*onTop);
}

void SharedSettings::announceEditorFont() { Q_EMIT editorFontChanged(); }

}  // namespace tavrel::app
