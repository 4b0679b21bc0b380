#include "sheet/ChordPairs.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace tavrel::sheet {

namespace {

// A page taller than any sheet: a layout without page breaks.
constexpr qreal kOnePage = 1e9;

// Marks a page break this pass added, so a later pass can take it back.
constexpr int kKeptTogetherBreak = 0x100000 + 5;
// How far a cut moved a continuation line in from the paragraph's own indent.
constexpr int kCutShift = 0x100000 + 6;
// The chord line, all blanks, of a piece without chords.
constexpr int kDroppedChordLine = 0x100000 + 8;
// The first line of a piece a cut made of a tab block.
constexpr int kTabPieceStart = 0x100000 + 10;

// One unwrapped line of a paragraph, in document coordinates.
struct Line {
    QTextBlock block;
    QString text;
    qreal origin = 0;  // x of the layout's coordinate system
    QTextLine line;

    explicit Line(const QTextBlock &b) : block(b), text(b.text()) {
        const QTextLayout *tl = b.layout();
        origin = tl->position().x();
        if (tl->lineCount() > 0)
            line = tl->lineAt(0);
    }
    bool valid() const { return line.isValid(); }
    qreal xAt(int index) const { return origin + line.cursorToX(index); }
    qreal right() const { return origin + line.x() + line.naturalTextWidth(); }
    qreal limit(qreal pageWidth) const { return pageWidth - block.blockFormat().rightMargin(); }
    // The last position whose x is not beyond `x`.
    int indexAtOrBefore(qreal x) const {
        int i = line.xToCursor(x - origin, QTextLine::CursorBetweenCharacters);
        while (i > 0 && xAt(i) > x + 0.5)
            --i;
        return i;
    }
    // The width of a blank in this line, or 0 when it holds none.
    qreal blankWidth() const {
        const int k = int(text.indexOf(QLatin1Char(' ')));
        return k < 0 ? 0 : xAt(k + 1) - xAt(k);
    }
    // A cut at `index` parts no word (or chord name).
    bool cleanAt(int index) const {
        return index <= 0 || index >= text.size() || text.at(index - 1).isSpace() || text.at(index).isSpace();
    }
};

// True when the block's format had to change.
bool setNoWrap(const QTextBlock &block) {
    QTextBlockFormat f = block.blockFormat();
    if (f.nonBreakableLines())
        return false;
    f.setNonBreakableLines(true);
    QTextCursor(block).setBlockFormat(f);
    return true;
}

// Where a pair too wide for the page is cut: the chord and lyric indices.
// The cut falls where a word starts, so no lyric word is parted, nor a chord
// name. Only a lyric word wider than the line is broken, where the line ends.
std::optional<std::pair<int, int>> cutOf(const Line &chord, const std::optional<Line> &lyric, qreal limit) {
    auto lyricIndex = [&](qreal x) { return lyric ? lyric->indexAtOrBefore(x) : 0; };
    auto chordIndex = [&](qreal x) {
        int j = chord.indexAtOrBefore(x);
        while (!chord.cleanAt(j))
            --j;
        return j;
    };
    // Candidates: where a word of either line starts, from the right.
    std::vector<qreal> xs;
    auto starts = [&](const Line &l) {
        for (int i = 1; i < l.text.size(); ++i)
            if (l.text.at(i - 1).isSpace() && !l.text.at(i).isSpace())
                xs.push_back(l.xAt(i));
    };
    starts(chord);
    if (lyric)
        starts(*lyric);
    std::sort(xs.begin(), xs.end(), std::greater<>());
    const qreal left = std::min(chord.xAt(0), lyric ? lyric->xAt(0) : chord.xAt(0));
    // A chord stands over its syllable to within half a blank: one that
    // starts further left than that before the lyric's cut belongs to a
    // syllable the cut leaves behind, and stays with it when it fits.
    const qreal slip = 0.75 * chord.blankWidth();
    const int chordEnd = int(chord.text.size());
    auto chordCutFor = [&](qreal x, int i) {
        // Where the rest's first syllable stands.
        int s = i;
        while (lyric && s < lyric->text.size() && lyric->text.at(s).isSpace())
            ++s;
        const qreal lyricX = lyric ? lyric->xAt(s) : x;
        int j = chordIndex(x);
        for (;;) {
            int k = j;
            while (k < chordEnd && chord.text.at(k).isSpace())
                ++k;
            if (k >= chordEnd || chord.xAt(k) >= lyricX - slip)
                return j;
            int e = k;
            while (e < chordEnd && !chord.text.at(e).isSpace())
                ++e;
            if (chord.xAt(e) > limit + 0.5)
                return -1;
            j = e;
        }
    };
    // Best where neither line is parted and every chord goes with its
    // syllable; else a chord name goes on whole with the rest, a little off
    // its syllable.
    std::optional<std::pair<int, int>> chordMoved;
    for (qreal x : xs) {
        if (x > limit + 0.5 || x <= left + 0.5)
            continue;
        const int i = lyricIndex(x);
        if (lyric && !lyric->cleanAt(i))
            continue;
        if (const int j = chordCutFor(x, i); j >= 0 && (j > 0 || i > 0))
            return std::make_pair(j, i);
        if (!chordMoved && (chordIndex(x) > 0 || i > 0))
            chordMoved = std::make_pair(chordIndex(x), i);
    }
    if (chordMoved)
        return chordMoved;
    // No place between words: a word wider than the line is broken where
    // the line ends, or before the syllable of a chord that would not fit.
    const int j = chordIndex(limit);
    int i = lyricIndex(limit);
    int k = j;
    while (k < chordEnd && chord.text.at(k).isSpace())
        ++k;
    if (lyric && k < chordEnd && chord.xAt(k) < lyric->xAt(i) - slip) {
        const int before = lyric->indexAtOrBefore(chord.xAt(k) + slip);
        if (before > 0)
            i = before;
    }
    if (j == 0 && i == 0)
        return std::nullopt;
    return std::make_pair(j, i);
}

// Moves the text of `block` from `index` on into a fragment.
QTextDocumentFragment takeRest(const QTextBlock &block, int index) {
    QTextCursor c(block);
    c.setPosition(block.position() + index);
    c.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    const QTextDocumentFragment rest = c.selection();
    c.removeSelectedText();
    return rest;
}

// The format of a line's rest, starting `shift` in from the paragraph's
// margin. A first-line indent, as the layout does with it, is the first
// line's alone: a rest goes on where a wrapped line would. (A chord line
// another program saved from one of our rests carries its shift as such an
// indent.)
QTextBlockFormat continuation(QTextBlockFormat f, qreal shift) {
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    f.clearProperty(kKeptTogetherBreak);
    f.setTextIndent(shift);
    f.setProperty(kCutShift, shift);
    return f;
}

bool blank(QStringView text) { return text.trimmed().isEmpty(); }

// A piece of a cut pair whose chord line holds only blanks, with chords in
// the pieces after it: its words go on with no empty chord line over them.
// The chord line stays, hidden, so the pair keeps its shape for the pieces
// after it, and a file can put its blanks back where the pieces are joined
// again.
void dropEmptyChordLine(QTextDocument &doc, QTextBlock chordBlock) {
    QTextBlockFormat format = chordBlock.blockFormat();
    format.setProperty(kDroppedChordLine, true);
    QTextCursor(chordBlock).setBlockFormat(format);
    chordBlock.setVisible(false);
    doc.markContentsDirty(chordBlock.position(), chordBlock.length());
}

// Cuts the pair once when it is wider than the page; true when it did. The
// pieces are made to fit `slack` inside the page's width.
bool splitOnce(QTextDocument &doc, const QTextBlock &chordBlock, const QTextBlock &lyricBlock, qreal slack) {
    doc.documentLayout()->blockBoundingRect(chordBlock);  // lays the blocks out
    const Line chord(chordBlock);
    std::optional<Line> lyric;
    if (lyricBlock.isValid())
        lyric.emplace(lyricBlock);
    if (!chord.valid() || (lyric && !lyric->valid()))
        return false;
    const qreal width = doc.pageSize().width();
    qreal limit = chord.limit(width);
    if (lyric)
        limit = std::min(limit, lyric->limit(width));
    if (chord.right() <= limit + 0.5 && (!lyric || lyric->right() <= limit + 0.5))
        return false;
    const auto cut = cutOf(chord, lyric, limit - slack);
    if (!cut)
        return false;
    const bool chordsLeft = !blank(QStringView(chord.text).mid(cut->first));
    const bool wordsLeft = lyric && !blank(QStringView(lyric->text).mid(cut->second));
    if (!chordsLeft && !wordsLeft)
        return false;  // only blanks stand out
    // In two fonts the cut falls at two slightly different places: each rest
    // keeps its distance from the other, so no chord moves off its syllable,
    // and the one further left starts at the margin like any wrapped line.
    // A rest that holds nothing keeps no distance: past a line's end the
    // other line's cut may lie far to the right.
    const qreal chordCut = chord.xAt(cut->first);
    const qreal lyricCut = lyric ? lyric->xAt(cut->second) : chordCut;
    const qreal cutLeft = chordsLeft && wordsLeft ? std::min(chordCut, lyricCut) : chordsLeft ? chordCut : lyricCut;
    QTextBlockFormat chordFormat = continuation(chordBlock.blockFormat(), std::max<qreal>(0, chordCut - cutLeft));
    const QTextCharFormat chordChars = chordBlock.charFormat();
    const QTextDocumentFragment chordRest = takeRest(chordBlock, cut->first);
    QTextBlock last = chordBlock;
    QTextDocumentFragment lyricRest;
    QTextBlockFormat lyricFormat;
    QTextCharFormat lyricChars;
    if (lyric) {
        lyricFormat = continuation(lyricBlock.blockFormat(), std::max<qreal>(0, lyricCut - cutLeft));
        lyricChars = lyricBlock.charFormat();
        lyricRest = takeRest(lyricBlock, cut->second);
        last = lyricBlock;
    }
    QTextCursor c(&doc);
    c.setPosition(last.position() + last.length() - 1);
    // Words with no chord left over them go on as a plain line, which wraps
    // like any other: no empty chord line over them.
    if (chordsLeft) {
        c.insertBlock(chordFormat, chordChars);
        c.insertFragment(chordRest);
    }
    if (lyric) {
        if (!chordsLeft)
            lyricFormat.setNonBreakableLines(false);
        c.insertBlock(lyricFormat, lyricChars);
        c.insertFragment(lyricRest);
    }
    if (lyric && chordsLeft && blank(QStringView(chord.text).left(cut->first)) &&
        !blank(QStringView(lyric->text).left(cut->second)))
        dropEmptyChordLine(doc, chordBlock);
    return true;
}

// The lines of the piece of a tab block that starts at `first`.
std::vector<QTextBlock> tabPiece(const QTextBlock &first) {
    std::vector<QTextBlock> lines{first};
    for (QTextBlock b = first.next(); isTabLine(b) && !startsTabPiece(b); b = b.next())
        lines.push_back(b);
    return lines;
}

// Cuts every line of a tab piece wider than `slack` inside the page at one
// column, the same for all of them; true when it did. (Unlike a pair, a
// tab block that only just fits gains nothing by being kept whole, and
// another program measuring a little wider would wrap its lines one by one.)
// The rests, one per line, go on as a piece of their own below. Where the
// lines share a bar line near the page's edge, the cut follows it.
bool splitTabPiece(QTextDocument &doc, const std::vector<QTextBlock> &lines, qreal slack) {
    doc.documentLayout()->blockBoundingRect(lines.back());  // lays the lines out
    const qreal width = doc.pageSize().width();
    int cut = std::numeric_limits<int>::max();
    for (const QTextBlock &b : lines) {
        const Line line(b);
        if (!line.valid())
            return false;
        const qreal limit = line.limit(width) - slack;
        if (line.right() > limit + 0.5)
            cut = std::min(cut, line.indexAtOrBefore(limit));
    }
    if (cut == std::numeric_limits<int>::max() || cut <= 0)
        return false;  // it fits, or not even one character does
    for (int j = cut; j > cut / 2; --j) {
        bool bar = false;
        for (const QTextBlock &b : lines) {
            const QString text = b.text();
            if (text.size() <= j)
                continue;
            bar = text.at(j - 1) == u'|';
            if (!bar)
                break;
        }
        if (bar) {
            cut = j;
            break;
        }
    }
    struct Rest {
        QTextBlockFormat format;
        QTextCharFormat chars;
        QTextDocumentFragment text;
    };
    std::vector<Rest> rests;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QTextBlock &b = lines[i];
        Rest r{continuation(b.blockFormat(), 0), b.charFormat(), {}};
        if (i == 0)
            r.format.setProperty(kTabPieceStart, true);
        else
            r.format.clearProperty(kTabPieceStart);
        r.text = takeRest(b, std::min(cut, b.length() - 1));
        rests.push_back(std::move(r));
    }
    QTextCursor c(&doc);
    c.setPosition(lines.back().position() + lines.back().length() - 1);
    for (const Rest &r : rests) {
        c.insertBlock(r.format, r.chars);
        c.insertFragment(r.text);
    }
    return true;
}

