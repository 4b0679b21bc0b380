#include "sheet/PageRenderer.h"

#include "platform/Error.h"
#include "platform/TextFields.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "sheet/ChordPairs.h"
#include "sheet/ScriptFallback.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <cmath>

namespace tavrel::sheet {

namespace keys = settings::keys;
namespace format = settings::format;

namespace {

// [AllowLS] NoFoot, in spite of its name, puts the footer on. The one-column
// page takes every text but "0" as on, the two-column one (and the settings
// dialog) only "1"; each keeps its own rule.
const settings::Setting<bool> kFooterOnOneColumn(keys::section::AllowLS, keys::allowLS::NoFoot, false,
                                                 format::AllButZeroIsOn);
const settings::Setting<bool> kFooterOnTwoColumns(keys::section::AllowLS, keys::allowLS::NoFoot, false,
                                                  format::OneIsOn);
const settings::Setting<QString> kWordSheetHeader(keys::section::WordSheets, keys::wordSheets::Header,
                                                  QStringLiteral("0"), format::Text);

}  // namespace

namespace {

// Footer and header offsets are in points, so they keep their place and
// proportions on paper whatever the printer's resolution.
constexpr qreal kPenPt = 0.96;               // the rules' thickness
constexpr qreal kFooterTextGapPt = 3.84;     // one column: text below the print area
constexpr qreal kFooterRuleGapPt = 1.92;     // one column: rule between area and text
constexpr qreal kSheetFooterTextGapPt = 7.68; // two columns: text below the print area
constexpr qreal kSheetFooterRuleRisePt = 1.44; // two columns: rule's middle above the area's bottom
// Two columns draw their rules inside the print area; the column pages leave
// them this much room, so no line of text touches a rule.
constexpr qreal kRuleClearancePt = 2.0;
// The header's text stands just above its rule, which runs along the top of
// the print area. Fixing both keeps the header in one place on every sheet,
// on screen and on paper, whatever the painter drew before.
constexpr qreal kHeaderTextGapPt = 2.0;

const QString kProgramTitle = QStringLiteral("Tavrel");

QFont footerFont() {
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(10);
    f.setBold(true);
    f.setItalic(true);
    return f;
}

QPen rulePen(int width) {
    QPen pen(Qt::black);
    pen.setWidth(std::max(1, width));
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QFont headerFont(int pointSize) {
    QFont f(QStringLiteral("Arial"));
    if (pointSize > 0)
        f.setPointSize(pointSize);
    f.setBold(true);
    return f;
}

// Text is placed by its top-left corner, like the footers always were.
void drawTextAt(QPainter &painter, int x, int top, const QString &text) {
    const QFont font(painter.font(), painter.device());
    const QFontMetrics fm(font, painter.device());
    const QList<QTextLayout::FormatRange> fallback = ScriptFallback::formats(font, text);
    if (fallback.isEmpty()) {
        painter.drawText(QPoint(x, top + fm.ascent()), text);
        return;
    }
    // Letters the font lacks (a name in another script) in a face that has
    // them, on the same baseline.
    QTextLayout layout(text, font, painter.device());
    QTextOption option;
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    layout.setFormats(fallback);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    layout.draw(&painter, QPointF(x, top + fm.ascent() - line.ascent()));
}

// The document's name as the footer's text starts with it: a name in a
// right-to-left script keeps to itself, so the page count after it still
// reads left to right ("<name> - 1 of 2", not "of 2 1 - <name>").
QString footerName(const QString &name) {
    if (name.isEmpty())
        return name;
    return QChar(0x2068) + name + QChar(0x2069);  // first strong isolate .. pop directional isolate
}

// The document measures indents and the space around paragraphs in screen
// pixels, 96 to the inch, as its files do; laid out for a device, the copy
// measures everything in the device's pixels. Fonts and pictures follow the
// device on their own; the paragraphs' lengths are set in its pixels here,
// or an indent would shrink on paper by the printer's resolution, and a
// chord line indented alone would stand off the syllables below it.
void setLengthsFor(QTextDocument &doc, const DeviceGeometry &device) {
    const qreal x = device.dpiX / 96.0;
    const qreal y = device.dpiY / 96.0;
    if (qFuzzyCompare(x, 1.0) && qFuzzyCompare(y, 1.0))
        return;
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat f = b.blockFormat();
        if (f.leftMargin() == 0 && f.rightMargin() == 0 && f.textIndent() == 0 && f.topMargin() == 0 &&
            f.bottomMargin() == 0)
            continue;
        f.setLeftMargin(f.leftMargin() * x);
        f.setRightMargin(f.rightMargin() * x);
        f.setTextIndent(f.textIndent() * x);
        f.setTopMargin(f.topMargin() * y);
        f.setBottomMargin(f.bottomMargin() * y);
        QTextCursor(b).setBlockFormat(f);
    }
    edit.endEditBlock();
}

int textWidth(const QPainter &painter, const QString &text) {
    return QFontMetrics(painter.font(), painter.device()).horizontalAdvance(text);
}

}  // namespace

int mmToDevice(int mm, int dpi) {
    // mm * dpi / 25.4, rounded half away from zero like MulDiv.
    const long long num = static_cast<long long>(mm) * 5 * dpi;
    const long long half = 127 / 2;
    return static_cast<int>(num >= 0 ? (num + half) / 127 : (num - half) / 127);
}

int twoColumnWidth(int printAreaWidth) { return printAreaWidth * 5 / 11; }

DeviceGeometry DeviceGeometry::of(const QPagedPaintDevice &device) {
    DeviceGeometry g;
    // A printer reports its resolution as its logical one.
    const int res = device.logicalDpiX();
    g.dpiX = res;
    g.dpiY = res;
    QPageLayout layout = device.pageLayout();
    g.paper = layout.fullRectPixels(res).size();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF m = layout.minimumMargins();
    auto px = [res](qreal pt) { return static_cast<int>(std::lround(pt * res / 72.0)); };
    g.unprintable = QMargins(px(m.left()), px(m.top()), px(m.right()), px(m.bottom()));
    return g;
}

QRect DeviceGeometry::printArea(const MarginsMm &mm) const {
    const int left = std::max(unprintable.left(), mmToDevice(mm.left, dpiX));
    const int right = std::max(unprintable.right(), mmToDevice(mm.right, dpiX));
    const int top = std::max(unprintable.top(), mmToDevice(mm.top, dpiY));
    const int bottom = std::max(unprintable.bottom(), mmToDevice(mm.bottom, dpiY));
    return QRect(left, top, std::max(0, paper.width() - left - right),
                 std::max(0, paper.height() - top - bottom));
}

PageRenderer::Options PageRenderer::oneColumn(const settings::SettingsStore &ini, const MarginsMm &margins,
                                              const QString &documentName) {
    Options o;
    o.columns = Columns::One;
    o.margins = margins;
    o.footer = kFooterOnOneColumn.get(ini);
    o.documentName = documentName;
    return o;
}

PageRenderer::Options PageRenderer::twoColumnsWithFooter(const settings::SettingsStore &ini,
                                                         const QString &documentName) {
    Options o;
    o.columns = Columns::Two;
    o.margins = twoColumnMargins();
    o.footer = kFooterOnTwoColumns.get(ini);
    o.documentName = documentName;
    return o;
}

PageRenderer::Options PageRenderer::twoColumnsWithHeader(const settings::SettingsStore &ini) {
    Options o;
    o.columns = Columns::Two;
    o.margins = twoColumnMargins();
    o.header = true;
    o.headerText = kWordSheetHeader.get(ini);
    o.headerPointSize = settings::shared::WordSheetFontSize.get(ini);
    return o;
}

PageRenderer::PageRenderer(const QTextDocument &document, Options options)
    : m_options(std::move(options)), m_document(printCopy(document)), m_empty(document.isEmpty()) {}

QTextDocument *PageRenderer::printCopy(const QTextDocument &document) {
    // Copying a long document costs about what laying it out does: it is
    // copied once, and the edits made for one paper are undone for another.
    QTextDocument *copy = document.clone();
    // The sheet's own margins place the text; the document adds none.
    copy->setDocumentMargin(0);
    ScriptFallback::watch(*copy);
    copy->setUndoRedoEnabled(true);
    copy->clearUndoRedoStacks();  // the copy as made is where undoing stops
    return copy;
}

void PageRenderer::undoPaperEdits() {
    // Without a page size nothing is laid out while the edits are undone.
    m_document->setPageSize(QSizeF(0, 0));
    for (int guard = m_document->availableUndoSteps(); guard > 0 && m_document->isUndoAvailable(); --guard)
        m_document->undo();
    m_document->clearUndoRedoStacks();
    // Hiding a paragraph is no edit the history keeps.
    for (QTextBlock b = m_document->begin(); b.isValid(); b = b.next())
        if (!b.isVisible())
            b.setVisible(true);
}

PageRenderer::~PageRenderer() = default;

DeviceGeometry PageRenderer::paperOf(QPagedPaintDevice &printer) {
    QPageLayout full = printer.pageLayout();
    if (full.mode() != QPageLayout::FullPageMode) {
        full.setMode(QPageLayout::FullPageMode);
        printer.setPageLayout(full);
    }
    return DeviceGeometry::of(printer);
}

void PageRenderer::layout(QPagedPaintDevice &printer) {
    // Our coordinates start at the paper's corner, whatever the printer's
    // own margins are.
    const DeviceGeometry geometry = paperOf(printer);
    layout(&printer, geometry);
}

void PageRenderer::layout(QPaintDevice *device, const DeviceGeometry &geometry) {
    // Laying a document out is the costly part of printing: the same device
    // set up the same way (a print dialog that changed nothing) keeps the pages.
    if (laidOutFor(device, geometry))
        return;
    m_device = device;
    m_geometry = geometry;
    const bool two = m_options.columns == Columns::Two;
    m_area = geometry.printArea(m_options.margins);
    m_bodyTop = m_area.top();
    int bodyBottom = m_area.top() + m_area.height();
    if (two && (m_options.header || m_options.footer))
        placeSheetBands(device, bodyBottom);
    m_docPage = QSize(two ? twoColumnWidth(m_area.width()) : m_area.width(), std::max(0, bodyBottom - m_bodyTop));
    // Keeping pairs together cuts and breaks the copy for one page size; a
    // layout for another starts again from the document as it was given, so
    // every layout is the one a fresh print for that paper would make.
    m_pairs.reset();
    if (m_laidOut)
        undoPaperEdits();
    // The paragraphs' lengths are set for the device before anything is laid out.
    m_document->setPageSize(QSizeF(0, 0));
    setLengthsFor(*m_document, geometry);
    m_document->documentLayout()->setPaintDevice(device);
    // A finite page height makes the layout paginate: lines and pictures that
    // would cross a page's bottom move to the next page, and a paragraph that
    // asks for a break before it starts one.
    m_document->setPageSize(QSizeF(std::max(1, m_docPage.width()), std::max(1, m_docPage.height())));
    // On any page a chord line stays with its lyric line: a pair that would
    // straddle a page's bottom starts the next page, and one wider than the
    // page is cut into pairs rather than wrapped apart. That is done page by
    // page, as the layout goes on.
    m_pairs = std::make_unique<ChordPairKeeper>(*m_document);
    m_laidOut = true;
    m_complete = false;
    m_layoutFront = 0;
}

bool PageRenderer::layoutFurther(int characters) {
    if (!m_laidOut || m_complete)
        return true;
    const int end = m_pairs->length() - 1;
    m_layoutFront = int(std::min<qint64>(end, qint64(m_layoutFront) + std::max(1, characters)));
    if (m_layoutFront >= end) {
        layoutPageCount(); // the rest, and the mark that it is done
        return true;
    }
    m_pairs->settleBefore(m_layoutFront);
    return false;
}

int PageRenderer::layoutLength() const { return m_pairs ? m_pairs->length() : 0; }

int PageRenderer::pointsToDevice(qreal points) const {
    return static_cast<int>(std::lround(points * m_geometry.dpiY / 72.0));
}

int PageRenderer::ruleWidth() const { return std::max(1, pointsToDevice(kPenPt)); }

void PageRenderer::placeSheetBands(const QPaintDevice *device, int &bodyBottom) {
    const int pen = ruleWidth();
    const int clearance = pointsToDevice(kRuleClearancePt);
    const int t = m_area.top();
    const int b = m_area.top() + m_area.height();
    if (m_options.header) {
        // The text stands in the top margin; where the printer cannot reach
        // that high, header and rule move down and the columns with them.
        const int h = QFontMetrics(headerFont(m_options.headerPointSize), device).height();
        const int textTop = t - pointsToDevice(kHeaderTextGapPt) - h;
        const int shift = std::max(0, m_geometry.unprintable.top() - textTop);
        m_sheetTextTop = textTop + shift;
        m_sheetRuleTop = t + shift;
        m_bodyTop = m_sheetRuleTop + pen + clearance;
    } else {
        // Likewise the footer's text moves up rather than off the paper.
        const int h = QFontMetrics(footerFont(), device).height();
        const int textTop = b + pointsToDevice(kSheetFooterTextGapPt);
        const int printableBottom = m_geometry.paper.height() - m_geometry.unprintable.bottom();
        const int shift = std::max(0, textTop + h - printableBottom);
        m_sheetTextTop = textTop - shift;
        m_sheetRuleTop = b - pointsToDevice(kSheetFooterRuleRisePt) - pen / 2 - shift;
        bodyBottom = m_sheetRuleTop - clearance;
    }
}

bool PageRenderer::documentEmpty() const { return m_empty; }

int PageRenderer::layoutPageCount() const {
    if (!m_laidOut || documentEmpty()) {
        m_complete = m_laidOut;
        return 0;
    }
    m_pairs->settleAll();
    const int pages = m_document->pageCount();
    m_complete = true;
    return pages;
}

int PageRenderer::pageCount() const {
    const int pages = layoutPageCount();
    return m_options.columns == Columns::Two ? (pages + 1) / 2 : pages;
}

int PageRenderer::columnWidth() const {
    return m_options.columns == Columns::Two ? m_docPage.width() : m_area.width();
}

QTextBlock PageRenderer::runOnBlock(qreal pageTop) const {
    // Found by position: the layout knows where its blocks are, so a page far
    // into a long document costs what the first one does.
    QAbstractTextDocumentLayout *docLayout = m_document->documentLayout();
    const int position = docLayout->hitTest(QPointF(0, pageTop), Qt::FuzzyHit);
    if (position < 0)
        return {};
    const QTextBlock hit = m_document->findBlock(position);
    // The hit, or a neighbour when it lands on a block's edge.
    for (const QTextBlock &block : {hit, hit.previous(), hit.next()}) {
        if (!block.isValid() || m_document->frameAt(block.position()) != m_document->rootFrame())
            continue; // a table or frame: drawn by the layout
        const QRectF r = docLayout->blockBoundingRect(block);
        const QTextLayout *tl = block.layout();
        if (r.top() < pageTop && r.bottom() > pageTop && tl && tl->lineCount() > 0 &&
            tl->position().y() + tl->lineAt(0).y() < pageTop)
            return block;
    }
    return {};
}

void PageRenderer::paintDocumentPage(QPainter &painter, int layoutPage, QPoint topLeft) const {
    // Before the layout is complete, a page past the end finds nothing to draw.
    if (layoutPage < 1 || (m_complete && layoutPage > layoutPageCount()))
        return;
    const int h = m_docPage.height();
    // Every pair that starts on this page or before stands where it stays.
    m_pairs->settleAbove(qreal(layoutPage) * h);
    const QRectF view(0, qreal(layoutPage - 1) * h, m_docPage.width(), h);
    QAbstractTextDocumentLayout *docLayout = m_document->documentLayout();

    // A paragraph that runs on from the previous page: Qt's text layout would
    // draw its last line above the page too (hidden by the clip, but still in
    // the printed file's text). We draw its lines on this page ourselves and
    // let the layout draw only what follows it.
    QTextBlock runOn = runOnBlock(view.top());

    painter.save();
    painter.translate(topLeft);
    painter.setClipRect(QRectF(QPointF(0, 0), view.size()));
    painter.translate(0, -view.top());
    qreal drawFrom = view.top();
    if (runOn.isValid()) {
        const QRectF r = docLayout->blockBoundingRect(runOn);
        const QTextLayout *tl = runOn.layout();
        const QBrush background = runOn.blockFormat().background();
        if (background.style() != Qt::NoBrush)
            painter.fillRect(QRectF(r.left(), view.top(), r.width(), std::min(r.bottom(), view.bottom()) - view.top()),
                             background);
        painter.setPen(Qt::black);
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine line = tl->lineAt(i);
            const qreal y = tl->position().y() + line.y();
            if (y >= view.top() - 0.5 && y < view.bottom() - 0.5)
                line.draw(&painter, tl->position());
        }
        drawFrom = r.bottom() + 0.5;
    }
    // Lines that start exactly on the page's bottom edge belong to the next
    // page; a clip one pixel inside keeps the layout from drawing them here.
    if (drawFrom < view.bottom() - 1) {
        QAbstractTextDocumentLayout::PaintContext ctx;
        ctx.clip = QRectF(view.left(), std::max(drawFrom, view.top() + 1), view.width(),
                          view.bottom() - 1 - std::max(drawFrom, view.top() + 1));
        ctx.palette.setColor(QPalette::Text, Qt::black);
        docLayout->draw(&painter, ctx);
    }
    painter.restore();
}

