/*
 * Moves settings between the store's file and the dialog's controls. Window places are read one
 * coordinate at a time, and each step is fitted onto the screen through placeInsideOnScreen.
 * Saving first asks standsWhereStored whether the window still stands where the stored numbers put
 * it, and writes only when it does not. Check boxes store "1" or "0", radio groups an index, and
 * lists the chosen item's text.
 */
#include "app/settingsdialog/SettingsBinding.h"

#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "platform/TextFields.h"
#include "settings/SettingKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace tavrel::app {

using platform::IniFile;
using platform::toInt;
namespace place = settings::keys::place;

namespace {

// A place read from the file, kept on screen whatever its numbers. The
// numbers are the window's inside, as they were stored.
void placeOnScreen(QWidget *w, qint64 x, qint64 y, qint64 width, qint64 height) {
    w->setGeometry(platform::placeInsideOnScreen(w, x, y, width, height));
}

}  // namespace

// Each coordinate is applied on its own over the current geometry and fitted onto the screen
// before the next one; left and top default to 200.
void SettingsBinding::loadPlaceAndSize(const QString &section, QWidget *w) const {
    IniFile &f = file();
    const int left = toInt(f.readString(section, place::Left, QStringLiteral("200")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(section, place::Top, QStringLiteral("200")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    const int width = toInt(f.readString(section, place::Width, QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), width, w->height());
    const int height = toInt(f.readString(section, place::Height, QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), w->width(), height);
    // The raw stored numbers are remembered rather than the fitted geometry, with true because a
    // stored size comes with them; loadPlace passes the window's own size and false.
    platform::rememberStoredPlace(w, QPoint(left, top), QSize(width, height), true);
}

bool SettingsBinding::standsWhereStored(const QString &section, const QWidget *w, bool withSize,
                                        const QString &defaultPlace) const {
    // Still where the program put it from this place (it may have grown or
    // shrunk since, and be fitted differently now).
    if (platform::standsWherePlaced(w))
        return true;
    IniFile &f = file();
    int left = 0, top = 0, width = w->width(), height = w->height();
    // An unparsable left or top leaves no stored place to compare, so the caller writes.
    if (!platform::parseInteger(f.readString(section, place::Left, defaultPlace), &left) ||
        !platform::parseInteger(f.readString(section, place::Top, defaultPlace), &top))
        return false;
    if (withSize && (!platform::parseInteger(f.readString(section, place::Width, QString()), &width) ||
                     !platform::parseInteger(f.readString(section, place::Height, QString()), &height)))
        return false;
    const QRect now = w->geometry();
    // The stored numbers are fitted the same way the load fitted them, so a window that was only
    // pushed onto the screen compares equal and is not rewritten.
    const QRect stored = platform::placeInsideOnScreen(w, left, top, width, height);
    return platform::samePlace(stored, now, withSize);
}

void SettingsBinding::savePlaceAndSize(const QString &section, const QWidget *w) {
    if (standsWhereStored(section, w, true, QStringLiteral("200")))
        return;
    IniFile &f = file();
    // All the writes go through one batch, so the place reaches the file in a single commit.
    platform::IniBatch batch(f);
    f.writeInteger(section, place::Left, w->geometry().x());
    f.writeInteger(section, place::Top, w->geometry().y());
    f.writeInteger(section, place::Width, w->width());
    f.writeInteger(section, place::Height, w->height());
    batch.commit();
}

void SettingsBinding::loadPlace(const QString &section, QWidget *w) const {
    IniFile &f = file();
    const int left = toInt(f.readString(section, place::Left, QStringLiteral("100")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(section, place::Top, QStringLiteral("100")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    platform::rememberStoredPlace(w, QPoint(left, top), w->size(), false);
}

void SettingsBinding::savePlace(const QString &section, const QWidget *w) {
    // The default of 100 matches loadPlace, so a window with no stored place that stands at the
    // default compares as unmoved.
    if (standsWhereStored(section, w, false, QStringLiteral("100")))
        return;
    IniFile &f = file();
    platform::IniBatch batch(f);
    f.writeInteger(section, place::Left, w->geometry().x());
    f.writeInteger(section, place::Top, w->geometry().y());
    batch.commit();
}

void SettingsBinding::loadCheckBox(const QString &section, const QString &key, QCheckBox *box) const {
    // Only the exact text "1" checks the box; any other value clears it.
    box->setChecked(value(section, key) == QLatin1String("1"));
}

void SettingsBinding::saveCheckBox(const QCheckBox *box, const QString &s, const QString &n) {
    setValue(s, n, box->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsBinding::setRadioIndex(QButtonGroup *group, int index) {
    const int count = static_cast<int>(group->buttons().size());
    // Too large an index becomes the last id: 5 with three buttons becomes id 2. An empty group
    // ends at -1, which clears it.
    if (index >= count)
        index = count - 1;
    if (index < 0) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // switched off while clearing and restored afterwards.
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
        group->setExclusive(exclusive);
        return;
    }
    // An index that no button has as its id changes nothing.
    if (QAbstractButton *b = group->button(index))
        b->setChecked(true);
}

void SettingsBinding::loadRadioGroup(const QString &s, const QString &n, QButtonGroup *group) const {
    int v = file().readInteger(s, n, 0);
    // A stored -1 is read as the button with id 1.
    if (v == -1)
        v = 1;
    setRadioIndex(group, v);
}

int SettingsBinding::selectItem(const QString &s, QComboBox *list) const {
    int i = 0;
    const int count = list->count();
    while (i < count && list->itemText(i) != s)
        ++i;
    // The index is returned even when no item matches; it then equals the item count, while the
    // selection is cleared to -1.
    list->setCurrentIndex(i < count ? i : -1);
    return i;
}

int SettingsBinding::loadComboBox(const QString &section, const QString &key, QComboBox *list) const {
    return selectItem(value(section, key), list);
}

int SettingsBinding::loadFontSizeComboBox(const QString &section, const QString &key, QComboBox *list) const {
    QString s = value(section, key);
    // "0", "-1" and the empty text all select size 10.
    if (s == QLatin1String("0") || s.isEmpty() || s == QLatin1String("-1"))
        s = QStringLiteral("10");
    return selectItem(s, list);
}

void SettingsBinding::saveComboBox(const QString &section, const QString &key, const QComboBox *list) {
    const int i = list->currentIndex();
    // Text typed into an editable list that names no item counts as no choice.
    const bool chosen = i >= 0 && (!list->isEditable() || list->currentText() == list->itemText(i));
    setValue(section, key, chosen ? list->itemText(i) : QString());
}

}  // namespace tavrel::app
