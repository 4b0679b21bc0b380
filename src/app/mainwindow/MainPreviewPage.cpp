/*
 * Adapts the main window's Preview tab to the PreviewPage interface, one forwarding call per
 * override. The document comes from the window, saving and new pages go to the
 * PreviewDocumentFile, and painting and focus go to the tab's rich editor. It holds only
 * references and is parented to the main window.
 */
#include "app/mainwindow/MainPreviewPage.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include <QTabWidget>
#include <QTextEdit>

namespace tavrel::app {

MainPreviewPage::MainPreviewPage(MainWindow &main, PreviewDocumentFile &previewFile, const MainTabs &tabs,
                                 const PreviewTabWidgets &previewTab)
    : QObject(&main), m_main(main), m_previewFile(previewFile), m_tabs(tabs), m_previewTab(previewTab) {}

sheet::RichDoc &MainPreviewPage::document() const { return m_main.previewDoc(); }

// Index 1 is the Preview tab, because the window adds it second, after the Editor tab.
void MainPreviewPage::bringToFront() { m_tabs.tabs->setCurrentIndex(1); }

bool MainPreviewPage::maybeSave() { return m_previewFile.maybeSave(); }

void MainPreviewPage::showNewPage(const QString &name, int lines) { m_previewFile.showNewPage(name, lines); }

void MainPreviewPage::setPainting(bool on) { m_previewTab.previewEditor->setUpdatesEnabled(on); }

void MainPreviewPage::takeFocus() { m_previewTab.previewEditor->setFocus(); }

}  // namespace tavrel::app
