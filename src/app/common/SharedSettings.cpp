/*
 * Reads the settings several windows share, each through one file-level Setting that fixes its
 * section, key, default and format. Nothing is cached: each getter reads the store when called.
 * The announce methods are called after the settings dialog stores values, and each one reads the
 * value again before emitting its signal. Transpose spelling maps a stored number onto three
 * spellings. Stay-on-top may be undecided. The editor font is gathered from three different
 * sections.
 */
#include "app/common/SharedSettings.h"

#include "platform/IniFile.h"
#include "settings/Setting.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

namespace tavrel::app {

namespace keys = settings::keys;
namespace format = settings::format;
using settings::Setting;

namespace {

// A number as the settings dialog and the chord library write it; no number
// reads as 0 (normal).
const Setting<int> kTransposePosition(keys::section::Transpose, keys::transpose::Position, 0, format::NumberOr);
// The missing key reads as the "0" every missing key reads as.
const Setting<std::optional<bool>> kStayOnTop(keys::section::TagsChords, keys::tagsChords::OnTop, false,
                                              format::OneOrZero);
// Family, size and weight live in three sections, so editorFontStored has to check each key on its
// own.
const Setting<QString> kEditorFontFamily(keys::section::ChordLyrics, keys::font::Name, QStringLiteral("0"),
                                         format::Text);
const Setting<int> kEditorFontSize(keys::section::Editor, keys::font::Size, 0, format::NumberOr);
const Setting<bool> kEditorFontBold(keys::section::CrdLL, keys::font::Bold, false, format::OneIsOn);

}  // namespace

SharedSettings::SharedSettings(const settings::SettingsStore &store, QObject *parent)
    : QObject(parent), m_store(store) {}

songtext::Spelling SharedSettings::transposeSpelling() const {
    const platform::IniFile *file = m_store.iniFile();
    // With no ini file behind the store, nothing is read and the spelling is normal.
    int index = file ? kTransposePosition.get(m_store) : 0;
    if (index == -1)
        index = 1;
    // For example, a stored 7 clamps to 2 (sharp) and -5 to 0 (normal). A -1 has already become 1
    // (flat) before the clamp.
    index = qBound(0, index, 2);
    return index == 1   ? songtext::Spelling::Flat
           : index == 2 ? songtext::Spelling::Sharp
                        : songtext::Spelling::Normal;
}

QString SharedSettings::transposePosition() const {
    return m_store.value(keys::section::Transpose, keys::transpose::Position);
}

std::optional<bool> SharedSettings::stayOnTop() const {
    return kStayOnTop.get(m_store);
}

EditorFontChoice SharedSettings::editorFontIn(const settings::SettingsStore &store) {
    EditorFontChoice choice;
    choice.family = kEditorFontFamily.get(store);
    choice.size = kEditorFontSize.get(store);
    choice.bold = kEditorFontBold.get(store);
    return choice;
}

bool SharedSettings::editorFontStored() const {
    const platform::IniFile *f = m_store.iniFile();
    // True as soon as any one of the three keys exists, so a file holding only FontBold counts as
    // stored. False when the store has no ini file.
    return f && (f->valueExists(kEditorFontFamily.section(), kEditorFontFamily.key()) ||
                 f->valueExists(kEditorFontSize.section(), kEditorFontSize.key()) ||
                 f->valueExists(kEditorFontBold.section(), kEditorFontBold.key()));
}

void SharedSettings::announceTransposeSpelling() { Q_EMIT transposeSpellingChanged(transposeSpelling()); }

void SharedSettings::announceStayOnTop() {
    // An undecided value, neither "0" nor "1", sends no signal, so listeners keep the state they
    // have.
    if (const std::optional<bool> onTop = stayOnTop())
        Q_EMIT stayOnTopChanged(*onTop);
}

void SharedSettings::announceEditorFont() { Q_EMIT editorFontChanged(); }

}  // namespace tavrel::app
