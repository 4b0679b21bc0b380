/*
 * Wires the main window's print buttons and menu items to PrintCommands, running each one through
 * command(), the main window's command guard. The printer service and the commands object are made
 * on first use: service() builds a Qt print service unless one was handed in, and commands()
 * rebuilds itself after setPrintService drops it. The preview window is held through a QPointer
 * and attached to the current service each time it is fetched. The preview commands take the
 * Preview document's screen margins, let PrintCommands read new ones, and write them back through
 * scope guards, which also run when reading throws.
 */
#include "app/mainwindow/PrintActions.h"

#include "app/mainwindow/MainWindow.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/print/PrintService.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "app/common/SettingsBinding.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QAction>
#include <QApplication>
#include <QPrinter>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace tavrel::app {

// Each side is rounded to whole pixels; a top of 12.6 becomes 13.
app::ScreenMargins screenMarginsOf(const sheet::RichDoc &document) {
    const QMarginsF m = document.screenMargins();
    return {qRound(m.top()), qRound(m.bottom()), qRound(m.left()), qRound(m.right())};
}

// QMarginsF takes left, top, right, bottom, so the struct's fields are passed in that order.
void applyScreenMargins(sheet::RichDoc &document, const app::ScreenMargins &margins) {
    document.setScreenMargins(QMarginsF(margins.left, margins.top, margins.right, margins.bottom));
}