// The page a y coordinate falls on, from 0.
int pageOf(qreal y, qreal pageHeight) { return int(std::floor(y / pageHeight)); }

}  // namespace

bool isChordLine(const QTextBlock &block) {
    return block.isValid() && block.blockFormat().boolProperty(kChordLineProperty);
}

bool keepsWithNext(const QTextBlock &block) {
    return block.isValid() && block.blockFormat().boolProperty(kKeepWithNextProperty);
}

bool isCutRest(const QTextBlock &block) {
    return block.isValid() && block.blockFormat().hasProperty(kCutShift);
}

bool isDroppedChordLine(const QTextBlock &block) {
    return block.isValid() && block.blockFormat().boolProperty(kDroppedChordLine);
}

bool isTabLine(const QTextBlock &block) {
    return block.isValid() && block.blockFormat().boolProperty(kTabLineProperty);
}

bool startsTabPiece(const QTextBlock &block) {
    return isTabLine(block) && (!isTabLine(block.previous()) || block.blockFormat().boolProperty(kTabPieceStart));
}

void markTabLine(const QTextBlock &line) {
    if (!line.isValid())
        return;
    QTextBlockFormat f = line.blockFormat();
    f.setProperty(kTabLineProperty, true);
    f.setNonBreakableLines(true);
    if (f != line.blockFormat())
        QTextCursor(line).setBlockFormat(f);
}

