/*
 * Checks that the shipped Settings.ini and the hand-kept table kFreshInstall agree, in both
 * directions. Every section and key pair in the table must be in the file. Every key in the file
 * must either be named in the table or sit in a numbered section, whose keys must run 1..n. Names
 * are compared with case folding on both sides. A key added to the file but not to the table fails
 * the second test, and a row added to the table but not to the file fails the first.
 */
#include "platform/IniFile.h"
#include "settings/SettingKeys.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>

namespace keys = tavrel::settings::keys;
using tavrel::platform::IniFile;

namespace {

// Every setting a fresh install has, spelled as the program's classes spell
// them (those several classes share in settings/SettingKeys.h, the others in
// their own class). Sections whose keys are counted "1".."n"
// (keys::numberedSections) hold a list, not named keys.
struct Named {
    // Section and key are Latin-1 literals, wrapped in QLatin1StringView only when they are
    // compared.
    const char *section;
    const char *key;
};
// The lookup matches section and key together, so each section that repeats the font keys lists
// them again in full. A duplicate row would only be checked twice.
const Named kFreshInstall[] = {
    {"Main", "Left"}, {"Main", "Top"},
    {"Main", "Width"}, {"Main", "Height"},
    {"Style", "Name"},
    {"WordWrap", "Wrap"},
    {"TagsChords", "OnTop"},
    {"TagNames", "Show"}, {"TagNames", "Left"}, {"TagNames", "Top"},
    {"CrdNames", "Show"}, {"CrdNames", "Left"}, {"CrdNames", "Top"},
    {"Instrument", "Instrument"},
    {"Instrument", "6strDB"},
    {"Instrument", "4strDB"},
    {"6strOr4str", "Kind"},
    {"Transpose", "Position"},
    {"Notes", "Kind"}, {"Notes", "Duration"},
    {"Duration", "Value"},
    {"ExCrds", "On"},

    // The header lines' fonts.
    {"Title", "FontName"}, {"Title", "FontSize"}, {"Title", "FontBold"},
    {"Title", "FontItalics"}, {"Title", "FontUnderline"}, {"Title", "Position"},
    {"Title", "Color"}, {"Title", "AllCaps"},
    {"Author", "FontName"}, {"Author", "FontSize"}, {"Author", "FontBold"},
    {"Author", "FontItalics"}, {"Author", "FontUnderline"}, {"Author", "Position"},
    {"Author", "Color"},
    {"Capo", "FontName"}, {"Capo", "FontSize"}, {"Capo", "FontBold"},
    {"Capo", "FontItalics"}, {"Capo", "FontUnderline"}, {"Capo", "Position"},
    {"Capo", "Color"},
    {"Key", "FontName"}, {"Key", "FontSize"}, {"Key", "FontBold"},
    {"Key", "FontItalics"}, {"Key", "FontUnderline"}, {"Key", "Position"},
    {"Key", "Color"},
    {"Bpm", "FontName"}, {"Bpm", "FontSize"}, {"Bpm", "FontBold"},
    {"Bpm", "FontItalics"}, {"Bpm", "FontUnderline"}, {"Bpm", "Position"},
    {"Bpm", "Color"},
    {"Copyright", "FontName"}, {"Copyright", "FontSize"}, {"Copyright", "FontBold"},
    {"Copyright", "FontItalics"}, {"Copyright", "FontUnderline"},
    {"Copyright", "Position"}, {"Copyright", "Color"},
    {"UserDefine", "FontName"}, {"UserDefine", "FontSize"}, {"UserDefine", "FontBold"},
    {"UserDefine", "FontItalics"}, {"UserDefine", "FontUnderline"},
    {"UserDefine", "Position"}, {"UserDefine", "Color"},
    {"UserDefine", "Text"},
    {"CCLISong", "FontName"}, {"CCLISong", "FontSize"}, {"CCLISong", "FontBold"},
    {"CCLISong", "FontItalics"}, {"CCLISong", "FontUnderline"},
    {"CCLISong", "Position"}, {"CCLISong", "Color"},
    {"CCLIMem", "FontName"}, {"CCLIMem", "FontSize"}, {"CCLIMem", "FontBold"},
    {"CCLIMem", "FontItalics"}, {"CCLIMem", "FontUnderline"}, {"CCLIMem", "Position"},
    {"CCLIMem", "Color"}, {"CCLIMem", "Text"},

    {"Tab", "FontName"}, {"Tab", "FontSize"}, {"Tab", "FontBold"},
    {"Tab", "FontItalics"}, {"Tab", "FontUnderline"}, {"Tab", "Position"},
    {"Tab", "Tab"}, {"Tab", "Back"},

    {"Tags", "FontName"}, {"Tags", "FontSize"}, {"Tags", "Indent"},
    {"Tags", "FontBold"}, {"Tags", "FontItalics"}, {"Tags", "FontUnderline"},

    {"TagColors", "Bridge"}, {"TagColors", "Chorus"},
    {"TagColors", "Comment"}, {"TagColors", "Intro"},
    {"TagColors", "Outro"}, {"TagColors", "Refrain"},
    {"TagColors", "Verse"}, {"TagColors", "SOB"},
    {"TagColors", "SOC"}, {"TagColors", "SOV"},
    {"TagColors", "PreChorus"},

    {"ChordLyrics", "FontName"}, {"ChordLyrics", "FontSize"}, {"ChordLyrics", "Indent"},

    {"Chords", "FontBold"}, {"Chords", "FontItalics"}, {"Chords", "FontUnderline"},
    {"Chords", "Color"}, {"Chords", "Sorted"},

    {"Lyrics", "FontBold"}, {"Lyrics", "FontItalics"}, {"Lyrics", "FontUnderline"},
    {"Lyrics", "Color"}, {"Lyrics", "Left"}, {"Lyrics", "Top"},
    {"Lyrics", "OpenDir"},

    {"Warnings", "OnOff"},
    {"CrdLL", "FontBold"},
    {"Editor", "FontSize"},

    {"AllowLS", "Author"}, {"AllowLS", "Key of (text)"},
    {"AllowLS", "Key"}, {"AllowLS", "Bpm (text)"},
    {"AllowLS", "Bpm"}, {"AllowLS", "Hide start of"},
    {"AllowLS", "Capo"}, {"AllowLS", "Copyright"},
    {"AllowLS", "Chords used (text)"}, {"AllowLS", "Chord diagrams"},
    {"AllowLS", "Chord vars"}, {"AllowLS", "User Define"},
    {"AllowLS", "CCLISong"}, {"AllowLS", "CCLIMem"},
    {"AllowLS", "NoFoot"},

    {"Send", "Save"},

    {"RVE", "Left"}, {"RVE", "Right"},
    {"RVE", "Top"}, {"RVE", "Bottom"},
    {"RVEPrint", "Left"}, {"RVEPrint", "Right"},
    {"RVEPrint", "Top"}, {"RVEPrint", "Bottom"},

    {"AllowWS", "Author"}, {"AllowWS", "Title"},
    {"AllowWS", "Copyright"}, {"AllowWS", "CCLI Song#"},
    {"AllowWS", "Bridge"}, {"AllowWS", "Chorus"},
    {"AllowWS", "Comment"}, {"AllowWS", "Refrain"},
    {"AllowWS", "Verse"}, {"AllowWS", "PreChorus"},
    {"AllowWS", "Blank Lines"}, {"AllowWS", "Indents"},

    {"WordSheets", "Header"},
    {"WSFont", "FontName"}, {"WSFont", "FontSize"},

    {"SEOpen", "OpenDir"}, {"SESave", "SaveDir"},
    {"LEOpen", "OpenDir"}, {"LESave", "SaveDir"},
    {"WSSave", "SaveDir"},

    {"Words", "Left"}, {"Words", "Top"}, {"Words", "OpenDir"},
    {"Crds", "Left"}, {"Crds", "Top"},
    {"Settings", "Left"}, {"Settings", "Top"},
    {"StylesSelect", "Left"}, {"StylesSelect", "Top"},
    {"RegEdit", "Left"}, {"RegEdit", "Top"},
    {"ChordVars", "Left"}, {"ChordVars", "Top"},
    {"PrintPreview", "Left"}, {"PrintPreview", "Top"},
    {"PrintPreview", "Width"}, {"PrintPreview", "Height"},
};

// The settings a fresh install starts with, read the way the store reads them.
const QString kShipped = QStringLiteral(TAVREL_DATA_SOURCE "/Settings.ini");

// The store finds a name whatever its letter case.
bool sameName(QLatin1StringView named, const QString &inFile) {
    // Case folding on both sides lets "FontUnderLine" in a class match "FontUnderline" in the
    // file.
    return QString(named).toCaseFolded() == inFile.toCaseFolded();
}

// True when the file's section is one of keys::numberedSections, in any letter case. Such a
// section is checked for the numbering of its keys, not against kFreshInstall.
bool numbered(const QString &section) {
    return std::any_of(std::begin(keys::numberedSections), std::end(keys::numberedSections),
                       [&](QLatin1StringView s) { return sameName(s, section); });
}

// A linear search over all table rows for one that matches both the section and the key. A key
// that the table names only under another section does not count.
bool named(const QString &section, const QString &key) {
    return std::any_of(std::begin(kFreshInstall), std::end(kFreshInstall), [&](const Named &s) {
        return sameName(QLatin1StringView(s.section), section) && sameName(QLatin1StringView(s.key), key);
    });
}

}  // namespace

