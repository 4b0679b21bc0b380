#include "app/mainwindow/PrintActions.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/print/PrintPreviewWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace tavrel::app {

sheet::ScreenMargins screenMarginsOf(const sheet::RichDoc &document) {
    const QMarginsF m = document.screenMargins();
    return {qRound(m.top()), qRound(m.bottom()), qRound(m.left()), qRound(m.right())};
}

void applyScreenMargins(sheet::RichDoc &document, const sheet::ScreenMargins &margins) {
    document.setScreenMargins(QMarginsF(margins.left, margins.top, margins.right, margins.bottom));
}

PrintActions *wirePrinting(MainWindow &main) { return new PrintActions(main); }

PrintActions::PrintActions(MainWindow &main) : QObject(&main), m_main(main) {
    setObjectName(QStringLiteral("PrintWiring"));
    auto bind = [this](auto *control, auto signal, void (PrintActions::*handler)()) {
        connect(control, signal, this, [this, handler] { command([this, handler] { (this->*handler)(); }); });
    };
    bind(m_main.ui().printButton, &QToolButton::clicked, &PrintActions::btnPrintClick);
    bind(m_main.ui().printAction, &QAction::triggered, &PrintActions::btnPrintClick);
    bind(m_main.ui().printPreviewButton, &QToolButton::clicked, &PrintActions::btnPrintPreviewClick);
    bind(m_main.ui().printPreviewAction, &QAction::triggered, &PrintActions::btnPrintPreviewClick);
    bind(m_main.ui().twoColumnPrintAction, &QAction::triggered, &PrintActions::mmTwoColPrintClick);
}

PrintActions::~PrintActions() {
    // The preview window may live on after the main window; it must not keep
    // painting through a printer that goes with this object.
    if (m_preview && m_preview->printService() == m_ownService.get() && m_ownService)
        m_preview->detachPrinting();
}

template <class F> void PrintActions::command(F &&body) {
    platform::runCommand(m_main.dialogs(), &m_main, std::forward<F>(body));
}

sheet::PrintService &PrintActions::service() {
    if (!m_service) {
        m_ownService = std::make_unique<sheet::QtPrintService>();
        m_service = m_ownService.get();
    }
    return *m_service;
}

void PrintActions::setPrintService(sheet::PrintService *service) {
    if (m_preview && m_preview->panel())
        m_preview->detachPrinting();
    m_commands.reset();
    m_service = service;
    if (service != m_ownService.get())
        m_ownService.reset();
}

sheet::PrintCommands &PrintActions::commands() {
    if (!m_commands)
        m_commands = std::make_unique<sheet::PrintCommands>(*m_main.settingsStore, m_main.dialogs(), service());
    return *m_commands;
}

PrintPreviewWindow *PrintActions::previewWindow() {
    PrintPreviewWindow *window = m_previewGiven ? m_preview.data() : PreviewPrint;
    if (!window)
        return nullptr;
    m_preview = window;
    if (!window->panel() || window->printService() != &service()) {
        window->attachPrinting(service());
        // The preview's Print looks like the main window's.
        if (auto *print = window->panel()->findChild<QToolButton *>(QStringLiteral("btnPrint")))
            print->setIcon(m_main.ui().printButton->icon());
        connect(window, &PrintPreviewWindow::printLyricsRequested, this, &PrintActions::previewPrintClick,
                Qt::UniqueConnection);
    }
    return window;
}

void PrintActions::setPreviewWindow(PrintPreviewWindow *window) {
    m_preview = window;
    m_previewGiven = window != nullptr;
}

PrintPreviewWindow &PrintActions::requirePreview() {
    PrintPreviewWindow *window = previewWindow();
    if (!window)
        throw Error(QStringLiteral("The print preview window is not available"));
    return *window;
}

void PrintActions::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

bool PrintActions::editorTabShowing() const { return m_main.ui().tabs->currentWidget() == m_main.ui().editorTab; }

QString PrintActions::documentName() const { return m_main.previewFile().name(); }

QPoint PrintActions::messagePos() const { return QPoint(m_main.DlgLeft, m_main.DlgTop); }

void PrintActions::SetRVPrintMars() {
    sheet::RichDoc &doc = m_main.previewDoc();
    sheet::ScreenMargins screen = screenMarginsOf(doc);
    // The sides read before a bad value keep their new values, on screen too.
    auto apply = qScopeGuard([&] { applyScreenMargins(doc, screen); });
    commands().SetRVPrintMars(screen);
}

void PrintActions::btnPrintClick() {
    clearFocus();
    commands().btnPrintClick(editorTabShowing(), *m_main.ui().previewEditor->document(), documentName(), messagePos(),
                             &m_main);
}

void PrintActions::previewPrintClick() {
    // Asked from the preview window: its dialog comes up over that window.
    command([this] { PrintLyrics(previewWindow()); });
}

void PrintActions::PrintLyrics(QWidget *dialogParent) {
    commands().PrintLyrics(*m_main.ui().previewEditor->document(), documentName(),
                           dialogParent ? dialogParent : &m_main);
}

void PrintActions::btnPrintPreviewClick() {
    clearFocus();
    PrintPreviewWindow &window = requirePreview();
    sheet::ScreenMargins screen = screenMarginsOf(m_main.previewDoc());
    bool show = false;
    {
        auto apply = qScopeGuard([&] { applyScreenMargins(m_main.previewDoc(), screen); });
        show = commands().btnPrintPreviewClick(*m_main.ui().previewEditor->document(), documentName(), screen,
                                               messagePos(), *window.panel());
    }
    if (!show)
        return;
    window.showPreview();
    clearFocus();
}

void PrintActions::mmTwoColPrintClick() {
    PrintPreviewWindow &window = requirePreview();
    if (!commands().mmTwoColPrintClick(editorTabShowing(), *m_main.ui().previewEditor->document(), documentName(),
                                       messagePos(), *window.panel()))
        return;
    window.showPreview();
}

void PrintActions::Sendtoprint(const QTextDocument &wordSheet) {
    PrintPreviewWindow &window = requirePreview();
    commands().Sendtoprint(wordSheet, *window.panel());
    window.showPreview();
}

}  // namespace tavrel::app
