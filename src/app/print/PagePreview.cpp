/*
 * Shows the pages of a PageRenderer one under the other in a scroll area. Each page sits in a slot
 * of page height plus kGap, and the page size comes from the paper size and the zoom. paintEvent
 * works out which slots meet the exposed area and draws their images. pageImage renders a page at
 * the current scale into a map by page number, which is capped at kKeptPages. Changes of zoom,
 * renderer or fit-mode size clear that map and reset the scroll ranges. Before each such change,
 * the top page is read so that it can be scrolled back into view afterwards.
 */
#include "app/print/PagePreview.h"

#include "sheet/PageRenderer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace tavrel::app {

namespace {
// Pages kept painted beyond those in view, so scrolling back is instant.
constexpr std::size_t kKeptPages = 12;
}  // namespace

PagePreview::PagePreview(QWidget *parent) : QAbstractScrollArea(parent) {
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

PagePreview::~PagePreview() = default;

void PagePreview::setRenderer(const sheet::PageRenderer *renderer) {
    m_renderer = renderer;
    updatePreview();
}

void PagePreview::updatePreview() {
    m_cache.clear();
    m_painted = 0;
    relayout();
    viewport()->update();
}

int PagePreview::pageCount() const {
    if (!m_renderer || !m_renderer->isLaidOut())
        return 0;
    // Counting the pages lays the whole document out: until someone has,
    // the first page stands alone.
    return m_renderer->layoutComplete() ? m_renderer->displayCount() : 1;
}

qreal PagePreview::paperToScreen() const {
    if (!m_renderer || m_renderer->geometry().dpiX <= 0)
        return 1.0;
    const sheet::DeviceGeometry &g = m_renderer->geometry();
    // Example: a screen of 96 logical dpi and a printer of 600 dpi give 0.16 screen pixels per
    // paper pixel.
    const qreal actualSize = qreal(logicalDpiX()) / g.dpiX;  // zoom 1: the paper's own size
    const QSize room = viewport()->size() - QSize(2 * kGap, 2 * kGap);
    switch (m_mode) {
    case FitToWidth:
        // Example: a viewport 820 pixels wide leaves 800 pixels of room. On paper 4800 pixels
        // wide, that gives a scale of about 0.167. The max(1, …) keeps the scale positive when the
        // viewport is tiny.
        return g.paper.width() > 0 ? std::max(1, room.width()) / qreal(g.paper.width()) : actualSize;
    case FitInView:
        if (g.paper.width() <= 0 || g.paper.height() <= 0)
            return actualSize;
        // Takes the smaller of the two scales, so both the width and the height of the page fit.
        return std::min(std::max(1, room.width()) / qreal(g.paper.width()),
                        std::max(1, room.height()) / qreal(g.paper.height()));
    case CustomZoom:
        break;
    }
    return actualSize * m_factor;
}

qreal PagePreview::zoomFactor() const {
    if (m_mode == CustomZoom || !m_renderer || m_renderer->geometry().dpiX <= 0)
        return m_factor;
    // Turns a fit-mode scale back into a factor relative to actual size: 0.167 * 600 / 96 ≈ 1.04.
    return paperToScreen() * m_renderer->geometry().dpiX / logicalDpiX();
}

void PagePreview::setZoomMode(ZoomMode mode) {
    if (mode == m_mode)
        return;
    // The page is read before the zoom changes, because the new page size would map the old scroll
    // value to a different page.
    const int page = currentPage();
    m_mode = mode;
    m_cache.clear();
    relayout();
    if (page > 0)
        setCurrentPage(page);
    viewport()->update();
}

void PagePreview::setZoomFactor(qreal factor) {
    const int page = currentPage();
    m_factor = factor;
    m_mode = CustomZoom;
    m_cache.clear();
    relayout();
    if (page > 0)
        setCurrentPage(page);
    viewport()->update();
}

QSize PagePreview::pageSize() const {
    if (!m_renderer)
        return {};
    const QSize paper = m_renderer->geometry().paper;
    const qreal s = paperToScreen();
    // Rounds each side and keeps it at least 1 pixel, so the page step used elsewhere never drops
    // to kGap alone.
    return QSize(std::max(1, int(std::lround(paper.width() * s))), std::max(1, int(std::lround(paper.height() * s))));
}

void PagePreview::relayout() {
    const int pages = pageCount();
    const QSize page = pageSize();
    // Example: 3 pages 500 pixels high give 3 * 510 + 10 = 1540 pixels of content.
    const int height = pages > 0 ? pages * (page.height() + kGap) + kGap : 0;
    const int width = pages > 0 ? page.width() + 2 * kGap : 0;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(std::max(1, page.height() / 20));
    // Every page, the last included, can be scrolled to the top.
    const int lastTop = pages > 0 ? (pages - 1) * (page.height() + kGap) : 0;
    // Example: with those 3 pages and a viewport 900 pixels high, height - 900 = 640 but lastTop
    // is 1020, so the range ends at 1020.
    verticalScrollBar()->setRange(0, std::max({0, height - viewport()->height(), lastTop}));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setRange(0, std::max(0, width - viewport()->width()));
}

int PagePreview::currentPage() const {
    const int pages = pageCount();
    if (pages == 0)
        return 0;
    const int step = pageSize().height() + kGap;
    // The page whose slot holds the view's top edge, or the next one when
    // only its gap shows.
    const int page = (verticalScrollBar()->value() + step / 2) / std::max(1, step) + 1;
    return std::clamp(page, 1, pages);
}

void PagePreview::setCurrentPage(int page) {
    if (page < 1 || page > pageCount())
        return;
    const int step = pageSize().height() + kGap;
    // Page p's slot starts kGap below (p - 1) * step, so this leaves the gap showing above the
    // page.
    verticalScrollBar()->setValue((page - 1) * step);
}

const QImage &PagePreview::pageImage(int page) {
    auto found = m_cache.find(page);
    if (found != m_cache.end())
        return found->second;
    // Forget the pages farthest from this one.
    while (m_cache.size() >= kKeptPages) {
        auto first = m_cache.begin(), last = std::prev(m_cache.end());
        // When both ends are equally far, the last one is dropped.
        m_cache.erase(std::abs(first->first - page) > std::abs(last->first - page) ? first : last);
    }
    const QSize size = pageSize();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image claims the printer's resolution, so fonts and the footer are
    // measured as on paper; the painter then shrinks paper pixels to screen ones.
    const sheet::DeviceGeometry &g = m_renderer->geometry();
    const qreal s = paperToScreen();
    // Converts dots per inch to dots per metre: 600 / 0.0254 ≈ 23622.
    image.setDotsPerMeterX(int(std::lround(g.dpiX / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(g.dpiY / 0.0254)));
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(s, s);
        // The last argument tells the renderer whether the full page count is known yet.
        m_renderer->paintPage(painter, page, m_renderer->layoutComplete());
    }
    ++m_painted;
    // The reference stays valid until that entry is dropped, which a later call for another page
    // can do.
    return m_cache.emplace(page, std::move(image)).first->second;
}

void PagePreview::paintEvent(QPaintEvent *event) {
    QPainter painter(viewport());
    const int pages = pageCount();
    if (pages == 0)
        return;
    const QSize page = pageSize();
    const int step = page.height() + kGap;
    const int top = verticalScrollBar()->value();
    const int contentWidth = page.width() + 2 * kGap;
    // Centres the page when the content is narrower than the viewport; otherwise it starts kGap
    // from the left, moved by the horizontal scroll.
    const int x = (contentWidth < viewport()->width() ? (viewport()->width() - page.width()) / 2 : kGap) -
                  horizontalScrollBar()->value();
    const QRect exposed = event->rect();
    // Example: with a step of 510, a scroll value of 1000 and an exposed area from 0 to 599, pages
    // 2 to 4 are candidates, clamped to the page count.
    const int first = std::max(1, (top + exposed.top() - kGap) / step + 1);
    const int last = std::min(pages, (top + exposed.bottom()) / step + 1);
    for (int p = first; p <= last; ++p) {
        const QRect slot(x, kGap + (p - 1) * step - top, page.width(), page.height());
        if (!slot.intersects(exposed))
            continue;
        // A translucent shadow 3 pixels down and to the right, drawn first so that the page covers
        // all of it but its lower and right edges.
        painter.fillRect(slot.translated(3, 3), QColor(0, 0, 0, 60));
        painter.drawImage(slot.topLeft(), pageImage(p));
    }
}

void PagePreview::resizeEvent(QResizeEvent *event) {
    QAbstractScrollArea::resizeEvent(event);
    const int page = currentPage();
    // In CustomZoom the page size does not depend on the viewport, so the kept images and the
    // scroll position stay as they are.
    if (m_mode != CustomZoom)
        m_cache.clear();
    relayout();
    if (page > 0 && m_mode != CustomZoom)
        setCurrentPage(page);
}

// paintEvent places the pages from the scroll bars' values, so any scroll simply repaints the
// whole viewport.
void PagePreview::scrollContentsBy(int, int) { viewport()->update(); }

}  // namespace tavrel::app
