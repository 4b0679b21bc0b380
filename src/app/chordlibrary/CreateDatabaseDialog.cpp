#include "app/chordlibrary/CreateDatabaseDialog.h"

#include "app/common/CapitalFirst.h"
#include "app/chordlibrary/SongDatabases.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"
#include "chords/MidiPlayer.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/LineFile.h"
#include "platform/TextFields.h"
#include "app/settingsdialog/SettingsBinding.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel::app {


using chords::ChordDatabase;

namespace {
const QString kKindSection = QStringLiteral("6strOr4str");
const QString kKind = QStringLiteral("Kind");
const QStringList kStandard = {"E3", "A3", "D4", "G4", "B4", "E5"};
const QStringList kStringNames = {"6th", "5th", "4th", "3rd", "2nd", "1st"};
const QStringList kTabNames = {"One", "Two", "Three", "Four", "Five", "Six"};
const QStringList kDurations = {"6", "8", "10", "12", "14", "16", "18", "20"};
}  // namespace

CreateDatabaseDialog::CreateDatabaseDialog(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Create Chord Database"), SavedPlace{}, ini, dialogs, parent) {
    setObjectName(QStringLiteral("DBCreate"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setClosesOnEscape(true);
    polishWhenShown([this] { buildControls(); });
}

void CreateDatabaseDialog::buildControls() {
    // Built when the dialog is first opened (or polished, or a command asks):
    // forty controls are a noticeable part of start-up, and most sessions
    // never create a database.
    if (m_built)
        return;
    m_built = true;
    auto *capitals = new CapitalFirst(this);
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setPlainText(QStringLiteral("1. Select string #\n2. Select Notes by String\n3. Select Tuning\n4. Name the "
                                       "database\n5. Name the first chord\n6. Enter tab for first chord\n7. Click "
                                       "Create\n*Duration is for playback\n  of the notes by string."));
    Memo1->setFixedWidth(170);
    left->addWidget(Memo1);
    rgSelectInstBox = new QGroupBox(QStringLiteral("Select String #"), this);
    rgSelectInstBox->setObjectName(QStringLiteral("rgSelectInst"));
    rgSelectInst = new QButtonGroup(this);
    auto *rg = new QVBoxLayout(rgSelectInstBox);
    for (int i = 0; i < 2; ++i) {
        auto *rb = new QRadioButton(i == 0 ? QStringLiteral("6 String") : QStringLiteral("4 String"), rgSelectInstBox);
        rgSelectInst->addButton(rb, i);
        rg->addWidget(rb);
    }
    rgSelectInst->button(0)->setChecked(true);
    left->addWidget(rgSelectInstBox);
    root->addLayout(left);

    auto *right = new QGridLayout;
    right->setHorizontalSpacing(2);
    right->addWidget(new QLabel(QStringLiteral("Notes by String:"), this), 0, 0, 1, 12);
    for (int k = 0; k < 6; ++k) {
        auto *label = new QLabel(kStringNames.at(k), this);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 3));
        label->setAlignment(Qt::AlignCenter);
        right->addWidget(label, 1, 2 * k, 1, 2);
        auto *edit = new QLineEdit(kStandard.at(k), this);
        edit->setObjectName(QStringLiteral("Edit") + kStringNames.at(k));
        edit->setReadOnly(true);
        edit->setFixedWidth(40);
        edit->setAlignment(Qt::AlignCenter);
        Tuning << edit;
        right->addWidget(edit, 2, 2 * k, 1, 2);
        for (int d = 0; d < 2; ++d) {
            auto *b = new QToolButton(this);
            const int string = 6 - k;
            b->setObjectName(QStringLiteral("btn%1%2").arg(string).arg(d == 0 ? "up" : "down"));
            b->setArrowType(d == 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setToolTip(d == 0 ? QStringLiteral("Up 1/2 Step") : QStringLiteral("Down 1/2 Step"));
            const int tag = 2 * k + d;
            b->setProperty("Tag", tag);
            StepButtons << b;
            right->addWidget(b, 3, 2 * k + d);
            connect(b, &QToolButton::clicked, this, [this, tag] {
                command([this, tag] {
                    takeFocus();
                    KeyChange(tag);
                });
            });
        }
    }
    cbSelectTuning = new QComboBox(this);
    cbSelectTuning->setObjectName(QStringLiteral("cbSelectTuning"));
    right->addWidget(new QLabel(QStringLiteral("Select Tuning:"), this), 4, 0, 1, 6);
    right->addWidget(cbSelectTuning, 5, 0, 1, 6);
    cbDuration = new QComboBox(this);
    cbDuration->setObjectName(QStringLiteral("cbDuration"));
    cbDuration->addItems(kDurations);
    cbDuration->setCurrentText(QStringLiteral("12"));
    right->addWidget(new QLabel(QStringLiteral("Duratition:"), this), 4, 6, 1, 6);
    right->addWidget(cbDuration, 5, 6, 1, 4);
    EditDBName = new QLineEdit(this);
    EditDBName->setObjectName(QStringLiteral("EditDBName"));
    right->addWidget(new QLabel(QStringLiteral("Database Name:"), this), 6, 0, 1, 6);
    right->addWidget(EditDBName, 7, 0, 1, 6);
    ChordNameEdit = new QLineEdit(this);
    ChordNameEdit->setObjectName(QStringLiteral("ChordNameEdit"));
    right->addWidget(new QLabel(QStringLiteral("Chord Name:"), this), 6, 6, 1, 6);
    right->addWidget(ChordNameEdit, 7, 6, 1, 6);
    right->addWidget(new QLabel(QStringLiteral("Tab:"), this), 8, 0, 1, 12);
    for (int k = 0; k < 6; ++k) {
        auto *e = new QLineEdit(this);
        e->setObjectName(kTabNames.at(k));
        e->setFixedWidth(40);
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignCenter);
        capitals->watch(e);
        Tab << e;
        right->addWidget(e, 9, 2 * k, 1, 2);
    }
    capitals->watch(EditDBName);
    capitals->watch(ChordNameEdit);
    btnPlay = new QPushButton(QStringLiteral("Play Notes"), this);
    btnPlay->setObjectName(QStringLiteral("btnPlay"));
    btnPlay->setToolTip(QStringLiteral("Play notes selected in Notes by String"));
    btnPlay->setProperty("Tag", 22);
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setToolTip(QStringLiteral("Create the database"));
    btnCreate->setProperty("Tag", 20);
    for (QPushButton *b : {btnPlay, btnCreate})
        b->setAutoDefault(false);
    right->addWidget(btnPlay, 10, 0, 1, 6);
    right->addWidget(btnCreate, 10, 6, 1, 6);
    root->addLayout(right);

    connect(rgSelectInst, &QButtonGroup::idClicked, this, [this] { command([this] { rgSelectInstClick(); }); });
    // Re-reads the file also when the same tuning is chosen again.
    connect(cbSelectTuning, &QComboBox::activated, this, [this] { command([this] { cbSelectTuningCloseUp(); }); });
    connect(btnPlay, &QPushButton::clicked, this, [this] { command([this] { btnPlayClick(); }); });
    connect(btnCreate, &QPushButton::clicked, this, [this] { command([this] { btnCreateClick(); }); });
}

