/*
 * Turns lyric-sheet settings into style pairs on the Preview document. Each change method reads
 * nine setting texts through read() and hands them to changeFonts(). changeFonts() converts all of
 * them into one TextStyle and one ParaStyle, then appends both, applies them and records their
 * numbers in curStyleNo and curParaNo. Between holdSettings() and releaseSettings(), read() serves
 * each section and key from a cache after its first lookup. changeTextColor() works apart from the
 * pairs and recolours a cursor's selection.
 */
#include "PageStyles.h"

#include "platform/Error.h"
#include "platform/IniFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace tavrel::sheet {

namespace section = settings::keys::section;
namespace font = settings::keys::font;
namespace tagColors = settings::keys::tagColors;
namespace tab = settings::keys::tab;

namespace {

// Throws instead of falling back to 0, so a malformed size or indent can never become a silent
// default.
int wholeNumber(const QString &text) {
    int v = 0;
    if (!platform::parseInteger(text, &v))
        throw conversionError(text);
    return v;
}

// Settings may hold any whole number; the page, and the RTF it is saved as,
// compute with these, so they are brought into what a sheet can use.
constexpr int kMaxFontSize = 500;
// Limits applied after parsing: a size of "900" becomes 500 and an indent of "-2000" becomes
// -1000.
constexpr int kMaxIndent = 1000;

}  // namespace

PageStyles::PageStyles(RichDoc &doc, const settings::SettingsStore &settings)
    : m_doc(doc), m_settings(settings) {}

QString PageStyles::read(const QString &section, const QString &key) const {
    if (!m_holding)
        return m_settings.value(section, key);
    // The U+0001 separator keeps a section "AB" with key "C" apart from a section "A" with key
    // "BC".
    QString id;
    id.reserve(section.size() + 1 + key.size());
    id += section;
    id += QChar(u'\x1');
    id += key;
    auto it = m_held.constFind(id);
    // The first read stores the store's value, and later reads return it even if the store
    // changes, until releaseSettings().
    if (it == m_held.cend())
        it = m_held.insert(id, m_settings.value(section, key));
    return *it;
}

// Once the cache is dropped, every later read goes straight to the store until holding starts
// again.
void PageStyles::releaseSettings() {
    m_holding = false;
    m_held.clear();
}

QString PageStyles::background(const QString &value) {
    // Only the exact text "none" is mapped; any other value, empty included, passes through
    // unchanged.
    return value == QLatin1String("none") ? QStringLiteral("clNone") : value;
}

void PageStyles::changeFonts(const QString &TheFont, const QString &TheSize,
                             const QString &TheColor, const QString &TheBColor, const QString &B,
                             const QString &I, const QString &U, const QString &P,
                             const QString &L) {
    // Everything is converted before anything is appended, so a bad setting
    // leaves the style table and the current pair as they were.
    TextStyle t;
    // The name is numbered by how many text styles the document holds before this one is added.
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
    // A position of "1" centres and "2" right-aligns; any other text keeps ParaStyle's default
    // alignment.
    if (P == QLatin1String("1"))
        p.align = ParaAlign::Center;
    else if (P == QLatin1String("2"))
        p.align = ParaAlign::Right;
    // An empty indent keeps the default, but any other text must parse as a whole number or the
    // call throws.
    if (!L.isEmpty())
        p.leftIndent = std::clamp(wholeNumber(L), -kMaxIndent, kMaxIndent);

    // The pair is added and made current only here, after every conversion above has succeeded.
    curStyleNo = m_doc.addTextStyle(t);
    m_doc.applyTextStyle(curStyleNo);
    curParaNo = m_doc.addParaStyle(p);
    m_doc.applyParaStyle(curParaNo);
}

void PageStyles::changeTags(const QString &Tag) {
    changeFonts(read(Tag, font::Name), read(Tag, font::Size), read(Tag, font::Color),
                QStringLiteral("clNone"), read(Tag, font::Bold), read(Tag, font::Italics),
                read(Tag, font::Underline), read(Tag, font::Position), read(Tag, font::Indent));
}

