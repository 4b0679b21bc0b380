#include "app/print/PrintCommands.h"
#include "settings/SettingKeys.h"

#include "app/print/PrintPreviewPanel.h"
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
    BusyCursor() {
        if (qobject_cast<QApplication *>(QCoreApplication::instance()))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
    }
    ~BusyCursor() {
        if (m_set)
            QGuiApplication::restoreOverrideCursor();
    }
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
        return platform::toIntIn(m_ini.value(settings::keys::section::RVE, side), 0, kMaxMargin);
    };
    auto printValue = [this](QLatin1StringView side) {
        return platform::toIntIn(m_ini.value(settings::keys::section::RVEPrint, side), 0, kMaxMargin);
    };
    screen.top = screenValue(margin::Top);
    m_printMargins.top = printValue(margin::Top);
    screen.bottom = screenValue(margin::Bottom);
    m_printMargins.bottom = printValue(margin::Bottom);
    screen.left = screenValue(margin::Left);
    m_printMargins.left = printValue(margin::Left) + 5;
    screen.right = screenValue(margin::Right);
    m_printMargins.right = printValue(margin::Right) + 5;
}

bool PrintCommands::print(bool editorTabShowing, const QTextDocument &document,
                          const QString &documentName, QPoint messagePos, QWidget *parent) {
    if (editorTabShowing || isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPrint, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    return printDocument(document, documentName, parent) > 0;
}

int PrintCommands::printDocument(const QTextDocument &document, const QString &documentName, QWidget *parent) {
    QPrinter &printer = m_service.printer();
    sheet::PageRenderer renderer(document, sheet::PageRenderer::oneColumn(m_ini, m_printMargins, documentName));
    {
        BusyCursor busy;
        renderer.layout(printer);
    }
    // An empty document would only make an empty job.
    if (renderer.pageCount() == 0)
        return 0;

    PrintDialogRequest request;
    request.minPage = 1;
    request.maxPage = renderer.pageCount();
    request.fromPage = 1;
    request.toPage = renderer.pageCount();
    const std::optional<PrintChoice> choice = m_service.runPrintDialog(parent, request);
    if (!choice)
        return 0;

    // The dialog may have chosen another printer or paper.
    {
        BusyCursor busy;
        renderer.layout(printer);
    }
    switch (choice->range) {
    case PrintChoice::Range::Selection:
        return 0;
    case PrintChoice::Range::Pages:
        return sendToPrinter(renderer, printer, kJobTitle, choice->fromPage, choice->toPage, choice->copies,
                             choice->collate);
    case PrintChoice::Range::All:
        break;
    }
    return sendToPrinter(renderer, printer, kJobTitle, 1, renderer.pageCount(), choice->copies, choice->collate);
}

bool PrintCommands::previewOneColumn(const QTextDocument &document, const QString &documentName,
                                     ScreenMargins &screen, QPoint messagePos, PrintPreviewPanel &panel) {
    readMargins(screen);
    if (isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPreview, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    BusyCursor busy;
    panel.showDocument(document, sheet::PageRenderer::oneColumn(m_ini, m_printMargins, documentName));
    return true;
}

bool PrintCommands::previewTwoColumns(bool editorTabShowing, const QTextDocument &document,
                                      const QString &documentName, QPoint messagePos, PrintPreviewPanel &panel) {
    if (editorTabShowing || isPreviewEmpty(document)) {
        m_dialogs.messageAt(kNothingToPrint, platform::MsgType::Custom, platform::mbOK, messagePos);
        return false;
    }
    BusyCursor busy;
    panel.showDocument(document, sheet::PageRenderer::twoColumnsWithFooter(m_ini, documentName));
    return true;
}

void PrintCommands::previewWordSheet(const QTextDocument &wordSheet, PrintPreviewPanel &panel) {
    const sheet::PageRenderer::Options options = sheet::PageRenderer::twoColumnsWithHeader(m_ini);
    BusyCursor busy;
    panel.showDocument(wordSheet, options);
}

}  // namespace tavrel::app
