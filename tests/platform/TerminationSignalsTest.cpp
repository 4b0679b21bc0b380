// SIGTERM and SIGHUP reach the GUI thread as a signal of their own while the
// watcher lives, and the handlers in place before are back when it goes.
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <csignal>

using tavrel::platform::TerminationSignals;

namespace {

void (*handlerOf(int signalNumber))(int) {
    struct sigaction now {};
    ::sigaction(signalNumber, nullptr, &now);
    return now.sa_handler;
}

QList<int> deliveredAfter(TerminationSignals &watcher, const QList<int> &raised) {
    QList<int> got;
    QObject::connect(&watcher, &TerminationSignals::received, [&got](int n) { got << n; });
    for (int n : raised)
        std::raise(n);
    QElapsedTimer clock;
    clock.start();
    while (got.size() < raised.size() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return got;
}

}  // namespace

TEST(TerminationSignals, ArriveOnTheEventLoopAndLeaveTheOldHandlersBehind) {
    const auto before = handlerOf(SIGTERM);
    const auto beforeHup = handlerOf(SIGHUP);
    {
        TerminationSignals watcher;
        ASSERT_TRUE(watcher.active());
        // A second watcher while one lives catches nothing.
        TerminationSignals second;
        EXPECT_FALSE(second.active());
        EXPECT_EQ(deliveredAfter(watcher, {SIGTERM, SIGHUP, SIGTERM}), (QList<int>{SIGTERM, SIGHUP, SIGTERM}));
    }
    EXPECT_EQ(handlerOf(SIGTERM), before);
    EXPECT_EQ(handlerOf(SIGHUP), beforeHup);
    // And a new one works again once the first is gone.
    TerminationSignals again;
    EXPECT_TRUE(again.active());
    EXPECT_EQ(deliveredAfter(again, {SIGHUP}), QList<int>{SIGHUP});
}
