/*
 * Makes a new chord database file from a string family (6 or 4 strings), a tuning read from a note
 * file in the family folder and then moved in half steps, a database name and a first chord's tab.
 * The controls are built lazily, and each public entry builds them first. A show started by the
 * program runs prepare, which restores the stored family, clears the typed entries, moves the tab
 * boxes under their strings and loads the first tuning. createDatabase checks each entry in turn
 * and, on a refusal, returns the box to put the keyboard back in; otherwise it writes the files,
 * switches the library to the new database and closes. The family choice is stored in settings on
 * each switch and on close.
 */
#include "app/chordlibrary/CreateDatabaseDialog.h"

#include "app/common/CapitalFirst.h"
#include "app/chordlibrary/SongDatabases.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"
#include "chords/ChordLine.h"
#include "chords/MidiPlayer.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/LineFile.h"
#include "app/common/SettingsBinding.h"
#include "platform/TextFields.h"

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
// The family the dialog offers first, which only this dialog reads and writes.
const QString kKindSection = QStringLiteral("6strOr4str");
// Key under kKindSection that holds the checked family button id: 0 for six strings, 1 for four.
const QString kKind = QStringLiteral("Kind");
// Shown until a tuning file is loaded; index 0 is the 6th string, matching tuningEdits.
const QStringList kStandard = {"E3", "A3", "D4", "G4", "B4", "E5"};
const QStringList kStringNames = {"6th", "5th", "4th", "3rd", "2nd", "1st"};
const QStringList kTabNames = {"One", "Two", "Three", "Four", "Five", "Six"};
const QStringList kDurations = {"6", "8", "10", "12", "14", "16", "18", "20"};
}  // namespace

