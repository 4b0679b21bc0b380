#pragma once

#include "settings/SettingsStore.h"

#include <utility>

class QWidget;
class QCheckBox;
class QButtonGroup;
class QComboBox;
class QAbstractButton;

namespace tavrel::app {

// The settings store as the windows use it: besides text by section and key,
// it reads a setting into a control (check box, radio group, list, window
// place) and writes the control's state back.
class SettingsBinding : public settings::SettingsStore {
    Q_OBJECT
public:
    using settings::SettingsStore::SettingsStore;

    // Throw tavrel::Error (a conversion error) for a value that is not a number;
    // the values before it are already applied.
    void ReadForm(const QString &Form, QWidget *TheForm) const;
    // Position and size reach the file in one write. A window standing
    // where its stored place puts it on this screen is not written: the
    // user did not move it, the program only fitted it onto the screen.
    void SaveForm(const QString &Form, const QWidget *TheForm);
    void ReadFormPos(const QString &Form, QWidget *TheForm) const;
    void SaveFormPos(const QString &Form, const QWidget *TheForm);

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
    // Whether the window stands where the section's place, read as the
    // Read operations read it, puts it now.
    bool standsWhereStored(const QString &Form, const QWidget *w, bool withSize, const QString &defaultPos) const;

    bool m_placeFailureTold = false;
};

}  // namespace tavrel::app