PrintActions::PrintActions(MainWindow &main, SettingsBinding &settings, const MainTabs &tabs,
                           const PreviewTabWidgets &previewTab, const MainMenuActions &menus)
    : QObject(&main), m_main(main), m_settings(settings), m_tabs(tabs), m_previewTab(previewTab), m_menus(menus) {
    setObjectName(QStringLiteral("PrintWiring"));
    // Every connection runs its handler inside command(), so the guard wraps each button and menu
    // item alike.
    auto bind = [this](auto *control, auto signal, void (PrintActions::*handler)()) {
        connect(control, signal, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
    };
    bind(m_previewTab.printButton, &QToolButton::clicked, &PrintActions::print);
    bind(m_menus.printAction, &QAction::triggered, &PrintActions::print);
    bind(m_previewTab.printPreviewButton, &QToolButton::clicked, &PrintActions::previewOneColumn);
    bind(m_menus.printPreviewAction, &QAction::triggered, &PrintActions::previewOneColumn);
    bind(m_menus.twoColumnPrintAction, &QAction::triggered, &PrintActions::previewTwoColumns);
}

// Detaches only when the window prints through the service this object owns; a service handed in
// from outside stays attached.
PrintActions::~PrintActions() {
    // The preview window may live on after the main window; it must not keep
    // painting through a printer that goes with this object.
    if (m_preview && m_preview->printService() == m_ownService.get() && m_ownService)
        m_preview->detachPrinting();
}

template <class F> void PrintActions::command(F &&body) {
    platform::runCommand(m_main.dialogs(), &m_main, std::forward<F>(body));
}

app::PrintService &PrintActions::service() {
    // The first call makes the owned Qt service; after setPrintService(nullptr) the next call
    // makes a fresh one.
    if (!m_service) {
        m_ownService = std::make_unique<app::QtPrintService>();
        m_service = m_ownService.get();
    }
    return *m_service;
}

void PrintActions::setPrintService(app::PrintService *service) {
    // Detaching first stops the preview from using the old service, which may be destroyed a few
    // lines below.
    if (m_preview && m_preview->panel())
        m_preview->detachPrinting();
    // The commands were built on the old service, so they are dropped and rebuilt by the next
    // commands() call.
    m_commands.reset();
    m_service = service;
    // The owned service survives only when it is the one being set again.
    if (service != m_ownService.get())
        m_ownService.reset();
}

app::PrintCommands &PrintActions::commands() {
    if (!m_commands)
        m_commands = std::make_unique<app::PrintCommands>(m_settings, m_main.dialogs(), service());
    return *m_commands;
}

sheet::RtfPage PrintActions::printedPage() {
    sheet::RtfPage page;
    // The paper size comes from the printer's page layout in millimetres; this call may create the
    // service and the commands.
    page.paperMm = service().printer().pageLayout().fullRect(QPageLayout::Millimeter).size();
    page.margins = commands().printMargins();
    return page;
}

PrintPreviewWindow *PrintActions::previewWindow() {
    PrintPreviewWindow *window = m_preview.data();
    if (!window)
        return nullptr;
    m_preview = window;
    // Attaches when the window has no panel yet or prints through another service, as after
    // setPrintService; Qt::UniqueConnection keeps repeated attaches from connecting
    // printFromPreview twice.
    if (!window->panel() || window->printService() != &service()) {
        window->attachPrinting(service());
        // The preview's Print looks like the main window's.
        window->panel()->setPrintIcon(m_previewTab.printButton->icon());
        connect(window, &PrintPreviewWindow::printDocumentRequested, this, &PrintActions::printFromPreview,
                Qt::UniqueConnection);
    }
    return window;
}

void PrintActions::setPreviewWindow(PrintPreviewWindow *window) {
    m_preview = window;
}

PrintPreviewWindow &PrintActions::requirePreview() {
    PrintPreviewWindow *window = previewWindow();
    // The throw happens inside command(), so the message reaches the user through the guard.
    if (!window)
        throw Error(QStringLiteral("The print preview window is not available"));
    return *window;
}

void PrintActions::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    // Only focus held by the main window or its children is cleared; focus in another top-level
    // window is left alone.
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

bool PrintActions::editorTabShowing() const { return m_tabs.tabs->currentWidget() == m_tabs.editorTab; }

QString PrintActions::documentName() const { return m_documentName ? m_documentName() : QString(); }

QPoint PrintActions::messagePos() const { return m_main.dialogPos(); }

void PrintActions::readMargins() {
    sheet::RichDoc &doc = m_main.previewDoc();
    app::ScreenMargins screen = screenMarginsOf(doc);
    // The sides read before a bad value keep their new values, on screen too.
    auto apply = qScopeGuard([&] { applyScreenMargins(doc, screen); });
    commands().readMargins(screen);
}

void PrintActions::print() {
    clearFocus();
    commands().print(editorTabShowing(), *m_previewTab.previewEditor->document(), documentName(), messagePos(),
                     &m_main);
}

void PrintActions::printFromPreview() {
    // Asked from the preview window: its dialog comes up over that window.
    command([this] { printDocument(previewWindow()); });
}

void PrintActions::printDocument(QWidget *dialogParent) {
    // printFromPreview passes previewWindow(), which is null once the window is gone, so the
    // dialog then falls back to the main window.
    commands().printDocument(*m_previewTab.previewEditor->document(), documentName(),
                             dialogParent ? dialogParent : &m_main);
}

void PrintActions::previewOneColumn() {
    clearFocus();
    PrintPreviewWindow &window = requirePreview();
    app::ScreenMargins screen = screenMarginsOf(m_main.previewDoc());
    bool show = false;
    {
        // The inner block makes the guard restore the margins before the window is shown; the
        // callback applies each set of margins as PrintCommands reads them.
        auto apply = qScopeGuard([&] { applyScreenMargins(m_main.previewDoc(), screen); });
        show = commands().previewOneColumn(
            *m_previewTab.previewEditor->document(), documentName(), screen, messagePos(), *window.panel(),
            [this](const app::ScreenMargins &read) { applyScreenMargins(m_main.previewDoc(), read); });
    }
    // When previewOneColumn returns false the window is not shown.
    if (!show)
        return;
    window.showPreview();
    clearFocus();
}

void PrintActions::previewTwoColumns() {
    PrintPreviewWindow &window = requirePreview();
    // Unlike previewOneColumn, this neither clears focus nor touches the screen margins.
    if (!commands().previewTwoColumns(editorTabShowing(), *m_previewTab.previewEditor->document(), documentName(),
                                      messagePos(), *window.panel()))
        return;
    window.showPreview();
}

void PrintActions::previewWordSheet(const QTextDocument &wordSheet) {
    PrintPreviewWindow &window = requirePreview();
    // If previewWordSheet throws, showPreview is never reached and the window stays as it was.
    commands().previewWordSheet(wordSheet, *window.panel());
    window.showPreview();
}

}  // namespace tavrel::app
