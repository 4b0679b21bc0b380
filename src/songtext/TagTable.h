#pragma once

#include <QString>
#include <array>
#include <span>

namespace tavrel::songtext {

// The fixed vocabulary the song tools share: ChordPro spellings and what they
// become, directives that have no place in a song, the note names of the key
// field, tokens that look like chords but are not, and the song header tags.
// Stored as plain C strings so the table needs no start-up work and can be
// read from anywhere, including static initialisers of other units.
inline constexpr int TagTableSize = 225;
extern const std::array<const char *, TagTableSize> TagTable;

// Index ranges of the groups inside TagTable.
struct TagGroup {
    int first;
    int count;
    int last() const { return first + count - 1; }
};
inline constexpr TagGroup TagAliasFrom{0, 50};
inline constexpr TagGroup TagAliasTo{50, 50};
inline constexpr TagGroup DroppedTags{100, 34};
inline constexpr TagGroup KeyNamesNormal{134, 12};
inline constexpr TagGroup KeyNamesSharp{146, 12};
inline constexpr TagGroup KeyNamesFlat{158, 12};
inline constexpr TagGroup NonChordTokens{170, 47};
inline constexpr TagGroup HeaderTags{217, 8};

// The entries of one group, in table order.
std::span<const char *const> tagGroup(TagGroup group);
// Entry i of a group as a QString (i counted from the group's start).
QString tagAt(TagGroup group, int i);

// The header tags as the loader extracts them (HeaderTags order).
enum class HeaderTag { Title, Author, Key, Copyright, Tempo, CCLI, Capo, Database };
QString headerTag(HeaderTag tag);

}  // namespace tavrel::songtext
