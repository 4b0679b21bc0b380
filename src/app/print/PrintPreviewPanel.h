#pragma once

#include "app/print/PagePreview.h"
#include "sheet/PageRenderer.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QIcon;
class QLabel;
class QPrinter;
class QTimer;
class QTextDocument;
class QToolButton;

namespace tavrel::platform {
class Dialogs;
}

namespace tavrel::app {

class PrintService;

// The content of the print preview window: the preview of the pages, the
// print, zoom and navigation buttons, the zoom list and the page counter.
// One-column mode shows the Preview document's pages; two-column mode shows
// sheets with two column-pages each and prints them without a dialog.
class PrintPreviewPanel : public QWidget {
    Q_OBJECT
public:
    PrintPreviewPanel(PrintService &printService, platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~PrintPreviewPanel() override;

    static const QStringList kZoomItems;
    static const QString kZoomRangeMessage;
    // The job of every two-column print, the Preview document's and the word sheets'.
    static const QString kTwoColumnJobTitle;

    // Lays a copy of the document out once for the current printer and shows
    // it from its first page; the options' column count sets the mode. Layout
    // errors leave the panel as it was. A long document shows its first page
    // at once and is laid out in the following turns of the event loop; the
    // page count fills in when that is done.
    void showDocument(const QTextDocument &document, const sheet::PageRenderer::Options &options);
    // Shows pages laid out for the current printer already, as far as they
    // are; they may be shared with the print commands, which keep them while
    // their document stays as it was. The options' column count sets the mode.
    void showPages(std::shared_ptr<sheet::PageRenderer> pages);
    // The layout of a long document is still under way: the count is not known.
    bool pageCountPending() const { return m_countPending; }
    // Completes that layout now; nothing that needs the count acts before it.
    // A layout that takes long shows its progress; false when the user
    // cancelled it, and the count is still not known.
    bool finishLayout();

    // Two-column mode is on.
    bool twoColumns() const { return m_twoColumns; }
    // Current page or sheet, from 1.
    int currentPage() const { return m_currentPage; }
    // Pages or sheets of the layout shown; at least 1 once something was shown.
    // Asking while the layout is under way completes it (0 when that was
    // cancelled).
    int pageCount();
    QString counterText() const;
    const sheet::PageRenderer *renderer() const { return m_renderer.get(); }

    // Buttons.
    void print();
    void fitPageWidth();
    void fitFullPage();
    void showFirstPage();
    void showPreviousPage();
    void showNextPage();
    void showLastPage();
    // Applies the zoom list's text: "Page width", "Full page" or a percentage
    // from 10 to 500 ("75" or "75%"); anything else is refused with a message.
    void applyZoom();
    // Prints the sheets of the two-column layout as the job "Word Sheets".
    // Straight to a device printer the user chose in this run, one copy,
    // every sheet; otherwise the print dialog comes first (a cancel prints
    // nothing). Returns the sheets sent.
    int printTwoColumns();

    // The first item equal to s (letter case counts) becomes the zoom list's
    // choice; none leaves no choice. Returns the index or the item count.
    int selectZoomItem(const QString &s);

    // The Print button takes the picture of the window that opened the preview.
    void setPrintIcon(const QIcon &icon);

    PagePreview *preview() const { return m_preview; }
    QComboBox *zoomList() const { return m_zoomList; }
    QLabel *counter() const { return m_counter; }

Q_SIGNALS:
    // One-column Print: the main window prints the live Preview document.
    void printDocumentRequested();
    // Exit.
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCounter(int page, int count);
    void layoutStep();
    void countKnown();
    void leaveZoomList();
    void goToPage(int page);
    void goToSheet(int sheet);
    template <class F> void command(F &&body);

    PrintService &m_service;
    platform::Dialogs &m_dialogs;
    std::shared_ptr<sheet::PageRenderer> m_renderer;
    bool m_twoColumns = false;
    int m_currentPage = 0;
    int m_pageCount = 0;
    bool m_countPending = false;
    QTimer *m_layoutTimer = nullptr;

    PagePreview *m_preview = nullptr;
    QToolButton *m_printButton = nullptr;
    QComboBox *m_zoomList = nullptr;
    QLabel *m_counter = nullptr;
};

}  // namespace tavrel::app
