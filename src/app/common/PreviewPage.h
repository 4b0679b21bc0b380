#pragma once

class QString;

namespace tavrel::sheet {
class RichDoc;
}

namespace tavrel::app {

// The Preview tab's page as a set list uses it: the set list brings the page
// forward, offers its unsaved changes for saving, writes its sheets into the
// page's document and then shows it as a new page. The main window's side
// implements it; the set list knows no more of that window.
class PreviewPage {
public:
    virtual ~PreviewPage() = default;

    // The document the page shows; everything that writes the page goes
    // through it.
    virtual sheet::RichDoc &document() const = 0;
    // Puts the Preview tab in front.
    virtual void bringToFront() = 0;
    // Asks about unsaved changes, as New and Open do. False means the caller
    // must stop: the user cancelled, or the save did not happen.
    virtual bool maybeSave() = 0;
    // The page was just made: it goes by `name`, has no file yet, and its
    // status bar counts `lines`.
    virtual void showNewPage(const QString &name, int lines) = 0;
    // The page's editor stops painting (false) while the page is rebuilt
    // under it, and paints again (true).
    virtual void setPainting(bool on) = 0;
    // The keys go to the page's editor.
    virtual void takeFocus() = 0;
};

}  // namespace tavrel::app
