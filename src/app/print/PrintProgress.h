#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <functional>

class QProgressDialog;
class QWidget;

namespace tavrel::sheet {
class PageRenderer;
}

namespace tavrel::app {

// A step of printing that may take long: the windows keep painting while it
// runs, and one that goes on for more than a second shows how far it has got
// in a dialog with Cancel. Input to the windows waits until the step is over.
class PrintProgress {
public:
    static const QString kLayingOut;
    static const QString kSendingPage; // "%1 of %2"
    // After this long the dialog shows; sooner when the step looks like
    // taking longer than that.
    static constexpr int kShowAfterMs = 1000;

    PrintProgress(QWidget *parent, const QString &label, int maximum);
    ~PrintProgress();
    PrintProgress(const PrintProgress &) = delete;
    PrintProgress &operator=(const PrintProgress &) = delete;

    // Moves the bar to `value`, lets pending paint and timer events run, and
    // returns false once the user has cancelled.
    bool advance(int value);
    bool cancelled() const;
    // The pages of a print job as they are sent (see sendToPrinter): the bar
    // and its text follow them.
    std::function<bool(int sent, int total)> jobPages();

    // Lays the renderer's pages out to the end, a step at a time. False when
    // the user cancelled: the layout stays as far as it got, and goes on from
    // there when asked again.
    static bool layOut(sheet::PageRenderer &renderer, QWidget *parent);

private:
    void makeDialog();

    QPointer<QWidget> m_parent;
    QString m_label;
    int m_maximum = 1;
    int m_value = 0;
    QPointer<QProgressDialog> m_dialog; // made once the step lasts
    QElapsedTimer m_started;
    QElapsedTimer m_sinceEvents;
    bool m_cursorSet = false;
};

}  // namespace tavrel::app
