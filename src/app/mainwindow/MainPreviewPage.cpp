#include "app/mainwindow/MainPreviewPage.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include <QTabWidget>
#include <QTextEdit>

namespace tavrel::app {

MainPreviewPage::MainPreviewPage(MainWindow &main) : QObject(&main), m_main(main) {}

sheet::RichDoc &MainPreviewPage::document() const { return m_main.previewDoc(); }

void MainPreviewPage::bringToFront() { m_main.ui().tabs->setCurrentIndex(1); }

bool MainPreviewPage::maybeSave() { return m_main.previewFile().maybeSave(); }

void MainPreviewPage::showNewPage(const QString &name, int lines) { m_main.previewFile().showNewPage(name, lines); }

void MainPreviewPage::setPainting(bool on) { m_main.ui().previewEditor->setUpdatesEnabled(on); }

void MainPreviewPage::takeFocus() { m_main.ui().previewEditor->setFocus(); }

}  // namespace tavrel::app
