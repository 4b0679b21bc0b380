#pragma once

#include <QObject>

class QLineEdit;

namespace tavrel::app {

// A letter typed at the start of a chord-tool field becomes a capital, so a
// muted string is "X" and a chord name starts as the readers expect.
class CapitalFirst : public QObject {
    Q_OBJECT
public:
    explicit CapitalFirst(QObject *parent) : QObject(parent) {}
    void watch(QLineEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

}  // namespace tavrel::app
