/*
 * Puts the printer and its print dialog behind PrintService and sends laid-out pages to that
 * printer. QtPrintService owns a high-resolution device printer and runs QPrintDialog over it,
 * turning the dialog's range, pages, copies and collate into a PrintChoice. PdfPrintService owns a
 * printer that writes an A4 PDF and answers dialogs from a queue, recording each request and
 * parent window. Both set m_chosen only on an accepted answer, which needsDialogFirst reads.
 * sendToPrinter clamps the page range, works out how many copy passes it must paint itself, paints
 * each page through one QPainter and abandons the job when progress returns false.
 */
#include "app/print/PrintService.h"

#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "sheet/PageRenderer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <algorithm>

namespace tavrel::app {

bool PrintService::printerIsFile() {
    const QPrinter &p = printer();
    // Any output file name counts as a file printer, not only the PDF format.
    return p.outputFormat() == QPrinter::PdfFormat || !p.outputFileName().isEmpty();
}

// Full page puts the origin at the paper's corner rather than the printable area; collate is
// preset so the first dialog shows it checked.
QtPrintService::QtPrintService() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    m_printer->setFullPage(true);
    m_printer->setCollateCopies(true);
}

QtPrintService::~QtPrintService() = default;

QPrinter &QtPrintService::printer() { return *m_printer; }

std::optional<PrintChoice> QtPrintService::runPrintDialog(QWidget *parent, const PrintDialogRequest &request) {
    // Collate starts checked and then keeps the user's last choice.
    m_printer->setPrintRange(QPrinter::AllPages);
    QPrintDialog dialog(m_printer.get(), parent);
    // Modal: under a palette that stays on top it would leave the program
    // stuck behind it.
    platform::QtDialogs::standAbove(&dialog);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCollateCopies |
                      QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintToFile);
    // The maximum is raised to the minimum, so a request of min 1 and max 0 still gives the dialog
    // a valid 1..1 range.
    dialog.setMinMax(request.minPage, std::max(request.minPage, request.maxPage));
    dialog.setFromTo(request.fromPage, request.toPage);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Only an accepted dialog marks the printer as chosen; a cancel leaves printerChosen as it
    // was.
    m_chosen = true;
    PrintChoice choice;
    // Any range other than a page range or a selection, such as the current page, is reported as
    // all pages.
    switch (dialog.printRange()) {
    case QAbstractPrintDialog::PageRange:
        choice.range = PrintChoice::Range::Pages;
        break;
    case QAbstractPrintDialog::Selection:
        choice.range = PrintChoice::Range::Selection;
        break;
    default:
        choice.range = PrintChoice::Range::All;
        break;
    }
    choice.fromPage = dialog.fromPage();
    choice.toPage = dialog.toPage();
    // Copies and collate are read back from the printer, where the dialog stored them.
    choice.copies = m_printer->copyCount();
    choice.collate = m_printer->collateCopies();
    return choice;
}

PdfPrintService::PdfPrintService(const QString &outputFile, int resolution)
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(outputFile);
    m_printer->setResolution(resolution);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setFullPage(true);
}

PdfPrintService::~PdfPrintService() = default;

QPrinter &PdfPrintService::printer() { return *m_printer; }

std::optional<PrintChoice> PdfPrintService::runPrintDialog(QWidget *parent, const PrintDialogRequest &request) {
    // Every call is recorded before it is answered, so tests can check what was offered, and to
    // which window, even when the answer is cancel.
    requests.push_back(request);
    parents.push_back(parent);
    // onDialog runs before the answer is taken, as a user's changes happen while the dialog is
    // still open.
    if (onDialog)
        onDialog(*m_printer);
    if (answers.empty())
        return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    // A queued empty answer means cancel and, like an empty queue, leaves m_chosen unchanged.
    if (answer)
        m_chosen = true;
    return answer;
}

int sendToPrinter(const sheet::PageRenderer &renderer, QPrinter &printer, const QString &title, int fromPage,
                  int toPage, int copies, bool collate, const PrintJobProgress &progress) {
    const int count = renderer.pageCount();
    // Example: pages 0..9 of a 5-page layout clamp to 1..5; pages 7..9 give first 7 > last 5,
    // which returns before the painter begins.
    const int first = std::max(1, fromPage);
    const int last = std::min(count, toPage);
    copies = std::max(1, copies);
    if (first > last)
        return 0;

    // A printer that makes copies itself gets the job once.
    int passes = copies;
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        printer.setCollateCopies(collate);
        passes = 1;
    } else {
        printer.setCopyCount(1);
    }
    printer.setDocName(title);
    printer.setFullPage(true);

    QPainter painter;
    // A job that cannot begin throws with its title; nothing has been painted at that point.
    if (!painter.begin(&printer))
        throw Error(QStringLiteral("The printer could not start the job \"%1\".").arg(title));
    // Example: pages 2..4 with 3 copies on a printer that cannot make copies gives 3 × 3 = 9
    // pages.
    const int total = (last - first + 1) * passes;
    int sent = 0;
    bool stopped = false;
    // A long job keeps the windows painting (the busy cursor shows it is
    // working); what the user types or clicks waits until it is done.
    QElapsedTimer sincePaint;
    sincePaint.start();
    auto emitPage = [&](int page) {
        // Once stopped, the remaining loop steps return here at once without painting.
        if (stopped)
            return;
        // begin already opened the first page, so newPage comes before every page but the first.
        if (sent > 0)
            printer.newPage();
        renderer.paintPage(painter, page);
        ++sent;
        // With a progress callback, keeping the windows painted is left to it; events are pumped
        // here only when there is no callback, and at most every 100 ms.
        if (progress) {
            stopped = !progress(sent, total);
        } else if (sincePaint.elapsed() >= 100) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            sincePaint.restart();
        }
    };
    if (collate) {
        for (int c = 0; c < passes; ++c)
            for (int p = first; p <= last; ++p)
                emitPage(p);
    } else {
        for (int p = first; p <= last; ++p)
            for (int c = 0; c < passes; ++c)
                emitPage(p);
    }
    if (stopped) {
        // A printer that can take the job back does; a file half written is
        // removed, so no part of the job is left to pass for all of it.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty())
            QFile::remove(printer.outputFileName());
        return 0;
    }
    painter.end();
    // Here sent equals total, since nothing stopped the job.
    return sent;
}

}  // namespace tavrel::app
