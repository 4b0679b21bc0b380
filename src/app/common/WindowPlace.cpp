#include "app/common/WindowPlace.h"
#include "settings/SettingKeys.h"

#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "settings/Setting.h"
#include "settings/SettingsStore.h"

#include <QWidget>

namespace tavrel::app {

namespace place = settings::keys::place;
namespace format = settings::format;

using platform::IniFile;
using settings::Setting;

namespace {

// A position the file lacks reads as `fallback`; a size the file must hold
// (a missing one is no number).
Setting<int> positionAt(const QString &section, QLatin1StringView key, int fallback) {
    return Setting<int>(section, key, fallback, format::Number);
}
Setting<int> sizeAt(const QString &section, QLatin1StringView key) {
    return Setting<int>(section, key, format::Number);
}
// The same place as numbers or none, for comparing with where the window stands.
Setting<std::optional<int>> positionIfAny(const QString &section, QLatin1StringView key, int fallback) {
    return Setting<std::optional<int>>(section, key, fallback, format::NumberIfAny);
}
Setting<std::optional<int>> sizeIfAny(const QString &section, QLatin1StringView key) {
    return Setting<std::optional<int>>(section, key, format::NumberIfAny);
}

// A place read from the file, kept on screen whatever its numbers. The
// numbers are the window's inside, as they were stored.
void placeOnScreen(QWidget *w, qint64 x, qint64 y, qint64 width, qint64 height) {
    w->setGeometry(platform::placeInsideOnScreen(w, x, y, width, height));
}

}  // namespace

WindowPlace::WindowPlace(settings::SettingsStore &settings, QString section)
    : m_settings(settings), m_section(std::move(section)) {}

void WindowPlace::restore(QWidget *w) const {
    const int left = positionAt(m_section, place::Left, 200).get(m_settings);
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = positionAt(m_section, place::Top, 200).get(m_settings);
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    // A size below the smallest the window can be made is none the user
    // chose (a file cut short leaves "Height=7"): like a place off the
    // screen, it is not taken, and the window keeps its own size there.
    const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint());
    int width = sizeAt(m_section, place::Width).get(m_settings);
    if (width < smallest.width())
        width = w->width();
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), width, w->height());
    int height = sizeAt(m_section, place::Height).get(m_settings);
    if (height < smallest.height())
        height = w->height();
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), w->width(), height);
    platform::rememberStoredPlace(w, QPoint(left, top), QSize(width, height), true);
}

void WindowPlace::restorePosition(QWidget *w) const {
    const int left = positionAt(m_section, place::Left, 100).get(m_settings);
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = positionAt(m_section, place::Top, 100).get(m_settings);
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    platform::rememberStoredPlace(w, QPoint(left, top), w->size(), false);
}

bool WindowPlace::standsWhereStored(const QWidget *w, bool withSize, int defaultPos) const {
    // Still where the program put it from this place (it may have grown or
    // shrunk since, and be fitted differently now).
    if (platform::standsWherePlaced(w))
        return true;
    const std::optional<int> left = positionIfAny(m_section, place::Left, defaultPos).get(m_settings);
    const std::optional<int> top = positionIfAny(m_section, place::Top, defaultPos).get(m_settings);
    if (!left || !top)
        return false;
    int width = w->width(), height = w->height();
    if (withSize) {
        const std::optional<int> storedWidth = sizeIfAny(m_section, place::Width).get(m_settings);
        const std::optional<int> storedHeight = sizeIfAny(m_section, place::Height).get(m_settings);
        if (!storedWidth || !storedHeight)
            return false;
        width = *storedWidth;
        height = *storedHeight;
    }
    const QRect now = w->geometry();
    const QRect stored = platform::placeInsideOnScreen(w, *left, *top, width, height);
    return platform::samePlace(stored, now, withSize);
}

void WindowPlace::store(const QWidget *w) const {
    if (standsWhereStored(w, true, 200))
        return;
    IniFile &f = m_settings.file();
    platform::IniBatch batch(f);
    positionAt(m_section, place::Left, 200).set(m_settings, w->geometry().x());
    positionAt(m_section, place::Top, 200).set(m_settings, w->geometry().y());
    sizeAt(m_section, place::Width).set(m_settings, w->width());
    sizeAt(m_section, place::Height).set(m_settings, w->height());
    batch.commit();
}

void WindowPlace::storePosition(const QWidget *w) const {
    if (standsWhereStored(w, false, 100))
        return;
    IniFile &f = m_settings.file();
    platform::IniBatch batch(f);
    positionAt(m_section, place::Left, 100).set(m_settings, w->geometry().x());
    positionAt(m_section, place::Top, 100).set(m_settings, w->geometry().y());
    batch.commit();
}

}  // namespace tavrel::app