// Builds nothing yet: polishWhenShown defers the controls to the first showing.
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
    // Set first, so every later call returns at once and the controls are created only once.
    m_built = true;
    auto *capitals = new CapitalFirst(this);
    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_ui.instructionsView = new QPlainTextEdit(this);
    m_ui.instructionsView->setObjectName(QStringLiteral("Memo1"));
    m_ui.instructionsView->setReadOnly(true);
    m_ui.instructionsView->setPlainText(QStringLiteral("1. Select string #\n2. Select Notes by String\n3. Select Tuning\n4. Name the "
                                       "database\n5. Name the first chord\n6. Enter tab for first chord\n7. Click "
                                       "Create\n*Duration is for playback\n  of the notes by string."));
    m_ui.instructionsView->setFixedWidth(170);
    left->addWidget(m_ui.instructionsView);
    m_ui.familyBox = new QGroupBox(QStringLiteral("Select String #"), this);
    m_ui.familyBox->setObjectName(QStringLiteral("rgSelectInst"));
    m_ui.familyGroup = new QButtonGroup(this);
    auto *rg = new QVBoxLayout(m_ui.familyBox);
    // Button id 0 is "6 String" and id 1 is "4 String"; family(), strings() and the stored setting
    // all read these ids.
    for (int i = 0; i < 2; ++i) {
        auto *rb = new QRadioButton(i == 0 ? QStringLiteral("6 String") : QStringLiteral("4 String"), m_ui.familyBox);
        m_ui.familyGroup->addButton(rb, i);
        rg->addWidget(rb);
    }
    m_ui.familyGroup->button(0)->setChecked(true);
    left->addWidget(m_ui.familyBox);
    root->addLayout(left);

    auto *right = new QGridLayout;
    m_grid = right;
    right->setHorizontalSpacing(2);
    right->addWidget(new QLabel(QStringLiteral("Notes by String:"), this), 0, 0, 1, 12);
    // String k takes grid columns 2k and 2k+1: caption and tuning box span both, and its up and
    // down buttons take one column each on row 3.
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
        m_ui.tuningEdits << edit;
        right->addWidget(edit, 2, 2 * k, 1, 2, Qt::AlignHCenter);
        for (int d = 0; d < 2; ++d) {
            auto *b = new QToolButton(this);
            // k counts from the 6th string, so k = 0 is string 6 and k = 5 is string 1.
            const int string = 6 - k;
            b->setObjectName(QStringLiteral("btn%1%2").arg(string).arg(d == 0 ? "up" : "down"));
            b->setArrowType(d == 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setToolTip(d == 0 ? QStringLiteral("Up 1/2 Step") : QStringLiteral("Down 1/2 Step"));
            // The tag carries both string and direction. For k = 2 (the 4th string) with d = 1
            // (down), tag = 5: stepString reads tuningEdits[5 / 2 = 2], and 5 is odd, so the note
            // moves down.
            const int tag = 2 * k + d;
            b->setProperty("Tag", tag);
            m_ui.stepButtons << b;
            right->addWidget(b, 3, 2 * k + d);
            connect(b, &QToolButton::clicked, this, [this, b, tag] {
                commandAt(b, [this, tag] {
                    takeFocus();
                    stepString(tag);
                });
            });
        }
    }
    m_ui.tuningCombo = new QComboBox(this);
    m_ui.tuningCombo->setObjectName(QStringLiteral("cbSelectTuning"));
    right->addWidget(new QLabel(QStringLiteral("Select Tuning:"), this), 4, 0, 1, 6);
    right->addWidget(m_ui.tuningCombo, 5, 0, 1, 6);
    m_ui.noteDelayCombo = new QComboBox(this);
    m_ui.noteDelayCombo->setObjectName(QStringLiteral("cbDuration"));
    m_ui.noteDelayCombo->addItems(kDurations);
    m_ui.noteDelayCombo->setCurrentText(QStringLiteral("12"));
    right->addWidget(new QLabel(QStringLiteral("Duratition:"), this), 4, 6, 1, 6);
    right->addWidget(m_ui.noteDelayCombo, 5, 6, 1, 4);
    m_ui.databaseNameEdit = new QLineEdit(this);
    m_ui.databaseNameEdit->setObjectName(QStringLiteral("EditDBName"));
    right->addWidget(new QLabel(QStringLiteral("Database Name:"), this), 6, 0, 1, 6);
    right->addWidget(m_ui.databaseNameEdit, 7, 0, 1, 6);
    m_ui.chordNameEdit = new QLineEdit(this);
    m_ui.chordNameEdit->setObjectName(QStringLiteral("ChordNameEdit"));
    right->addWidget(new QLabel(QStringLiteral("Chord Name:"), this), 6, 6, 1, 6);
    right->addWidget(m_ui.chordNameEdit, 7, 6, 1, 6);
    right->addWidget(new QLabel(QStringLiteral("Tab:"), this), 8, 0, 1, 12);
    for (int k = 0; k < 6; ++k) {
        auto *e = new QLineEdit(this);
        e->setObjectName(kTabNames.at(k));
        e->setFixedWidth(40);
        e->setMaxLength(2);
        e->setAlignment(Qt::AlignCenter);
        capitals->watch(e);
        m_ui.fretEdits << e;
        right->addWidget(e, 9, 2 * k, 1, 2, Qt::AlignHCenter);
    }
    capitals->watch(m_ui.databaseNameEdit);
    capitals->watch(m_ui.chordNameEdit);
    m_ui.playButton = new QPushButton(QStringLiteral("Play Notes"), this);
    m_ui.playButton->setObjectName(QStringLiteral("btnPlay"));
    m_ui.playButton->setToolTip(QStringLiteral("Play notes selected in Notes by String"));
    m_ui.playButton->setProperty("Tag", 22);
    m_ui.createButton = new QPushButton(QStringLiteral("Create"), this);
    m_ui.createButton->setObjectName(QStringLiteral("btnCreate"));
    m_ui.createButton->setToolTip(QStringLiteral("Create the database"));
    m_ui.createButton->setProperty("Tag", 20);
    for (QPushButton *b : {m_ui.playButton, m_ui.createButton})
        b->setAutoDefault(false);
    right->addWidget(m_ui.playButton, 10, 0, 1, 6);
    right->addWidget(m_ui.createButton, 10, 6, 1, 6);
    root->addLayout(right);

    connect(m_ui.familyGroup, &QButtonGroup::idClicked, this,
            [this](int id) { commandAt(m_ui.familyGroup->button(id), [this] { switchFamily(); }); });
    // Re-reads the file also when the same tuning is chosen again.
    connect(m_ui.tuningCombo, &QComboBox::activated, this,
            [this] { commandAt(m_ui.tuningCombo, [this] { applyChosenTuning(); }); });
    connect(m_ui.playButton, &QPushButton::clicked, this, [this] { commandAt(m_ui.playButton, [this] { playTuning(); }); });
    // After a refusal or a failed write the dialog keeps everything entered
    // and has the keyboard again: at the refused box, else at Create.
    connect(m_ui.createButton, &QPushButton::clicked, this, [this] {
        // Starts at Create, so if createDatabase throws before assigning, the keyboard still
        // returns to Create.
        QWidget *back = m_ui.createButton;
        command([&] { back = createDatabase(); });
        // nullptr means the database was made and the dialog has closed, so there is nothing to
        // focus.
        if (back)
            giveKeyboardBack(back);
    });
}

