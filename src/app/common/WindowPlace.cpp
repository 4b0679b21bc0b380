#include "app/common/WindowPlace.h"
#include "settings/SettingKeys.h"

#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "platform/TextFields.h"
#include "settings/SettingsStore.h"

#include <QWidget>

namespace tavrel::app {

namespace place = settings::keys::place;

using platform::IniFile;
using platform::toInt;

namespace {

// A place read from the file, kept on screen whatever its numbers. The
// numbers are the window's inside, as they were stored.
void placeOnScreen(QWidget *w, qint64 x, qint64 y, qint64 width, qint64 height) {
    w->setGeometry(platform::placeInsideOnScreen(w, x, y, width, height));
}

}  // namespace

WindowPlace::WindowPlace(settings::SettingsStore &settings, QString section)
    : m_settings(settings), m_section(std::move(section)) {}

void WindowPlace::restore(QWidget *w) const {
    IniFile &f = m_settings.file();
    const int left = toInt(f.readString(m_section, place::Left, QStringLiteral("200")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(m_section, place::Top, QStringLiteral("200")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    // A size below the smallest the window can be made is none the user
    // chose (a file cut short leaves "Height=7"): like a place off the
    // screen, it is not taken, and the window keeps its own size there.
    const QSize smallest = w->minimumSize().expandedTo(w->minimumSizeHint());
    int width = toInt(f.readString(m_section, place::Width, QString()));
    if (width < smallest.width())
        width = w->width();
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), width, w->height());
    int height = toInt(f.readString(m_section, place::Height, QString()));
    if (height < smallest.height())
        height = w->height();
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), w->width(), height);
    platform::rememberStoredPlace(w, QPoint(left, top), QSize(width, height), true);
}

void WindowPlace::restorePosition(QWidget *w) const {
    IniFile &f = m_settings.file();
    const int left = toInt(f.readString(m_section, place::Left, QStringLiteral("100")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(m_section, place::Top, QStringLiteral("100")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    platform::rememberStoredPlace(w, QPoint(left, top), w->size(), false);
}

bool WindowPlace::standsWhereStored(const QWidget *w, bool withSize, const QString &defaultPos) const {
    // Still where the program put it from this place (it may have grown or
    // shrunk since, and be fitted differently now).
    if (platform::standsWherePlaced(w))
        return true;
    IniFile &f = m_settings.file();
    int left = 0, top = 0, width = w->width(), height = w->height();
    if (!platform::parseInteger(f.readString(m_section, place::Left, defaultPos), &left) ||
        !platform::parseInteger(f.readString(m_section, place::Top, defaultPos), &top))
        return false;
    if (withSize && (!platform::parseInteger(f.readString(m_section, place::Width, QString()), &width) ||
                     !platform::parseInteger(f.readString(m_section, place::Height, QString()), &height)))
        return false;
    const QRect now = w->geometry();
    const QRect stored = platform::placeInsideOnScreen(w, left, top, width, height);
    return platform::samePlace(stored, now, withSize);
}

void WindowPlace::store(const QWidget *w) const {
    if (standsWhereStored(w, true, QStringLiteral("200")))
        return;
    IniFile &f = m_settings.file();
    platform::IniBatch batch(f);
    f.writeInteger(m_section, place::Left, w->geometry().x());
    f.writeInteger(m_section, place::Top, w->geometry().y());
    f.writeInteger(m_section, place::Width, w->width());
    f.writeInteger(m_section, place::Height, w->height());
    batch.commit();
}

void WindowPlace::storePosition(const QWidget *w) const {
    if (standsWhereStored(w, false, QStringLiteral("100")))
        return;
    IniFile &f = m_settings.file();
    platform::IniBatch batch(f);
    f.writeInteger(m_section, place::Left, w->geometry().x());
    f.writeInteger(m_section, place::Top, w->geometry().y());
    batch.commit();
}

}  // namespace tavrel::app
