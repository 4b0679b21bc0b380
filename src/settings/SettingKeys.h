#pragma once

#include <QLatin1StringView>

// The sections and keys of the settings file, spelled once. The file a user
// already has was written with these spellings, so they never change; the
// store ignores letter case in them (the shipped file writes "FontUnderLine").
namespace tavrel::settings::keys {

namespace section {
// Window places.
inline constexpr QLatin1StringView Main("Main");
inline constexpr QLatin1StringView TagNames("TagNames");          // the tag palette
inline constexpr QLatin1StringView CrdNames("CrdNames");          // the chord-name palette
inline constexpr QLatin1StringView Lyrics("Lyrics");              // the set list, and the lyric-line font
inline constexpr QLatin1StringView Words("Words");                // the word sheets
inline constexpr QLatin1StringView Crds("Crds");                  // the chord library
inline constexpr QLatin1StringView Settings("Settings");
inline constexpr QLatin1StringView StylesSelect("StylesSelect");
inline constexpr QLatin1StringView RegEdit("RegEdit");            // the recent-files editor
inline constexpr QLatin1StringView ChordVars("ChordVars");
inline constexpr QLatin1StringView PrintPreview("PrintPreview");

// Program choices.
inline constexpr QLatin1StringView Style("Style");
inline constexpr QLatin1StringView WordWrap("WordWrap");
inline constexpr QLatin1StringView TagsChords("TagsChords");
inline constexpr QLatin1StringView Instrument("Instrument");
inline constexpr QLatin1StringView InstrumentKind("6strOr4str");
inline constexpr QLatin1StringView Transpose("Transpose");
inline constexpr QLatin1StringView Notes("Notes");
inline constexpr QLatin1StringView Duration("Duration");
inline constexpr QLatin1StringView ExCrds("ExCrds");              // extra chords on the page
inline constexpr QLatin1StringView Warnings("Warnings");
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
inline constexpr QLatin1StringView WSSave("WSSave");              // word sheets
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
// The settings dialog has always added a missing underline key spelled so.
inline constexpr QLatin1StringView UnderlineAsDialogWrites("FontUnderLine");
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
namespace palette {
inline constexpr QLatin1StringView Show("Show");
}
namespace instrument {
inline constexpr QLatin1StringView Instrument("Instrument");      // the chosen family
// Read and written as the family's name and DatabaseSuffix; named here for the
// table of what a fresh install holds.
inline constexpr QLatin1StringView GuitarDatabase("6strDB");
inline constexpr QLatin1StringView UkuleleDatabase("4strDB");
// A family's database key: the family ("6str", "4str") and this.
inline constexpr QLatin1StringView DatabaseSuffix("DB");
}  // namespace instrument
namespace instrumentKind {
inline constexpr QLatin1StringView Kind("Kind");
}
namespace transpose {
inline constexpr QLatin1StringView Position("Position");
}
namespace notes {
inline constexpr QLatin1StringView Kind("Kind");
// Written when the chord library closes; the delay it shows is read from
// [Duration] Value.
inline constexpr QLatin1StringView Duration("Duration");
}  // namespace notes
namespace duration {
inline constexpr QLatin1StringView Value("Value");
}
namespace exCrds {
inline constexpr QLatin1StringView On("On");
}
namespace warnings {
inline constexpr QLatin1StringView OnOff("OnOff");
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

// A setting: its section and key.
struct Setting {
    QLatin1StringView section;
    QLatin1StringView key;
};

// Every setting a fresh install has. Sections whose keys are counted
// "1".."n" (numberedSections) hold a list, not named keys.
inline constexpr Setting all[] = {
    {section::Main, place::Left}, {section::Main, place::Top},
    {section::Main, place::Width}, {section::Main, place::Height},
    {section::Style, style::Name},
    {section::WordWrap, wordWrap::Wrap},
    {section::TagsChords, tagsChords::OnTop},
    {section::TagNames, palette::Show}, {section::TagNames, place::Left}, {section::TagNames, place::Top},
    {section::CrdNames, palette::Show}, {section::CrdNames, place::Left}, {section::CrdNames, place::Top},
    {section::Instrument, instrument::Instrument},
    {section::Instrument, instrument::GuitarDatabase},
    {section::Instrument, instrument::UkuleleDatabase},
    {section::InstrumentKind, instrumentKind::Kind},
    {section::Transpose, transpose::Position},
    {section::Notes, notes::Kind}, {section::Notes, notes::Duration},
    {section::Duration, duration::Value},
    {section::ExCrds, exCrds::On},

    // The header lines' fonts.
    {section::Title, font::Name}, {section::Title, font::Size}, {section::Title, font::Bold},
    {section::Title, font::Italics}, {section::Title, font::Underline}, {section::Title, font::Position},
    {section::Title, font::Color}, {section::Title, title::AllCaps},
    {section::Author, font::Name}, {section::Author, font::Size}, {section::Author, font::Bold},
    {section::Author, font::Italics}, {section::Author, font::Underline}, {section::Author, font::Position},
    {section::Author, font::Color},
    {section::Capo, font::Name}, {section::Capo, font::Size}, {section::Capo, font::Bold},
    {section::Capo, font::Italics}, {section::Capo, font::Underline}, {section::Capo, font::Position},
    {section::Capo, font::Color},
    {section::Key, font::Name}, {section::Key, font::Size}, {section::Key, font::Bold},
    {section::Key, font::Italics}, {section::Key, font::Underline}, {section::Key, font::Position},
    {section::Key, font::Color},
    {section::Bpm, font::Name}, {section::Bpm, font::Size}, {section::Bpm, font::Bold},
    {section::Bpm, font::Italics}, {section::Bpm, font::Underline}, {section::Bpm, font::Position},
    {section::Bpm, font::Color},
    {section::Copyright, font::Name}, {section::Copyright, font::Size}, {section::Copyright, font::Bold},
    {section::Copyright, font::Italics}, {section::Copyright, font::Underline},
    {section::Copyright, font::Position}, {section::Copyright, font::Color},
    {section::UserDefine, font::Name}, {section::UserDefine, font::Size}, {section::UserDefine, font::Bold},
    {section::UserDefine, font::Italics}, {section::UserDefine, font::Underline},
    {section::UserDefine, font::Position}, {section::UserDefine, font::Color},
    {section::UserDefine, headerText::Text},
    {section::CCLISong, font::Name}, {section::CCLISong, font::Size}, {section::CCLISong, font::Bold},
    {section::CCLISong, font::Italics}, {section::CCLISong, font::Underline},
    {section::CCLISong, font::Position}, {section::CCLISong, font::Color},
    {section::CCLIMem, font::Name}, {section::CCLIMem, font::Size}, {section::CCLIMem, font::Bold},
    {section::CCLIMem, font::Italics}, {section::CCLIMem, font::Underline}, {section::CCLIMem, font::Position},
    {section::CCLIMem, font::Color}, {section::CCLIMem, headerText::Text},

    {section::Tab, font::Name}, {section::Tab, font::Size}, {section::Tab, font::Bold},
    {section::Tab, font::Italics}, {section::Tab, font::Underline}, {section::Tab, font::Position},
    {section::Tab, tab::Tab}, {section::Tab, tab::Back},

    {section::Tags, font::Name}, {section::Tags, font::Size}, {section::Tags, font::Indent},
    {section::Tags, font::Bold}, {section::Tags, font::Italics}, {section::Tags, font::Underline},

    {section::TagColors, tagColors::Bridge}, {section::TagColors, tagColors::Chorus},
    {section::TagColors, tagColors::Comment}, {section::TagColors, tagColors::Intro},
    {section::TagColors, tagColors::Outro}, {section::TagColors, tagColors::Refrain},
    {section::TagColors, tagColors::Verse}, {section::TagColors, tagColors::SOB},
    {section::TagColors, tagColors::SOC}, {section::TagColors, tagColors::SOV},
    {section::TagColors, tagColors::PreChorus},

    {section::ChordLyrics, font::Name}, {section::ChordLyrics, font::Size}, {section::ChordLyrics, font::Indent},

    {section::Chords, font::Bold}, {section::Chords, font::Italics}, {section::Chords, font::Underline},
    {section::Chords, font::Color}, {section::Chords, chords::Sorted},

    {section::Lyrics, font::Bold}, {section::Lyrics, font::Italics}, {section::Lyrics, font::Underline},
    {section::Lyrics, font::Color}, {section::Lyrics, place::Left}, {section::Lyrics, place::Top},
    {section::Lyrics, folder::Open},

    {section::Warnings, warnings::OnOff},
    {section::CrdLL, font::Bold},
    {section::Editor, font::Size},

    {section::AllowLS, allowLS::Author}, {section::AllowLS, allowLS::KeyText},
    {section::AllowLS, allowLS::Key}, {section::AllowLS, allowLS::BpmText},
    {section::AllowLS, allowLS::Bpm}, {section::AllowLS, allowLS::HideStartOf},
    {section::AllowLS, allowLS::Capo}, {section::AllowLS, allowLS::Copyright},
    {section::AllowLS, allowLS::ChordsUsedText}, {section::AllowLS, allowLS::ChordDiagrams},
    {section::AllowLS, allowLS::ChordVars}, {section::AllowLS, allowLS::UserDefine},
    {section::AllowLS, allowLS::CCLISong}, {section::AllowLS, allowLS::CCLIMem},
    {section::AllowLS, allowLS::NoFoot},

    {section::Send, send::Save},

    {section::RVE, margin::Left}, {section::RVE, margin::Right},
    {section::RVE, margin::Top}, {section::RVE, margin::Bottom},
    {section::RVEPrint, margin::Left}, {section::RVEPrint, margin::Right},
    {section::RVEPrint, margin::Top}, {section::RVEPrint, margin::Bottom},

    {section::AllowWS, allowWS::Author}, {section::AllowWS, allowWS::Title},
    {section::AllowWS, allowWS::Copyright}, {section::AllowWS, allowWS::CCLISong},
    {section::AllowWS, allowWS::Bridge}, {section::AllowWS, allowWS::Chorus},
    {section::AllowWS, allowWS::Comment}, {section::AllowWS, allowWS::Refrain},
    {section::AllowWS, allowWS::Verse}, {section::AllowWS, allowWS::PreChorus},
    {section::AllowWS, allowWS::BlankLines}, {section::AllowWS, allowWS::Indents},

    {section::WordSheets, wordSheets::Header},
    {section::WSFont, font::Name}, {section::WSFont, font::Size},

    {section::SEOpen, folder::Open}, {section::SESave, folder::Save},
    {section::LEOpen, folder::Open}, {section::LESave, folder::Save},
    {section::WSSave, folder::Save},

    {section::Words, place::Left}, {section::Words, place::Top}, {section::Words, folder::Open},
    {section::Crds, place::Left}, {section::Crds, place::Top},
    {section::Settings, place::Left}, {section::Settings, place::Top},
    {section::StylesSelect, place::Left}, {section::StylesSelect, place::Top},
    {section::RegEdit, place::Left}, {section::RegEdit, place::Top},
    {section::ChordVars, place::Left}, {section::ChordVars, place::Top},
    {section::PrintPreview, place::Left}, {section::PrintPreview, place::Top},
    {section::PrintPreview, place::Width}, {section::PrintPreview, place::Height},
};

// The page's element order: "1".."n", one element name each.
inline constexpr QLatin1StringView numberedSections[] = {section::Order};

}  // namespace tavrel::settings::keys
