#pragma once

#include "app/common/PreviewPage.h"
#include "app/mainwindow/MainWindowUi.h"

#include <QObject>

namespace tavrel::app {

class MainWindow;
class PreviewDocumentFile;

// The main window's Preview tab as the set list sees it.
class MainPreviewPage : public QObject, public PreviewPage {
    Q_OBJECT
public:
    // Lives as long as main.
    MainPreviewPage(MainWindow &main, PreviewDocumentFile &previewFile, const MainTabs &tabs,
                    const PreviewTabWidgets &previewTab);

    sheet::RichDoc &document() const override;
    void bringToFront() override;
    bool maybeSave() override;
    void showNewPage(const QString &name, int lines) override;
    void setPainting(bool on) override;
    void takeFocus() override;

private:
    MainWindow &m_main;
    PreviewDocumentFile &m_previewFile;
    const MainTabs &m_tabs;
    const PreviewTabWidgets &m_previewTab;
};

}  // namespace tavrel::app