void PageRenderer::paintPage(QPainter &painter, int pageNo, bool countKnown) const {
    if (!m_laidOut)
        return;
    painter.save();
    if (m_options.columns == Columns::One) {
        paintDocumentPage(painter, pageNo, m_area.topLeft());
        if (m_options.footer && countKnown)
            paintOneColumnFooter(painter, pageNo);
    } else {
        const int c = m_docPage.width();
        const int k = 2 * pageNo - 1;
        paintDocumentPage(painter, k, QPoint(m_area.left(), m_bodyTop));
        paintDocumentPage(painter, k + 1, QPoint(m_area.left() + m_area.width() - c, m_bodyTop));
        if (m_options.header)
            paintHeader(painter);
        else if (m_options.footer && countKnown)
            paintTwoColumnFooter(painter, pageNo);
    }
    painter.restore();
}

void PageRenderer::drawRule(QPainter &painter, int top) const {
    const int pen = ruleWidth();
    const int l = m_area.left();
    const int r = m_area.left() + m_area.width();
    const qreal y = top + pen / 2.0;
    painter.setPen(rulePen(pen));
    painter.drawLine(QLineF(r, y, l, y));
}

void PageRenderer::paintOneColumnFooter(QPainter &painter, int pageNo) const {
    const int l = m_area.left();
    const int r = m_area.left() + m_area.width();
    const int b = m_area.top() + m_area.height();
    painter.setFont(footerFont());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setLayoutDirection(Qt::LeftToRight);
    const QString left = footerName(m_options.documentName) + QStringLiteral(" - ") +
                         QStringLiteral("%1 of %2").arg(pageNo).arg(displayCount());
    const int textTop = b + pointsToDevice(kFooterTextGapPt);
    drawTextAt(painter, l, textTop, left);
    drawTextAt(painter, r - textWidth(painter, kProgramTitle), textTop, kProgramTitle);
    const int pen = ruleWidth();
    drawRule(painter, b + pointsToDevice(kFooterRuleGapPt) - pen / 2);
}

