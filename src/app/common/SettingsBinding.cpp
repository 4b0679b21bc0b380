#include "app/common/SettingsBinding.h"

#include "platform/IniFile.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>

namespace tavrel::app {

void SettingsBinding::ReadCKB(const QString &Section, const QString &Name, QCheckBox *CKB) const {
    CKB->setChecked(ReadStr(Section, Name) == QLatin1String("1"));
}

void SettingsBinding::SaveCKB(const QCheckBox *CKB, const QString &s, const QString &n) {
    SaveStr(s, n, CKB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsBinding::setRadioIndex(QButtonGroup *RG, int index) {
    const int count = static_cast<int>(RG->buttons().size());
    if (index >= count)
        index = count - 1;
    if (index < 0) {
        const bool exclusive = RG->exclusive();
        RG->setExclusive(false);
        for (QAbstractButton *b : RG->buttons())
            b->setChecked(false);
        RG->setExclusive(exclusive);
        return;
    }
    if (QAbstractButton *b = RG->button(index))
        b->setChecked(true);
}

void SettingsBinding::ReadRGInt(const QString &s, const QString &n, QButtonGroup *RG) const {
    int v = file().readInteger(s, n, 0);
    if (v == -1)
        v = 1;
    setRadioIndex(RG, v);
}

int SettingsBinding::FindString(const QString &s, QComboBox *CB) const {
    int i = 0;
    const int count = CB->count();
    while (i < count && CB->itemText(i) != s)
        ++i;
    CB->setCurrentIndex(i < count ? i : -1);
    return i;
}

int SettingsBinding::SetCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const {
    return FindString(ReadStr(Section, Name), CB);
}

int SettingsBinding::SetfsCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const {
    QString s = ReadStr(Section, Name);
    if (s == QLatin1String("0") || s.isEmpty() || s == QLatin1String("-1"))
        s = QStringLiteral("10");
    return FindString(s, CB);
}

void SettingsBinding::SaveCBValue(const QString &sec, const QString &name, const QComboBox *CB) {
    const int i = CB->currentIndex();
    // Text typed into an editable list that names no item counts as no choice.
    const bool chosen = i >= 0 && (!CB->isEditable() || CB->currentText() == CB->itemText(i));
    SaveStr(sec, name, chosen ? CB->itemText(i) : QString());
}

void SettingsBinding::SavePosition(const QString &s, const QString &n, const QAbstractButton *RB1,
                                   const QAbstractButton *RB2, const QAbstractButton *RB3) {
    QString v;
    if (RB1->isChecked()) v = QStringLiteral("0");
    if (RB2->isChecked()) v = QStringLiteral("1");
    if (RB3->isChecked()) v = QStringLiteral("2");
    SaveStr(s, n, v);
}

void SettingsBinding::ReadPosition(const QString &s, const QString &n, QAbstractButton *RB1,
                                   QAbstractButton *RB2, QAbstractButton *RB3) const {
    const QString v = file().readString(s, n, QStringLiteral("0"));
    RB1->setChecked(v == QLatin1String("0"));
    RB2->setChecked(v == QLatin1String("1"));
    RB3->setChecked(v == QLatin1String("2"));
}

}  // namespace tavrel::app
