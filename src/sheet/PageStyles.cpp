#include "PageStyles.h"

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace tavrel::sheet {

namespace {

int wholeNumber(const QString &text) {
    int v = 0;
    if (!platform::parseInteger(text, &v))
        throw conversionError(text);
    return v;
}

// Settings may hold any whole number; the page, and the RTF it is saved as,
// compute with these, so they are brought into what a sheet can use.
constexpr int kMaxFontSize = 500;
constexpr int kMaxIndent = 1000;

}  // namespace

PageStyles::PageStyles(RichDoc &doc, const settings::SettingsStore &settings)
    : m_doc(doc), m_settings(settings) {}

QString PageStyles::read(const QString &section, const QString &key) const {
    if (!m_holding)
        return m_settings.ReadStr(section, key);
    QString id;
    id.reserve(section.size() + 1 + key.size());
    id += section;
    id += QChar(u'\x1');
    id += key;
    auto it = m_held.constFind(id);
    if (it == m_held.cend())
        it = m_held.insert(id, m_settings.ReadStr(section, key));
    return *it;
}

void PageStyles::releaseSettings() {
    m_holding = false;
    m_held.clear();
}

QString PageStyles::background(const QString &value) {
    return value == QLatin1String("none") ? QStringLiteral("clNone") : value;
}

void PageStyles::ChangeFonts(const QString &TheFont, const QString &TheSize,
                             const QString &TheColor, const QString &TheBColor, const QString &B,
                             const QString &I, const QString &U, const QString &P,
                             const QString &L) {
    // Everything is converted before anything is appended, so a bad setting
    // leaves the style table and the current pair as they were.
    TextStyle t;
    t.name = QStringLiteral("Text ") + QString::number(m_doc.textStyleCount());
    t.fontName = TheFont;
    t.size = std::clamp(wholeNumber(TheSize), 0, kMaxFontSize);
    t.color = platform::StringToColor(TheColor);
    t.backColor = platform::StringToColor(TheBColor);
    t.bold = B == QLatin1String("1");
    t.italic = I == QLatin1String("1");
    t.underline = U == QLatin1String("1");

    ParaStyle p;
    p.name = QStringLiteral("Paragraph ") + QString::number(m_doc.paraStyleCount());
    if (P == QLatin1String("1"))
        p.align = ParaAlign::Center;
    else if (P == QLatin1String("2"))
        p.align = ParaAlign::Right;
    if (!L.isEmpty())
        p.leftIndent = std::clamp(wholeNumber(L), -kMaxIndent, kMaxIndent);

    CurStyleNo = m_doc.addTextStyle(t);
    m_doc.ApplyTextStyle(CurStyleNo);
    CurParaNo = m_doc.addParaStyle(p);
    m_doc.ApplyParaStyle(CurParaNo);
}

void PageStyles::ChangeTags(const QString &Tag) {
    ChangeFonts(read(Tag, "FontName"), read(Tag, "FontSize"), read(Tag, "Color"),
                QStringLiteral("clNone"), read(Tag, "FontBold"), read(Tag, "FontItalics"),
                read(Tag, "FontUnderline"), read(Tag, "Position"), read(Tag, "Indent"));
}

void PageStyles::ChangeElements(const QString &Tag) {
    const QString colorKey = Tag == QLatin1String("Pre-Chorus") ? QStringLiteral("PreChorus") : Tag;
    ChangeFonts(read("Tags", "FontName"), read("Tags", "FontSize"), read("TagColors", colorKey),
                QStringLiteral("clNone"), read("Tags", "FontBold"), read("Tags", "FontItalics"),
                read("Tags", "FontUnderline"), read("Tags", "Position"), read("Tags", "Indent"));
}

void PageStyles::ChangeStartOf(const QString &StartOf, const QString &Tag) {
    ChangeFonts(read("Tags", "FontName"), read("Tags", "FontSize"), read("TagColors", Tag),
                background(read("TagColors", StartOf)), read("Tags", "FontBold"),
                read("Tags", "FontItalics"), read("Tags", "FontUnderline"),
                read("Tags", "Position"), read("Tags", "Indent"));
}

void PageStyles::ChangeTab(const QString &Tag) {
    ChangeFonts(read(Tag, "FontName"), read(Tag, "FontSize"), read(Tag, Tag),
                background(read(Tag, "Back")), read(Tag, "FontBold"), read(Tag, "FontItalics"),
                read(Tag, "FontUnderline"), QStringLiteral("0"), read("ChordLyrics", "Indent"));
}

void PageStyles::ChangeComment() {
    ChangeFonts(read("Tags", "FontName"), read("Tags", "FontSize"), read("TagColors", "Comment"),
                QStringLiteral("clNone"), read("Tags", "FontBold"), read("Tags", "FontItalics"),
                read("Tags", "FontUnderline"), QStringLiteral("0"), read("Tags", "Indent"));
}

void PageStyles::ChangeLL(const BlockFlags &flags) { changeLine(flags, "Lyrics", true); }

void PageStyles::ChangeCL(const BlockFlags &flags) { changeLine(flags, "Chords", false); }

void PageStyles::changeLine(const BlockFlags &flags, const char *section, bool tabBackground) {
    const bool plainTab = flags.InTab && !flags.InChorus && !flags.InVerse && !flags.InBridge;
    QString back = QStringLiteral("clNone");
    if (flags.InChorus)
        back = read("TagColors", "SOC");
    else if (flags.InVerse)
        back = read("TagColors", "SOV");
    else if (flags.InBridge)
        back = read("TagColors", "SOB");
    else if (tabBackground && flags.InTab)
        back = read("Tab", "Back");
    // A chord line in a plain tab block takes the tab block's text colour, so it
    // reads like the tab lines around it; no setting is written for it alone.
    ChangeFonts(read("ChordLyrics", "FontName"), read("ChordLyrics", "FontSize"),
                plainTab ? read("Tab", "Tab") : read(section, "Color"), background(back),
                read(section, "FontBold"), read(section, "FontItalics"),
                read(section, "FontUnderline"), QStringLiteral("0"),
                read("ChordLyrics", "Indent"));
}

void PageStyles::ChangeTextColor(QTextCursor &cursor, TColor color, bool &PendingFontColor,
                                 bool &PendingBackColor) {
    if (PendingFontColor)
        m_doc.applyStyleConversion(cursor, [color](TextStyle &s) { s.color = color; });
    PendingFontColor = false;
    if (PendingBackColor)
        m_doc.applyStyleConversion(cursor, [color](TextStyle &s) { s.backColor = color; });
    PendingBackColor = false;
}

}  // namespace tavrel::sheet
