/*
 * Turns SIGTERM and SIGHUP into the Qt signal received. The handler writes each signal's number as
 * one byte to a non-blocking socket pair, whose read end wakes the event loop through a notifier
 * so that drain emits it. Only the first live instance installs handlers, and its destructor puts
 * the earlier ones back.
 */
#include "platform/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tavrel::platform {

namespace {

// The write end of the live object's pipe, or -1; read by the handler.
volatile std::sig_atomic_t g_writeEnd = -1;

extern "C" void onTerminationSignal(int signalNumber) {
    // The handler's write may change errno under the code it interrupted, so errno is saved here
    // and restored on the way out.
    const int saved = errno;
    const int fd = g_writeEnd;
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // A full pipe already holds a request to end; this one may go.
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    if (g_writeEnd >= 0)
        return;
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, fds) != 0)
        return;
    m_read = fds[0];
    m_write = fds[1];
    g_writeEnd = m_write;
    m_notifier = new QSocketNotifier(m_read, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &m_previousTerm);
    ::sigaction(SIGHUP, &action, &m_previousHup);
}

TerminationSignals::~TerminationSignals() {
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGHUP, &m_previousHup, nullptr);
    // The old handlers are put back first, so no handler is left writing to the descriptor closed
    // below.
    g_writeEnd = -1;
    delete m_notifier;
    ::close(m_read);
    ::close(m_write);
}

void TerminationSignals::drain() {
    unsigned char bytes[16];
    ssize_t n = 0;
    // The read end is non-blocking, so the loop stops once the pipe is empty.
    while ((n = ::read(m_read, bytes, sizeof bytes)) > 0)
        for (ssize_t i = 0; i < n; ++i)
            Q_EMIT received(bytes[i]);
}

}  // namespace tavrel::platform
