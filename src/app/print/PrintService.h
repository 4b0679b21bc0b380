#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace tavrel::sheet {
class PageRenderer;
}

namespace tavrel::app {

// What the user chose in the print dialog.
struct PrintChoice {
    enum class Range { All, Pages, Selection };
    Range range = Range::All;
    int fromPage = 1;
    int toPage = 1;
    int copies = 1;
    bool collate = true;
};

// What the print dialog was asked to offer.
struct PrintDialogRequest {
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 1;
    int toPage = 1;
};

// The current printer and its dialog, behind one seam so commands can be
// driven by tests that print to a PDF file and script the dialog's answers.
class PrintService {
public:
    virtual ~PrintService() = default;
    // The printer every job and every preview goes to, with its current settings.
    virtual QPrinter &printer() = 0;
    // Shows the print dialog (only a page range offered, no selection; collate
    // preset). Empty when the user cancelled. The dialog may change the printer.
    virtual std::optional<PrintChoice> runPrintDialog(QWidget *parent, const PrintDialogRequest &request) = 0;

    // The user has picked the printer in a print dialog during this run.
    bool printerChosen() const { return m_chosen; }
    // The printer writes a file (PDF) rather than to a device.
    virtual bool printerIsFile();
    // Printing without asking first is safe only on a device the user chose
    // in this run: a file printer would overwrite the file picked for an
    // earlier job without a word, and the system's default may be no printer.
    bool needsDialogFirst() { return printerIsFile() || !printerChosen(); }

protected:
    bool m_chosen = false;
};

// The system's default printer and QPrintDialog.
class QtPrintService : public PrintService {
public:
    QtPrintService();
    ~QtPrintService() override;
    QPrinter &printer() override;
    std::optional<PrintChoice> runPrintDialog(QWidget *parent, const PrintDialogRequest &request) override;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Prints into a PDF file and answers the dialog from a queue; an empty queue
// answers cancel. Every dialog request is recorded.
class PdfPrintService : public PrintService {
public:
    explicit PdfPrintService(const QString &outputFile, int resolution = 600);
    ~PdfPrintService() override;
    QPrinter &printer() override;
    std::optional<PrintChoice> runPrintDialog(QWidget *parent, const PrintDialogRequest &request) override;

    bool printerIsFile() override { return !standsForDevice; }

    // The PDF file stands for a device printer (for the choice of whether to
    // ask before printing).
    bool standsForDevice = false;
    std::deque<std::optional<PrintChoice>> answers;
    std::vector<PrintDialogRequest> requests;
    std::vector<QWidget *> parents;  // the window each dialog belonged to
    // Runs while the dialog is "open": stands for the user choosing another
    // paper or printer in it.
    std::function<void(QPrinter &)> onDialog;

private:
    std::unique_ptr<QPrinter> m_printer;
};

// Told the paper pages sent so far and how many there will be, after each
// one; returns false to stop the job.
using PrintJobProgress = std::function<bool(int sent, int total)>;

// Sends pages fromPage..toPage (clamped to the laid-out pages) of a laid-out
// renderer to the printer as one job with this title. Copies the printer
// cannot make itself are made here: collated runs 1..n, 1..n; uncollated
// 1, 1, 2, 2. Nothing to send starts no job at all. Returns the number of
// paper pages sent; 0 when `progress` stopped the job, which is then
// abandoned: a job printed into a file leaves no file.
int sendToPrinter(const sheet::PageRenderer &renderer, QPrinter &printer, const QString &title, int fromPage,
                  int toPage, int copies = 1, bool collate = true, const PrintJobProgress &progress = {});

}  // namespace tavrel::app
