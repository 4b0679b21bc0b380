/*
 * Runs the tool window that adds one chord to the guitar or ukulele chord database of a
 * ChordLibraryWindow: one fret box per string under the database's tuning names, a name box, and
 * Add, Reset and Play buttons. openUnder ties the dialog to a library and pops it up. On each own
 * show, describeDatabase checks that the library holds a loaded database of this family and labels
 * the strings, closing the dialog when it cannot. addChord checks the fields in turn, writes
 * through the library, reloads and selects the new line, then closes.
 */
#include "app/chordlibrary/AddChordDialog.h"

#include "app/common/CapitalFirst.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"
#include "chords/ChordLine.h"
#include "chords/ChordLookup.h"
#include "chords/MidiPlayer.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/LineFile.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace tavrel::app {


using chords::ChordDatabase;

// The constructor uses these as object name, caption, database family and tooltip for the Play
// button.
const AddChordDialog::Instrument AddChordDialog::Guitar{QStringLiteral("GChord"), QStringLiteral("Guitar Chord"),
                                                        QStringLiteral("6str"), QStringLiteral("Play the tab notes")};
const AddChordDialog::Instrument AddChordDialog::Ukulele{QStringLiteral("UChord"), QStringLiteral("Ukulele Chord"),
                                                         QStringLiteral("4str"), QStringLiteral("Play tab notes")};

namespace {
// Starting texts of the string labels, used in order for the first stringCount strings;
// describeDatabase replaces them with the database's tuning.
const QStringList kStringNames = {"6th", "5th", "4th", "3rd", "2nd", "1st"};
}

// Makes the written line the current row with the list's signals blocked, so its selection handler
// does not run. drawChosenChord is then called once directly. When the line is not found, the
// selection is left alone.
void SelectWrittenLine(ChordLibraryWindow &lib, const QString &line) {
    const int row = chords::ChordEditRules::findWrittenLine(lib.database().chordLines(), line);
    if (row < 0)
        return;
    {
        const QSignalBlocker quiet(lib.ui().chordList);
        lib.ui().chordList->setCurrentRow(row);
    }
    lib.drawChosenChord();
}

