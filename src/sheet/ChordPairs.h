#pragma once

class QTextBlock;
class QTextDocument;

namespace tavrel::sheet {

// A paragraph holding a song's chord line carries this block property; the
// paragraph after it is the lyric line the chords stand over.
constexpr int kChordLineProperty = 0x100000 + 4;  // QTextFormat::UserProperty + 4

bool isChordLine(const QTextBlock &block);

// On every page, one column or two: a chord line and its lyric line never
// wrap apart and never part across pages. A pair wider than the page is cut
// at the same place in both lines, between words where it can be, and goes on as a
// further pair below, so every chord stays over its syllable; a pair that
// would straddle a page's bottom starts the next page. The document must have
// its page size and paint device set; it is edited (a print copy, not the
// user's document). Running it again for another page size starts afresh.
void keepChordPairsTogether(QTextDocument &doc);

}  // namespace tavrel::sheet
