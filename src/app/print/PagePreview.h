#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <map>

namespace tavrel::sheet {
class PageRenderer;
}

namespace tavrel::app {

// The pages of a laid-out renderer one under the other, as the paper will
// show them. A page is painted when it comes into view, at the zoom it is
// seen at, and kept while it stays near; however long the document, showing
// it costs the pages in view.
class PagePreview : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum ZoomMode { CustomZoom, FitToWidth, FitInView };

    explicit PagePreview(QWidget *parent = nullptr);
    ~PagePreview() override;

    // The pages to show (nullptr: none); the renderer must stay alive while shown.
    void setRenderer(const sheet::PageRenderer *renderer);
    // The pages changed (a new layout, or its count now known): forget what
    // was painted.
    void updatePreview();

    // The renderer's pages once its layout is complete; before that only the
    // first, painted without the footer that needs the count.
    int pageCount() const;
    // The page at the top of the view, from 1 (0 with no pages).
    int currentPage() const;
    // Scrolls page `page` to the top; a page outside 1..pageCount() is ignored.
    void setCurrentPage(int page);

    ZoomMode zoomMode() const { return m_mode; }
    void setZoomMode(ZoomMode mode);
    // 1 is the paper's own size on this screen; in the fit modes, what fits.
    qreal zoomFactor() const;
    void setZoomFactor(qreal factor);

    // Pages painted since the last updatePreview(), for the curious.
    int pagesPainted() const { return m_painted; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    static constexpr int kGap = 10;  // around and between pages, in screen pixels
    QSize pageSize() const;          // one page on screen at the current zoom
    qreal paperToScreen() const;     // paper pixels to screen pixels
    void relayout();
    const QImage &pageImage(int page);

    const sheet::PageRenderer *m_renderer = nullptr;
    ZoomMode m_mode = CustomZoom;
    qreal m_factor = 1.0;
    std::map<int, QImage> m_cache;  // by page, at the current zoom
    int m_painted = 0;
};

}  // namespace tavrel::app
