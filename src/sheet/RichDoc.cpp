/*
 * RichDoc keeps a song sheet as a QTextDocument together with a numbered table of text styles and
 * paragraph styles, and it stamps every character and block format with the number of the style it
 * was built from. Builder calls such as addLine, addPicture and addTable append content under a
 * guard flag, so the contentsChange handler ignores them. Typed or pasted text instead triggers a
 * queued restyleRange, which maps each format back to a table style and adds new styles when
 * nothing matches. items() flattens the blocks into DocItems, and every index-based call rebuilds
 * that list first. Pictures live in a map keyed by id and are registered as document image
 * resources under a name built from that id.
 */
#include "RichDoc.h"
#include "sheet/ChordPairs.h"
#include "sheet/RecentResults.h"
#include "sheet/ScriptFallback.h"

#include "platform/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QImageReader>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <cmath>

namespace tavrel::sheet {

using platform::clNone;

namespace {

// Colours used only by the predefined text styles below.
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;

// The resource name for a picture id: registerPicture, pictureFormat and cloneDocument all build
// it this way, so an image format's name finds the image registered for it.
QString pictureName(int id) { return QStringLiteral("tavrel-picture:%1").arg(id); }

// A missing stamp reads as 0, so an unstamped format looks like style 0 to callers that do not
// first check hasProperty.
int stampOf(const QTextFormat &f, int property) {
    return f.hasProperty(property) ? f.intProperty(property) : 0;
}

// A table cell's first block carries the table's object index in its formats;
// it says where the block sits, not how it looks.
QTextCharFormat withoutObject(QTextCharFormat f) {
    f.setObjectIndex(-1);
    return f;
}
QTextBlockFormat withoutObject(QTextBlockFormat f) {
    f.setObjectIndex(-1);
    return f;
}

// What keeps a paragraph with its neighbours on the page (a chord line, its
// lyric line, a label) is no part of its look or style.
constexpr int kPageMarks[] = {kChordLineProperty, kKeepWithNextProperty, QTextFormat::BlockNonBreakableLines};

// blockFormat never sets these marks, so a block format must lose them before it can compare equal
// to a rebuilt style format.
QTextBlockFormat withoutPageMarks(QTextBlockFormat f) {
    for (int property : kPageMarks)
        f.clearProperty(property);
    return f;
}

// Only the AlwaysBefore bit counts, so a block whose policy is only AlwaysAfter reads as having no
// break.
bool pageBreakOf(const QTextBlockFormat &f) {
    return f.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

// Runs our own edits without the typed-text restyling looking at them.
class BuildGuard {
public:
    // The old value is restored rather than false, so nested guards work: a guard inside an outer
    // guarded call puts the flag back to true, and only the outermost guard clears it.
    explicit BuildGuard(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~BuildGuard() { m_flag = m_old; }
private:
    bool &m_flag;
    bool m_old;
};

}  // namespace

// The caret keeps its position on insert, so text inserted at the caret lands after it and the
// caret stays put.
RichDoc::RichDoc(QObject *parent) : QObject(parent), m_doc(new QTextDocument(this)) {
    m_caret = QTextCursor(m_doc);
    m_caret.setKeepPositionOnInsert(true);
    addPredefinedStyles();
    connect(m_doc, &QTextDocument::contentsChange, this, &RichDoc::onContentsChange);
    ScriptFallback::watch(*m_doc);
}

RichDoc::~RichDoc() = default;

// Fills text styles 0 to 7 and paragraph styles 0 to 4 in this order; index 0 of each ("Normal
// text", "Normal") is what the builders use as the default. "Jump 2" has the same key as "Jump 1",
// so lookups by look find index 4, never 5.
void RichDoc::addPredefinedStyles() {
    auto text = [this](const char *name, TColor color, bool b, bool i, bool u, bool jump) {
        TextStyle s;
        s.name = QString::fromLatin1(name);
        s.color = color;
        s.bold = b;
        s.italic = i;
        s.underline = u;
        s.jump = jump;
        addTextStyle(s);
    };
    text("Normal text", kWindowTextColor, false, false, false, false);
    text("Heading", clBlue, true, false, false, false);
    text("Subheading", clNavy, true, false, false, false);
    text("Keywords", clMaroon, false, true, false, false);
    text("Jump 1", clGreen, false, false, true, true);
    text("Jump 2", clGreen, false, false, true, true);
    text("ChordsUsed", clBlue, false, true, false, false);
    text("SolidLine", kWindowTextColor, true, false, false, false);

    ParaStyle p;
    p.name = QStringLiteral("Normal");
    addParaStyle(p);
    p = ParaStyle();
    p.name = QStringLiteral("Centered");
    p.align = ParaAlign::Center;
    addParaStyle(p);
    p = ParaStyle();
    p.name = QStringLiteral("Right");
    p.align = ParaAlign::Right;
    addParaStyle(p);
    p = ParaStyle();
    p.name = QStringLiteral("Framed");
    p.borderSides = BorderLeft | BorderTop | BorderRight | BorderBottom;
    p.borderLeftOffset = 20;
    p.borderTopOffset = 5;
    addParaStyle(p);
    p = ParaStyle();
    p.name = QStringLiteral("SolidLine");
    p.align = ParaAlign::Center;
    p.rightIndent = 4;
    p.borderSides = BorderBottom;
    addParaStyle(p);
}

// The caller owns the copy. Each registered picture is added to it under its own name, so the
// image formats in the copy resolve to the same images.
std::unique_ptr<QTextDocument> RichDoc::cloneDocument(QObject *parent) const {
    std::unique_ptr<QTextDocument> copy(m_doc->clone(parent));
    for (auto it = m_pictures.cbegin(); it != m_pictures.cend(); ++it)
        copy->addResource(QTextDocument::ImageResource, QUrl(pictureName(it.key())), it->image);
    return copy;
}

// ---------------------------------------------------------------- style table

const TextStyle &RichDoc::textStyle(int index) const {
    if (index < 0 || index >= textStyleCount())
        throw Error(QStringLiteral("Text style index %1 is out of range").arg(index));
    return m_textStyles[size_t(index)];
}

const ParaStyle &RichDoc::paraStyle(int index) const {
    if (index < 0 || index >= paraStyleCount())
        throw Error(QStringLiteral("Paragraph style index %1 is out of range").arg(index));
    return m_paraStyles[size_t(index)];
}

// Keys are built by appending: a chain of arg() calls makes a string per
// field, and would also read a "%1" inside a font name as a place to fill.
QString RichDoc::textKey(const TextStyle &s) const {
    // For example, font "Arial", size 10, colour 0, background 5, bold only, no half point and no
    // strike give "Arial|10|0|5|1000|00" followed by the script number. The name and the standard
    // flag are not part of the key, so two styles that differ only in those fields count as the
    // same.
    const QChar bar = u'|';
    QString key;
    key.reserve(s.fontName.size() + 48);
    key += s.fontName;
    key += bar;
    key += QString::number(s.size);
    key += bar;
    key += QString::number(s.color);
    key += bar;
    key += QString::number(s.backColor);
    key += bar;
    for (const bool b : {s.bold, s.italic, s.underline, s.jump})
        key += QChar(b ? u'1' : u'0');
    key += bar;
    key += QChar(s.halfPoint ? u'1' : u'0');
    key += QChar(s.strike ? u'1' : u'0');
    key += QString::number(int(s.script));
    return key;
}

// The eleven numbers are joined by bars in a fixed order. As with text styles, the name and the
// standard flag are left out, so lookups match on look alone.
QString RichDoc::paraKey(const ParaStyle &s) const {
    QString key;
    key.reserve(64);
    const int fields[] = {int(s.align),          s.leftIndent,          s.rightIndent,      s.borderSides,
                          s.borderLeftOffset,    s.borderTopOffset,     s.borderRightOffset, s.borderBottomOffset,
                          s.firstIndent,         s.spaceBefore,         s.spaceAfter};
    for (const int f : fields) {
        if (!key.isEmpty())
            key += u'|';
        key += QString::number(f);
    }
    return key;
}

// Always appends, even when an equal style exists, and returns the new index. The key map keeps
// the lowest index for each key: when "Jump 2" (index 5) is added, value(key, 5) gives 4 and
// min(4, 5) keeps 4.
int RichDoc::addTextStyle(const TextStyle &style) {
    m_textStyles.push_back(style);
    const int index = textStyleCount() - 1;
    const QString key = textKey(style);
    m_textIndex.insert(key, std::min(m_textIndex.value(key, index), index));
    return index;
}

int RichDoc::addParaStyle(const ParaStyle &style) {
    m_paraStyles.push_back(style);
    const int index = paraStyleCount() - 1;
    const QString key = paraKey(style);
    m_paraIndex.insert(key, std::min(m_paraIndex.value(key, index), index));
    return index;
}

// Returns -1 when no style has the same key.
int RichDoc::findTextStyle(const TextStyle &style) const {
    return m_textIndex.value(textKey(style), -1);
}

int RichDoc::findParaStyle(const ParaStyle &style) const {
    return m_paraIndex.value(paraKey(style), -1);
}

// A match is returned whatever its name. Only a style created here is marked as not standard.
int RichDoc::findOrAddTextStyle(const TextStyle &style) {
    const int found = findTextStyle(style);
    if (found >= 0)
        return found;
    TextStyle added = style;
    added.standard = false;
    return addTextStyle(added);
}

int RichDoc::findOrAddParaStyle(const ParaStyle &style) {
    const int found = findParaStyle(style);
    if (found >= 0)
        return found;
    ParaStyle added = style;
    added.standard = false;
    return addParaStyle(added);
}

// The style number is stored in the format itself, so textStyleFromFormat and restyleRange can
// tell a format built here from one typed or pasted in.
QTextCharFormat RichDoc::charFormat(int styleNo) const {
    const TextStyle &s = textStyle(styleNo);
    QTextCharFormat f;
    f.setFontFamilies(QStringList{s.fontName});
    // A zero size (a missing setting) still has to draw something.
    f.setFontPointSize(s.halfPoint ? std::max(s.size, 0) + 0.5 : std::max(s.size, 1));
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setForeground(platform::toQColor(s.color, Qt::black));
    // A background that is none or default is left unset, and textStyleFromFormat then sees no
    // brush, so the style's background is not overwritten.
    if (s.backColor != clNone && s.backColor != platform::clDefault)
        f.setBackground(platform::toQColor(s.backColor, Qt::white));
    if (s.jump)
        f.setAnchor(true);
    if (s.strike)
        f.setFontStrikeOut(true);
    if (s.script != TextStyle::Script::Normal)
        f.setVerticalAlignment(s.script == TextStyle::Script::Super ? QTextCharFormat::AlignSuperScript
                                                                     : QTextCharFormat::AlignSubScript);
    f.setProperty(kTextStyleProperty, styleNo);
    return f;
}

// Left and right margins are always set, while first-line indent and space before or after are set
// only when non-zero. A page break is added only when asked for, so a style change can keep a
// block's existing break.
QTextBlockFormat RichDoc::blockFormat(int paraNo, bool pageBreakBefore) const {
    const ParaStyle &s = paraStyle(paraNo);
    QTextBlockFormat f;
    switch (s.align) {
    case ParaAlign::Left: f.setAlignment(Qt::AlignLeft); break;
    case ParaAlign::Right: f.setAlignment(Qt::AlignRight); break;
    case ParaAlign::Center: f.setAlignment(Qt::AlignHCenter); break;
    case ParaAlign::Justify: f.setAlignment(Qt::AlignJustify); break;
    }
    f.setLeftMargin(s.leftIndent);
    f.setRightMargin(s.rightIndent);
    if (s.firstIndent)
        f.setTextIndent(s.firstIndent);
    if (s.spaceBefore)
        f.setTopMargin(s.spaceBefore);
    if (s.spaceAfter)
        f.setBottomMargin(s.spaceAfter);
    // The layout draws a trailing ruler as a full-width line under the paragraph:
    // that is the solid line of the sheet. Other sides are kept in the table and
    // in files but not drawn.
    if (s.borderSides & BorderBottom)
        f.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                      QTextLength(QTextLength::PercentageLength, 100));
    if (pageBreakBefore)
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    f.setProperty(kParaStyleProperty, paraNo);
    return f;
}

// ---------------------------------------------------------------- items

void RichDoc::clear() {
    BuildGuard guard(m_building);
    // Emptying resets the document's frame too; its margins belong to the
    // page, not to the content, and must survive a New or an Open.
    QTextFrameFormat frame = m_doc->rootFrame()->frameFormat();
    if (m_waitingMargins) {
        frame.setLeftMargin(m_waitingMargins->left());
        frame.setTopMargin(m_waitingMargins->top());
        frame.setRightMargin(m_waitingMargins->right());
        frame.setBottomMargin(m_waitingMargins->bottom());
        m_waitingMargins.reset();
    }
    m_doc->clear();
    // The page frame is restored with undo off, so it is not an undoable edit, and the modified
    // flag is put back as it was.
    const bool undo = m_doc->isUndoRedoEnabled();
    const bool modified = m_doc->isModified();
    m_doc->setUndoRedoEnabled(false);
    m_doc->rootFrame()->setFrameFormat(frame);
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(modified);
    m_pictures.clear();
    // A fresh caret is needed after the document is emptied, with the same insert behaviour the
    // constructor gives it.
    m_caret = QTextCursor(m_doc);
    m_caret.setKeepPositionOnInsert(true);
}

// Margins that are still waiting are reported first, so callers see what they asked for before it
// is applied.
QMarginsF RichDoc::screenMargins() const {
    if (m_waitingMargins)
        return *m_waitingMargins;
    const QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    return {f.leftMargin(), f.topMargin(), f.rightMargin(), f.bottomMargin()};
}

// Any waiting margins are dropped first, so asking for the margins already in force also cancels
// an earlier pending request.
void RichDoc::setScreenMargins(const QMarginsF &margins) {
    m_waitingMargins.reset();
    QTextFrameFormat f = m_doc->rootFrame()->frameFormat();
    if (QMarginsF(f.leftMargin(), f.topMargin(), f.rightMargin(), f.bottomMargin()) == margins)
        return;
    // A frame format change goes into the history like typing would, and
    // turning the history off to avoid that empties it.
    if (m_doc->isUndoAvailable() || m_doc->isRedoAvailable()) {
        // These are applied at the next clear(), or replaced by a later call once the history is
        // empty.
        m_waitingMargins = margins;
        return;
    }
    f.setLeftMargin(margins.left());
    f.setTopMargin(margins.top());
    f.setRightMargin(margins.right());
    f.setBottomMargin(margins.bottom());
    const bool undo = m_doc->isUndoRedoEnabled();
    const bool modified = m_doc->isModified();
    // The editor showing the page follows its layout, which is told directly;
    // the change reports would only tell the program the page was edited.
    const QSignalBlocker quiet(m_doc);
    m_doc->setUndoRedoEnabled(false);
    m_doc->rootFrame()->setFrameFormat(f);
    m_doc->setUndoRedoEnabled(undo);
    m_doc->setModified(modified);
}

// True only for the untouched document: one empty block with no paragraph stamp and no table or
// other frame. A stamped empty paragraph already counts as an item.
bool RichDoc::hasNoItems() const {
    const QTextBlock first = m_doc->firstBlock();
    return m_doc->blockCount() == 1 && first.length() == 1 &&
           !first.blockFormat().hasProperty(kParaStyleProperty) &&
           m_doc->rootFrame()->childFrames().isEmpty();
}

// A cursor built from the document sits at position 0, so this stamps the first block. It is only
// called while hasNoItems() holds.
void RichDoc::stampNewFirstBlock(int styleNo, int paraNo) {
    QTextCursor c(m_doc);
    c.setBlockFormat(blockFormat(paraNo));
    c.setBlockCharFormat(charFormat(styleNo));
}

// The first item reuses the initial empty block instead of leaving a blank paragraph before it.
// Empty text still yields a stamped paragraph.
void RichDoc::addLine(const QString &text, int styleNo, int paraNo) {
    BuildGuard guard(m_building);
    const QTextCharFormat cf = charFormat(styleNo);
    const QTextBlockFormat bf = blockFormat(paraNo);
    QString clean = text;
    // "\r\n" is replaced first so the pair becomes one separator, not two. Any line break becomes
    // a line separator, so the text stays a single paragraph.
    clean.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    clean.replace(QLatin1Char('\r'), QChar::LineSeparator);
    clean.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextCursor c(m_doc);
    if (hasNoItems()) {
        c.setBlockFormat(bf);
        c.setBlockCharFormat(cf);
    } else {
        c.movePosition(QTextCursor::End);
        c.insertBlock(bf, cf);
    }
    if (!clean.isEmpty())
        c.insertText(clean, cf);
}

// The leading bytes must match the signature of the chosen format before any decode is tried.
// Either failure throws Error, so callers that decode before changing the document leave it
// unchanged on bad input.
Picture RichDoc::decodePicture(const QByteArray &bytes, bool png) {
    Picture p;
    p.bytes = bytes;
    p.png = png;
    const bool magicOk = png ? bytes.startsWith("\x89PNG\r\n\x1a\n")
                             : bytes.startsWith("\xFF\xD8\xFF");
    if (magicOk) {
        // Decoding always gives the same picture for the same bytes.
        static RecentResults<QByteArray, QImage> recentJpeg(64), recentPng(64);
        p.image = (png ? recentPng : recentJpeg).get(bytes, [&] {
            return QImage::fromData(bytes, png ? "PNG" : "JPEG");
        });
    }
    if (p.image.isNull())
        throw Error(png ? QStringLiteral("The picture is not a valid PNG image.")
                        : QStringLiteral("The picture is not a valid JPEG image."));
    return p;
}

// Ids come from an increasing counter. clear() empties the map but leaves the counter, so an id is
// not handed out twice by the same object.
int RichDoc::registerPicture(Picture picture) {
    const int id = m_nextPictureId++;
    m_doc->addResource(QTextDocument::ImageResource, QUrl(pictureName(id)), picture.image);
    m_pictures.insert(id, std::move(picture));
    return id;
}

// An invalid size leaves width and height unset, so the picture is shown at its natural size. The
// id stamp lets pictureIdOf recognise the format later.
QTextCharFormat RichDoc::pictureFormat(int id, QSize displaySize) const {
    QTextImageFormat f;
    f.setName(pictureName(id));
    if (displaySize.isValid()) {
        f.setWidth(displaySize.width());
        f.setHeight(displaySize.height());
    }
    f.setProperty(kPictureProperty, id);
    return f;
}

// Returns -1 for text, and also for an image that carries no picture id, such as a pasted one.
int RichDoc::pictureIdOf(const QTextCharFormat &format) {
    return format.isImageFormat() && format.hasProperty(kPictureProperty)
               ? format.intProperty(kPictureProperty) : -1;
}

const Picture *RichDoc::picture(int id) const {
    auto it = m_pictures.constFind(id);
    return it == m_pictures.cend() ? nullptr : &*it;
}

// Decoding comes first, so an invalid picture throws before the document is touched. A picture
// that is the first item gets a block stamped with style 0 and paragraph style 0.
int RichDoc::addPicture(const QByteArray &bytes, bool png) {
    Picture p = decodePicture(bytes, png);
    const QSize size = p.image.size();
    BuildGuard guard(m_building);
    if (hasNoItems())
        stampNewFirstBlock(0, 0);
    const int id = registerPicture(std::move(p));
    QTextCursor c(m_doc);
    c.movePosition(QTextCursor::End);
    c.insertText(QString(QChar::ObjectReplacementCharacter), pictureFormat(id, size));
    return id;
}

// Returns nullptr when there are no rows or every row is empty. The column count is that of the
// longest row, and shorter rows get empty cells.
QTextTable *RichDoc::addTable(const QList<QStringList> &rows, int styleNo, int paraNo) {
    if (rows.isEmpty())
        return nullptr;
    int cols = 0;
    for (const QStringList &r : rows)
        cols = std::max(cols, int(r.size()));
    if (cols == 0)
        return nullptr;
    BuildGuard guard(m_building);
    const QTextCharFormat cf = charFormat(styleNo);
    const QTextBlockFormat bf = blockFormat(paraNo);
    QTextCursor c(m_doc);
    if (hasNoItems()) {
        // A table that is the first item still leaves the block before it stamped with style 0 and
        // paragraph style 0.
        c.setBlockFormat(blockFormat(0));
        c.setBlockCharFormat(charFormat(0));
    } else {
        c.movePosition(QTextCursor::End);
    }
    QTextTableFormat tf;
    tf.setCellPadding(2);
    tf.setBorder(0);
    QTextTable *table = c.insertTable(int(rows.size()), cols, tf);
    for (int r = 0; r < rows.size(); ++r) {
        for (int col = 0; col < cols; ++col) {
            // Every cell's first block gets the requested styles, even when its text is empty, so
            // empty cells appear as stamped empty paragraphs in items().
            QTextCursor cc = table->cellAt(r, col).firstCursorPosition();
            cc.setBlockFormat(bf);
            cc.setBlockCharFormat(cf);
            const QString text = col < rows[r].size() ? rows[r][col] : QString();
            if (!text.isEmpty())
                cc.insertText(text, cf);
        }
    }
    // Whatever follows goes into a fresh paragraph after the table.
    QTextCursor after(m_doc);
    after.movePosition(QTextCursor::End);
    after.setBlockFormat(blockFormat(0));
    after.setBlockCharFormat(charFormat(0));
    return table;
}

// Each empty block gives one item holding its block character style. Each picture character gives
// its own item. Adjacent text fragments with the same style are merged: "ab" with style 3 at
// position 10 followed by "cd" with style 3 at 12 become one item "abcd" of length 4. Table cells
// are ordinary blocks in this walk.
std::vector<DocItem> RichDoc::items() const {
    std::vector<DocItem> out;
    if (hasNoItems())
        return out;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const int paraNo = stampOf(bf, kParaStyleProperty);
        const bool pb = pageBreakOf(bf);
        bool first = true;
        // Only a block's first item is marked as starting the paragraph and carries the block's
        // page break.
        auto push = [&](DocItem it) {
            it.paraNo = paraNo;
            it.startsPara = first;
            it.pageBreakBefore = first && pb;
            first = false;
            out.push_back(std::move(it));
        };
        if (b.length() == 1) {
            DocItem it;
            it.styleNo = stampOf(b.charFormat(), kTextStyleProperty);
            it.position = b.position();
            push(it);
            continue;
        }
        for (auto f = b.begin(); !f.atEnd(); ++f) {
            const QTextFragment frag = f.fragment();
            if (!frag.isValid())
                continue;
            const QTextCharFormat cf = frag.charFormat();
            if (cf.isImageFormat()) {
                const QTextImageFormat imf = cf.toImageFormat();
                for (int i = 0; i < frag.length(); ++i) {
                    DocItem it;
                    it.isPicture = true;
                    it.styleNo = -1;
                    it.pictureId = pictureIdOf(cf);
                    it.pictureSize = QSize(int(std::lround(imf.width())), int(std::lround(imf.height())));
                    it.position = frag.position() + i;
                    it.length = 1;
                    push(it);
                }
                continue;
            }
            const int styleNo = stampOf(cf, kTextStyleProperty);
            // Qt can split a run into fragments that differ in properties other than the stamp;
            // merging only when the positions touch keeps pictures and other styles as boundaries.
            if (!first && !out.back().isPicture && out.back().styleNo == styleNo &&
                out.back().position + out.back().length == frag.position()) {
                out.back().text += frag.text();
                out.back().length += frag.length();
                continue;
            }
            DocItem it;
            it.styleNo = styleNo;
            it.text = frag.text();
            it.position = frag.position();
            it.length = frag.length();
            push(it);
        }
    }
    return out;
}

// Rebuilds the full item list on each call; item() does the same.
int RichDoc::itemCount() const { return int(items().size()); }

// Throws listIndexError for an index outside the current item list.
DocItem RichDoc::item(int index) const {
    const auto all = items();
    if (index < 0 || index >= int(all.size()))
        throw listIndexError(index, QStringLiteral("Exception"));
    return all[size_t(index)];
}

// The break belongs to the whole block holding the item, so any item of a paragraph sets it for
// all of that paragraph's items. Returns false for an index out of range.
bool RichDoc::setPageBreakBeforeItem(int index, bool on) {
    const auto all = items();
    if (index < 0 || index >= int(all.size()))
        return false;
    BuildGuard guard(m_building);
    const QTextBlock b = m_doc->findBlock(all[size_t(index)].position);
    QTextCursor c(b);
    QTextBlockFormat f = b.blockFormat();
    f.setPageBreakPolicy(on ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    c.setBlockFormat(f);
    return true;
}

// Throws through item() for a bad index.
bool RichDoc::pageBreakBeforeItem(int index) const {
    const DocItem it = item(index);
    return pageBreakOf(m_doc->findBlock(it.position).blockFormat());
}

// The style is remembered in m_curText and set on the caret, so the next text typed at the caret
// uses it. An untouched document first gets its only block stamped with this style and the current
// paragraph style.
void RichDoc::applyTextStyle(int styleNo) {
    const QTextCharFormat cf = charFormat(styleNo);
    if (hasNoItems()) {
        BuildGuard guard(m_building);
        stampNewFirstBlock(styleNo, m_curPara);
    }
    m_curText = styleNo;
    // Text added in front of the caret can leave its anchor behind; the style
    // is for the caret alone, never a selection.
    m_caret.clearSelection();
    m_caret.setCharFormat(cf);
}

// The caret block's existing page break is carried into the new paragraph format.
void RichDoc::applyParaStyle(int paraNo) {
    BuildGuard guard(m_building);
    if (hasNoItems()) {
        stampNewFirstBlock(m_curText, paraNo);
    } else {
        m_caret.clearSelection();
        // The break is read before the format is replaced, because blockFormat only adds it when
        // told to.
        const bool pb = pageBreakOf(m_caret.blockFormat());
        m_caret.setBlockFormat(blockFormat(paraNo, pb));
    }
    m_curPara = paraNo;
}

// first and last are item indices, and every block holding an item between them is removed whole.
// Bad ranges are ignored. For blocks A, B and C, deleting B removes B together with its separator,
// and C takes B's place with its own formats.
void RichDoc::deleteParas(int first, int last) {
    const auto all = items();
    if (first < 0 || last < first || last >= int(all.size()))
        return;
    BuildGuard guard(m_building);
    const QTextBlock a = m_doc->findBlock(all[size_t(first)].position);
    const QTextBlock z = m_doc->findBlock(all[size_t(last)].position);
    QTextCursor c(m_doc);
    const QTextBlock next = z.next();
    if (next.isValid()) {
        // Removing up to the next paragraph's start merges it into the removed
        // paragraph's place, so give it back its own formats.
        const QTextBlockFormat bf = next.blockFormat();
        const QTextCharFormat cf = next.charFormat();
        c.setPosition(a.position());
        c.setPosition(next.position(), QTextCursor::KeepAnchor);
        c.removeSelectedText();
        c.setBlockFormat(bf);
        c.setBlockCharFormat(cf);
    } else if (a.previous().isValid()) {
        c.setPosition(a.position() - 1);
        c.setPosition(z.position() + z.length() - 1, QTextCursor::KeepAnchor);
        c.removeSelectedText();
    } else {
        // When every block goes, the formats are reset too, so hasNoItems() holds again.
        c.select(QTextCursor::Document);
        c.removeSelectedText();
        c.setBlockFormat(QTextBlockFormat());
        c.setBlockCharFormat(QTextCharFormat());
    }
}

// Unlike hasNoItems(), this is also true for a single stamped empty paragraph with no table.
bool RichDoc::isEmpty() const {
    if (hasNoItems())
        return true;
    return m_doc->blockCount() == 1 && m_doc->firstBlock().length() == 1 &&
           m_doc->rootFrame()->childFrames().isEmpty();
}

// Counts every block, table cells and empty paragraphs included, once the document has items.
int RichDoc::paragraphCount() const { return hasNoItems() ? 0 : m_doc->blockCount(); }

int RichDoc::lineCount() const {
    if (hasNoItems())
        return 0;
    m_doc->documentLayout()->documentSize();  // makes sure every block is laid out
    int lines = 0;
    for (QTextBlock b = m_doc->begin(); b.isValid(); b = b.next())
        if (b.layout())
            lines += std::max(1, b.layout()->lineCount());
    return lines;
}

// ---------------------------------------------------------------- editing

TextStyle RichDoc::textStyleFromFormat(const QTextCharFormat &f) const {
    // Fast path: the stamped style is used only if rebuilding it gives exactly this format, once
    // the table object index is dropped; an edited run falls through and is rebuilt from its
    // properties.
    if (f.hasProperty(kTextStyleProperty)) {
        const int n = f.intProperty(kTextStyleProperty);
        if (n >= 0 && n < textStyleCount() && charFormat(n) == withoutObject(f))
            return m_textStyles[size_t(n)];
    }
    TextStyle s;
    s.name = QString();
    const QStringList fams = f.fontFamilies().toStringList();
    if (!fams.isEmpty() && !fams.first().isEmpty())
        s.fontName = fams.first();
    const double pt = f.fontPointSize();
    // Point sizes go to half points: 10.5 pt gives 21 halves, so size 10 with halfPoint set. An
    // unset size gives 20 halves, so size 10.
    const long halves = pt > 0 ? std::lround(pt * 2) : 20;
    s.size = int(halves / 2);
    s.halfPoint = halves % 2 != 0;
    // DemiBold and heavier count as bold, so a semi-bold paste becomes a bold style.
    s.bold = f.fontWeight() >= QFont::DemiBold;
    s.italic = f.fontItalic();
    s.underline = f.fontUnderline();
    s.jump = f.isAnchor();
    // Colours are taken only when a brush is set; otherwise the TextStyle defaults stay.
    if (f.foreground().style() != Qt::NoBrush)
        s.color = platform::fromQColor(f.foreground().color());
    if (f.background().style() != Qt::NoBrush)
        s.backColor = platform::fromQColor(f.background().color());
    s.strike = f.fontStrikeOut();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        s.script = TextStyle::Script::Super;
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        s.script = TextStyle::Script::Sub;
    return s;
}

ParaStyle RichDoc::paraStyleFromFormat(const QTextBlockFormat &f) const {
    const int stamped = stampOf(f, kParaStyleProperty);
    // The match ignores page marks and the table object index, and passes the block's own page
    // break so a break alone does not defeat it.
    if (f.hasProperty(kParaStyleProperty) && stamped >= 0 && stamped < paraStyleCount() &&
        blockFormat(stamped, pageBreakOf(f)) == withoutObject(withoutPageMarks(f)))
        return m_paraStyles[size_t(stamped)];
    ParaStyle s;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignRight)
        s.align = ParaAlign::Right;
    else if (a & Qt::AlignHCenter)
        s.align = ParaAlign::Center;
    else if (a & Qt::AlignJustify)
        s.align = ParaAlign::Justify;
    s.leftIndent = int(std::lround(f.leftMargin()));
    s.rightIndent = int(std::lround(f.rightMargin()));
    s.firstIndent = int(std::lround(f.textIndent()));
    s.spaceBefore = int(std::lround(f.topMargin()));
    s.spaceAfter = int(std::lround(f.bottomMargin()));
    // Any trailing ruler maps back to a bottom border only, the one side blockFormat draws.
    if (f.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
        s.borderSides = BorderBottom;
    return s;
}

int RichDoc::applyStyleConversion(QTextCursor &cursor,
                                  const std::function<void(TextStyle &)> &change) {
    auto convert = [&](const QTextCharFormat &f) {
        TextStyle s = textStyleFromFormat(f);
        change(s);
        return findOrAddTextStyle(s);
    };
    // With no selection only the caret's format changes, so the next text typed there gets the new
    // style.
    if (!cursor.hasSelection()) {
        const int n = convert(cursor.charFormat());
        cursor.setCharFormat(charFormat(n));
        m_curText = n;
        return n;
    }
    BuildGuard guard(m_building);
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    struct Change { int a, b, styleNo; bool emptyBlock; };
    std::vector<Change> changes;
    // All targets are found before any format changes, because changing formats alters the
    // fragments being walked. A block starting exactly at the selection end is included.
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        if (b.length() == 1) {
            changes.push_back({b.position(), b.position(), convert(b.charFormat()), true});
            continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Fragments are clipped to the selection: with a selection of 5 to 12, a fragment at 3
            // to 8 changes only 5 to 8. Pictures are skipped.
            const int a = std::max(from, frag.position());
            const int e = std::min(to, frag.position() + frag.length());
            if (a >= e || frag.charFormat().isImageFormat())
                continue;
            changes.push_back({a, e, convert(frag.charFormat()), false});
        }
    }
    QTextCursor c(m_doc);
    // One edit block, so a single undo reverts the whole conversion.
    c.beginEditBlock();
    for (const Change &ch : changes) {
        c.setPosition(ch.a);
        if (ch.emptyBlock) {
            c.setBlockCharFormat(charFormat(ch.styleNo));
        } else {
            c.setPosition(ch.b, QTextCursor::KeepAnchor);
            c.setCharFormat(charFormat(ch.styleNo));
        }
    }
    c.endEditBlock();
    // The result is the style found at the cursor after the change; an unstamped format there
    // reads as 0.
    const int now = stampOf(cursor.charFormat(), kTextStyleProperty);
    m_curText = now;
    return now;
}

// Every block touched by the selection is restyled; with no selection, only the cursor's block is.
// Each block keeps its page break. The style of the last block is returned and becomes the current
// paragraph style.
int RichDoc::applyParaStyleConversion(QTextCursor &cursor,
                                      const std::function<void(ParaStyle &)> &change) {
    BuildGuard guard(m_building);
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    QTextCursor c(m_doc);
    c.beginEditBlock();
    int last = 0;
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        ParaStyle s = paraStyleFromFormat(b.blockFormat());
        change(s);
        last = findOrAddParaStyle(s);
        c.setPosition(b.position());
        c.setBlockFormat(blockFormat(last, pageBreakOf(b.blockFormat())));
    }
    c.endEditBlock();
    m_curPara = last;
    return last;
}

