#pragma once

#include "platform/CommandGuard.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAbstractButton;

namespace tavrel::platform {
class Dialogs;
}
namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::app {

class SettingsBinding;

// Where a window keeps its place in the settings and when it reads and writes
// it. Each window of the program states its own.
struct SavedPlace {
    QString section;          // empty: the window remembers no place
    bool readOnCreate = false;
    bool readOnShow = false;
    bool writeOnClose = false;
    bool withSize = false;    // position and size, not position alone
};

// Common ground of the program's modeless windows besides the main window:
// created once at start-up, shown and hidden, never created again. A failure
// while reading or writing the place is shown and the window goes on.
class ToolWindow : public QWidget {
    Q_OBJECT
public:
    ToolWindow(const QString &caption, SavedPlace place, SettingsBinding &ini,
               platform::Dialogs &dialogs, QWidget *parent = nullptr);

    const SavedPlace &savedPlace() const { return m_place; }
    void setVisible(bool visible) override;

    // Escape does what this button does (a window's Cancel or Close)...
    void setEscapeButton(QAbstractButton *button);
    // ... or, for a window with only its close box, closes the window.
    void setClosesOnEscape(bool on) { m_closesOnEscape = on; }
    // The program ends with the window open: its place is stored as its
    // close would store it. Throws on a failed write, for the caller to
    // report with the other writes of the end.
    void storePlaceAsClosing();
    SettingsBinding &settingsStore() const { return m_ini; }
    platform::Dialogs &dialogs() const { return m_dialogs; }

protected:
    // Runs one of the window's commands: a failure is shown over this
    // window and the window goes on. False when the command failed.
    template <class F> bool command(F &&body) { return platform::runCommand(m_dialogs, this, std::forward<F>(body)); }
    // After a message about what the user typed or asked: the window has the
    // keyboard again at `at` (a box's text selected, so typing replaces it).
    // The window manager hands the keyboard to another window of the program
    // when a box closes, whichever window asked. Nothing for a hidden window.
    void giveKeyboardBack(QWidget *at);
    // A command the user started at `at` (a button, a list): once its
    // failure is shown, the window has the keyboard again there.
    template <class F> bool commandAt(QWidget *at, F &&body) {
        const bool done = command(std::forward<F>(body));
        if (!done)
            giveKeyboardBack(at);
        return done;
    }
    // Every new widget asks to be polished at the next turn of the event
    // loop. A window that calls this is polished only when it is shown (or
    // measured), before its first layout and paint, and `onPolish` runs then:
    // work a hidden window does not need waits for it.
    void polishWhenShown(std::function<void()> onPolish) { m_onPolish = std::move(onPolish); }
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // A failure is shown over this window; the window goes on.
    void readPlace();
    void writePlace();
    // Shrinks and moves the window, frame included, onto its screen.
    void keepOnScreen();
    // The same write, left to the caller to report (it may be part of a
    // larger write of the settings).
    void storePlace();

private:
    SavedPlace m_place;
    QPointer<QAbstractButton> m_escapeButton;
    bool m_closesOnEscape = false;
    std::function<void()> m_onPolish;
    SettingsBinding &m_ini;
    platform::Dialogs &m_dialogs;
};

// Keeps `w` above the other windows or lets it go; a visible window is shown
// again, since changing the flag hides it. Nothing happens for a null window
// or one already so.
void setStayOnTop(QWidget *w, bool onTop);

}  // namespace tavrel::app
