/*
 * Reads stored settings into check boxes, radio groups and lists, and writes each control's state
 * back. Check boxes and radio groups go through a Setting with a fixed default and format; lists
 * use the store's plain text. Both list loaders choose their item through selectItem, which
 * matches item text exactly.
 */
#include "app/common/SettingsBinding.h"

#include "platform/IniFile.h"
#include "settings/Setting.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

namespace tavrel::app {

namespace format = settings::format;
using settings::Setting;

void SettingsBinding::loadCheckBox(const QString &section, const QString &key, QCheckBox *box) const {
    box->setChecked(Setting<bool>(section, key, false, format::OneIsOn).get(*this));
}

void SettingsBinding::saveCheckBox(const QCheckBox *box, const QString &section, const QString &key) {
    Setting<bool>(section, key, false, format::OneIsOn).set(*this, box->isChecked());
}

// An index past the last button is pulled down to count - 1: 5 with three buttons becomes 2.
// group->button then looks the button up by that id, and nothing changes when no button has it.
void SettingsBinding::setRadioIndex(QButtonGroup *group, int index) {
    const int count = static_cast<int>(group->buttons().size());
    if (index >= count)
        index = count - 1;
    // An exclusive group will not let its checked button be cleared, so exclusivity is turned off
    // while every button is unchecked and then put back as it was.
    if (index < 0) {
        const bool exclusive = group->exclusive();
        group->setExclusive(false);
        for (QAbstractButton *b : group->buttons())
            b->setChecked(false);
        group->setExclusive(exclusive);
        return;
    }
    if (QAbstractButton *b = group->button(index))
        b->setChecked(true);
}

void SettingsBinding::loadRadioGroup(const QString &s, const QString &n, QButtonGroup *group) const {
    // A missing or non-numeric value reads as 0, so the button with id 0 is chosen. A stored -1 is
    // taken as 1.
    int v = Setting<int>(s, n, 0, format::NumberOr).get(*this);
    if (v == -1)
        v = 1;
    setRadioIndex(group, v);
}

// Walks the items until one's text equals `s` exactly. With no match, `i` ends at `count`, the
// list is left showing no choice (-1), and `count` is returned, so a caller tells a miss by `i ==
// count`.
int SettingsBinding::selectItem(const QString &s, QComboBox *list) const {
    int i = 0;
    const int count = list->count();
    while (i < count && list->itemText(i) != s)
        ++i;
    list->setCurrentIndex(i < count ? i : -1);
    return i;
}

int SettingsBinding::loadComboBox(const QString &section, const QString &key, QComboBox *list) const {
    return selectItem(value(section, key), list);
}

int SettingsBinding::loadFontSizeComboBox(const QString &section, const QString &key, QComboBox *list) const {
    QString s = value(section, key);
    if (s == QLatin1String("0") || s.isEmpty() || s == QLatin1String("-1"))
        s = QStringLiteral("10");
    return selectItem(s, list);
}

void SettingsBinding::saveComboBox(const QString &section, const QString &key, const QComboBox *list) {
    const int i = list->currentIndex();
    // Text typed into an editable list that names no item counts as no choice.
    const bool chosen = i >= 0 && (!list->isEditable() || list->currentText() == list->itemText(i));
    // A list with no real choice stores empty text under the key.
    setValue(section, key, chosen ? list->itemText(i) : QString());
}

}  // namespace tavrel::app
