#include "songtext/TagTable.h"

#include "songtext/Notation.h"

#include <cassert>

namespace tavrel::songtext {

const std::array<const char *, TagTableSize> TagTable = {
    // Spellings replaced on ChordPro import and on a recent-file open.
    "{subtitle", "{subtitle:", "{title", "{title:", "{key", "{key:", "{ok:", "{c:pre chorus",
    "{pre chorus", "{tempo", "{start_of_chorus", "{end_of_chorus", "{soc:", "{eoc:",
    "{start_of_tab", "{end_of_tab", "{sot:", "{eot:", "{start_of_verse", "{end_of_verse", "{sov:",
    "{eov:", "{start_of_bridge", "{end_of_bridge", "{sob:", "{eob:", "{metronome", "{copyright",
    "{meta: ", "{meta:", "{capo", "{ca ", "{guitar_comment:", "{gc:", "{c: ", "{comment:VERSE",
    "{comment:Verse", "{comment:verse", "{comment:CHORUS", "{comment:Chorus", "{comment:chorus",
    "{comment:BRIDGE", "{comment:Bridge", "{comment:bridge", "{comment:Pre-Chorus",
    "{comment:PRE-CHORUS", "{comment:pre-chorus", "{comment:Intro", "{comment:INTRO",
    "{comment:intro",
    // What each of the spellings above becomes (same position + 50). "{title:"
    // becomes "{t" without its colon on purpose: the colon is kept from the source.
    "{st", "{st:", "{t", "{t", "{k", "{k:", "{k:", "{c:Pre-Chorus", "{c:Pre-Chorus", "{b",
    "{soc", "{eoc", "{soc", "{eoc", "{sot", "{eot", "{sot", "{eot", "{sov", "{eov", "{sov",
    "{eov", "{sob", "{eob", "{sob", "{eob", "{b", "{cr", "{", "{", "{ca", "{ca: ", "{comment:",
    "{comment:", "{comment:", "{c:Verse", "{c:Verse", "{c:Verse", "{c:Chorus", "{c:Chorus",
    "{c:Chorus", "{c:Bridge", "{c:Bridge", "{c:Bridge", "{c:Pre-Chorus", "{c:Pre-Chorus",
    "{c:Pre-Chorus", "{c:Intro", "{c:Intro", "{c:Intro",
    // Directives whose lines are dropped. "{book" and "{footer" stand twice.
    "{zoom", "{artist", "{a:", "{composer", "{album", "{year", "{time", "{duration", "{author",
    "{meta", "{define", "{book", "{chordfont", "{chordsize", "{textfont", "{textsize",
    "{new_physical_page", "{npp", "{new_page", "{np", "{kwords", "{topic", "{pitch", "{midi",
    "{flow", "{number", "{book", "{footer", "{restrictions:", "{comment_box", "{comment_bold:",
    "{comment_italic:", "{ci:", "{footer",
    // Key names from E upwards by half steps: normal, sharp and flat spelling.
    "E", "F", "F#", "G", "G#", "A", "Bb", "B", "C", "C#", "D", "Eb",
    "E", "F", "F#", "G", "G#", "A", "A#", "B", "C", "C#", "D", "D#",
    "E", "F", "Gb", "G", "Ab", "A", "Bb", "B", "C", "Db", "D", "Eb",
    // Tokens that are never chords. "x9X" is three characters; a name found
    // inside a token is dropped, so it covers "x9" as well.
    "1x", "1X", "2x", "2X", "3x", "3X", "4x", "4X", "5x", "5X", "6x", "6X", "7x", "7X", "8x",
    "8X", "9x", "9X", "10x", "10X", "/", "|", "||", "[", "||:", ":||", "nc", "x1", "X1", "x2",
    "X2", "x3", "X3", "x4", "X4", "x5", "X5", "x6", "X6", "x7", "X7", "x8", "X8", "x9X", "X9",
    "x10", "X10",
    // Header tags in extraction order.
    notation::Title.data(), notation::Subtitle.data(), notation::Key.data(), notation::Copyright.data(),
    notation::Tempo.data(), notation::Ccli.data(), notation::Capo.data(), notation::Database.data(),
};

std::span<const char *const> tagGroup(TagGroup group)
{
    return std::span<const char *const>(TagTable).subspan(static_cast<size_t>(group.first),
                                                          static_cast<size_t>(group.count));
}

QString tagAt(TagGroup group, int i)
{
    assert(i >= 0 && i < group.count);
    return QString::fromLatin1(TagTable[static_cast<size_t>(group.first + i)]);
}

QString headerTag(HeaderTag tag)
{
    return tagAt(HeaderTags, static_cast<int>(tag));
}

}  // namespace tavrel::songtext