ChordLibraryWindow &CreateDatabaseDialog::library() const { return LibraryOf(m_library); }

void CreateDatabaseDialog::takeFocus() {
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

QString CreateDatabaseDialog::family() const {
    // family() is public and can be asked before the dialog was ever shown, so the button group is
    // built here first, even from a const method.
    const_cast<CreateDatabaseDialog *>(this)->buildControls();
    return m_ui.familyGroup->checkedId() == 1 ? QStringLiteral("4str") : QStringLiteral("6str");
}
// Does not build the controls, so every caller must already have done so.
int CreateDatabaseDialog::strings() const { return m_ui.familyGroup->checkedId() == 1 ? 4 : 6; }
QString CreateDatabaseDialog::familyFolder() const { return settingsStore().appDataFolder() + family() + QLatin1Char('/'); }
// tuningEdits runs from the 6th string to the 1st, so the last strings() boxes are the active
// ones. With four strings, mid(2) gives the 4th to the 1st.
QList<QLineEdit *> CreateDatabaseDialog::tuningFields() const { return m_ui.tuningEdits.mid(6 - strings()); }

void CreateDatabaseDialog::openUnder(ChordLibraryWindow &lib, const ButtonEdges &button) {
    buildControls();
    // Open already: Create Database again brings it back with what was
    // entered, as it was.
    if (isVisible() && m_library != &lib)
        hide();
    m_library = &lib;
    // An open dialog keeps its size; only a new showing is fitted to its contents.
    if (!isVisible())
        adjustSize();
    PopupAt(this, button);
}

void CreateDatabaseDialog::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // A family folder without tunings leaves nothing to start from: the
    // error is shown and the dialog goes away again.
    if (!event->spontaneous() && !command([this] { prepare(); }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CreateDatabaseDialog::closeEvent(QCloseEvent *event) {
    ToolWindow::closeEvent(event);
    // Never opened, nothing was chosen: the stored family stays as it is.
    if (!m_built)
        return;
    command([this] { settingsStore().setInteger(kKindSection, kKind, m_ui.familyGroup->checkedId()); });
}

void CreateDatabaseDialog::prepare() {
    buildControls();
    {
        // The group's signals are blocked while the stored id is applied. A stored id that matches
        // no button leaves none checked, so "6 String" is checked instead.
        const QSignalBlocker quiet(m_ui.familyGroup);
        settingsStore().loadRadioGroup(kKindSection, kKind, m_ui.familyGroup);
        if (m_ui.familyGroup->checkedId() < 0)
            m_ui.familyGroup->button(0)->setChecked(true);
    }
    for (QLineEdit *e : m_ui.fretEdits)
        e->clear();
    m_ui.databaseNameEdit->clear();
    m_ui.chordNameEdit->clear();
    m_ui.databaseNameEdit->setFocus();
    // Order matters: applyFamily sets the string count, fillTunings then lists the chosen family's
    // folder, and showNotes throws when that folder has no tuning, which makes prepare fail.
    applyFamily();
    fillTunings();
    showNotes();
}

void CreateDatabaseDialog::applyFamily() {
    const bool four = strings() == 4;
    for (QToolButton *b : m_ui.stepButtons)
        b->setEnabled(!four || b->property("Tag").toInt() > 3);
    m_ui.fretEdits.at(4)->setVisible(!four);
    m_ui.fretEdits.at(5)->setVisible(!four);
    // Each tab box stands under the string it is for: with four strings the
    // first box is the 4th string's, under its caption and tuning note.
    const int first = 6 - strings();
    for (int k = 0; k < 6; ++k) {
        QLineEdit *e = m_ui.fretEdits.at(k);
        m_grid->removeWidget(e);
        m_grid->addWidget(e, 9, 2 * ((k + first) % 6), 1, 2, Qt::AlignHCenter);
    }
}

void CreateDatabaseDialog::fillTunings() {
    m_ui.tuningCombo->clear();
    QStringList files;
    // Sorted file names; the first one is chosen. An empty folder leaves index -1, which showNotes
    // reports as an error.
    platform::listFiles(QStringLiteral("*.note*"), familyFolder(), files);
    platform::sortFileNames(files);
    m_ui.tuningCombo->addItems(files);
    m_ui.tuningCombo->setCurrentIndex(files.isEmpty() ? -1 : 0);
}

void CreateDatabaseDialog::switchFamily() {
    buildControls();
    applyFamily();
    fillTunings();
    settingsStore().setInteger(kKindSection, kKind, m_ui.familyGroup->checkedId());
    showNotes();
}

void CreateDatabaseDialog::applyChosenTuning() {
    buildControls();
    showNotes();
}

void CreateDatabaseDialog::showNotes() {
    if (m_ui.tuningCombo->currentIndex() < 0)
        throw Error(QStringLiteral("There is no tuning file in \"%1\".").arg(familyFolder()));
    // Only the file's first line is read for notes; an empty file passes an empty string.
    const QStringList lines = platform::LineFile::load(familyFolder() + m_ui.tuningCombo->currentText());
    const QStringList notes = chords::ChordEditRules::tuningFields(lines.isEmpty() ? QString() : lines.first(), strings());
    const QList<QLineEdit *> fields = tuningFields();
    for (int k = 0; k < fields.size(); ++k)
        fields.at(k)->setText(notes.at(k).trimmed());
    // The two strings a four-string family lacks show X.
    if (strings() == 4) {
        m_ui.tuningEdits.at(0)->setText(QStringLiteral("X"));
        m_ui.tuningEdits.at(1)->setText(QStringLiteral("X"));
    }
}

void CreateDatabaseDialog::stepString(int tag) {
    buildControls();
    // tag / 2 is the index into tuningEdits, and an even tag steps the note up.
    QLineEdit *field = m_ui.tuningEdits.at(tag / 2);
    field->setText(chords::ChordEditRules::stepNote(field->text(), tag % 2 == 0));
}

void CreateDatabaseDialog::playTuning() {
    buildControls();
    takeFocus();
    QStringList tuning;
    // Only the active strings, from the lowest-numbered box to the 1st string.
    for (QLineEdit *e : tuningFields())
        tuning << e->text();
    const QString notes = chords::ChordEditRules::openStringNotes(m_ui.noteDelayCombo->currentText(), tuning);
    ChordLibraryWindow &lib = library();
    // The library's player is set up before the notes are handed to it.
    lib.setUpPlayer();
    lib.midi()->playString(notes);
}

QWidget *CreateDatabaseDialog::createDatabase() {
    buildControls();
    takeFocus();
    // Shows the message and returns the box, so each check ends in a single return.
    auto refuse = [this](const QString &text, QWidget *box, const QString &caption = QString()) {
        platform::MessageRequest r;
        r.text = text;
        r.type = platform::MsgType::Custom;
        r.buttons = platform::mbOK;
        r.caption = caption;
        r.asker = this;
        dialogs().message(r);
        return box;
    };
    QLineEdit *dbBox = m_ui.databaseNameEdit;
    QLineEdit *chordBox = m_ui.chordNameEdit;
    const QString dbName = chords::ChordEditRules::typedDatabaseName(dbBox->text());
    const QString chordName = chordBox->text().trimmed();
    if (dbName.isEmpty())
        return refuse(chords::ChordEditRules::NameTheDatabaseMessage, dbBox);
    // Any problem with the name for this family refuses it, with the name box named.
    if (const QString problem = SongDatabases::DatabaseNameProblem(dbName, family()); !problem.isEmpty())
        return refuse(problem, dbBox);
    if (chordName.isEmpty())
        return refuse(chords::ChordEditRules::NameTheChordMessage, chordBox);
    // Each refusal names the box that holds what is refused.
    if (!command([&] { chords::ChordLine::checkName(chordName); }))
        return chordBox;
    // Only boxes 0 to strings() - 1 are visible, so these are the ones read.
    const QList<QLineEdit *> tab = m_ui.fretEdits.mid(0, strings());
    QStringList values;
    for (QLineEdit *e : tab)
        values << e->text().trimmed();
    // Every box is checked for emptiness before any value is checked, so the first empty box is
    // named even if an earlier box holds a bad value.
    for (int k = 0; k < values.size(); ++k)
        if (values.at(k).isEmpty())
            return refuse(chords::ChordEditRules::StringsNeedValueMessage, tab.at(k));
    for (int k = 0; k < values.size(); ++k)
        if (!command([&] { ChordDatabase::checkValue(values.at(k)); }))
            return tab.at(k);
    chords::FretCheck check;
    // An error from checkFrets names the first tab box; a result that only fails to pass names the
    // box of the string with the highest fret.
    if (!command([&] { check = ChordDatabase::checkFrets(values); }))
        return tab.first();
    if (!check.passes)
        return refuse(ChordDatabase::FourFretCreateMessage, tab.value(chords::ChordEditRules::highestFretString(values)),
                      chords::ChordEditRules::CreateCaption);
    const QString folder = familyFolder();
    QStringList files;
    platform::listFiles(ChordDatabase::DatabasePattern, folder, files);
    // A database with this name that already exists in the folder is refused before anything is
    // written.
    const QString fileName = dbName + QStringLiteral(".dat");
    if (chords::ChordEditRules::databaseExists(files, fileName))
        return refuse(chords::ChordEditRules::DuplicateDatabaseMessage, dbBox);
    // A tuning left behind by a deleted database may still be another
    // database's starting point; it is not written over.
    QStringList tunings;
    // Also refused when a tuning file has this database's name.
    platform::listFiles(QStringLiteral("*.note"), folder, tunings);
    if (chords::ChordEditRules::databaseExists(tunings, dbName + QStringLiteral(".note")))
        return refuse(chords::ChordEditRules::DuplicateTuningMessage, dbBox);
    QStringList tuning;
    // Tuning notes are checked last, box by box; the first bad note gets the keyboard.
    for (QLineEdit *e : tuningFields()) {
        if (!command([&] { ChordDatabase::checkTuningNote(e->text()); }))
            return e;
        tuning << e->text();
    }
    // A failed write leaves every entry in place and puts the keyboard back at Create.
    if (!ChordDatabase::createDatabase(folder + fileName, values, chordName, tuning))
        return m_ui.createButton;
    // The library reports its own failure to switch; the files are written
    // either way, so the dialog has nothing left to do.
    library().useNewDatabase(family(), dbName);
    // Closing stores the family choice through closeEvent.
    close();
    return nullptr;
}

}  // namespace tavrel::app