void PageRenderer::paintTwoColumnFooter(QPainter &painter, int sheetNo) const {
    const int l = m_area.left();
    const int r = m_area.left() + m_area.width();
    painter.setFont(footerFont());
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setLayoutDirection(Qt::LeftToRight);
    const QString left = footerName(m_options.documentName) + QStringLiteral(" - ") + QStringLiteral("Pg No: ") +
                         QString::number(sheetNo) + QStringLiteral(" of ") + QString::number(displayCount());
    drawTextAt(painter, l, m_sheetTextTop, left);
    drawTextAt(painter, r - textWidth(painter, kProgramTitle), m_sheetTextTop, kProgramTitle);
    drawRule(painter, m_sheetRuleTop);
}

void PageRenderer::paintHeader(QPainter &painter) const {
    const int l = m_area.left();
    const int r = m_area.left() + m_area.width();
    const QFont f = headerFont(m_options.headerPointSize);
    painter.setFont(f);
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::TransparentMode);
    const QFontMetrics fm(f, painter.device());
    const QString &text = m_options.headerText;
    const int x = (l + r - fm.horizontalAdvance(text)) / 2;
    drawTextAt(painter, x, m_sheetTextTop, text);
    drawRule(painter, m_sheetRuleTop);
}

}  // namespace tavrel::sheet
