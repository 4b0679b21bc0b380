/*
 * Runs the print and preview commands of the Preview tab. Each command checks that there is
 * content and shows a message at messagePos if there is none. It then asks m_layouts for the pages
 * of the document under its options and the service's printer, and either shows them in the panel
 * or prints them. Printing lays the pages out with progress, runs the print dialog, lays them out
 * again and sends the chosen range. m_printMargins is shared state: readMargins fills it, and
 * printDocument and previewOneColumn use it. Within this file, only previewOneColumn calls
 * readMargins.
 */
#include "app/print/PrintCommands.h"
#include "settings/SettingKeys.h"

#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintProgress.h"
#include "app/print/PrintService.h"
#include "platform/Dialogs.h"
#include "platform/TextFields.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinter>
#include <QTextDocument>

namespace tavrel::app {

const QString PrintCommands::kNothingToPrint = QStringLiteral(
    "There is nothing to print on the\r\nPreview tab or you are on the\r\nEditor tab. Go to the Preview tab\r\n"
    "and make sure you have content.");
const QString PrintCommands::kNothingToPreview =
    QStringLiteral("You must load a document into the Preview window.");
const QString PrintCommands::kJobTitle = QStringLiteral("Tavrel");

namespace {

class BusyCursor {
public:
    // Only a widget application gets the wait cursor. m_set records whether one was pushed, so the
    // destructor pops only what this object pushed.
    BusyCursor() {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
    }
    ~BusyCursor() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
    // Copying is disabled, so that one push is never restored twice.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    bool m_set = false;
};

}  // namespace

bool isPreviewEmpty(const QTextDocument &document) { return document.isEmpty(); }

PrintCommands::PrintCommands(settings::SettingsStore &ini, platform::Dialogs &dialogs, PrintService &printService)
    : m_ini(ini), m_dialogs(dialogs), m_service(printService) {}

void PrintCommands::readMargins(ScreenMargins &screen) {
    // Pixels on screen, millimetres on paper, as far as the Settings window
    // offers: a wilder number would leave no room for the text.
    constexpr int kMaxMargin = 100;
    namespace margin = settings::keys::margin;
    auto screenValue = [this](QLatin1StringView side) {
        // Screen sides come from the RVE section and paper sides from RVEPrint, both defaulting to
        // 0.
        return settings::Setting<int>(settings::keys::section::RVE, side, 0, settings::format::NumberIn<0, kMaxMargin>)
            .get(m_ini);
    };
    auto printValue = [this](QLatin1StringView side) {
        return settings::Setting<int>(settings::keys::section::RVEPrint, side, 0,
                                      settings::format::NumberIn<0, kMaxMargin>)
            .get(m_ini);
    };
    screen.top = screenValue(margin::Top);
    m_printMargins.top = printValue(margin::Top);
    screen.bottom = screenValue(margin::Bottom);
    m_printMargins.bottom = printValue(margin::Bottom);
    screen.left = screenValue(margin::Left);
    // The left and right paper margins get 5 added to them: a stored 10 becomes 15.
    m_printMargins.left = printValue(margin::Left) + 5;
    screen.right = screenValue(margin::Right);
    m_printMargins.right = printValue(margin::Right) + 5;
}

bool PrintCommands::print(bool editorTabShowing, const QTextDocument &document,
                          const QString &documentName, QPoint messagePos, QWidget *parent) {
    // While the Editor tab is showing, there is nothing to print, even when the document has text.
    if (editorTabShowing || isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPrint, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    // Success means that printDocument reported more than zero pages.
    return printDocument(document, documentName, parent) > 0;
}

int PrintCommands::printDocument(const QTextDocument &document, const QString &documentName, QWidget *parent) {
    QPrinter &printer = m_service.printer();
    const sheet::PageRenderer::Options options = sheet::PageRenderer::oneColumn(m_ini, m_printMargins, documentName);
    std::shared_ptr<sheet::PageRenderer> pages;
    {
        BusyCursor busy;
        // This first layout gives the page count offered in the dialog. A false result from layOut
        // ends the command with 0.
        pages = m_layouts.pagesFor(document, options, printer);
        if (!PrintProgress::layOut(*pages, parent))
            return 0;
    }
    // An empty document would only make an empty job.
    if (pages->pageCount() == 0)
        return 0;

    PrintDialogRequest request;
    request.minPage = 1;
    request.maxPage = pages->pageCount();
    request.fromPage = 1;
    request.toPage = pages->pageCount();
    const std::optional<PrintChoice> choice = m_service.runPrintDialog(parent, request);
    if (!choice)
        return 0;

    // The dialog may have chosen another printer or paper.
    {
        BusyCursor busy;
        pages = m_layouts.pagesFor(document, options, printer);
        if (!PrintProgress::layOut(*pages, parent))
            return 0;
    }
    // The range defaults to every page of the new layout, whose count can differ from the one
    // offered in the dialog.
    int from = 1, to = pages->pageCount();
    switch (choice->range) {
    case PrintChoice::Range::Selection:
        // A Selection range prints nothing, and the command returns 0.
        return 0;
    case PrintChoice::Range::Pages:
        from = choice->fromPage;
        to = choice->toPage;
        break;
    case PrintChoice::Range::All:
        break;
    }
    BusyCursor busy;
    // The progress starts as 0 of the layout's page count.
    PrintProgress progress(parent, PrintProgress::kSendingPage.arg(0).arg(pages->pageCount()), pages->pageCount());
    return sendToPrinter(*pages, printer, kJobTitle, from, to, choice->copies, choice->collate, progress.jobPages());
}

bool PrintCommands::previewOneColumn(const QTextDocument &document, const QString &documentName,
                                     ScreenMargins &screen, QPoint messagePos, PrintPreviewPanel &panel,
                                     const std::function<void(const ScreenMargins &)> &applyScreen) {
    // The margins are refreshed before the layout below uses m_printMargins, and the screen
    // margins are filled in for the caller.
    readMargins(screen);
    // The document as it will stay is the one laid out: its pages are kept
    // for the next print while it does not change.
    if (applyScreen)
        applyScreen(screen);
    if (isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPreview, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    BusyCursor busy;
    panel.showPages(m_layouts.pagesFor(document, sheet::PageRenderer::oneColumn(m_ini, m_printMargins, documentName),
                                       m_service.printer()));
    return true;
}

bool PrintCommands::previewTwoColumns(bool editorTabShowing, const QTextDocument &document,
                                      const QString &documentName, QPoint messagePos, PrintPreviewPanel &panel) {
    // Two columns use options built from the settings and the name only; m_printMargins is not
    // read here.
    if (editorTabShowing || isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPrint, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    BusyCursor busy;
    panel.showPages(m_layouts.pagesFor(document, sheet::PageRenderer::twoColumnsWithFooter(m_ini, documentName),
                                       m_service.printer()));
    return true;
}

void PrintCommands::previewWordSheet(const QTextDocument &wordSheet, PrintPreviewPanel &panel) {
    // A word sheet goes to the panel without an emptiness check or any message.
    const sheet::PageRenderer::Options options = sheet::PageRenderer::twoColumnsWithHeader(m_ini);
    BusyCursor busy;
    panel.showPages(m_layouts.pagesFor(wordSheet, options, m_service.printer()));
}

}  // namespace tavrel::app