AddChordDialog::AddChordDialog(const Instrument &instrument, SettingsBinding &ini, platform::Dialogs &dialogs,
                               QWidget *parent)
    : ToolWindow(instrument.caption, SavedPlace{}, ini, dialogs, parent), m_family(instrument.family) {
    setObjectName(instrument.objectName);
    // CustomizeWindowHint with only the title and close hints leaves out minimise and maximise
    // buttons.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setClosesOnEscape(true);
    const int strings = ChordDatabase::stringCount(m_family);
    auto *capitals = new CapitalFirst(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    // SetFixedSize holds the dialog at its layout's size hint, so it cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(4);
    m_ui.databaseLabel = new QLabel(this);
    m_ui.databaseLabel->setObjectName(QStringLiteral("LabelCrdDB"));
    grid->addWidget(m_ui.databaseLabel, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Enter Tab:"), this), 1, 0, 1, 6);
    // The strings get a grid of their own, every column as wide as the
    // widest tuning name, so the buttons below cannot widen one of them.
    auto *tab = new QGridLayout;
    tab->setContentsMargins(0, 0, 0, 0);
    tab->setHorizontalSpacing(4);
    // At least 28 pixels, or wider when the font needs it: a "G#7" advance of 25 gives 31.
    const int column = std::max(28, fontMetrics().horizontalAdvance(QStringLiteral("G#7")) + 6);
    for (int k = 0; k < strings; ++k) {
        auto *label = new QLabel(kStringNames.at(k), this);
        label->setObjectName(QStringLiteral("Label%1").arg(k + 1));
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(column);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Str%1").arg(k + 1));
        edit->setFixedWidth(column);
        edit->setMaxLength(2);
        edit->setAlignment(Qt::AlignCenter);
        capitals->watch(edit);
        m_ui.tuningLabels << label;
        m_ui.fretEdits << edit;
        tab->addWidget(label, 0, k);
        tab->addWidget(edit, 1, k);
    }
    grid->addLayout(tab, 2, 0, 2, 6, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Enter Name:"), this), 4, 0, 1, 6);
    m_ui.nameEdit = new QLineEdit(this);
    m_ui.nameEdit->setObjectName(QStringLiteral("EditName"));
    capitals->watch(m_ui.nameEdit);
    grid->addWidget(m_ui.nameEdit, 5, 0, 1, 6);
    auto make = [this](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    m_ui.addButton = make("btnAdd", QStringLiteral("Add to Database"), QStringLiteral("Save changes"));
    m_ui.resetButton = make("btnReset", QStringLiteral("Reset"), QStringLiteral("Reset tab and name"));
    m_ui.playButton = make("btnPlay", QStringLiteral("Play Open String Notes"), instrument.playHint);
    m_ui.helpLabel = new QLabel(QStringLiteral("<u>Help</u>"), this);
    m_ui.helpLabel->setObjectName(QStringLiteral("LabelHelp"));
    m_ui.helpLabel->setCursor(Qt::PointingHandCursor);
    // Clicks on the Help label arrive through eventFilter.
    m_ui.helpLabel->installEventFilter(this);
    grid->addWidget(m_ui.addButton, 6, 0, 1, 4);
    grid->addWidget(m_ui.resetButton, 6, 4, 1, 2);
    grid->addWidget(m_ui.playButton, 7, 0, 1, 6);
    grid->addWidget(m_ui.helpLabel, 8, 0, 1, 6, Qt::AlignRight);

    // After a refusal or a failed write the dialog keeps everything typed
    // and has the keyboard again: at the refused box, else at Add.
    connect(m_ui.addButton, &QPushButton::clicked, this, [this] {
        // back starts at Add, so if addChord never returns, the keyboard goes to Add. After a
        // successful add, addChord returns nullptr because the dialog has closed, and nothing is
        // focused.
        QWidget *back = m_ui.addButton;
        command([&] { back = addChord(); });
        if (back)
            giveKeyboardBack(back);
    });
    connect(m_ui.resetButton, &QPushButton::clicked, this, [this] { command([this] { reset(); }); });
    connect(m_ui.playButton, &QPushButton::clicked, this, [this] { commandAt(m_ui.playButton, [this] { playOpenStrings(); }); });
}

ChordLibraryWindow &AddChordDialog::library() const { return LibraryOf(m_library); }

void AddChordDialog::openUnder(ChordLibraryWindow &library, const ButtonEdges &button) {
    // Open already, the dialog is for the library's database (a switch
    // closes it): New Chord again brings it back with what was typed.
    if (isVisible() && m_library != &library)
        hide();
    // Set before PopupAt, because a show runs describeDatabase against this library.
    m_library = &library;
    PopupAt(this, button);
}

void AddChordDialog::showEvent(QShowEvent *event) {
    // Only the dialog's own show, not a restore, re-describes the database, which also clears the
    // fields. A failure closes the window through a queued call, so the show event completes
    // first.
    ToolWindow::showEvent(event);
    // Without a database to add to there is nothing to offer: the error is
    // shown and the dialog goes away again.
    if (!event->spontaneous() && !command([this] { describeDatabase(); }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The Help click does not consume the event; it still passes to the base filter.
bool AddChordDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_ui.helpLabel && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        command([this] { showHelp(); });
    return ToolWindow::eventFilter(watched, event);
}

void AddChordDialog::takeFocus() {
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

void AddChordDialog::clearFields() {
    for (QLineEdit *e : m_ui.fretEdits)
        e->clear();
    m_ui.nameEdit->clear();
}

void AddChordDialog::describeDatabase() {
    clearFields();
    ChordLibraryWindow &lib = library();
    // m_anchor, taken from the library window at each show, is where later refusal messages are
    // placed.
    m_anchor = platform::thirdOf(&lib);
    // The dialog adds to the database the library holds, whatever its lists
    // show, so it describes that one too.
    const ChordDatabase &db = lib.database();
    if (!db.isLoaded())
        throw Error(QStringLiteral("No chord database is open in the Chord Editor."));
    if (db.family() != m_family)
        throw Error(QStringLiteral("The open chord database is not a %1 database.").arg(m_family));
    // The tuning comes from a file found through tuningPath from the database's path. Only its
    // first line is used, split into one field per string label.
    const QStringList lines = platform::LineFile::load(ChordDatabase::tuningPath(db.crdsPath()));
    if (lines.isEmpty())
        throw Error(QStringLiteral("The tuning of the open chord database is empty."));
    const QStringList tuning = chords::ChordEditRules::tuningFields(lines.first(), static_cast<int>(m_ui.tuningLabels.size()));
    for (int k = 0; k < m_ui.tuningLabels.size(); ++k)
        m_ui.tuningLabels.at(k)->setText(tuning.at(k));
    m_ui.databaseLabel->setText(chords::ChordLookup::databaseHeaderLabel(lib.library().fileName()));
}

void AddChordDialog::reset() {
    takeFocus();
    clearFields();
}

QWidget *AddChordDialog::addChord() {
    takeFocus();
    // Shows the message at m_anchor and returns the box that should get the keyboard, so each
    // refusal is a single return.
    auto refuse = [this](const QString &text, QWidget *box) {
        dialogs().messageAt(text, platform::MsgType::Custom, platform::mbOK, m_anchor, this);
        return box;
    };
    // A stray blank would store a second "A" that songs never use, or a
    // fret " 3" that no tab search finds.
    QStringList values;
    for (QLineEdit *e : m_ui.fretEdits)
        values << e->text().trimmed();
    // Boxes are checked left to right, so the first empty string's box gets the keyboard.
    for (int k = 0; k < values.size(); ++k)
        if (values.at(k).isEmpty())
            return refuse(chords::ChordEditRules::MissingNotesMessage, m_ui.fretEdits.at(k));
    const QString name = m_ui.nameEdit->text().trimmed();
    if (name.isEmpty())
        return refuse(chords::ChordEditRules::NameTheChordMessage, m_ui.nameEdit);
    ChordLibraryWindow &lib = library();
    ChordDatabase &db = lib.database();
    // The family is checked again at add time, not only when the dialog was shown.
    if (db.family() != m_family)
        throw Error(QStringLiteral("The open chord database is not a %1 database.").arg(m_family));
    // Each refusal names the box that holds what is refused.
    if (!command([&] { chords::ChordLine::checkName(name); }))
        return m_ui.nameEdit;
    // A name that matches an existing one except for blanks is refused, and the message names that
    // existing twin.
    if (const QString twin = chords::ChordEditRules::blankOnlyTwin(db.chordNames(), name); !twin.isEmpty())
        return refuse(chords::ChordEditRules::blankOnlyMessage(name, twin), m_ui.nameEdit);
    for (int k = 0; k < values.size(); ++k)
        if (!command([&] { ChordDatabase::checkValue(values.at(k)); }))
            return m_ui.fretEdits.at(k);
    chords::FretCheck check;
    if (!command([&] { check = ChordDatabase::checkFrets(values); }))
        return m_ui.fretEdits.first();
    // QList::value gives nullptr for an index out of range, and the click handler then leaves
    // focus where it is.
    if (!check.passes)
        return refuse(ChordDatabase::FourFretAddMessage,
                      m_ui.fretEdits.value(chords::ChordEditRules::highestFretString(values)));
    // Composed from the names before the add, then used after the reload to find and select the
    // written chord.
    const QString line = chords::ChordEditRules::newChordLine(db.chordNames(), values, name);
    bool added = false;
    // added stays false if writeDatabase does not run the add to completion or addChord returns
    // false. Add then gets the keyboard back, with every field kept.
    lib.writeDatabase([&] { added = db.addChord(values, name); });
    if (!added)
        return m_ui.addButton;
    lib.reloadDatabase();
    SelectWrittenLine(lib, line);
    m_lastAdded = name;
    // The guitar's last added name always goes first and the other family's second, whichever
    // dialog this is. Without a partner, or when the partner reports no name, that side is empty.
    const bool six = m_family == QLatin1String("6str");
    const QString other = m_partner ? m_partner->lastAddedName() : QString();
    lib.dropAddedFromMissing(six ? m_lastAdded : other, six ? other : m_lastAdded);
    close();
    return nullptr;
}

void AddChordDialog::playOpenStrings() {
    takeFocus();
    // Plays the tuning as the labels show it, so it relies on describeDatabase having labelled
    // them at the last show.
    QStringList tuning;
    for (QLabel *l : m_ui.tuningLabels)
        tuning << l->text();
    const QString notes = chords::ChordEditRules::openStringNotes(QStringLiteral("32"), tuning);
    ChordLibraryWindow &lib = library();
    // The library's player is set up before every play, and midi() returns it.
    lib.setUpPlayer();
    lib.midi()->playString(notes);
}

void AddChordDialog::showHelp() {
    // Help is centred on m_helpCentre when set, else on the library window. Afterwards the
    // keyboard returns to the box that had it before the message.
    const QWidget *centre = m_helpCentre ? m_helpCentre.data() : static_cast<const QWidget *>(m_library);
    QWidget *was = focusWidget();
    dialogs().messageAt(chords::ChordEditRules::addHelpText(static_cast<int>(m_ui.fretEdits.size())), platform::MsgType::Custom,
                        platform::mbOK, platform::thirdOf(centre), this);
    giveKeyboardBack(was);
}

}  // namespace tavrel::app
