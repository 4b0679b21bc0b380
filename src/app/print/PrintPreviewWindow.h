#pragma once

#include "app/common/ToolWindow.h"

#include <QPointer>

namespace tavrel::app {

class PrintPreviewPanel;
class PrintService;

// The print preview: the pages of the Preview document in one column, or the
// sheets of a two-column print, with navigation, zoom and printing. Its
// position and size are read when it is shown and written when it closes.
// The content is put in by the printing side once it knows the printer, so
// the window can be created at start-up before any printer is asked for.
class PrintPreviewWindow : public ToolWindow {
    Q_OBJECT
public:
    PrintPreviewWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~PrintPreviewWindow() override;

    // Puts the preview in, printing through this service. Once only: a later
    // call with the same service does nothing, with another one replaces it.
    void attachPrinting(app::PrintService &service);
    // Takes the preview out, for a service that is about to go away.
    void detachPrinting();
    app::PrintPreviewPanel *panel() const;
    app::PrintService *printService() const { return m_service; }

    // Two-column mode, current page or sheet, and how many there are; all
    // zero or false until something was shown.
    bool twoColumns() const;
    int currentPage() const;
    int pageCount() const;

    // Shows the window without making it modal and brings it to the front.
    void showPreview();

Q_SIGNALS:
    // Print in one-column mode: the main window prints its live document.
    void printDocumentRequested();

private:
    QPointer<app::PrintPreviewPanel> m_panel;
    app::PrintService *m_service = nullptr;
};


}  // namespace tavrel::app