void cutWidePairs(QTextDocument &doc, qreal width, qreal slack) {
    if (width <= 0)
        return;
    // One page taller than any sheet: nothing is moved to a next page.
    doc.setPageSize(QSizeF(width, kOnePage));
    ChordPairKeeper(doc, std::clamp<qreal>(slack, 0, width / 2)).settleAll();
    doc.setPageSize(QSizeF(0, 0));
}

void markChordPair(const QTextBlock &chord) {
    if (!chord.isValid())
        return;
    const QTextBlock lyric = chord.next();
    const bool rightToLeft = chord.text().isRightToLeft() || (lyric.isValid() && lyric.text().isRightToLeft());
    QTextBlockFormat f = chord.blockFormat();
    f.setProperty(kChordLineProperty, true);
    f.clearProperty(kKeepWithNextProperty);  // a pair keeps together on its own terms
    if (!rightToLeft)
        f.setNonBreakableLines(true);
    if (f != chord.blockFormat())
        QTextCursor(chord).setBlockFormat(f);
    if (!rightToLeft && lyric.isValid())
        setNoWrap(lyric);
}

namespace {

// A chord name as songs write them (G, F#m7, Bbsus4, C/E, (Am)), or a mark
// chord lines hold between them (bars, repeats, "N.C.").
bool chordToken(const QString &token) {
    static const QRegularExpression chord(QStringLiteral(
        "^\\(?[A-G](#|b|\u266F|\u266D)?(m|maj|min|dim|aug|sus|add|M|\\+|-|\u00B0|\u00F8|\\d|#|b|\\(|\\))*"
        "(/[A-G](#|b|\u266F|\u266D)?)?\\)?$"));
    return chord.match(token).hasMatch();
}

// Marks that only steer the direction of the text around them: a chord line
// of a right-to-left song holds them around every chord.
QString withoutDirectionMarks(QString text) {
    text.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return u == 0x200E || u == 0x200F || u == 0x061C || (u >= 0x202A && u <= 0x202E) ||
               (u >= 0x2066 && u <= 0x2069);
    });
    return text;
}

