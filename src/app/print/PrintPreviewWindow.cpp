#include "app/print/PrintPreviewWindow.h"

#include "app/print/PrintPreviewPanel.h"

#include <QVBoxLayout>

namespace tavrel::app {

namespace {
// Its place, which only this window reads and writes.
const QString kPlaceSection = QStringLiteral("PrintPreview");
}  // namespace


PrintPreviewWindow::PrintPreviewWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Print Preview"), SavedPlace{kPlaceSection, false, true, true, true}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("PreviewPrint"));
    // As the Exit button does.
    setClosesOnEscape(true);
    // The size the shipped settings give it, kept when they give none it can take.
    resize(900, 700);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

app::PrintPreviewPanel *PrintPreviewWindow::panel() const { return m_panel.data(); }

void PrintPreviewWindow::attachPrinting(app::PrintService &service) {
    if (m_panel && m_service == &service)
        return;
    detachPrinting();
    m_service = &service;
    m_panel = new app::PrintPreviewPanel(service, dialogs(), this);
    m_panel->setObjectName(QStringLiteral("PrintPreviewPanel"));
    layout()->addWidget(m_panel);
    connect(m_panel, &app::PrintPreviewPanel::printDocumentRequested, this,
            &PrintPreviewWindow::printDocumentRequested);
    connect(m_panel, &app::PrintPreviewPanel::closeRequested, this, &QWidget::close);
}

void PrintPreviewWindow::detachPrinting() {
    // The preview paints through the service's printer; it must not outlive it.
    delete m_panel.data();
    m_panel = nullptr;
    m_service = nullptr;
}

bool PrintPreviewWindow::twoColumns() const { return m_panel && m_panel->twoColumns(); }
int PrintPreviewWindow::currentPage() const { return m_panel ? m_panel->currentPage() : 0; }
int PrintPreviewWindow::pageCount() const { return m_panel ? m_panel->pageCount() : 0; }

void PrintPreviewWindow::showPreview() {
    show();
    raise();
    activateWindow();
}

}  // namespace tavrel::app