template <class F> void CreateDatabaseDialog::command(F &&body) {
    platform::runCommand(dialogs(), this, std::forward<F>(body));
}

ChordLibraryWindow &CreateDatabaseDialog::library() const { return LibraryOf(m_library); }

void CreateDatabaseDialog::takeFocus() {
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

QString CreateDatabaseDialog::family() const {
    const_cast<CreateDatabaseDialog *>(this)->buildControls();
    return rgSelectInst->checkedId() == 1 ? QStringLiteral("4str") : QStringLiteral("6str");
}
int CreateDatabaseDialog::strings() const { return rgSelectInst->checkedId() == 1 ? 4 : 6; }
QString CreateDatabaseDialog::familyFolder() const { return iniSave().PathToAppData() + family() + QLatin1Char('/'); }
QList<QLineEdit *> CreateDatabaseDialog::tuningFields() const { return Tuning.mid(6 - strings()); }

void CreateDatabaseDialog::Open(ChordLibraryWindow &lib, const ButtonEdges &button) {
    m_library = &lib;
    buildControls();
    if (isVisible())
        hide();
    adjustSize();
    PopupAt(this, button);
}

void CreateDatabaseDialog::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // A family folder without tunings leaves nothing to start from: the
    // error is shown and the dialog goes away again.
    if (!event->spontaneous() && !platform::runCommand(dialogs(), this, [this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CreateDatabaseDialog::closeEvent(QCloseEvent *event) {
    ToolWindow::closeEvent(event);
    // Never opened, nothing was chosen: the stored family stays as it is.
    if (!m_built)
        return;
    command([this] { iniSave().SaveIntRG(kKindSection, kKind, rgSelectInst->checkedId()); });
}

void CreateDatabaseDialog::FormShow() {
    buildControls();
    {
        const QSignalBlocker quiet(rgSelectInst);
        iniSave().ReadRGInt(kKindSection, kKind, rgSelectInst);
        if (rgSelectInst->checkedId() < 0)
            rgSelectInst->button(0)->setChecked(true);
    }
    for (QLineEdit *e : Tab)
        e->clear();
    EditDBName->clear();
    ChordNameEdit->clear();
    EditDBName->setFocus();
    applyFamily();
    fillTunings();
    ShowNotes();
}

void CreateDatabaseDialog::applyFamily() {
    const bool four = strings() == 4;
    for (QToolButton *b : StepButtons)
        b->setEnabled(!four || b->property("Tag").toInt() > 3);
    Tab.at(4)->setVisible(!four);
    Tab.at(5)->setVisible(!four);
}

void CreateDatabaseDialog::fillTunings() {
    cbSelectTuning->clear();
    QStringList files;
    platform::listFiles(QStringLiteral("*.note*"), familyFolder(), files);
    cbSelectTuning->addItems(files);
    cbSelectTuning->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

void CreateDatabaseDialog::rgSelectInstClick() {
    buildControls();
    applyFamily();
    fillTunings();
    iniSave().SaveIntRG(kKindSection, kKind, rgSelectInst->checkedId());
    ShowNotes();
}

void CreateDatabaseDialog::cbSelectTuningCloseUp() {
    buildControls();
    ShowNotes();
}

void CreateDatabaseDialog::ShowNotes() {
    if (cbSelectTuning->currentIndex() < 0)
        throw Error(QStringLiteral("There is no tuning file in \"%1\".").arg(familyFolder()));
    const QStringList lines = platform::LineFile::load(familyFolder() + cbSelectTuning->currentText());
    const QStringList notes = chords::ChordEditRules::TuningFields(lines.isEmpty() ? QString() : lines.first(), strings());
    const QList<QLineEdit *> fields = tuningFields();
    for (int k = 0; k < fields.size(); ++k)
        fields.at(k)->setText(notes.at(k).trimmed());
    if (strings() == 4) {
        Tuning.at(0)->setText(QStringLiteral("X"));
        Tuning.at(1)->setText(QStringLiteral("X"));
    }
}

void CreateDatabaseDialog::KeyChange(int tag) {
    buildControls();
    QLineEdit *field = Tuning.at(tag / 2);
    field->setText(chords::ChordEditRules::StepNote(field->text(), tag % 2 == 0));
}

void CreateDatabaseDialog::btnPlayClick() {
    buildControls();
    takeFocus();
    QStringList tuning;
    for (QLineEdit *e : tuningFields())
        tuning << e->text();
    const QString notes = chords::ChordEditRules::OpenStringNotes(cbDuration->currentText(), tuning);
    ChordLibraryWindow &lib = library();
    lib.SetMidi();
    lib.midi()->PlayString(notes);
}

void CreateDatabaseDialog::btnCreateClick() {
    buildControls();
    takeFocus();
    auto say = [this](const QString &text) {
        dialogs().messageCentred(text, platform::MsgType::Custom, platform::mbOK);
    };
    const QString dbName = chords::ChordEditRules::TypedDatabaseName(EditDBName->text());
    const QString chordName = ChordNameEdit->text().trimmed();
    if (dbName.isEmpty())
        return say(chords::ChordEditRules::NameTheDatabaseMessage);
    if (const QString problem = SongDatabases::DatabaseNameProblem(dbName, family()); !problem.isEmpty())
        return say(problem);
    if (chordName.isEmpty())
        return say(chords::ChordEditRules::NameTheChordMessage);
    QStringList values;
    for (QLineEdit *e : Tab.mid(0, strings()))
        values << e->text().trimmed();
    for (const QString &v : values)
        if (v.isEmpty())
            return say(chords::ChordEditRules::StringsNeedValueMessage);
    if (!ChordDatabase::CheckFrets(values).Passes) {
        platform::MessageRequest r;
        r.text = ChordDatabase::FourFretCreateMessage;
        r.type = platform::MsgType::Custom;
        r.buttons = platform::mbOK;
        r.caption = chords::ChordEditRules::CreateCaption;
        dialogs().message(r);
        return;
    }
    const QString folder = familyFolder();
    QStringList files;
    platform::listFiles(ChordDatabase::DatabasePattern, folder, files);
    const QString fileName = dbName + QStringLiteral(".dat");
    if (chords::ChordEditRules::DatabaseExists(files, fileName))
        return say(chords::ChordEditRules::DuplicateDatabaseMessage);
    // A tuning left behind by a deleted database may still be another
    // database's starting point; it is not written over.
    QStringList tunings;
    platform::listFiles(QStringLiteral("*.note"), folder, tunings);
    if (chords::ChordEditRules::DatabaseExists(tunings, dbName + QStringLiteral(".note")))
        return say(chords::ChordEditRules::DuplicateTuningMessage);
    QStringList tuning;
    for (QLineEdit *e : tuningFields())
        tuning << e->text();
    if (!ChordDatabase::CreateDatabase(folder + fileName, values, chordName, tuning))
        return;
    // The library reports its own failure to switch; the files are written
    // either way, so the dialog has nothing left to do.
    library().SetNewDB(family(), dbName);
    close();
}

}  // namespace tavrel::app