bool chordsOnly(const QString &marked) {
    const QString text = withoutDirectionMarks(marked);
    static const QRegularExpression filler(QStringLiteral("^(\\|+|/|-|%|N\\.?C\\.?|\\(?x\\d+\\)?)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    bool any = false;
    for (const QString &t : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        if (chordToken(t))
            any = true;
        else if (!filler.match(t).hasMatch())
            return false;
    }
    return any;
}

// What a reader tells lines apart by: font, size, weight, slant and colour.
// Empty when the paragraph mixes looks, as no chord line does.
QString lookOf(const QTextBlock &block, bool firstOnly) {
    QString look;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (withoutDirectionMarks(it.fragment().text()).trimmed().isEmpty())
            continue;
        const QString one = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(f.fontFamilies().toStringList().join(u','))
                                .arg(f.fontPointSize())
                                .arg(f.fontWeight())
                                .arg(int(f.fontItalic()))
                                .arg(f.foreground().color().name());
        if (firstOnly)
            return one;
        if (!look.isEmpty() && look != one)
            return {};
        look = one;
    }
    return look;
}

bool inRootFrame(const QTextDocument &doc, const QTextBlock &block) {
    return doc.frameAt(block.position()) == doc.rootFrame();
}

}  // namespace

void rebuildChordPairs(QTextDocument &doc, const QTextBlock &from) {
    for (QTextBlock b = from; b.isValid(); b = b.next()) {
        const QTextBlock next = b.next();
        if (isChordLine(b) || !next.isValid() || next.text().trimmed().isEmpty() || isChordLine(next))
            continue;
        if (isChordLine(b.previous()))
            continue;  // the lyric line of a pair, however it reads
        if (!inRootFrame(doc, b) || !inRootFrame(doc, next))
            continue;
        if (!chordsOnly(b.text()) || chordsOnly(next.text()))
            continue;
        const QString look = lookOf(b, false);
        if (look.isEmpty() || look == lookOf(next, true))
            continue;
        markChordPair(b);
        b = next;  // a lyric line is no chord line
    }
}

