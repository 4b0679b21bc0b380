#pragma once

#include <QObject>

class QToolButton;

namespace tavrel::app {

// Toolbar buttons whose command has no menu item (Process, Reload, Transpose
// with Up and Down, the Preview tab's Open, New and Refresh) are reached by
// Tab, in the order they stand, and pressed by Space or Enter. A mouse click
// still leaves the focus where it was. After a command that takes the focus
// away, as most do, it comes back to the button while the button can be
// pressed again (Up, Down, Done), so the keyboard user is not sent back to
// the window's first field.
class ToolbarKeys : public QObject {
    Q_OBJECT
public:
    explicit ToolbarKeys(QObject *parent) : QObject(parent) {}
    void take(QToolButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void press(QToolButton *button);
};

}  // namespace tavrel::app
