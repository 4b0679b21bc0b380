#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace tavrel::test {

// Runs `open`, which shows a modal box or dialog with the real dialogs; once
// it is up, hands it to `inspect` and dismisses it. False when nothing came
// up within five seconds.
inline bool whileModal(const std::function<void()> &open, const std::function<void(QWidget *)> &inspect) {
    bool seen = false;
    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box && clock.elapsed() < 5000)
            return;
        poll.stop();
        if (!box)
            return;
        seen = true;
        inspect(box);
        if (auto *d = qobject_cast<QDialog *>(box))
            d->reject();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

}  // namespace tavrel::test