namespace {

QTextBlock lyricOf(const QTextBlock &chord) {
    const QTextBlock next = chord.next();
    return next.isValid() && !isChordLine(next) ? next : QTextBlock();
}

// A line that wraps, or one that may not (a rest of an earlier cut) and may
// still be too wide.
bool tooWide(QAbstractTextDocumentLayout *layout, const QTextBlock &block) {
    if (!block.isValid())
        return false;
    if (block.blockFormat().nonBreakableLines())
        return true;
    layout->blockBoundingRect(block);  // lays it out
    return block.layout() && block.layout()->lineCount() > 1;
}

// Where the layout must start again after an edit at `from`: the top of
// the page it is on. Laid out again from the edited paragraph alone, Qt's
// layout takes the paragraph before it as ending where its lines did before
// a line was pushed onto the next page, and a line after the edit can come
// to stand across the page's bottom, half clipped away.
int relayoutFrom(QTextDocument &doc, int from) {
    const qreal pageHeight = doc.pageSize().height();
    if (!(pageHeight > 0) || pageHeight >= kOnePage)
        return from;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    const QTextBlock block = doc.findBlock(from);
    const qreal pageTop = std::floor(layout->blockBoundingRect(block).top() / pageHeight) * pageHeight;
    const int hit = layout->hitTest(QPointF(0, pageTop), Qt::FuzzyHit);
    QTextBlock first = hit >= 0 ? doc.findBlock(hit) : block;
    if (first.previous().isValid())
        first = first.previous();
    return std::min(from, first.position());
}

// Part-way through a long document, the layout follows an edit only as far
// as it had got, and what lies beyond that would keep no height at all (a
// page count that stays short, pages left out of the print). So each edit
// is one step that marks everything from its page on to be laid out again;
// the layout then goes as far as it is asked, no further. Returns what
// `edit` does.
template <class Edit>
bool editFrom(QTextDocument &doc, int from, Edit &&edit) {
    const int dirty = relayoutFrom(doc, from);
    QTextCursor step(&doc);
    step.beginEditBlock();
    const bool changed = edit();
    if (changed)
        doc.markContentsDirty(dirty, doc.characterCount() - dirty);
    step.endEditBlock();
    return changed;
}

}  // namespace

