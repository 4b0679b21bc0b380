#pragma once

#include "sheet/PageLayouts.h"
#include "sheet/PageRenderer.h"

#include <QPoint>
#include <QString>

#include <functional>

class QTextDocument;
class QWidget;

namespace tavrel::platform {
class Dialogs;
}
namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::app {

class PrintService;
class PrintPreviewPanel;

// Margins of the Preview document on screen, in pixels.
struct ScreenMargins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The main window's print commands for the Preview document: margins, Print,
// Print Preview and the two-column prints. The window passes what it knows
// (which tab shows, the document, its name from the status bar, where its
// messages go); the commands keep the print margins between calls, and the
// pages they laid out for as long as the document stays as it was.
class PrintCommands {
public:
    PrintCommands(settings::SettingsStore &ini, platform::Dialogs &dialogs, PrintService &printService);

    static const QString kNothingToPrint;
    static const QString kNothingToPreview;
    static const QString kJobTitle; // one column; the panel names the two-column job

    // Reads [RVE] and [RVEPrint] Top, Bottom, Left, Right in that order: the
    // screen margins into `screen`, the print margins (plus 5 mm at the sides)
    // into this object. A value that is not a whole number throws a conversion
    // error; the sides read before it keep their new values.
    void readMargins(ScreenMargins &screen);
    const sheet::MarginsMm &printMargins() const { return m_printMargins; }

    // Print: refuses with a message from the Editor tab or for an empty
    // document, otherwise printDocument. Returns true when it printed.
    bool print(bool editorTabShowing, const QTextDocument &document, const QString &documentName,
               QPoint messagePos, QWidget *parent);
    // Print dialog, then the layout for the chosen printer and the job
    // "Tavrel". The dialog offers the pages of a layout made for it, and the
    // chosen range is held to the pages the layout for the chosen printer
    // has. A layout or a job that takes long shows its progress, and Cancel
    // there stops it. Returns the paper pages sent (0 when cancelled or
    // nothing to print).
    int printDocument(const QTextDocument &document, const QString &documentName, QWidget *parent);

    // Print Preview: margins from the settings (into `screen` as well, and
    // handed to `applyScreen` before anything is laid out), then the
    // one-column preview in the panel. Returns true when the window holding
    // the panel should now be shown.
    bool previewOneColumn(const QTextDocument &document, const QString &documentName,
                          ScreenMargins &screen, QPoint messagePos, PrintPreviewPanel &panel,
                          const std::function<void(const ScreenMargins &)> &applyScreen = {});

    // Print two column: the Preview document in two columns with the optional
    // footer. Returns true when the preview window should be shown.
    bool previewTwoColumns(bool editorTabShowing, const QTextDocument &document,
                           const QString &documentName, QPoint messagePos, PrintPreviewPanel &panel);

    // Word sheets in two columns under their header. A bad [WSFont] FontSize
    // throws before anything changes in the panel.
    void previewWordSheet(const QTextDocument &wordSheet, PrintPreviewPanel &panel);

    // Layouts begun from the start of a document; the commands reuse the
    // pages of a document that has not changed.
    int layoutsBegun() const { return m_layouts.layoutsBegun(); }

private:
    settings::SettingsStore &m_ini;
    platform::Dialogs &m_dialogs;
    PrintService &m_service;
    sheet::MarginsMm m_printMargins; // 20 mm on every side until the settings are read
    sheet::PageLayouts m_layouts;
};

// The Preview document's empty test: nothing but one empty paragraph.
bool isPreviewEmpty(const QTextDocument &document);

}  // namespace tavrel::app
