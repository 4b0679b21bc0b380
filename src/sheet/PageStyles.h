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
    bool InChorus = false;
    bool InVerse = false;
    bool InBridge = false;
    bool InTab = false;
};

// The style choices of the lyric sheet: each reads its settings afresh and
// appends one text style and one paragraph style to the Preview document,
// which become the current pair for the paragraphs that follow.
class PageStyles {
public:
    PageStyles(RichDoc &doc, const settings::SettingsStore &settings);

    // All arguments are setting texts. Throws the conversion error for a size or
    // indent that is not a whole number or a colour that is neither name nor number.
    void ChangeFonts(const QString &TheFont, const QString &TheSize, const QString &TheColor,
                     const QString &TheBColor, const QString &B, const QString &I,
                     const QString &U, const QString &P, const QString &L);

    void ChangeTags(const QString &Tag);
    void ChangeElements(const QString &Tag);
    void ChangeStartOf(const QString &StartOf, const QString &Tag);
    void ChangeTab(const QString &Tag);
    void ChangeComment();
    void ChangeLL(const BlockFlags &flags);
    void ChangeCL(const BlockFlags &flags);

    // The colour buttons of the Preview tab: applies the pending text and/or
    // background colour to the cursor's selection and clears the flags.
    void ChangeTextColor(QTextCursor &cursor, TColor color, bool &PendingFontColor,
                         bool &PendingBackColor);

    int CurStyleNo = 0;
    int CurParaNo = 0;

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
