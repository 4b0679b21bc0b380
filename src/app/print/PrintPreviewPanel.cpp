/*
 * The print preview panel: a toolbar with buttons, an editable zoom list and a page counter above
 * a PagePreview that paints a shared PageRenderer. showDocument or showPages installs a renderer
 * and decides whether its page count is known yet. While it is not, a zero-interval timer calls
 * layoutStep on each turn of the event loop until countKnown fills in the count. Anything that
 * needs the count (print, navigation, pageCount) first calls finishLayout, which completes the
 * layout under a PrintProgress dialog. Button handlers run through command, so each one goes
 * through platform::runCommand with the dialogs and the top-level window.
 */
#include "app/print/PrintPreviewPanel.h"

#include "app/print/PrintProgress.h"
#include "app/print/PrintService.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygonF>
#include <QPixmap>
#include <QIcon>
#include <QPrinter>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel::app {

// The last two items are the same text as kPageWidth and kFullPage, which is how applyZoom and
// selectZoomItem recognise them.
const QStringList PrintPreviewPanel::kZoomItems = {
    QStringLiteral("10%"),  QStringLiteral("25%"),  QStringLiteral("50%"),
    QStringLiteral("75%"),  QStringLiteral("100%"), QStringLiteral("150%"),
    QStringLiteral("200%"), QStringLiteral("Page width"), QStringLiteral("Full page")};
const QString PrintPreviewPanel::kZoomRangeMessage = QStringLiteral("Please enter number from 10 to 500");
const QString PrintPreviewPanel::kTwoColumnJobTitle = QStringLiteral("Word Sheets");

namespace {
const QString kPageWidth = QStringLiteral("Page width");
const QString kFullPage = QStringLiteral("Full page");
// Characters laid out in one turn of the event loop: a few milliseconds'
// work, so the window keeps painting while a long document is laid out.
constexpr int kLayoutStep = 50000;

// A page with an arrow from edge to edge: the page as wide as the view. The
// styles have no such picture; their nearest looks like a toolbar's overflow.
QIcon pageWidthIcon() {
    QIcon icon;
    // Drawn on a 16-unit grid scaled by u: at 24 pixels u is 1.5, so the page is 15 by 19.5
    // pixels, with its corner at 4.5, 2.25.
    for (int side : {16, 24, 32}) {
        QPixmap pm(side, side);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal u = side / 16.0;
        p.setPen(QPen(QColor(0x3a, 0x4a, 0x6b), u));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3 * u, 1.5 * u, 10 * u, 13 * u));
        p.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 1.5 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const qreal y = 8 * u;
        // The arrow runs from 1u to 15u, past the page's edges at 3u and 13u, with a head at each
        // end.
        p.drawLine(QPointF(1 * u, y), QPointF(15 * u, y));
        p.drawPolyline(QPolygonF({QPointF(3.5 * u, y - 2.5 * u), QPointF(1 * u, y), QPointF(3.5 * u, y + 2.5 * u)}));
        p.drawPolyline(QPolygonF({QPointF(12.5 * u, y - 2.5 * u), QPointF(15 * u, y), QPointF(12.5 * u, y + 2.5 * u)}));
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}
}  // namespace

// Every button's handler reaches its member through here rather than being called directly.
template <class F> void PrintPreviewPanel::command(F &&body) {
    platform::runCommand(m_dialogs, window(), std::forward<F>(body));
}

