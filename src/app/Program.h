#pragma once

#include <QApplication>
#include <QString>
#include <functional>

namespace tavrel::platform {
class Dialogs;
}

namespace tavrel::app {

// Runs one event delivery; an exception is written to stderr, shown through
// dialogs (when given) and turned into "not handled".
bool deliverOrReport(platform::Dialogs *dialogs, const std::function<bool()> &deliver) noexcept;

// Qt must never see an exception leave an event handler. Commands catch
// their own failures; this is the last net for anything that slips past.
class TavrelApplication : public QApplication {
public:
    TavrelApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Where the last-resort net reports; the real dialogs by default.
    void setDialogs(platform::Dialogs *dialogs) { m_dialogs = dialogs; }

private:
    platform::Dialogs *m_dialogs = nullptr;
};

// Start-up and end of the program: the data folder made ready, the fifteen
// windows created in their fixed order (a window whose creation fails is
// reported and the next one is still made), and the windows torn down with
// the main window's final writes.
class Program {
public:
    explicit Program(platform::Dialogs &dialogs);
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Copies what a first start needs into the data and documents folders.
    void provision();
    void createWindows();
    // Shows the main window with its layout settled; the event loop then
    // runs until it closes.
    void showMain();
    // Writes of the program's end and the windows' destruction.
    void shutdown();

private:
    static constexpr int kLayoutRounds = 4;

    void guard(const char *what, const std::function<void()> &body);

    platform::Dialogs &m_dialogs;
    bool m_shutDown = false;
};

}  // namespace tavrel::app