namespace {

// What the keeper brings back in at a time, in characters: a page or two.
// Each edit lays out again what is in from its page to the end, so a part
// much longer would cost every cut; much shorter, every part its own copy.
constexpr int kPart = 1000;

// A part ends between two paragraphs of the document's own flow, never
// inside a table or frame.
bool partCanStartAt(const QTextDocument &doc, const QTextBlock &block) {
    return block.isValid() && block.previous().isValid() && inRootFrame(doc, block) &&
           inRootFrame(doc, block.previous());
}

// The first paragraph of the part after the one that starts at `from`.
QTextBlock nextPartStart(const QTextDocument &doc, const QTextBlock &from) {
    int size = 0;
    QTextBlock b = from;
    while (b.isValid() && (size < kPart || !partCanStartAt(doc, b))) {
        size += b.length();
        b = b.next();
    }
    return b;
}

}  // namespace

ChordPairKeeper::ChordPairKeeper(QTextDocument &doc, qreal slack) : m_doc(doc), m_next(doc.begin()), m_slack(slack) {
    if (doc.pageSize().width() <= 0 || doc.pageSize().height() <= 0) {
        m_next = QTextBlock();  // no pages: nothing to keep together
        return;
    }
    m_length = doc.characterCount();
}

ChordPairKeeper::~ChordPairKeeper() = default;

void ChordPairKeeper::takeAsideAfter(const QTextBlock &last) {
    // A break now and then costs the layout little; the cuts of pairs wider
    // than the page come many to a page, and from the first one on what lies
    // ahead is held aside. The positions aside are counted as in the
    // document now, which one cut has made a little longer than as given.
    if (m_tookAside)
        return;
    m_tookAside = true;
    const QTextBlock start = last.isValid() ? nextPartStart(m_doc, last.next()) : QTextBlock();
    if (!start.isValid())
        return;  // the rest is short enough to lay out as it is
    QTextCursor rest(&m_doc);
    // One step, in which placing the cursor lays nothing out.
    rest.beginEditBlock();
    rest.setPosition(start.position() - 1);
    rest.setPosition(m_doc.characterCount() - 1, QTextCursor::KeepAnchor);
    // From the paragraph break before the first paragraph aside: each part
    // goes back as the paragraphs it was, formats and all.
    m_aside = std::make_unique<QTextDocument>();
    m_aside->setUndoRedoEnabled(false);
    QTextCursor(m_aside.get()).insertFragment(QTextDocumentFragment(rest));
    m_asideNext = m_aside->begin().next();
    m_asideOffset = start.position() - m_asideNext.position();
    rest.removeSelectedText();
    rest.endEditBlock();
}

bool ChordPairKeeper::bringBack() {
    if (!m_asideNext.isValid())
        return false;
    const QTextBlock start = m_asideNext;
    const QTextBlock after = nextPartStart(*m_aside, start);
    QTextCursor part(m_aside.get());
    part.setPosition(start.position() - 1);
    part.setPosition(after.isValid() ? after.position() - 1 : m_aside->characterCount() - 1, QTextCursor::KeepAnchor);
    QTextCursor end(&m_doc);
    end.movePosition(QTextCursor::End);
    end.insertFragment(QTextDocumentFragment(part));
    m_asideNext = after;
    if (!after.isValid())
        m_aside.reset();
    return true;
}

QTextBlock ChordPairKeeper::following(const QTextBlock &block) {
    if (!block.next().isValid() && block == m_doc.lastBlock())
        bringBack();
    return block.next();
}

