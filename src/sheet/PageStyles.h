#pragma once

#include "sheet/RichDoc.h"

#include <QHash>
#include <QString>

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::sheet {

// Which blocks of the song body are open where a chord or lyric line is added;
// the page builder owns them, the style choices only read them.
struct BlockFlags {
    bool inChorus = false;
    bool inVerse = false;
    bool inBridge = false;
    bool inTab = false;
};

// The style choices of the lyric sheet: each reads its settings afresh and
// appends one text style and one paragraph style to the Preview document,
// which become the current pair for the paragraphs that follow.
class PageStyles {
public:
    PageStyles(RichDoc &doc, const settings::SettingsStore &settings);

    // All arguments are setting texts. Throws the conversion error for a size or
    // indent that is not a whole number or a colour that is neither name nor number.
    void changeFonts(const QString &TheFont, const QString &TheSize, const QString &TheColor,
                     const QString &TheBColor, const QString &B, const QString &I,
                     const QString &U, const QString &P, const QString &L);

    void changeTags(const QString &Tag);
    void changeElements(const QString &Tag);
    void changeStartOf(const QString &StartOf, const QString &Tag);
    void changeTab(const QString &Tag);
    void changeComment();
    void changeLyricLine(const BlockFlags &flags);
    void changeChordLine(const BlockFlags &flags);

    // The colour buttons of the Preview tab: applies the pending text and/or
    // background colour to the cursor's selection and clears the flags.
    void changeTextColor(QTextCursor &cursor, TColor color, bool &PendingFontColor,
                         bool &PendingBackColor);

    int curStyleNo = 0;
    int curParaNo = 0;

    // While a page is built the settings stand still (the builder holds the
    // file as it is), so each value need be read from the file only once:
    // between these two calls the values read are kept.
    void holdSettings() { m_holding = true; }
    void releaseSettings();

private:
    QString read(const QString &section, const QString &key) const;
    // A lyric or chord line: the fonts of `lineSection` over the open block's
    // background; `tabBackground`: a plain tab block gives its own background.
    void changeLine(const BlockFlags &flags, QLatin1StringView lineSection, bool tabBackground);
    // "none" in the settings means no background at all.
    static QString background(const QString &value);

    RichDoc &m_doc;
    const settings::SettingsStore &m_settings;
    bool m_holding = false;
    mutable QHash<QString, QString> m_held;  // section, U+0001, key -> value
};

}  // namespace tavrel::sheet
