#include "settings/SettingsStore.h"

#include "platform/Error.h"
#include "platform/LineFile.h"
#include "platform/ScreenFit.h"
#include "platform/SpecialFolders.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QWidget>
#include <algorithm>

namespace tavrel::settings {

using platform::IniFile;

namespace {

// A place read from the file, kept on screen whatever its numbers. The
// numbers are the window's inside, as they were stored.
void placeOnScreen(QWidget *w, qint64 x, qint64 y, qint64 width, qint64 height) {
    w->setGeometry(platform::placeInsideOnScreen(w, x, y, width, height));
}

}  // namespace

int StrToInt(const QString &text) {
    int v = 0;
    if (!platform::parseInteger(text, &v))
        throw conversionError(text);
    return v;
}

int StrToIntIn(const QString &text, int lo, int hi) { return std::clamp(StrToInt(text), lo, hi); }

SettingsStore::SettingsStore(QObject *owner) : QObject(owner) {}
SettingsStore::~SettingsStore() = default;

void SettingsStore::CreateTheIniFile() {
    m_config = std::make_unique<IniFile>(SettingsFilePath());
    m_config->requireReadable();
}

IniFile &SettingsStore::file() const {
    if (!m_config)
        throw Error(QStringLiteral("The settings file is not open."));
    return *m_config;
}

QString SettingsStore::PathToAppData() const {
    QString base;
    platform::GetSpecialFolderPath(5, base);
    return base + QLatin1Char('/') + FProgramName + QLatin1Char('/');
}

QString SettingsStore::PathToDocs() const {
    QString base;
    platform::GetSpecialFolderPath(4, base);
    return base + QLatin1Char('/') + FProgramName + QLatin1Char('/');
}

QString SettingsStore::PathTo6Str() const { return PathToAppData() + QStringLiteral("6str"); }
QString SettingsStore::PathTo4Str() const { return PathToAppData() + QStringLiteral("4str"); }
QString SettingsStore::SettingsFilePath() const { return PathToAppData() + FIniFileName; }

QString SettingsStore::ReadStr(const QString &s, const QString &n) const {
    return file().readString(s, n, QStringLiteral("0"));
}

QString SettingsStore::ReadFolder(const QString &s, const QString &n, const QString &defaultName) const {
    const QString value = ReadStr(s, n);
    if (value.isEmpty() || value == QLatin1String("0") || value == QLatin1String("Default"))
        return PathToDocs() + defaultName;
    return value;
}

void SettingsStore::WriteTogether(const std::function<void()> &writes) {
    platform::IniBatch batch(file());
    writes();
    batch.commit();
}

void SettingsStore::SaveStr(const QString &s, const QString &n, const QString &v) { file().writeString(s, n, v); }
void SettingsStore::SaveTheValues(const QString &s, const QString &n, const QString &v) { SaveStr(s, n, v); }

void SettingsStore::ReadForm(const QString &Form, QWidget *w) const {
    IniFile &f = file();
    const int left = StrToInt(f.readString(Form, QStringLiteral("Left"), QStringLiteral("200")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = StrToInt(f.readString(Form, QStringLiteral("Top"), QStringLiteral("200")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
    const int width = StrToInt(f.readString(Form, QStringLiteral("Width"), QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), width, w->height());
    const int height = StrToInt(f.readString(Form, QStringLiteral("Height"), QString()));
    placeOnScreen(w, w->geometry().x(), w->geometry().y(), w->width(), height);
}

void SettingsStore::SaveForm(const QString &Form, const QWidget *w) {
    IniFile &f = file();
    platform::IniBatch batch(f);
    f.writeInteger(Form, QStringLiteral("Left"), w->geometry().x());
    f.writeInteger(Form, QStringLiteral("Top"), w->geometry().y());
    f.writeInteger(Form, QStringLiteral("Width"), w->width());
    f.writeInteger(Form, QStringLiteral("Height"), w->height());
    batch.commit();
}

void SettingsStore::ReadFormPos(const QString &Form, QWidget *w) const {
    IniFile &f = file();
    const int left = StrToInt(f.readString(Form, QStringLiteral("Left"), QStringLiteral("100")));
    placeOnScreen(w, left, w->geometry().y(), w->width(), w->height());
    const int top = StrToInt(f.readString(Form, QStringLiteral("Top"), QStringLiteral("100")));
    placeOnScreen(w, w->geometry().x(), top, w->width(), w->height());
}

void SettingsStore::SaveFormPos(const QString &Form, const QWidget *w) {
    IniFile &f = file();
    platform::IniBatch batch(f);
    f.writeInteger(Form, QStringLiteral("Left"), w->geometry().x());
    f.writeInteger(Form, QStringLiteral("Top"), w->geometry().y());
    batch.commit();
}

void SettingsStore::ReadCKB(const QString &Section, const QString &Name, QCheckBox *CKB) const {
    CKB->setChecked(ReadStr(Section, Name) == QLatin1String("1"));
}

void SettingsStore::SaveCKB(const QCheckBox *CKB, const QString &s, const QString &n) {
    SaveStr(s, n, CKB->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
}

void SettingsStore::setRadioIndex(QButtonGroup *RG, int index) {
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

void SettingsStore::ReadRGInt(const QString &s, const QString &n, QButtonGroup *RG) const {
    int v = file().readInteger(s, n, 0);
    if (v == -1)
        v = 1;
    setRadioIndex(RG, v);
}

void SettingsStore::SaveIntRG(const QString &s, const QString &n, int Int) { file().writeInteger(s, n, Int); }

int SettingsStore::FindString(const QString &s, QComboBox *CB) const {
    int i = 0;
    const int count = CB->count();
    while (i < count && CB->itemText(i) != s)
        ++i;
    CB->setCurrentIndex(i < count ? i : -1);
    return i;
}

int SettingsStore::SetCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const {
    return FindString(ReadStr(Section, Name), CB);
}

int SettingsStore::SetfsCBIDX(const QString &Section, const QString &Name, QComboBox *CB) const {
    QString s = ReadStr(Section, Name);
    if (s == QLatin1String("0") || s.isEmpty() || s == QLatin1String("-1"))
        s = QStringLiteral("10");
    return FindString(s, CB);
}

void SettingsStore::SaveCBValue(const QString &sec, const QString &name, const QComboBox *CB) {
    const int i = CB->currentIndex();
    // Text typed into an editable list that names no item counts as no choice.
    const bool chosen = i >= 0 && (!CB->isEditable() || CB->currentText() == CB->itemText(i));
    SaveStr(sec, name, chosen ? CB->itemText(i) : QString());
}

void SettingsStore::ReadTags(const QString &Tag, const QString &TheTag, const QString &DefaultColor,
                        SwatchColor *Shape) const {
    Shape->setBrushColor(platform::StringToColor(file().readString(Tag, TheTag, DefaultColor)));
}

void SettingsStore::SavePosition(const QString &s, const QString &n, const QAbstractButton *RB1,
                            const QAbstractButton *RB2, const QAbstractButton *RB3) {
    QString v;
    if (RB1->isChecked()) v = QStringLiteral("0");
    if (RB2->isChecked()) v = QStringLiteral("1");
    if (RB3->isChecked()) v = QStringLiteral("2");
    SaveStr(s, n, v);
}

void SettingsStore::ReadPosition(const QString &s, const QString &n, QAbstractButton *RB1, QAbstractButton *RB2,
                            QAbstractButton *RB3) const {
    const QString v = file().readString(s, n, QStringLiteral("0"));
    RB1->setChecked(v == QLatin1String("0"));
    RB2->setChecked(v == QLatin1String("1"));
    RB3->setChecked(v == QLatin1String("2"));
}

void SettingsStore::ListFileDir(const QString &ext, const QString &Path, QStringList &FileList) {
    QDir dir(Path);
    const QFileInfoList entries =
        dir.entryInfoList({ext}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDir::Unsorted);
    for (const QFileInfo &e : entries)
        if (!e.isDir() && !platform::LineFile::isLeftoverTemporary(e.fileName()))
            FileList.append(e.fileName());
}

QString SettingsStore::StringSplit(const QString &Source, int p, QChar separator) {
    const QStringList parts = Source.split(separator);
    return p >= 0 && p < parts.size() ? parts.at(p) : QString();
}

}  // namespace tavrel::settings
