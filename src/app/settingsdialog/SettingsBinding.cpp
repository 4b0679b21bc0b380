#include "app/settingsdialog/SettingsBinding.h"

#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "platform/TextFields.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QWidget>

namespace tavrel::app {

using platform::IniFile;
using platform::toInt;

namespace {

// A place read from the file, kept on screen whatever its numbers. The
// numbers are the window's inside, as they were stored.
void placeOnScreen(QWidget *w, qint64 x, qint64 y, qint64 width, qint64 height) {
    w->setGeometry(platform::placeInsideOnScreen(w, x, y, width, height));
}

}  // namespace

void SettingsBinding::ReadForm(const QString &Form, QWidget *w) const {
    IniFile &f = file();
    const int left = toInt(f.readString(Form, QStringLiteral("Left"), QStringLiteral("200")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(Form, QStringLiteral("Top"), QStringLiteral("200")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    const int width = toInt(f.readString(Form, QStringLiteral("Width"), QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), width, w->height());
    const int height = toInt(f.readString(Form, QStringLiteral("Height"), QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), w->width(), height);
    platform::rememberStoredPlace(w, QPoint(left, top), QSize(width, height), true);
}

bool SettingsBinding::standsWhereStored(const QString &Form, const QWidget *w, bool withSize,
                                        const QString &defaultPos) const {
    // Still where the program put it from this place (it may have grown or
    // shrunk since, and be fitted differently now).
    if (platform::standsWherePlaced(w))
        return true;
    IniFile &f = file();
    int left = 0, top = 0, width = w->width(), height = w->height();
    if (!platform::parseInteger(f.readString(Form, QStringLiteral("Left"), defaultPos), &left) ||
        !platform::parseInteger(f.readString(Form, QStringLiteral("Top"), defaultPos), &top))
        return false;
    if (withSize && (!platform::parseInteger(f.readString(Form, QStringLiteral("Width"), QString()), &width) ||
                     !platform::parseInteger(f.readString(Form, QStringLiteral("Height"), QString()), &height)))
        return false;
    const QRect now = w->geometry();
    const QRect stored = platform::placeInsideOnScreen(w, left, top, width, height);
    return platform::samePlace(stored, now, withSize);
}

void SettingsBinding::SaveForm(const QString &Form, const QWidget *w) {
    if (standsWhereStored(Form, w, true, QStringLiteral("200")))
        return;
    IniFile &f = file();
    platform::IniBatch batch(f);
    f.writeInteger(Form, QStringLiteral("Left"), w->geometry().x());
    f.writeInteger(Form, QStringLiteral("Top"), w->geometry().y());
    f.writeInteger(Form, QStringLiteral("Width"), w->width());
    f.writeInteger(Form, QStringLiteral("Height"), w->height());
    batch.commit();
}

void SettingsBinding::ReadFormPos(const QString &Form, QWidget *w) const {
    IniFile &f = file();
    const int left = toInt(f.readString(Form, QStringLiteral("Left"), QStringLiteral("100")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = toInt(f.readString(Form, QStringLiteral("Top"), QStringLiteral("100")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    platform::rememberStoredPlace(w, QPoint(left, top), w->size(), false);
}

void SettingsBinding::SaveFormPos(const QString &Form, const QWidget *w) {
    if (standsWhereStored(Form, w, false, QStringLiteral("100")))
        return;
    IniFile &f = file();
    platform::IniBatch batch(f);
    f.writeInteger(Form, QStringLiteral("Left"), w->geometry().x());
    f.writeInteger(Form, QStringLiteral("Top"), w->geometry().y());
    batch.commit();
}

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
