/*
 * Builds the print-preview tool window and swaps a PrintPreviewPanel in and out of its zero-margin
 * vertical layout. attachPrinting creates a panel bound to one PrintService and forwards the
 * panel's lyrics-print and close requests to this window. detachPrinting deletes the panel and
 * forgets the service, so the panel never outlives the printer it paints through. While no panel
 * is attached, the page queries answer false or 0.
 */
#include "frmPreviewPrint.h"

#include "sheet/PrintPreviewPanel.h"

#include <QVBoxLayout>

namespace tavrel::app {

TPreviewPrint *PreviewPrint = nullptr;

TPreviewPrint::TPreviewPrint(settings::TIniSave &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Print Preview"), SavedPlace{QStringLiteral("PrintPreview"), false, true, true, true}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("PreviewPrint"));
    // As the Exit button does.
    setClosesOnEscape(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

TPreviewPrint::~TPreviewPrint() = default;

sheet::PrintPreviewPanel *TPreviewPrint::panel() const { return m_panel.data(); }

void TPreviewPrint::attachPrinting(sheet::PrintService &service) {
    // Attaching the same service again keeps the current panel, while a different service replaces
    // it.
    if (m_panel && m_service == &service)
        return;
    detachPrinting();
    m_service = &service;
    m_panel = new sheet::PrintPreviewPanel(service, dialogs(), this);
    m_panel->setObjectName(QStringLiteral("PrintPreviewPanel"));
    layout()->addWidget(m_panel);
    connect(m_panel, &sheet::PrintPreviewPanel::printLyricsRequested, this, &TPreviewPrint::printLyricsRequested);
    connect(m_panel, &sheet::PrintPreviewPanel::closeRequested, this, &QWidget::close);
}

void TPreviewPrint::detachPrinting() {
    // The preview paints through the service's printer; it must not outlive it.
    delete m_panel.data();
    m_panel = nullptr;
    m_service = nullptr;
}

bool TPreviewPrint::WordSheets() const { return m_panel && m_panel->WordSheets(); }
int TPreviewPrint::PageNo() const { return m_panel ? m_panel->PageNo() : 0; }
int TPreviewPrint::HowManyPages() const { return m_panel ? m_panel->HowManyPages() : 0; }

void TPreviewPrint::showPreview() {
    show();
    raise();
    activateWindow();
}

}  // namespace tavrel::app
