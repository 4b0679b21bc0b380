#include "app/print/PrintProgress.h"

#include "sheet/PageRenderer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QProgressDialog>

#include <algorithm>

namespace tavrel::app {

const QString PrintProgress::kLayingOut = QStringLiteral("Laying out the pages...");
const QString PrintProgress::kSendingPage = QStringLiteral("Printing page %1 of %2...");

namespace {
// Characters laid out between two looks at the windows: some tens of
// milliseconds on a plain sheet, a few more where many pairs are cut; few
// enough steps that taking them costs the layout nothing.
constexpr int kLayoutStep = 50000;
// A step that lasts this long lets the windows repaint, and then again as
// often, until the dialog shows; a short one runs through undisturbed.
constexpr qint64 kEventsAfterMs = 250;
constexpr qint64 kEventsEveryMs = 50;
}  // namespace

PrintProgress::PrintProgress(QWidget *parent, const QString &label, int maximum)
    : m_parent(parent), m_label(label), m_maximum(std::max(1, maximum)) {
    m_started.start();
    m_sinceEvents.start();
}

PrintProgress::~PrintProgress() {
    if (m_cursorSet)
        QGuiApplication::restoreOverrideCursor();
    delete m_dialog.data();
}

void PrintProgress::makeDialog() {
    // Without a widget application (a test of the printing alone) there is
    // nothing to show.
    if (m_dialog || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    m_dialog = new QProgressDialog(m_label, QStringLiteral("Cancel"), 0, m_maximum, m_parent);
    m_dialog->setObjectName(QStringLiteral("PrintProgress"));
    m_dialog->setWindowTitle(QStringLiteral("Print"));
    // No other command may start while this one is on its way.
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoReset(false);
    m_dialog->setAutoClose(false);
    // It shows once the step has lasted a second, counted from its start.
    m_dialog->setMinimumDuration(std::max<int>(0, kShowAfterMs - int(m_started.elapsed())));
    m_dialog->setValue(0);
}

bool PrintProgress::advance(int value) {
    m_value = std::clamp(value, 1, m_maximum);
    if (!m_dialog) {
        // A short step runs through undisturbed, without so much as a dialog made.
        if (m_started.elapsed() < kEventsAfterMs)
            return true;
        makeDialog();
        if (!m_dialog)
            return true;
    }
    const bool wasShown = m_dialog->isVisible();
    const int before = m_dialog->value();
    // Once shown, the dialog lets every event run as its bar moves: its
    // Cancel can be clicked, and the other windows wait for it.
    m_dialog->setValue(m_value);
    if (wasShown && m_value == before) {
        QCoreApplication::processEvents();
    } else if (!wasShown && m_sinceEvents.elapsed() >= kEventsEveryMs) {
        // Not yet shown: the windows repaint; clicks and keys wait.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        m_sinceEvents.restart();
    }
    if (m_dialog && m_dialog->isVisible() && !m_cursorSet) {
        // The hourglass of the command gives way to one the Cancel button
        // can be clicked under.
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        m_cursorSet = true;
    }
    return !cancelled();
}

bool PrintProgress::cancelled() const { return m_dialog && m_dialog->wasCanceled(); }

std::function<bool(int, int)> PrintProgress::jobPages() {
    return [this](int sent, int total) {
        m_maximum = std::max(1, total);
        m_label = kSendingPage.arg(sent).arg(total);
        if (m_dialog) {
            if (m_dialog->maximum() != m_maximum)
                m_dialog->setMaximum(m_maximum);
            m_dialog->setLabelText(m_label);
        }
        return advance(sent);
    };
}

bool PrintProgress::layOut(sheet::PageRenderer &renderer, QWidget *parent) {
    if (renderer.layoutComplete() || !renderer.isLaidOut())
        return true;
    PrintProgress progress(parent, kLayingOut, renderer.layoutLength());
    while (!renderer.layoutFurther(kLayoutStep)) {
        if (!progress.advance(renderer.layoutReached()))
            return false;
    }
    return true;
}

}  // namespace tavrel::app