PrintPreviewPanel::PrintPreviewPanel(PrintService &printService, platform::Dialogs &dialogs, QWidget *parent)
    : QWidget(parent), m_service(printService), m_dialogs(dialogs) {
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    auto button = [this, bar](const char *name, const QString &hint, QStyle::StandardPixmap icon,
                              void (PrintPreviewPanel::*handler)()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setIcon(style()->standardIcon(icon));
        b->setAutoRaise(true);
        // The member pointer is captured by value, so the one lambda in the helper serves every
        // button.
        connect(b, &QToolButton::clicked, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
        bar->addWidget(b);
        return b;
    };
    m_printButton =
        button("btnPrint", QStringLiteral("Print file"), QStyle::SP_DialogSaveButton, &PrintPreviewPanel::print);
    // The standard pixmap asked for here is replaced at once by the drawn icon.
    button("btnPageWidth", QStringLiteral("Page width"), QStyle::SP_CustomBase, &PrintPreviewPanel::fitPageWidth)
        ->setIcon(pageWidthIcon());
    button("btnFullPage", QStringLiteral("Full page"), QStyle::SP_TitleBarMaxButton,
           &PrintPreviewPanel::fitFullPage);

    m_zoomList = new QComboBox(this);
    m_zoomList->setObjectName(QStringLiteral("cmb"));
    m_zoomList->setEditable(true);
    // Typed percentages are never added as items, so the list keeps exactly the kZoomItems entries
    // and selectZoomItem's not-found index stays the same.
    m_zoomList->setInsertPolicy(QComboBox::NoInsert);
    m_zoomList->addItems(kZoomItems);
    // Starts at 100%, in step with the custom zoom factor 1.0 given to the preview below.
    m_zoomList->setCurrentIndex(int(kZoomItems.indexOf(QStringLiteral("100%"))));
    m_zoomList->setMinimumContentsLength(10);
    m_zoomList->installEventFilter(this);
    // Both widgets are filtered: key presses reach the line edit, while the focus-out that counts
    // is the combo box's.
    m_zoomList->lineEdit()->installEventFilter(this);
    // Picking an item applies it and moves focus to the preview.
    connect(m_zoomList, &QComboBox::activated, this, [this](int) { leaveZoomList(); });
    bar->addWidget(m_zoomList);

    button("btnFirst", QStringLiteral("First page"), QStyle::SP_MediaSkipBackward, &PrintPreviewPanel::showFirstPage);
    button("btnPrevious", QStringLiteral("Previous page"), QStyle::SP_MediaSeekBackward,
           &PrintPreviewPanel::showPreviousPage);
    button("btnNext", QStringLiteral("Next page"), QStyle::SP_MediaSeekForward, &PrintPreviewPanel::showNextPage);
    button("btnLast", QStringLiteral("Last Page"), QStyle::SP_MediaSkipForward, &PrintPreviewPanel::showLastPage);

    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("PanelCount"));
    m_counter->setFrameShape(QFrame::Panel);
    m_counter->setFrameShadow(QFrame::Sunken);
    m_counter->setMinimumWidth(90);
    m_counter->setAlignment(Qt::AlignCenter);
    bar->addWidget(m_counter);
    bar->addStretch(1);

    auto *exitButton = new QToolButton(this);
    exitButton->setObjectName(QStringLiteral("btnClose"));
    exitButton->setText(QStringLiteral("Exit"));
    exitButton->setToolTip(QStringLiteral("Exit print preview"));
    exitButton->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    exitButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Exit only emits the signal; the owning window decides to close.
    connect(exitButton, &QToolButton::clicked, this, [this] { Q_EMIT closeRequested(); });
    bar->addWidget(exitButton);

    m_preview = new PagePreview(this);
    m_preview->setObjectName(QStringLiteral("rvpp"));
    m_preview->setZoomMode(PagePreview::CustomZoom);
    m_preview->setZoomFactor(1.0);

    m_layoutTimer = new QTimer(this);
    // With interval 0 the timer fires on every turn of the event loop, so the layout advances one
    // step per turn while the window stays responsive.
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, [this] { layoutStep(); });

    auto *top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addLayout(bar);
    top->addWidget(m_preview, 1);
}

PrintPreviewPanel::~PrintPreviewPanel() = default;

void PrintPreviewPanel::setPrintIcon(const QIcon &icon) { m_printButton->setIcon(icon); }

QString PrintPreviewPanel::counterText() const { return m_counter->text(); }

void PrintPreviewPanel::showCounter(int page, int count) {
    m_counter->setText(QStringLiteral("%1 of %2").arg(page).arg(count));
}

void PrintPreviewPanel::showDocument(const QTextDocument &document, const sheet::PageRenderer::Options &options) {
    // The layout runs before showPages, so a throw here leaves the current renderer and counter
    // untouched.
    auto renderer = std::make_shared<sheet::PageRenderer>(document, options);
    renderer->layout(m_service.printer());
    showPages(std::move(renderer));
}