int ChordPairKeeper::reached() const {
    if (m_asideNext.isValid())
        return m_asideNext.position() + m_asideOffset;
    if (!m_tookAside && m_next.isValid())
        return m_next.position();
    return done() ? m_length : m_length - 1;
}

void ChordPairKeeper::settleAbove(qreal y) { settle(std::numeric_limits<int>::max(), y); }

void ChordPairKeeper::settleBefore(int position) { settle(position, std::numeric_limits<qreal>::infinity()); }

void ChordPairKeeper::settleAll() {
    settle(std::numeric_limits<int>::max(), std::numeric_limits<qreal>::infinity());
}

void ChordPairKeeper::settle(int position, qreal y) {
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    const bool byY = std::isfinite(y);
    for (;;) {
        if (!m_next.isValid()) {
            // Everything in was looked at: the next part, if asked for.
            const QTextBlock lastIn = m_doc.lastBlock();
            if ((m_asideNext.isValid() && reached() >= position) || !bringBack())
                return;
            m_next = lastIn.next();
            continue;
        }
        const QTextBlock b = m_next;
        if (!m_tookAside && b.position() >= position)
            return;
        // Asking where a paragraph stands lays the document out up to it,
        // after every edit before it.
        if (byY && layout->blockBoundingRect(b).top() >= y)
            return;
        if (isChordLine(b)) {
            settlePair(b);
        } else if (startsTabPiece(b)) {
            m_next = settleTabBlock(b).next();
            continue;
        } else if (keepsWithNext(b)) {
            keepWithNext(b);
        }
        m_next = b.next();
    }
}

void ChordPairKeeper::cutPair(const QTextBlock &b) {
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    // Neither line wraps; what is too wide becomes a further pair. Only the
    // pairs the page is too narrow for are touched. The cut is found from
    // the left, where a line written right to left ends: such a pair wraps
    // as it is, so no chord and no word is lost.
    const bool rightToLeft = b.text().isRightToLeft() || lyricOf(b).text().isRightToLeft();
    if (!rightToLeft && (tooWide(layout, b) || tooWide(layout, lyricOf(b)))) {
        editFrom(m_doc, b.position(), [&] {
            const QTextBlock lyric = lyricOf(b);
            bool changed = setNoWrap(b);
            if (lyric.isValid())
                changed |= setNoWrap(lyric);
            return changed;
        });
        for (int guard = 0; guard < 1000; ++guard) {
            if (!editFrom(m_doc, b.position(), [&] { return splitOnce(m_doc, b, lyricOf(b), m_slack); }))
                break;
            takeAsideAfter(lyricOf(b).isValid() ? lyricOf(b) : b);
        }
    }
}

void ChordPairKeeper::settlePair(const QTextBlock &b) {
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    const qreal pageHeight = m_doc.pageSize().height();
    following(b);
    cutPair(b);
    // A pair that straddles a page's bottom starts the next page.
    const QTextBlock lyric = lyricOf(b);
    if (!lyric.isValid())
        return;
    // Under a hidden chord line the words start the pair.
    const QTextBlock head = isDroppedChordLine(b) ? lyric : b;
    const QRectF chordBox = layout->blockBoundingRect(head);
    const QRectF lyricBox = layout->blockBoundingRect(lyric);
    const QTextLayout *ct = head.layout();
    const QTextLayout *lt = lyric.layout();
    if (!ct || !lt || ct->lineCount() == 0 || lt->lineCount() == 0)
        return;
    // From the paragraph's own top: a chord line the layout pushed past a
    // page's bottom still has its place drawn there, and the next page
    // would start with its lyric alone.
    const qreal top = chordBox.top();
    const QTextLine lyricLine = lt->lineAt(lt->lineCount() - 1);
    const qreal bottom = lyricBox.top() + lyricLine.y() + lyricLine.height();
    if (pageOf(top + 0.01, pageHeight) == pageOf(bottom - 0.01, pageHeight))
        return;
    QTextBlockFormat f = head.blockFormat();
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return;  // already at a page's top: taller than a page
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    f.setProperty(kKeptTogetherBreak, true);
    editFrom(m_doc, head.position(), [&] {
        QTextCursor(head).setBlockFormat(f);
        return true;
    });
}