// Like addPicture but at the cursor. A selection in the cursor is replaced by the picture.
int RichDoc::insertPicture(QTextCursor &cursor, const QByteArray &bytes, bool png) {
    Picture p = decodePicture(bytes, png);
    const QSize size = p.image.size();
    BuildGuard guard(m_building);
    if (hasNoItems())
        stampNewFirstBlock(0, 0);
    const int id = registerPicture(std::move(p));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), pictureFormat(id, size));
    return id;
}

// In the middle of a paragraph, the paragraph is split first and the part after the caret starts
// the new page. At the start of a block, the break goes on that block. Either way it is one undo
// step.
void RichDoc::insertPageBreak(QTextCursor &cursor) {
    BuildGuard guard(m_building);
    cursor.beginEditBlock();
    if (cursor.positionInBlock() != 0) {
        QTextBlockFormat bf = cursor.blockFormat();
        bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        cursor.insertBlock(bf, cursor.charFormat());
    }
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    cursor.setBlockFormat(f);
    cursor.endEditBlock();
}

// Clears the break on the cursor's block only.
void RichDoc::removeCurrentPageBreak(QTextCursor &cursor) {
    BuildGuard guard(m_building);
    QTextBlockFormat f = cursor.blockFormat();
    f.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    cursor.setBlockFormat(f);
}

