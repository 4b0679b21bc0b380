#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

namespace tavrel::platform {

// The system's requests to end the program: SIGTERM (what a shutdown sends
// every program) and SIGHUP (the terminal or session it ran in went away).
// Left to their default, either ends the program on the spot and nothing is
// kept. While this object lives, each arrives as `received` on the GUI
// thread, where the program can end in order: the handler itself only
// writes the signal's number to a pipe, the one thing a signal handler may
// safely do. One at a time; a second one made while another lives catches
// nothing. The handlers in place before are put back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

    // The signals are caught.
    bool active() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void received(int signalNumber);

private:
    void drain();

    int m_read = -1;
    int m_write = -1;
    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};

}  // namespace tavrel::platform
