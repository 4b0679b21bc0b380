#pragma once

#include "app/common/SharedSettings.h"
#include "settings/SettingsStore.h"

#include <utility>

class QCheckBox;
class QButtonGroup;
class QComboBox;
class QAbstractButton;

namespace tavrel::app {

// The settings store as the windows use it: besides text by section and key,
// it reads a setting into a control (check box, radio group, list) and
// writes the control's state back. Window places are WindowPlace's.
class SettingsBinding : public settings::SettingsStore {
    Q_OBJECT
public:
    using settings::SettingsStore::SettingsStore;

    // What the program stores by itself (a window's place when it closes,
    // the palettes and places at the end) and could not is told once in a
    // run, whichever window tried first; the windows close all the same.
    // True the first time it is asked.
    bool firstPlaceFailure() { return !std::exchange(m_placeFailureTold, true); }

    // "1" checks the box; anything else clears it.
    void loadCheckBox(const QString &section, const QString &key, QCheckBox *box) const;
    void saveCheckBox(const QCheckBox *box, const QString &section, const QString &key);
    // The stored number chooses the button by id (-1 counts as 1).
    void loadRadioGroup(const QString &section, const QString &key, QButtonGroup *group) const;

    // Chooses the item whose text is `text` (none when no item has it) and
    // returns its index, or the item count when there is none.
    int selectItem(const QString &text, QComboBox *list) const;
    int loadComboBox(const QString &section, const QString &key, QComboBox *list) const;
    // As loadComboBox; no size stored ("", "0", "-1") chooses "10".
    int loadFontSizeComboBox(const QString &section, const QString &key, QComboBox *list) const;
    void saveComboBox(const QString &section, const QString &key, const QComboBox *list);

    // Radio groups: the chosen button by id, or -1 for none.
    static void setRadioIndex(QButtonGroup *group, int index);

    // The settings several windows follow, read from this store.
    SharedSettings &shared() { return m_shared; }
    const SharedSettings &shared() const { return m_shared; }

private:
    SharedSettings m_shared{*this};
    bool m_placeFailureTold = false;
};

}  // namespace tavrel::app