void RichDoc::onContentsChange(int from, int removed, int added) {
    // Deletions alone and edits made by this class are ignored.
    if (m_building || m_restyling || added <= 0)
        return;
    // Changing formats inside the change signal would re-enter the document's
    // own edit; do it right after, as part of the same undo step.
    QPointer<RichDoc> self(this);
    // The QPointer makes sure the queued call does nothing if this object is destroyed before it
    // runs.
    QMetaObject::invokeMethod(this, [self, from, added] {
        if (self)
            self->restyleRange(from, from + added);
    }, Qt::QueuedConnection);
}

void RichDoc::restyleRange(int from, int to) {
    // An untouched empty document has nothing typed to restyle; the editor
    // reports its first layout as a change, and stamping the empty paragraph
    // then would mark a fresh page modified with an undo step.
    if (m_restyling || hasNoItems())
        return;
    // characterCount includes the final paragraph separator, so end is the last real position.
    // Positions are clamped because the document may have changed since the signal: with 11
    // characters, end is 10, and a from of 15 becomes 10.
    const int end = m_doc->characterCount() - 1;
    from = std::clamp(from, 0, std::max(0, end));
    to = std::clamp(to, from, std::max(0, end));
    BuildGuard restyling(m_restyling);
    // Work items hold a character format, so a block fix stores its paragraph number in the
    // paragraph-style property and its page break in the picture property as 0 or 1; the apply
    // loop reads them back the same way.
    struct Restyle { int a, b; QTextCharFormat f; int kind; };  // kind 0 run, 1 empty block, 2 block
    std::vector<Restyle> work;
    for (QTextBlock b = m_doc->findBlock(from); b.isValid() && b.position() <= to; b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        const int para = stampOf(bf, kParaStyleProperty);
        const bool pb = pageBreakOf(bf);
        // A block needs fixing when it has no stamp, its stamp is outside the table, or its format
        // no longer matches the stamped style.
        if (!bf.hasProperty(kParaStyleProperty) || para >= paraStyleCount() ||
            blockFormat(para, pb) != withoutObject(withoutPageMarks(bf))) {
            const int n = findOrAddParaStyle(paraStyleFromFormat(bf));
            QTextCharFormat holder;
            holder.setProperty(kParaStyleProperty, n);
            holder.setProperty(kPictureProperty, int(pb));
            // Page marks are copied so the rebuilt block keeps what holds it with its neighbours,
            // since blockFormat never adds them.
            for (int property : kPageMarks)
                if (bf.hasProperty(property))
                    holder.setProperty(property, bf.property(property));
            work.push_back({b.position(), b.position(), holder, 2});
        }
        if (b.length() == 1) {
            const QTextCharFormat cf = b.charFormat();
            const int n = stampOf(cf, kTextStyleProperty);
            if (!cf.hasProperty(kTextStyleProperty) || n >= textStyleCount() ||
                charFormat(n) != withoutObject(cf))
                work.push_back({b.position(), b.position(),
                                charFormat(findOrAddTextStyle(textStyleFromFormat(cf))), 1});
            continue;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat cf = frag.charFormat();
            const int a = frag.position();
            const int e = frag.position() + frag.length();
            // The max keeps a zero-width range from skipping the fragment at from: with from and
            // to both 7, a fragment at 7 to 9 is checked and one starting at 9 is not.
            if (e <= from || a >= std::max(to, from + 1))
                continue;
            if (cf.isImageFormat()) {
                // A picture registered here is left alone. Any other image is read from the
                // document's resource, either as an image or as raw bytes, and is skipped when
                // neither decodes.
                if (pictureIdOf(cf) >= 0 && m_pictures.contains(pictureIdOf(cf)))
                    continue;
                // A picture pasted from elsewhere: keep it as a JPEG of our own.
                const QTextImageFormat imf = cf.toImageFormat();
                const QVariant res = m_doc->resource(QTextDocument::ImageResource, QUrl(imf.name()));
                QImage img = res.value<QImage>();
                if (img.isNull())
                    img = QImage::fromData(res.toByteArray());
                if (img.isNull())
                    continue;
                QByteArray jpeg;
                QBuffer buf(&jpeg);
                buf.open(QIODevice::WriteOnly);
                // The image is converted to a format without alpha before it is stored as JPEG
                // bytes, while the in-memory Picture keeps the decoded image.
                img.convertToFormat(QImage::Format_RGB32).save(&buf, "JPEG");
                Picture p;
                p.bytes = jpeg;
                p.image = img;
                // The shown size comes from the pasted format when it has one, and from the image
                // otherwise.
                const QSize shown(imf.width() > 0 ? int(imf.width()) : img.width(),
                                  imf.height() > 0 ? int(imf.height()) : img.height());
                const int id = registerPicture(std::move(p));
                work.push_back({a, e, pictureFormat(id, shown), 0});
                continue;
            }
            const int n = stampOf(cf, kTextStyleProperty);
            if (cf.hasProperty(kTextStyleProperty) && n < textStyleCount() && charFormat(n) == cf)
                continue;
            work.push_back({a, e, charFormat(findOrAddTextStyle(textStyleFromFormat(cf))), 0});
        }
    }
    if (!work.empty()) {
        QTextCursor c(m_doc);
        // Joining the previous edit block makes the restyle undo together with the typing or paste
        // that caused it. Only formats change here, so the collected positions stay valid while
        // the work is applied.
        c.joinPreviousEditBlock();
        for (const Restyle &w : work) {
            c.setPosition(w.a);
            if (w.kind == 2) {
                QTextBlockFormat f = blockFormat(w.f.intProperty(kParaStyleProperty),
                                                 w.f.intProperty(kPictureProperty) != 0);
                for (int property : kPageMarks)
                    if (w.f.hasProperty(property))
                        f.setProperty(property, w.f.property(property));
                c.setBlockFormat(f);
            } else if (w.kind == 1) {
                c.setBlockCharFormat(w.f);
            } else {
                c.setPosition(w.b, QTextCursor::KeepAnchor);
                c.setCharFormat(w.f);
            }
        }
        c.endEditBlock();
    }
}

}  // namespace tavrel::sheet
