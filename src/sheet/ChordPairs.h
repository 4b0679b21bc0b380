#pragma once

#include <QTextBlock>
#include <QtGlobal>
#include <memory>

class QTextDocument;

namespace tavrel::sheet {

// A paragraph holding a song's chord line carries this block property; the
// paragraph after it is the lyric line the chords stand over.
constexpr int kChordLineProperty = 0x100000 + 4;  // QTextFormat::UserProperty + 4

// A paragraph that stays on the page (or column) of the paragraph after it:
// a section label with the first line of its section.
constexpr int kKeepWithNextProperty = 0x100000 + 7;

// A line of tablature: the lines of a tab block that stand one under the
// other are cut at the same column, as a block.
constexpr int kTabLineProperty = 0x100000 + 9;

bool isChordLine(const QTextBlock &block);
bool keepsWithNext(const QTextBlock &block);
bool isTabLine(const QTextBlock &block);
// The first line of a tab block, or of a piece a cut made of one.
bool startsTabPiece(const QTextBlock &block);
// Marks `line` as a line of tablature; it never wraps on its own.
void markTabLine(const QTextBlock &line);

// Marks `chord` as the chord line over the paragraph after it. Neither line
// wraps on its own: a pair is shown whole, and the print cuts one wider than
// its page into pairs. A pair written right to left is left to wrap, as the
// print does with it.
void markChordPair(const QTextBlock &chord);

// A paragraph that goes on a line cut off the pair above it.
bool isCutRest(const QTextBlock &block);

// The chord line of a piece of a cut pair that holds no chord, before
// pieces that do, is hidden: no empty line over the words. It keeps its
// blanks, so a file can put them back where the pair is joined again. A
// layout made again from the undone edits shows every paragraph again.
bool isDroppedChordLine(const QTextBlock &block);

// Cuts every pair wider than `width` as a print on pages that wide would,
// into pieces that fit `slack` inside that width (room for a program that
// measures text a little wider); a pair that fits is left whole. The
// document is edited and left without a page size.
void cutWidePairs(QTextDocument &doc, qreal width, qreal slack = 0);

// For a sheet that lost its pair marks (one another program saved, or one
// saved before the marks were written): from `from` on, a paragraph holding
// nothing but chord names, in another look than the paragraph directly below
// it, becomes that paragraph's chord line.
void rebuildChordPairs(QTextDocument &doc, const QTextBlock &from);

// On every page, one column or two: a chord line and its lyric line never
// wrap apart and never part across pages. The lines of a tab block wider
// than the page are cut at the same column, all of them, and their rests go
// on as a further block below, so each string reads on in its place; a
// piece of a block starts the next page rather than straddle one's bottom. A pair wider than the page is cut
// at the same place in both lines, between words where it can be, and goes on as a
// further pair below, so every chord stays over its syllable; a pair that
// would straddle a page's bottom starts the next page. A paragraph kept with
// the next (a section label) starts the next page with it, unless it already
// stands at a page's top.
//
// That is done a part of the document at a time, from its start: a long
// document shows its first page without waiting for the rest. Each pair is
// settled once the layout has reached it; a break or a cut only pushes what
// follows it down, so the part already settled stays as it is.
//
// Qt's layout takes up again, after every edit, all of the document it has
// laid out past the edit, and part-way through a long one it does so for
// a stretch beyond too. So once pairs need cutting the keeper holds what lies
// ahead of it aside and brings it back a part at a time as it goes: an edit
// then costs the page it is on, and a long document costs in proportion to
// its length.
class ChordPairKeeper {
public:
    // The document must have its page size and paint device set and outlive
    // the keeper; it is edited (a print copy, not the user's document). Until
    // the keeper is done it may hold only the part settled so far and a
    // little more. The pieces of a cut pair fit `slack` inside the page's width.
    explicit ChordPairKeeper(QTextDocument &doc, qreal slack = 0);
    ~ChordPairKeeper();
    ChordPairKeeper(const ChordPairKeeper &) = delete;
    ChordPairKeeper &operator=(const ChordPairKeeper &) = delete;

    // Settles every pair that starts above y (document coordinates).
    void settleAbove(qreal y);
    // Settles every pair that starts before about the character position,
    // counted in the document as it was given.
    void settleBefore(int position);
    void settleAll();
    bool done() const { return !m_next.isValid() && !m_asideNext.isValid(); }
    // The length of the document as it was given, in characters.
    int length() const { return m_length; }

private:
    // About how far into the document as it was given the keeper has got.
    int reached() const;
    void settle(int position, qreal y);
    void settlePair(const QTextBlock &chord);
    void cutPair(const QTextBlock &chord);
    // Cuts the piece of a tab block that starts at `first` when it is too
    // wide; returns its last line.
    QTextBlock cutTabPiece(const QTextBlock &first);
    // Cuts and keeps on a page each piece of the block; returns its last line.
    QTextBlock settleTabBlock(const QTextBlock &first);
    void keepWithNext(const QTextBlock &label);
    // Takes what lies a part beyond `last` aside, the first time only.
    void takeAsideAfter(const QTextBlock &last);
    // Brings the next part back in; false when all of it is in.
    bool bringBack();
    // The paragraph after `block`, brought back in when it is still aside.
    QTextBlock following(const QTextBlock &block);

    QTextDocument &m_doc;
    QTextBlock m_next; // the first paragraph not yet looked at
    qreal m_slack = 0;
    int m_length = 0;
    // The document as given, for what is not yet brought back, from m_asideNext on.
    std::unique_ptr<QTextDocument> m_aside;
    QTextBlock m_asideNext;
    int m_asideOffset = 0; // its positions to those of the document when set aside
    bool m_tookAside = false;
};

}  // namespace tavrel::sheet
