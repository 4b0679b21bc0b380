#pragma once

#include <QString>

class QWidget;

namespace tavrel::settings {
class SettingsStore;
}

namespace tavrel::app {

// Where a window stands in the settings: Left and Top, and for a window that
// keeps its size, Width and Height, in a section of its own. The numbers are
// the window's inside, not its frame. A place read back is kept on the
// screen whatever its numbers.
class WindowPlace {
public:
    WindowPlace(settings::SettingsStore &settings, QString section);

    // Position and size. Throws tavrel::Error (a conversion error) for a
    // value that is not a number; the values before it are already applied.
    void restore(QWidget *window) const;
    // Position alone.
    void restorePosition(QWidget *window) const;
    // Position and size reach the file in one write. A window standing
    // where its stored place puts it on this screen is not written: the
    // user did not move it, the program only fitted it onto the screen.
    void store(const QWidget *window) const;
    void storePosition(const QWidget *window) const;

private:
    // Whether the window stands where the place, read as restore and
    // restorePosition read it, puts it now.
    bool standsWhereStored(const QWidget *window, bool withSize, int defaultPos) const;

    settings::SettingsStore &m_settings;
    QString m_section;
};

}  // namespace tavrel::app
