#pragma once

#include "app/common/WordSheetPreview.h"
#include "app/mainwindow/MainWindowUi.h"
#include "app/print/PrintCommands.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class QTextDocument;

namespace tavrel::sheet {
class RichDoc;
struct RtfPage;
}
namespace tavrel::app {

class MainWindow;
class PrintService;
class SettingsBinding;
class PrintPreviewWindow;

// The main window's printing: Print, Print Preview and Print two column
// behind their buttons and menu items, the print preview window they show,
// and the one printer every job and preview goes to. The commands' logic
// lives in PrintCommands; this class reads the window and shows the result.
class PrintActions : public QObject, public WordSheetPreview {
    Q_OBJECT
public:
    PrintActions(MainWindow &main, SettingsBinding &settings, const MainTabs &tabs,
                 const PreviewTabWidgets &previewTab, const MainMenuActions &menus);
    ~PrintActions() override;

    // The printer and its dialog: the system's, made when first needed,
    // unless another one was given. Giving one replaces the print margins
    // read so far and moves the preview window over to it.
    app::PrintService &service();
    void setPrintService(app::PrintService *service);

    // The window the previews go to, as the program hands it over. Null
    // when there is none.
    PrintPreviewWindow *previewWindow();
    void setPreviewWindow(PrintPreviewWindow *window);

    app::PrintCommands &commands();
    // The page the print uses: the printer's paper and the print margins.
    sheet::RtfPage printedPage();

    // The name the Preview document goes by, the print job's title; the
    // program hands it over from the Preview document file.
    void setDocumentName(std::function<QString()> name) { m_documentName = std::move(name); }

    void print();
    void previewOneColumn();
    void previewTwoColumns();
    // The print dialog, then the Preview document printed as the job "Tavrel".
    // The print dialog belongs to `dialogParent` (the main window when none).
    void printDocument(QWidget *dialogParent = nullptr);
    // Reads the margins from the settings: the Preview document's on screen
    // and the print margins the next layouts use. Throws on a bad value;
    // the sides read before it keep their new values.
    void readMargins();
    // The Word Sheets window's two-column print of its document under the
    // header; throws for a bad header size before anything changes.
    void previewWordSheet(const QTextDocument &wordSheet) override;

private:
    template <class F> void command(F &&body);
    void printFromPreview();
    void clearFocus();
    bool editorTabShowing() const;
    QString documentName() const;
    QPoint messagePos() const;
    PrintPreviewWindow &requirePreview();

    MainWindow &m_main;
    SettingsBinding &m_settings;
    const MainTabs &m_tabs;
    const PreviewTabWidgets &m_previewTab;
    const MainMenuActions &m_menus;
    std::unique_ptr<app::PrintService> m_ownService;
    app::PrintService *m_service = nullptr;
    std::unique_ptr<app::PrintCommands> m_commands;
    QPointer<PrintPreviewWindow> m_preview;
    std::function<QString()> m_documentName;
};

// The Preview document's margins on screen, in pixels. Applying them is no
// edit of the page (see RichDoc::setScreenMargins).
app::ScreenMargins screenMarginsOf(const sheet::RichDoc &document);
void applyScreenMargins(sheet::RichDoc &document, const app::ScreenMargins &margins);

}  // namespace tavrel::app