void PageStyles::changeElements(const QString &Tag) {
    // The "Pre-Chorus" colour is kept under its own key; every other tag uses its name as the
    // colour key.
    const QString colorKey = Tag == QLatin1String("Pre-Chorus") ? QString(tagColors::PreChorus) : Tag;
    changeFonts(read(section::Tags, font::Name), read(section::Tags, font::Size), read(section::TagColors, colorKey),
                QStringLiteral("clNone"), read(section::Tags, font::Bold), read(section::Tags, font::Italics),
                read(section::Tags, font::Underline), read(section::Tags, font::Position),
                read(section::Tags, font::Indent));
}

void PageStyles::changeStartOf(const QString &StartOf, const QString &Tag) {
    // The text colour comes from Tag's colour and the background from StartOf's colour, where
    // "none" means no background.
    changeFonts(read(section::Tags, font::Name), read(section::Tags, font::Size), read(section::TagColors, Tag),
                background(read(section::TagColors, StartOf)), read(section::Tags, font::Bold),
                read(section::Tags, font::Italics), read(section::Tags, font::Underline),
                read(section::Tags, font::Position), read(section::Tags, font::Indent));
}

void PageStyles::changeTab(const QString &Tag) {
    // The colour key is the tag's own name in its own section, the position is fixed at "0" and
    // the indent comes from the chord and lyric section.
    changeFonts(read(Tag, font::Name), read(Tag, font::Size), read(Tag, Tag),
                background(read(Tag, tab::Back)), read(Tag, font::Bold), read(Tag, font::Italics),
                read(Tag, font::Underline), QStringLiteral("0"), read(section::ChordLyrics, font::Indent));
}

void PageStyles::changeComment() {
    changeFonts(read(section::Tags, font::Name), read(section::Tags, font::Size),
                read(section::TagColors, tagColors::Comment), QStringLiteral("clNone"),
                read(section::Tags, font::Bold), read(section::Tags, font::Italics),
                read(section::Tags, font::Underline), QStringLiteral("0"), read(section::Tags, font::Indent));
}

void PageStyles::changeLyricLine(const BlockFlags &flags) { changeLine(flags, section::Lyrics, true); }

void PageStyles::changeChordLine(const BlockFlags &flags) { changeLine(flags, section::Chords, false); }

void PageStyles::changeLine(const BlockFlags &flags, QLatin1StringView lineSection, bool tabBackground) {
    // A plain tab block is a tab that sits outside any chorus, verse or bridge.
    const bool plainTab = flags.inTab && !flags.inChorus && !flags.inVerse && !flags.inBridge;
    QString back = QStringLiteral("clNone");
    // The first open block wins: chorus, then verse, then bridge. The tab background is used only
    // for lyric lines.
    if (flags.inChorus)
        back = read(section::TagColors, tagColors::SOC);
    else if (flags.inVerse)
        back = read(section::TagColors, tagColors::SOV);
    else if (flags.inBridge)
        back = read(section::TagColors, tagColors::SOB);
    else if (tabBackground && flags.inTab)
        back = read(section::Tab, tab::Back);
    // A chord line in a plain tab block takes the tab block's text colour, so it
    // reads like the tab lines around it; no setting is written for it alone.
    changeFonts(read(section::ChordLyrics, font::Name), read(section::ChordLyrics, font::Size),
                plainTab ? read(section::Tab, tab::Tab) : read(lineSection, font::Color), background(back),
                read(lineSection, font::Bold), read(lineSection, font::Italics),
                read(lineSection, font::Underline), QStringLiteral("0"),
                read(section::ChordLyrics, font::Indent));
}

void PageStyles::changeTextColor(QTextCursor &cursor, TColor color, bool &PendingFontColor,
                                 bool &PendingBackColor) {
    // Both flags are cleared whether or not they were set, and when both are set the same colour
    // goes to text and background.
    if (PendingFontColor)
        m_doc.applyStyleConversion(cursor, [color](TextStyle &s) { s.color = color; });
    PendingFontColor = false;
    if (PendingBackColor)
        m_doc.applyStyleConversion(cursor, [color](TextStyle &s) { s.backColor = color; });
    PendingBackColor = false;
}

}  // namespace tavrel::sheet
