#pragma once

#include "settings/Setting.h"

#include <QLatin1StringView>
#include <optional>

// The sections and keys of the settings file that several classes read or
// write, spelled once; a key only one class uses is spelled in that class's
// source. The file a user already has was written with these spellings, so
// they never change; the store ignores letter case in them (the shipped file
// writes "FontUnderLine").
namespace tavrel::settings::keys {

namespace section {
// Window places.
inline constexpr QLatin1StringView TagNames("TagNames");          // the tag palette
inline constexpr QLatin1StringView CrdNames("CrdNames");          // the chord-name palette
inline constexpr QLatin1StringView Lyrics("Lyrics");              // the set list, and the lyric-line font
inline constexpr QLatin1StringView Crds("Crds");                  // the chord library
inline constexpr QLatin1StringView Settings("Settings");

// Program choices.
inline constexpr QLatin1StringView Style("Style");
inline constexpr QLatin1StringView WordWrap("WordWrap");
inline constexpr QLatin1StringView TagsChords("TagsChords");
inline constexpr QLatin1StringView Instrument("Instrument");
inline constexpr QLatin1StringView Transpose("Transpose");
inline constexpr QLatin1StringView ExCrds("ExCrds");              // extra chords on the page
inline constexpr QLatin1StringView Send("Send");

// Fonts of the page's header lines, one section each.
inline constexpr QLatin1StringView Title("Title");
inline constexpr QLatin1StringView Author("Author");
inline constexpr QLatin1StringView Capo("Capo");
inline constexpr QLatin1StringView Key("Key");
inline constexpr QLatin1StringView Bpm("Bpm");
inline constexpr QLatin1StringView Copyright("Copyright");
inline constexpr QLatin1StringView UserDefine("UserDefine");
inline constexpr QLatin1StringView CCLISong("CCLISong");
inline constexpr QLatin1StringView CCLIMem("CCLIMem");

// Fonts and colours of the song body.
inline constexpr QLatin1StringView Tab("Tab");
inline constexpr QLatin1StringView Tags("Tags");
inline constexpr QLatin1StringView TagColors("TagColors");
inline constexpr QLatin1StringView ChordLyrics("ChordLyrics");    // font of chord and lyric lines
inline constexpr QLatin1StringView Chords("Chords");
inline constexpr QLatin1StringView CrdLL("CrdLL");                // the song editor's font
inline constexpr QLatin1StringView Editor("Editor");

// What the page shows and in which order.
inline constexpr QLatin1StringView AllowLS("AllowLS");
inline constexpr QLatin1StringView Order("Order");
inline constexpr QLatin1StringView RVE("RVE");                    // margins on screen
inline constexpr QLatin1StringView RVEPrint("RVEPrint");          // margins on paper

// Word sheets.
inline constexpr QLatin1StringView AllowWS("AllowWS");
inline constexpr QLatin1StringView WordSheets("WordSheets");
inline constexpr QLatin1StringView WSFont("WSFont");

// Folders the file dialogs start in.
inline constexpr QLatin1StringView SEOpen("SEOpen");              // songs
inline constexpr QLatin1StringView SESave("SESave");
inline constexpr QLatin1StringView LEOpen("LEOpen");              // set lists
inline constexpr QLatin1StringView LESave("LESave");
}  // namespace section

// A window's place.
namespace place {
inline constexpr QLatin1StringView Left("Left");
inline constexpr QLatin1StringView Top("Top");
inline constexpr QLatin1StringView Width("Width");
inline constexpr QLatin1StringView Height("Height");
}  // namespace place

// A font section (a header line, the tags, the chord and lyric lines).
namespace font {
inline constexpr QLatin1StringView Name("FontName");
inline constexpr QLatin1StringView Size("FontSize");
inline constexpr QLatin1StringView Bold("FontBold");
inline constexpr QLatin1StringView Italics("FontItalics");
inline constexpr QLatin1StringView Underline("FontUnderline");
inline constexpr QLatin1StringView Color("Color");
inline constexpr QLatin1StringView Position("Position");          // 0 left, 1 centred, 2 right
inline constexpr QLatin1StringView Indent("Indent");              // header sections have none: it reads "0"
}  // namespace font

namespace margin {
inline constexpr QLatin1StringView Left("Left");
inline constexpr QLatin1StringView Right("Right");
inline constexpr QLatin1StringView Top("Top");
inline constexpr QLatin1StringView Bottom("Bottom");
}  // namespace margin

namespace folder {
inline constexpr QLatin1StringView Open("OpenDir");
inline constexpr QLatin1StringView Save("SaveDir");
}  // namespace folder

namespace style {
inline constexpr QLatin1StringView Name("Name");
}
namespace wordWrap {
inline constexpr QLatin1StringView Wrap("Wrap");
}
namespace tagsChords {
inline constexpr QLatin1StringView OnTop("OnTop");
}
namespace instrument {
inline constexpr QLatin1StringView Instrument("Instrument");      // the chosen family
}  // namespace instrument
namespace transpose {
inline constexpr QLatin1StringView Position("Position");
}
namespace exCrds {
inline constexpr QLatin1StringView On("On");
}
namespace send {
inline constexpr QLatin1StringView Save("Save");                  // save the song on Process
}
namespace title {
inline constexpr QLatin1StringView AllCaps("AllCaps");
}
// UserDefine and CCLIMem: the line's own text.
namespace headerText {
inline constexpr QLatin1StringView Text("Text");
}
namespace tab {
inline constexpr QLatin1StringView Tab("Tab");                    // text colour
inline constexpr QLatin1StringView Back("Back");                  // background
}  // namespace tab
namespace chords {
inline constexpr QLatin1StringView Sorted("Sorted");
}
namespace wordSheets {
inline constexpr QLatin1StringView Header("Header");
}

// Colours by tag name; SOx the background of the open block.
namespace tagColors {
inline constexpr QLatin1StringView Bridge("Bridge");
inline constexpr QLatin1StringView Chorus("Chorus");
inline constexpr QLatin1StringView Comment("Comment");
inline constexpr QLatin1StringView Intro("Intro");
inline constexpr QLatin1StringView Outro("Outro");
inline constexpr QLatin1StringView Refrain("Refrain");
inline constexpr QLatin1StringView Verse("Verse");
inline constexpr QLatin1StringView PreChorus("PreChorus");
inline constexpr QLatin1StringView SOB("SOB");
inline constexpr QLatin1StringView SOC("SOC");
inline constexpr QLatin1StringView SOV("SOV");
}  // namespace tagColors

// Switches of the lyric sheet's elements.
namespace allowLS {
inline constexpr QLatin1StringView Author("Author");
inline constexpr QLatin1StringView KeyText("Key of (text)");
inline constexpr QLatin1StringView Key("Key");
inline constexpr QLatin1StringView BpmText("Bpm (text)");
inline constexpr QLatin1StringView Bpm("Bpm");
inline constexpr QLatin1StringView HideStartOf("Hide start of");
inline constexpr QLatin1StringView Capo("Capo");
inline constexpr QLatin1StringView Copyright("Copyright");
inline constexpr QLatin1StringView ChordsUsedText("Chords used (text)");
inline constexpr QLatin1StringView ChordDiagrams("Chord diagrams");
inline constexpr QLatin1StringView ChordVars("Chord vars");
inline constexpr QLatin1StringView UserDefine("User Define");
inline constexpr QLatin1StringView CCLISong("CCLISong");
inline constexpr QLatin1StringView CCLIMem("CCLIMem");
inline constexpr QLatin1StringView NoFoot("NoFoot");
}  // namespace allowLS

// Switches of the word sheets' elements.
namespace allowWS {
inline constexpr QLatin1StringView Author("Author");
inline constexpr QLatin1StringView Title("Title");
inline constexpr QLatin1StringView Copyright("Copyright");
inline constexpr QLatin1StringView CCLISong("CCLI Song#");
inline constexpr QLatin1StringView Bridge("Bridge");
inline constexpr QLatin1StringView Chorus("Chorus");
inline constexpr QLatin1StringView Comment("Comment");
inline constexpr QLatin1StringView Refrain("Refrain");
inline constexpr QLatin1StringView Verse("Verse");
inline constexpr QLatin1StringView PreChorus("PreChorus");
inline constexpr QLatin1StringView BlankLines("Blank Lines");
inline constexpr QLatin1StringView Indents("Indents");
}  // namespace allowWS

// The page's element order: "1".."n", one element name each.
inline constexpr QLatin1StringView numberedSections[] = {section::Order};

}  // namespace tavrel::settings::keys

// The settings several classes read or write, each by its one rule.
namespace tavrel::settings::shared {

// The song editor's wrapping, "yes" or "no"; any other text leaves the
// editor as it is.
inline const Setting<std::optional<bool>> WordWrap(keys::section::WordWrap, keys::wordWrap::Wrap, std::nullopt,
                                                   format::LowerYesOrNo);
// The word sheets' font size, up to 500 points (the sheet and its RTF
// compute with it); 0 or less keeps the font's own size. A text that is no
// number stops the build.
inline const Setting<int> WordSheetFontSize(keys::section::WSFont, keys::font::Size, 0, format::NumberIn<0, 500>);
// The page's chord diagrams and chord variations, as the chord library takes
// their text.
inline const Setting<QString> PageChordDiagrams(keys::section::AllowLS, keys::allowLS::ChordDiagrams,
                                                QStringLiteral("0"), format::Text);
inline const Setting<QString> PageChordVariations(keys::section::AllowLS, keys::allowLS::ChordVars,
                                                  QStringLiteral("0"), format::Text);

}  // namespace tavrel::settings::shared