QTextBlock ChordPairKeeper::cutTabPiece(const QTextBlock &first) {
    // Every line of the block must be in before its lines are cut at one
    // column: the part held aside may begin inside it.
    for (QTextBlock b = first; isTabLine(b); b = following(b)) {
    }
    const std::vector<QTextBlock> lines = tabPiece(first);
    editFrom(m_doc, first.position(), [&] { return splitTabPiece(m_doc, lines, m_slack); });
    return lines.back();
}

QTextBlock ChordPairKeeper::settleTabBlock(const QTextBlock &first) {
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    const qreal pageHeight = m_doc.pageSize().height();
    QTextBlock piece = first;
    QTextBlock last = first;
    for (int guard = 0; guard < 10000; ++guard) {
        last = cutTabPiece(piece);
        // A piece that straddles a page's bottom starts the next page,
        // unless it is taller than a page.
        const qreal top = layout->blockBoundingRect(piece).top();
        const QTextLayout *lt = last.layout();
        if (lt && lt->lineCount() > 0) {
            const QTextLine line = lt->lineAt(lt->lineCount() - 1);
            const qreal bottom = layout->blockBoundingRect(last).top() + line.y() + line.height();
            QTextBlockFormat f = piece.blockFormat();
            if (pageOf(top + 0.01, pageHeight) != pageOf(bottom - 0.01, pageHeight) &&
                !(f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) && bottom - top <= pageHeight) {
                f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                f.setProperty(kKeptTogetherBreak, true);
                editFrom(m_doc, piece.position(), [&] {
                    QTextCursor(piece).setBlockFormat(f);
                    return true;
                });
            }
        }
        if (!startsTabPiece(last.next()))
            break;
        piece = last.next();
    }
    return last;
}

void ChordPairKeeper::keepWithNext(const QTextBlock &label) {
    QAbstractTextDocumentLayout *layout = m_doc.documentLayout();
    const qreal pageHeight = m_doc.pageSize().height();
    // A label that is the lower line of a pair (chords over "Intro:") moves
    // with its chord line.
    QTextBlock head = label;
    if (isChordLine(label.previous()) && lyricOf(label.previous()) == label)
        head = label.previous();
    // What it keeps with: the next line that is not itself kept with the
    // next (labels in a row go together) and not empty, or the whole pair.
    QTextBlock last = following(label);
    while (last.isValid() && !isChordLine(last) && (keepsWithNext(last) || last.text().isEmpty()))
        last = following(last);
    if (!last.isValid())
        return;
    if (isChordLine(last)) {
        following(last);
        cutPair(last);
        if (lyricOf(last).isValid())
            last = lyricOf(last);
    } else if (startsTabPiece(last)) {
        last = cutTabPiece(last);  // the whole first piece of the block
    }
    const QTextLayout *ht = head.layout();
    const QRectF headBox = layout->blockBoundingRect(head);
    const QRectF lastBox = layout->blockBoundingRect(last);
    const QTextLayout *lt = last.layout();
    if (!ht || !lt || ht->lineCount() == 0 || lt->lineCount() == 0)
        return;
    // Of a pair, all of it; of a plain paragraph, its first line.
    const QTextLine lastLine = lt->lineAt(isChordLine(last.previous()) ? lt->lineCount() - 1 : 0);
    const qreal top = headBox.top() + ht->lineAt(0).y();
    const qreal bottom = lastBox.top() + lastLine.y() + lastLine.height();
    if (pageOf(top, pageHeight) == pageOf(bottom - 0.01, pageHeight))
        return;
    QTextBlockFormat f = head.blockFormat();
    if (f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
        return;  // already at a page's top: the section is taller than a page
    if (bottom - top > pageHeight)
        return;
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    f.setProperty(kKeptTogetherBreak, true);
    editFrom(m_doc, head.position(), [&] {
        QTextCursor(head).setBlockFormat(f);
        return true;
    });
}

}  // namespace tavrel::sheet