// Table-to-file direction. Each numbered section must also hold at least one key, so a list that
// was emptied is caught.
TEST(SettingKeys, EveryNamedSettingIsInTheShippedFile) {
    // ASSERT stops here, since a missing file would otherwise give one failure for each table row.
    ASSERT_TRUE(QFile::exists(kShipped));
    const IniFile file(kShipped);
    for (const Named &s : kFreshInstall)
        EXPECT_TRUE(file.valueExists(QLatin1StringView(s.section), QLatin1StringView(s.key)))
            << "[" << s.section << "] " << s.key;
    for (QLatin1StringView section : keys::numberedSections)
        EXPECT_FALSE(file.readSection(section).isEmpty()) << "[" << section.data() << "]";
}

TEST(SettingKeys, EveryShippedSettingIsNamed) {
    const IniFile file(kShipped);
    const QStringList sections = file.readSections();
    // An empty section list would let the loop below pass without checking anything.
    ASSERT_FALSE(sections.isEmpty());
    for (const QString &section : sections) {
        const QStringList fileKeys = file.readSection(section);
        if (numbered(section)) {
            // A list: its keys count up from 1 with no gap, as the page order writes them.
            QStringList counted;
            // Builds "1".."n" for the n keys found and compares the two lists in order. Keys 1, 2,
            // 4 fail at the third place against 1, 2, 3, and so does the order 2, 1, 3.
            for (int i = 1; i <= fileKeys.size(); ++i)
                counted.append(QString::number(i));
            EXPECT_EQ(fileKeys, counted) << qPrintable(section);
            // A numbered section skips the name check, because its keys are counted, not named.
            continue;
        }
        // Each remaining key must match a table row for this same section. The failure message
        // gives both names, so a stray entry is easy to find.
        for (const QString &key : fileKeys)
            EXPECT_TRUE(named(section, key)) << "[" << qPrintable(section) << "] " << qPrintable(key);
    }
}
