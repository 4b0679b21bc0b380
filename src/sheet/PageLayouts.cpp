#include "sheet/PageLayouts.h"

#include <QFont>
#include <QObject>
#include <QPagedPaintDevice>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

namespace tavrel::sheet {

namespace {

// A sheet, an options set and a paper each: the one-column and two-column
// prints of the Preview and a word sheet stay laid out side by side.
constexpr std::size_t kKept = 3;

// What a document holds for its pages besides its text and formats; a change
// of it tells no one, unlike an edit.
struct Look {
    QFont font;
    Qt::Alignment alignment;
    QTextOption::WrapMode wrap = QTextOption::WordWrap;
    QTextOption::Flags flags;
    qreal tabStop = 0;
    bool designMetrics = false;
    qreal indentWidth = 0;
    QString styleSheet;
    QTextFrameFormat frame;

    static Look of(const QTextDocument &doc) {
        const QTextOption option = doc.defaultTextOption();
        return {doc.defaultFont(),     option.alignment(),  option.wrapMode(),        option.flags(),
                option.tabStopDistance(), option.useDesignMetrics(), doc.indentWidth(), doc.defaultStyleSheet(),
                doc.rootFrame()->frameFormat()};
    }
    bool operator==(const Look &o) const {
        return font == o.font && alignment == o.alignment && wrap == o.wrap && flags == o.flags &&
               tabStop == o.tabStop && designMetrics == o.designMetrics && indentWidth == o.indentWidth &&
               styleSheet == o.styleSheet && frame == o.frame;
    }
};

}  // namespace

struct PageLayouts::Kept {
    const QTextDocument *document = nullptr;
    Look look;
    std::shared_ptr<PageRenderer> pages;
    // Set once the document changes or goes: its pages are then out of date.
    std::shared_ptr<bool> stale = std::make_shared<bool>(false);
    QMetaObject::Connection edited, gone;

    ~Kept() {
        QObject::disconnect(edited);
        QObject::disconnect(gone);
    }
};

PageLayouts::PageLayouts() = default;
PageLayouts::~PageLayouts() = default;

std::shared_ptr<PageRenderer> PageLayouts::pagesFor(const QTextDocument &document,
                                                    const PageRenderer::Options &options,
                                                    QPagedPaintDevice &printer) {
    const DeviceGeometry paper = PageRenderer::paperOf(printer);
    const Look look = Look::of(document);
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        Kept &kept = **it;
        if (*kept.stale) {
            it = m_kept.erase(it);
            continue;
        }
        if (kept.document == &document && kept.look == look && kept.pages->options() == options &&
            kept.pages->laidOutFor(&printer, paper)) {
            std::unique_ptr<Kept> used = std::move(*it);
            m_kept.erase(it);
            m_kept.push_back(std::move(used));
            return m_kept.back()->pages;
        }
        ++it;
    }
    auto kept = std::make_unique<Kept>();
    kept->document = &document;
    kept->look = look;
    kept->pages = std::make_shared<PageRenderer>(document, options);
    kept->pages->layout(&printer, paper);
    ++m_begun;
    const std::shared_ptr<bool> stale = kept->stale;
    kept->edited = QObject::connect(&document, &QTextDocument::contentsChanged, [stale] { *stale = true; });
    kept->gone = QObject::connect(&document, &QObject::destroyed, [stale] { *stale = true; });
    if (m_kept.size() >= kKept)
        m_kept.erase(m_kept.begin());
    m_kept.push_back(std::move(kept));
    return m_kept.back()->pages;
}

}  // namespace tavrel::sheet