void PrintPreviewPanel::showPages(std::shared_ptr<sheet::PageRenderer> pages) {
    // Stopped before the renderer is swapped, so no pending step runs on a stale layout.
    m_layoutTimer->stop();
    m_renderer = std::move(pages);
    m_twoColumns = m_renderer->options().columns == sheet::PageRenderer::Columns::Two;
    m_currentPage = 1;
    // Counting the pages of a long document means laying all of it out; its
    // first page need not wait for that, nor for any layout past it.
    m_countPending = !m_renderer->layoutComplete() &&
                     (m_renderer->layoutLength() > kLayoutStep || !m_renderer->layoutFurther(kLayoutStep));
    m_pageCount = m_countPending ? 0 : m_renderer->displayCount();
    m_preview->setRenderer(m_renderer.get());
    m_preview->setCurrentPage(1);
    if (m_countPending) {
        m_counter->setText(QStringLiteral("1 of ..."));
        m_layoutTimer->start();
    } else {
        showCounter(m_currentPage, m_pageCount);
    }
}

void PrintPreviewPanel::layoutStep() {
    // The timer keeps firing until the count is no longer pending, the renderer is gone, or
    // layoutFurther reports the end.
    if (!m_countPending || !m_renderer || m_renderer->layoutFurther(kLayoutStep))
        countKnown();
}

bool PrintPreviewPanel::finishLayout() {
    if (!m_countPending)
        return true;
    m_layoutTimer->stop();
    // Without a renderer there is nothing to lay out; countKnown then simply clears the pending
    // state.
    if (m_renderer && !PrintProgress::layOut(*m_renderer, window())) {
        // Cancelled: the rest goes on in the background as before.
        m_layoutTimer->start();
        return false;
    }
    countKnown();
    return true;
}

void PrintPreviewPanel::countKnown() {
    m_layoutTimer->stop();
    // Returns after stopping the timer, so a second call neither repaints nor rewrites the
    // counter.
    if (!m_countPending)
        return;
    m_countPending = false;
    if (!m_renderer)
        return;
    m_pageCount = m_renderer->displayCount();
    // The pages painted so far lack the footer that shows the count.
    m_preview->updatePreview();
    showCounter(m_currentPage, m_pageCount);
}

// Not const because asking can complete the layout; the result is 0 when the user cancels that.
int PrintPreviewPanel::pageCount() {
    finishLayout();
    return m_pageCount;
}

void PrintPreviewPanel::print() {
    if (!finishLayout())
        return;
    if (m_twoColumns)
        printTwoColumns();
    else
        Q_EMIT printDocumentRequested();
}

int PrintPreviewPanel::printTwoColumns() {
    if (!m_renderer || !m_twoColumns || !finishLayout())
        return 0;
    // The current sheet is put back after printing, on both the normal and the exception path.
    const int remembered = m_currentPage;
    QPrinter &printer = m_service.printer();
    // With no dialog needed, every page is printed as one collated copy.
    int from = 1, to = m_renderer->pageCount(), copies = 1;
    bool collate = true;
    if (m_service.needsDialogFirst()) {
        const int sheets = m_renderer->displayCount();
        const auto choice = m_service.runPrintDialog(window(), PrintDialogRequest{1, sheets, 1, sheets});
        // Cancelling the dialog sends nothing and leaves the layout as shown.
        if (!choice)
            return 0;
        if (choice->range == PrintChoice::Range::Pages) {
            from = choice->fromPage;
            to = choice->toPage;
        }
        copies = choice->copies;
        collate = choice->collate;
    }
    // The printer may have been set up differently since the preview was made.
    m_renderer->layout(printer);
    int sent = 0;
    try {
        // If this layout is cancelled, sent stays 0 and the incomplete layout is handled below.
        if (PrintProgress::layOut(*m_renderer, window())) {
            // The label starts at page 0; jobPages then updates the label and maximum as pages are
            // sent.
            PrintProgress progress(window(), PrintProgress::kSendingPage.arg(0).arg(m_renderer->pageCount()),
                                   m_renderer->pageCount());
            sent = sendToPrinter(*m_renderer, printer, kTwoColumnJobTitle, from, to, copies, collate,
                                 progress.jobPages());
        }
    } catch (...) {
        m_currentPage = remembered;
        throw;
    }
    m_currentPage = remembered;
    // The pages shown follow the new layout, painted again as they come into view.
    m_preview->updatePreview();
    if (!m_renderer->layoutComplete()) {
        // Cancelled while laying out for other paper: that goes on in the
        // background, as for a long document just shown.
        m_countPending = true;
        m_currentPage = 1;
        m_preview->setCurrentPage(1);
        m_counter->setText(QStringLiteral("1 of ..."));
        m_layoutTimer->start();
    } else if (m_renderer->displayCount() != m_pageCount) {
        m_pageCount = m_renderer->displayCount();
        m_currentPage = std::min(m_currentPage, m_pageCount);
        m_preview->setCurrentPage(m_currentPage);
        showCounter(m_currentPage, m_pageCount);
    }
    return sent;
}

