#pragma once

#include "songtext/ChordTransposer.h"

#include <QObject>
#include <QString>
#include <optional>

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::app {

// The song editor's font as stored: [ChordLyrics] FontName, [Editor] FontSize
// and [CrdLL] FontBold. `size` is 0 when the stored text is no whole number.
struct EditorFontChoice {
    QString family;
    int size = 0;
    bool bold = false;
};

// The settings several windows follow, each read by one rule here instead of
// by every window from the file's text, and announced when the settings
// dialog has stored them. Every read sees the file as it is now.
class SharedSettings : public QObject {
    Q_OBJECT
public:
    explicit SharedSettings(const settings::SettingsStore &store, QObject *parent = nullptr);

    // [Transpose] Position as the settings dialog applies it: a number, the
    // older -1 meaning flat, anything beyond 0..2 the nearest of them.
    songtext::Spelling transposeSpelling() const;
    // The stored text as the transposition mode takes it: only "1" (flat)
    // and "2" (sharp) spell other than normal.
    QString transposePosition() const;

    // [TagsChords] OnTop; none when the stored text is neither "0" nor "1",
    // and then the palettes keep what they have.
    std::optional<bool> stayOnTop() const;

    static EditorFontChoice editorFontIn(const settings::SettingsStore &store);
    EditorFontChoice editorFont() const { return editorFontIn(m_store); }
    // Whether any of the editor font's keys is in the file at all.
    bool editorFontStored() const;

    // The settings dialog has stored new values.
    void announceTransposeSpelling();
    void announceStayOnTop();
    void announceEditorFont();

Q_SIGNALS:
    void transposeSpellingChanged(songtext::Spelling spelling);
    void stayOnTopChanged(bool onTop);
    void editorFontChanged();

private:
    const settings::SettingsStore &m_store;
};

}  // namespace tavrel::app
