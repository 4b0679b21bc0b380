#pragma once

#include "sheet/PageRenderer.h"

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QTextDocument;

namespace tavrel::sheet {

// The sheets lately printed or previewed, laid out for the printer. Print,
// Print Preview and the two-column print of a sheet that has not changed
// since, on a printer set up as it was, take the pages laid out already
// instead of laying the sheet out again: a long sheet costs its layout once.
class PageLayouts {
public:
    PageLayouts();
    ~PageLayouts();
    PageLayouts(const PageLayouts &) = delete;
    PageLayouts &operator=(const PageLayouts &) = delete;

    // The pages of `document` with these options, laid out for the printer
    // as it is set up now; as far as they have been asked for, since a
    // layout goes on as its pages are wanted.
    std::shared_ptr<PageRenderer> pagesFor(const QTextDocument &document, const PageRenderer::Options &options,
                                           QPagedPaintDevice &printer);
    // How many layouts were begun from the start of a sheet.
    int layoutsBegun() const { return m_begun; }

private:
    struct Kept;
    std::vector<std::unique_ptr<Kept>> m_kept;  // the one used last at the end
    int m_begun = 0;
};

}  // namespace tavrel::sheet