int PrintPreviewPanel::selectZoomItem(const QString &s) {
    for (int i = 0; i < m_zoomList->count(); ++i) {
        if (m_zoomList->itemText(i) == s) {
            m_zoomList->setCurrentIndex(i);
            return i;
        }
    }
    // Index -1 leaves the list with no current item.
    m_zoomList->setCurrentIndex(-1);
    // The item count serves as the not-found marker.
    return m_zoomList->count();
}

void PrintPreviewPanel::fitPageWidth() {
    m_preview->setZoomMode(PagePreview::FitToWidth);
    selectZoomItem(kPageWidth);
}

void PrintPreviewPanel::fitFullPage() {
    m_preview->setZoomMode(PagePreview::FitInView);
    selectZoomItem(kFullPage);
}

// The text is trimmed and one trailing % is dropped. For example, "75%" becomes 75 and a zoom
// factor of 0.75, while "5" or "abc" shows the range message and leaves the zoom as it was.
void PrintPreviewPanel::applyZoom() {
    const QString text = m_zoomList->currentText().trimmed();
    if (text == kPageWidth) {
        m_preview->setZoomMode(PagePreview::FitToWidth);
        return;
    }
    if (text == kFullPage) {
        m_preview->setZoomMode(PagePreview::FitInView);
        return;
    }
    QString number = text;
    if (number.endsWith(QLatin1Char('%')))
        number.chop(1);
    int percent = 0;
    // A failed parse becomes 0, which falls into the range message below.
    if (!platform::parseInteger(number, &percent))
        percent = 0;
    if (percent < 10 || percent > 500) {
        m_dialogs.messageAt(kZoomRangeMessage, platform::MsgType::Custom, platform::mbOK, platform::thirdOf(window()));
        return;
    }
    m_preview->setZoomMode(PagePreview::CustomZoom);
    m_preview->setZoomFactor(percent / 100.0);
}

void PrintPreviewPanel::leaveZoomList() {
    command([this] { applyZoom(); });
    // Focus goes to the preview even when the zoom was refused.
    m_preview->setFocus(Qt::OtherFocusReason);
}

bool PrintPreviewPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_zoomList || watched == m_zoomList->lineEdit()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                command([this] { applyZoom(); });
                // Consuming Return keeps it from reaching the combo box after the zoom has been
                // applied.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut && watched == m_zoomList) {
            // Only leaving for another control counts, not a popup or a message box.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                leaveZoomList();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PrintPreviewPanel::goToPage(int page) {
    m_preview->setCurrentPage(page);
    // The counter shows the page the preview reports after the move, not the one asked for.
    m_currentPage = m_preview->currentPage();
    showCounter(m_currentPage, m_pageCount);
}

void PrintPreviewPanel::goToSheet(int sheet) {
    // Two-column bounds are kept by the callers; the preview is only told which sheet to show.
    m_currentPage = sheet;
    showCounter(m_currentPage, m_pageCount);
    m_preview->setCurrentPage(m_currentPage);
}

void PrintPreviewPanel::showFirstPage() {
    // Taking focus makes the zoom list, if it held focus, lose it and apply its typed text before
    // the move.
    setFocus();
    if (!finishLayout())
        return;
    if (m_twoColumns)
        goToSheet(1);
    else
        goToPage(1);
}

void PrintPreviewPanel::showPreviousPage() {
    setFocus();
    if (!finishLayout())
        return;
    if (m_twoColumns) {
        // Two-column moves check bounds here; one-column moves ask the preview and read back where
        // it went.
        if (m_currentPage > 1)
            goToSheet(m_currentPage - 1);
    } else {
        goToPage(m_preview->currentPage() - 1);
    }
}

void PrintPreviewPanel::showNextPage() {
    setFocus();
    if (!finishLayout())
        return;
    if (m_twoColumns) {
        if (m_currentPage < m_pageCount)
            goToSheet(m_currentPage + 1);
    } else {
        goToPage(m_preview->currentPage() + 1);
    }
}

void PrintPreviewPanel::showLastPage() {
    setFocus();
    if (!finishLayout())
        return;
    if (m_twoColumns)
        goToSheet(m_pageCount);
    else
        goToPage(m_preview->pageCount());
}

}  // namespace tavrel::app
