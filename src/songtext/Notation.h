#pragma once

#include <QLatin1StringView>

// The directives of the song notation, spelled once. Every reader and writer
// of song lines (the load, the views, the page and the word sheets) must agree
// on these byte for byte: a song file written with one spelling and read with
// another loses its blocks and labels. The spellings are case sensitive
// unless a reader says otherwise.
namespace tavrel::songtext::notation {

// Block markers, each a whole line.
inline constexpr QLatin1StringView StartOfChorus("{soc}");
inline constexpr QLatin1StringView EndOfChorus("{eoc}");
inline constexpr QLatin1StringView StartOfVerse("{sov}");
inline constexpr QLatin1StringView EndOfVerse("{eov}");
inline constexpr QLatin1StringView StartOfBridge("{sob}");
inline constexpr QLatin1StringView EndOfBridge("{eob}");
inline constexpr QLatin1StringView StartOfTab("{sot}");
inline constexpr QLatin1StringView EndOfTab("{eot}");
// Lines of a lyric block stand as they are, unwrapped.
inline constexpr QLatin1StringView StartOfLyricBlock("{solb}");
inline constexpr QLatin1StringView EndOfLyricBlock("{eolb}");
// The chord variations picked for the page's diagrams, one "cv:" line each.
inline constexpr QLatin1StringView StartOfChordVariations("{scv}");
inline constexpr QLatin1StringView EndOfChordVariations("{ecv}");

// Openings of a line whose text runs to its closing brace.
inline constexpr QLatin1StringView Label("{c:");            // a section label ("{c:Chorus}")
inline constexpr QLatin1StringView Comment("{comment:");    // the writer's remark
inline constexpr QLatin1StringView LyricLine("{ll:");       // words with no chords over them
inline constexpr QLatin1StringView ChordLine("{cl:");       // chords with no words under them
inline constexpr QLatin1StringView IntroLabel("{c:Intro");  // labels whose bare chord names count
inline constexpr QLatin1StringView OutroLabel("{c:Outro");

// The page break this program writes.
inline constexpr QLatin1StringView PageBreak("{c:;line}");

// The header, at the top of a song file in this order.
inline constexpr QLatin1StringView Title("{t:");
inline constexpr QLatin1StringView Subtitle("{st:");  // the author field
inline constexpr QLatin1StringView Copyright("{cr:");
inline constexpr QLatin1StringView Ccli("{ccli:");
inline constexpr QLatin1StringView Key("{k:");
inline constexpr QLatin1StringView Tempo("{b:");
inline constexpr QLatin1StringView Capo("{ca:");
inline constexpr QLatin1StringView Database("{cdb:");

}  // namespace tavrel::songtext::notation
