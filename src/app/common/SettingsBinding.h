#pragma once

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

    // A window's place that could not be stored is told once in a run; the
    // window closes all the same. True the first time it is asked.
    bool firstPlaceFailure() { return !std::exchange(m_placeFailureTold, true); }

    void ReadCKB(const QString &Section, const QString &Name, QCheckBox *CKB) const;
    void SaveCKB(const QCheckBox *CKB, const QString &TheSection, const QString &TheName);
    void ReadRGInt(const QString &TheSection, const QString &TheName, QButtonGroup *RG) const;

    int FindString(const QString &s, QComboBox *CB) const;
    int SetCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const;
    int SetfsCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const;
    void SaveCBValue(const QString &sec, const QString &name, const QComboBox *CB);

    void SavePosition(const QString &TheSection, const QString &TheName, const QAbstractButton *RB1,
                      const QAbstractButton *RB2, const QAbstractButton *RB3);
    void ReadPosition(const QString &TheSection, const QString &TheName, QAbstractButton *RB1,
                      QAbstractButton *RB2, QAbstractButton *RB3) const;

    // Radio groups: the chosen button by id, or -1 for none.
    static void setRadioIndex(QButtonGroup *RG, int index);

private:
    bool m_placeFailureTold = false;
};

}  // namespace tavrel::app
