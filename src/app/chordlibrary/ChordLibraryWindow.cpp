/*
 * Runs the chord library window: a list of the loaded database's chords, a diagram of the chosen
 * one, name and tab searches, delete and MIDI playback, and the family and database choosers. The
 * constructor builds the controls and then loads the database the settings name. Loads go through
 * switchTo into m_lib; showLoaded then points the list at the database's names and draws the first
 * chord. The list's current row is copied into m_lib and drawn by drawSelected into m_image. While
 * the window is hidden, the drawing waits in m_pending until drawPending runs. Most user actions
 * run inside command(), so their errors are reported.
 */
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "settings/SettingKeys.h"

#include "app/chordlibrary/SongDatabases.h"
#include "app/common/PopupPlacement.h"
#include "chords/ChordLine.h"
#include "chords/ChordLookup.h"
#include "chords/MidiPlayer.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "app/common/SettingsBinding.h"
#include "platform/TextFields.h"
#include "platform/LineFile.h"

#include <QButtonGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QTabWidget>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace tavrel::app {


// A drag carries the diagram's image plus an empty payload under this type, so a drop target can
// tell a diagram from this window by the format alone (see diagramMimeData).
const QString ChordLibraryWindow::DiagramMimeType = QStringLiteral("application/x-tavrel-chord-diagram");

using chords::ChordDatabase;
using chords::ChordDiagram;
using chords::DiagramTarget;
using namespace chords::ChordLookup;
using namespace SongDatabases;

namespace {

namespace keys = settings::keys;

// What only the chord library reads and writes: how a played chord sounds
// ([Notes] Kind), the delay it shows ([Duration] Value), and the delay
// written as the library closes ([Notes] Duration).
const QString kNotesSection = QStringLiteral("Notes");
const QString kNotesKind = QStringLiteral("Kind");
const QString kNotesDuration = QStringLiteral("Duration");
// The delay combo is read from [Duration] Value on each show and saved there each time it closes
// up. closeEvent also saves it to [Notes] Duration.
const QString kDurationSection = QStringLiteral("Duration");
const QString kDurationValue = QStringLiteral("Value");

// The chosen family; a family's database is under the family's name and "DB".
const settings::Setting<QString> kChosenFamily(keys::section::Instrument, keys::instrument::Instrument,
                                               QStringLiteral("0"), settings::format::Text);
// For example, family "6str" gives key "6strDB" under the Instrument section, whose value is the
// file chosen for that family.
QString databaseKey(const QString &family) { return family + QLatin1String("DB"); }
// Equals kChosenFamily's default. The same text is also compared with a family's file value to
// mean no database was chosen.
const QString kNothingChosen = QStringLiteral("0");

// Items of the delay combo in this order, index 0 chosen at build time. The chosen text goes to
// noteString in playChord.
const QStringList kNoteDelays = {"6",  "8",  "10", "12", "14", "16", "18", "20", "22", "24",
                                 "26", "28", "30", "32", "36", "40", "44", "48", "52"};
// The order gives the radio button ids 0 to 3. The id is saved as [Notes] Kind and turned into a
// program by playbackProgram.
const QStringList kSounds = {"Nylon Guitar", "Steel Guitar", "Grand Piano", "Electric Piano"};
// The order gives ids 0, 1 and 2, which saveSpelling maps to Normal, Flat and Sharp. Reordering
// these would change what a saved position means.
const QStringList kSpellings = {"Normal: E, F, F#, G, G#, A, Bb, B, C, C#, D, Eb",
                                "Flats: E, F, Gb, G, Ab, A, Bb, B, C, Db, D, Eb",
                                "Sharps: E, F, F#, G, G#, A, A#, B, C, C#, D, D#"};

const QString kSelectChord = QStringLiteral("You must select a chord");
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this chord?");
// Uses \r\n breaks like the other messages of this window. The example shows the six-string form.
const QString kTabComma = QStringLiteral("Sorry, you need to separate\r\nThe tab with commas like this:\r\n0,0,2,2,2,0");

// Room around the largest picture (100 x 82 at 1, 4).
constexpr int kPanelSide = 102;

// split on an empty text would give one empty entry, so an empty memo gives an empty list instead.
// A text ending in a newline still yields a trailing empty entry.
QStringList memoLines(const QPlainTextEdit *memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// The font of the missing-chords memo and the name and tab fields, set once by applyFonts.
QFont tahoma() { return QFont(QStringLiteral("Tahoma"), 9); }

// The window's fixed size. fitToStyle only ever grows it, to the layout's minimum.
constexpr QSize kDesignSize(358, 507);

// Auto-default is off, so a focused button never becomes the default button that Enter presses.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

// The buddy ties the caption to its control, so a mnemonic in the caption's text moves focus
// there.
QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

// The base class gets the title and the place saved under the Crds section. m_lib is built on the
// application data folder before the body runs.
ChordLibraryWindow::ChordLibraryWindow(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Editor"), SavedPlace{keys::section::Crds, true, true, true, false}, ini,
                 dialogs, parent),
      m_lib(ini.appDataFolder()) {
    setObjectName(QStringLiteral("Chords"));
    // A fixed-size window with a title, a system menu and a close button, but no minimise or
    // maximise buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    // A child of this window, so Qt deletes it with the window; useMidiDevice swaps it for one on
    // another device.
    m_midi = new chords::MidiPlayer(this);
    // Escape closes the window. The fonts are applied when it is first shown; applyFonts guards
    // itself so this happens only once.
    setClosesOnEscape(true);
    polishWhenShown([this] { applyFonts(); });
    // A page is built without the diagrams that cannot be drawn; once it is
    // done the user hears which lines they are.
    m_lib.onUnreadable = [this](const QString &path, const QStringList &lines) {
        // Queued, so the messages appear after the page building that reported the lines has
        // returned. tellUnreadable drops any path and line pair already told.
        QMetaObject::invokeMethod(
            this,
            [this, path, lines] {
                for (const QString &line : lines)
                    tellUnreadable(path, line);
            },
            Qt::QueuedConnection);
    };
    // Controls must exist before the size is fixed and before loadSavedDatabase fills the combos
    // and the list.
    buildControls();
    setFixedSize(kDesignSize);
    loadSavedDatabase();
}

ChordLibraryWindow::~ChordLibraryWindow() = default;

// Turns a missing library into an Error that a command wrapper can report, instead of a null
// dereference.
ChordLibraryWindow &LibraryOf(ChordLibraryWindow *given) {
    if (!given)
        throw Error(QStringLiteral("The chord library is not open."));
    return *given;
}

// The old player is deleted before the new one is created, so only one player exists at a time;
// the new one is a child of this window.
void ChordLibraryWindow::useMidiDevice(std::unique_ptr<chords::MidiStreamDevice> device) {
    delete m_midi;
    m_midi = new chords::MidiPlayer(this, std::move(device));
}

// ---- building --------------------------------------------------------------------------

void ChordLibraryWindow::buildControls() {
    // The window has a fixed size; its controls are laid out for the small
    // dialog font, the name and tab fields use their own (see applyFonts).
    m_smallFont = font();
    // Kept here and applied by applyFonts when the window is first shown. The name, tab and memo
    // fields get Tahoma 9 instead.
    m_smallFont.setPointSize(8);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    // Chord list on the left; diagram, fields and searches on the right.
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    // Width 118 is shared with the memo and the missing-from label; setMissingChords elides the
    // label's text to the same width.
    m_ui.chordList = new ChordList(this);
    m_ui.chordList->setObjectName(QStringLiteral("LBcrdNames"));
    m_ui.chordList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ui.chordList->setFixedWidth(118);
    left->addWidget(caption(this, QStringLiteral("Available Chords:"), m_ui.chordList));
    left->addWidget(m_ui.chordList, 1);
    m_ui.missingChordsEdit = new QPlainTextEdit(this);
    m_ui.missingChordsEdit->setObjectName(QStringLiteral("AddChordsMemo"));
    m_ui.missingChordsEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ui.missingChordsEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Matches the list's width so the left column lines up.
    m_ui.missingChordsEdit->setFixedSize(118, 64);
    // A chord name holds no tab: Tab moves on, as in the fields around it.
    m_ui.missingChordsEdit->setTabChangesFocus(true);
    left->addWidget(caption(this, QStringLiteral("Add These Chords:"), m_ui.missingChordsEdit));
    // The label sits between the memo's caption and the memo. setMissingChords fills it with the
    // database the missing chords belong to.
    m_ui.missingFromLabel = new QLabel(this);
    m_ui.missingFromLabel->setObjectName(QStringLiteral("MissingFrom"));
    m_ui.missingFromLabel->setFixedWidth(118);
    left->addWidget(m_ui.missingFromLabel);
    left->addWidget(m_ui.missingChordsEdit);
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    auto *pictureRow = new QHBoxLayout;
    m_ui.diagramPanel = new QLabel(this);
    m_ui.diagramPanel->setObjectName(QStringLiteral("imgPanel"));
    // Two pixels more than the picture panel, leaving one pixel on each side for the box frame.
    m_ui.diagramPanel->setFixedSize(kPanelSide + 2, kPanelSide + 2);
    m_ui.diagramPanel->setFrameShape(QFrame::Box);
    m_ui.diagramPanel->setAlignment(Qt::AlignCenter);
    // The panel fills its background white, so the area around the pixmap matches the pixmap's own
    // white.
    m_ui.diagramPanel->setAutoFillBackground(true);
    QPalette white = m_ui.diagramPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_ui.diagramPanel->setPalette(white);
    pictureRow->addWidget(m_ui.diagramPanel);
    auto *labels = new QVBoxLayout;
    m_ui.variationLabel = new QLabel(QStringLiteral("Variation:"), this);
    m_ui.variationLabel->setObjectName(QStringLiteral("VarLabel"));
    m_ui.preferredLabel = new QLabel(QStringLiteral("Not Preferred"), this);
    m_ui.preferredLabel->setObjectName(QStringLiteral("PreferLabel"));
    // The stretch pushes both labels down to the bottom edge of the picture.
    labels->addStretch(1);
    labels->addWidget(m_ui.variationLabel);
    labels->addWidget(m_ui.preferredLabel);
    pictureRow->addLayout(labels, 1);
    right->addLayout(pictureRow);

    m_ui.nameEdit = new QLineEdit(this);
    m_ui.nameEdit->setObjectName(QStringLiteral("Name"));
    m_ui.tabEdit = new QLineEdit(this);
    m_ui.tabEdit->setObjectName(QStringLiteral("EditTab"));
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    fields->addWidget(caption(this, QStringLiteral("Name:"), m_ui.nameEdit), 0, 0);
    fields->addWidget(m_ui.nameEdit, 0, 1);
    fields->addWidget(caption(this, QStringLiteral("Tab:"), m_ui.tabEdit), 1, 0);
    fields->addWidget(m_ui.tabEdit, 1, 1);
    right->addLayout(fields);
    m_ui.nameSearchButton = button(this, "btnNameSearch", QStringLiteral("Name Search"), QStringLiteral("Name Search"));
    m_ui.tabSearchButton = button(this, "btnTabSearch", QStringLiteral("Tab Search"), QStringLiteral("Tab Search"));
    auto *searches = new QHBoxLayout;
    searches->addWidget(m_ui.nameSearchButton);
    searches->addWidget(m_ui.tabSearchButton);
    right->addLayout(searches);
    right->addStretch(1);
    top->addLayout(right, 1);
    root->addLayout(top, 1);

    // Family and database.
    auto *instrument = new QGroupBox(QStringLiteral("Instrument:"), this);
    instrument->setObjectName(QStringLiteral("gbInstrument"));
    auto *ig = new QGridLayout(instrument);
    ig->setContentsMargins(6, 2, 6, 4);
    ig->setVerticalSpacing(1);
    m_ui.familyCombo = new QComboBox(instrument);
    m_ui.familyCombo->setObjectName(QStringLiteral("cbInst"));
    // The settings pick an item by its text through selectItem, so this order is not stored
    // anywhere.
    m_ui.familyCombo->addItems({QStringLiteral("4str"), QStringLiteral("6str")});
    m_ui.databaseCombo = new ChordsCloseUpCombo(instrument);
    m_ui.databaseCombo->setObjectName(QStringLiteral("cbFiles"));
    ig->addWidget(caption(instrument, QStringLiteral("Select Instrument:"), m_ui.familyCombo), 0, 0);
    ig->addWidget(caption(instrument, QStringLiteral("Select Database:"), m_ui.databaseCombo), 0, 1);
    ig->addWidget(m_ui.familyCombo, 1, 0);
    ig->addWidget(m_ui.databaseCombo, 1, 1);
    ig->setColumnStretch(1, 1);
    root->addWidget(instrument);

    // Commands and the strum delay.
    m_ui.newChordButton = button(this, "btnNewChord", QStringLiteral("New Chord"), QStringLiteral("Create New Chord"));
    m_ui.editChordButton = button(this, "btnEditChord", QStringLiteral("Edit Chord"), QStringLiteral("Edit Selected Chord"));
    m_ui.deleteButton = button(this, "btnDelete", QStringLiteral("Delete Chord"), QStringLiteral("Delete Selected Chord"));
    m_ui.playButton = button(this, "btnPlayChords", QStringLiteral("Play Chord"), QStringLiteral("Play Selected Chord"));
    m_ui.createDatabaseButton =
        button(this, "btnCreatDB", QStringLiteral("Create Database"), QStringLiteral("Create custom database"));
    m_ui.noteDelayCombo = new ChordsCloseUpCombo(this);
    m_ui.noteDelayCombo->setObjectName(QStringLiteral("cbNotes"));
    m_ui.noteDelayCombo->addItems(kNoteDelays);
    m_ui.noteDelayCombo->setCurrentIndex(0);
    auto *commands = new QGridLayout;
    commands->setVerticalSpacing(2);
    commands->addWidget(m_ui.newChordButton, 0, 0);
    commands->addWidget(m_ui.editChordButton, 0, 1);
    commands->addWidget(m_ui.deleteButton, 0, 2);
    commands->addWidget(m_ui.playButton, 1, 0);
    commands->addWidget(m_ui.createDatabaseButton, 1, 1);
    auto *delay = new QHBoxLayout;
    delay->addWidget(caption(this, QStringLiteral("Duratition Of Notes:"), m_ui.noteDelayCombo));
    delay->addWidget(m_ui.noteDelayCombo);
    // The delay row spans all three columns of row 2.
    commands->addLayout(delay, 2, 0, 1, 3);
    root->addLayout(commands);

    m_ui.soundBox = new QGroupBox(QStringLiteral("Select Instrument For Playback:"), this);
    m_ui.soundBox->setObjectName(QStringLiteral("rgInstruments"));
    m_ui.soundGroup = new QButtonGroup(this);
    auto *sg = new QGridLayout(m_ui.soundBox);
    sg->setContentsMargins(6, 2, 6, 2);
    sg->setVerticalSpacing(0);
    for (int i = 0; i < kSounds.size(); ++i) {
        auto *rb = new QRadioButton(kSounds.at(i), m_ui.soundBox);
        m_ui.soundGroup->addButton(rb, i);
        // Two per row: sounds 0 and 1 on row 0, sounds 2 and 3 on row 1.
        sg->addWidget(rb, i / 2, i % 2);
    }
    root->addWidget(m_ui.soundBox);

    m_ui.spellingBox = new QGroupBox(QStringLiteral("Select Transpose Option:"), this);
    m_ui.spellingBox->setObjectName(QStringLiteral("rgTransOptions"));
    m_ui.spellingGroup = new QButtonGroup(this);
    auto *tg = new QVBoxLayout(m_ui.spellingBox);
    tg->setContentsMargins(6, 2, 6, 2);
    tg->setSpacing(0);
    for (int i = 0; i < kSpellings.size(); ++i) {
        auto *rb = new QRadioButton(kSpellings.at(i), m_ui.spellingBox);
        m_ui.spellingGroup->addButton(rb, i);
        tg->addWidget(rb);
    }
    root->addWidget(m_ui.spellingBox);

    // The panel's events feed the drag in diagramMouse; the two fields' events feed the
    // capitalising in eventFilter.
    m_ui.diagramPanel->installEventFilter(this);
    m_ui.nameEdit->installEventFilter(this);
    m_ui.tabEdit->installEventFilter(this);

    // Code that moves the row itself blocks the list's signals first, so only the user's changes
    // arrive here.
    connect(m_ui.chordList, &ChordList::currentRowChanged, this, [this] { command([this] { drawChosenChord(); }); });
    // Clicking the chosen chord again draws it again when a search moved the
    // chosen line away from it.
    connect(m_ui.chordList, &ChordList::clicked, this, [this] {
        // A whole-line search hit moves only m_lib's chosen line. Clicking the list's row then
        // brings the drawing back to that row.
        if (m_lib.chosenLine() != m_ui.chordList->currentRow())
            command([this] { drawChosenChord(); });
    });
    // The user may edit the missing chords; what is typed there is what an
    // added chord is later dropped from.
    connect(m_ui.missingChordsEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_lib.setMissingChords(memoLines(m_ui.missingChordsEdit)); });
    // Queued, so the switch runs after the combo's own signal handling has returned. The two
    // close-up combos below are queued the same way.
    connect(m_ui.familyCombo, &QComboBox::activated, this, [this] { command([this] { switchFamily(); }); },
            Qt::QueuedConnection);
    connect(m_ui.databaseCombo, &ChordsCloseUpCombo::closedUp, this, [this] { command([this] { switchDatabase(); }); },
            Qt::QueuedConnection);
    connect(m_ui.noteDelayCombo, &ChordsCloseUpCombo::closedUp, this, [this] { command([this] { saveNoteDelay(); }); },
            Qt::QueuedConnection);
    // Whatever a search had to say (a chord it found that cannot be drawn,
    // a failure), the user goes on at the box the search was typed into.
    const auto search = [this](QLineEdit *box, void (ChordLibraryWindow::*run)()) {
        // The set's size before the search. Any growth means a new message was shown during it.
        const qsizetype told = m_toldUnreadable.size();
        if (commandAt(box, [this, run] { (this->*run)(); }) && m_toldUnreadable.size() != told)
            giveKeyboardBack(box);
    };
    connect(m_ui.nameSearchButton, &QPushButton::clicked, this,
            [this, search] { search(m_ui.nameEdit, &ChordLibraryWindow::searchName); });
    connect(m_ui.tabSearchButton, &QPushButton::clicked, this,
            [this, search] { search(m_ui.tabEdit, &ChordLibraryWindow::searchTab); });
    // The add dialog is the one of the loaded database's family, so it adds
    // to the database on show whatever the family list has been set to.
    connect(m_ui.newChordButton, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            const QString &family = m_lib.family();
            // "6str" opens the guitar dialog, "4str" the ukulele one. Any other family gives an
            // empty function, which the test below skips.
            const auto &open = family == QLatin1String("6str")   ? m_chordDialogs.openGuitarAdd
                               : family == QLatin1String("4str") ? m_chordDialogs.openUkuleleAdd
                                                                  : std::function<void(const ButtonEdges &)>();
            if (open)
                open(ScreenEdges(m_ui.newChordButton));
        });
    });
    connect(m_ui.editChordButton, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            // The hooks are set from outside; an unset hook makes the button do nothing.
            if (m_chordDialogs.openEdit)
                m_chordDialogs.openEdit(ScreenEdges(m_ui.editChordButton));
        });
    });
    connect(m_ui.createDatabaseButton, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            if (m_chordDialogs.openCreate)
                m_chordDialogs.openCreate(ScreenEdges(m_ui.createDatabaseButton));
        });
    });
    connect(m_ui.deleteButton, &QPushButton::clicked, this, [this] { command([this] { deleteChord(); }); });
    connect(m_ui.playButton, &QPushButton::clicked, this, [this] { command([this] { playChord(); }); });
    connect(m_ui.soundGroup, &QButtonGroup::idClicked, this, [this] { command([this] { saveSound(); }); });
    connect(m_ui.spellingGroup, &QButtonGroup::idClicked, this, [this] { command([this] { saveSpelling(); }); });
}

void ChordLibraryWindow::fitToStyle() {
    // Cleared first, so a style or font change arriving during the fit can queue another one.
    m_fitPending = false;
    if (QLayout *l = layout()) {
        l->invalidate();
        l->activate();
        // invalidate and activate recompute the minimum for the current style. expandedTo keeps
        // the design size as a floor: a minimum of 370x500 gives 370x507.
        setFixedSize(kDesignSize.expandedTo(l->minimumSize()));
    }
}

void ChordLibraryWindow::changeEvent(QEvent *event) {
    ToolWindow::changeEvent(event);
    // A style's bold type and wider padding must not cut a caption; the
    // controls learn their new sizes after the window does.
    if ((event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange) && !m_fitPending) {
        m_fitPending = true;
        QMetaObject::invokeMethod(this, [this] { fitToStyle(); }, Qt::QueuedConnection);
    }
}

void ChordLibraryWindow::applyFonts() {
    if (m_fontsApplied)
        return;
    // The window's font spreads to the children that have no font of their own. The three text
    // fields are then given Tahoma explicitly.
    m_fontsApplied = true;
    setFont(m_smallFont);
    for (QWidget *w : {static_cast<QWidget *>(m_ui.missingChordsEdit), static_cast<QWidget *>(m_ui.nameEdit),
                       static_cast<QWidget *>(m_ui.tabEdit)})
        w->setFont(tahoma());
}

// ---- life cycle --------------------------------------------------------------------------

void ChordLibraryWindow::loadSavedDatabase() {
    // A database that cannot be loaded is reported; the window still exists,
    // empty, so the user can choose another.
    command([this] {
        // A missing key reads "0": nothing was ever chosen, which is no error.
        const QString family = kChosenFamily.get(settingsStore());
        // This returns from the lambda only, so setLabel and showImage below still run.
        if (family == kNothingChosen)
            return;
        // A string count of 0 means the setting names no family that ChordDatabase knows.
        if (ChordDatabase::stringCount(family) == 0)
            throw Error(QStringLiteral("The settings name no instrument family for the chord library (\"%1\"). "
                                       "Choose one in the Chord Editor.")
                            .arg(family));
        // The combo must hold the family's files before selectItem can choose one.
        fillFiles(family);
        const QString file = settingsStore().value(keys::section::Instrument, databaseKey(family));
        settingsStore().selectItem(file, m_ui.databaseCombo);
        settingsStore().selectItem(family, m_ui.familyCombo);
        // The family has a saved choice, but no database file has been chosen for it.
        if (file == kNothingChosen)
            return;
        // The settings already say this; nothing to record.
        switchTo(family, file, false);
        // The song's database starts out as the one just loaded, with the same file for its
        // diagrams.
        m_lib.songUses(family, file, file);
    });
    // Runs even when the command above failed. With no image loaded, showImage paints a blank
    // white panel.
    setLabel();
    showImage();
}

void ChordLibraryWindow::showEvent(QShowEvent *event) {
    // Sized for the style it shows in before it is placed on the screen.
    if (!event->spontaneous())
        fitToStyle();
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        refreshFromSettings();
}

void ChordLibraryWindow::refreshFromSettings() {
    // The settings and the redraw are separate commands, so a failure reading the settings does
    // not stop the chord from being drawn.
    command([this] {
        settingsStore().loadRadioGroup(keys::section::Transpose, keys::transpose::Position, m_ui.spellingGroup);
        settingsStore().loadRadioGroup(kNotesSection, kNotesKind, m_ui.soundGroup);
        settingsStore().loadComboBox(kDurationSection, kDurationValue, m_ui.noteDelayCombo);
    });
    // The capo may have changed while the window was hidden.
    command([this] { drawSelected(); });
}

void ChordLibraryWindow::setCapo(int fret) {
    // An unchanged capo costs no redraw.
    if (fret == m_capo)
        return;
    m_capo = fret;
    // A hidden window draws with the capo of the moment when it is shown.
    if (isVisible())
        command([this] { drawSelected(); });
}

void ChordLibraryWindow::closeEvent(QCloseEvent *event) {
    ToolWindow::closeEvent(event);
    // The delay is stored under [Notes] Duration as the window closes. Only the edit dialog is
    // closed here; the add dialogs are left as they are.
    command([this] { settingsStore().saveComboBox(kNotesSection, kNotesDuration, m_ui.noteDelayCombo); });
    if (QWidget *edit = m_chordDialogs.edit; edit && edit->isVisible())
        edit->close();
}

bool ChordLibraryWindow::eventFilter(QObject *watched, QEvent *event) {
    // A letter typed at the start of the name or tab field is a capital.
    if (event->type() == QEvent::KeyPress && (watched == m_ui.nameEdit || watched == m_ui.tabEdit)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // The insert point is the selection's start when text is selected, otherwise the cursor.
        // Typing "a" into an empty field, or with the whole text selected, gives "A".
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        // Only a single lowercase ASCII letter at position 0 is changed and the key consumed;
        // every other key goes on to the field as usual.
        if (start == 0 && text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z')) {
            edit->insert(text.toUpper());
            return true;
        }
    }
    // The panel's events are watched, not consumed: they still reach the base class below.
    if (watched == m_ui.diagramPanel)
        diagramMouse(event);
    return ToolWindow::eventFilter(watched, event);
}

void ChordLibraryWindow::checkDiagramDraggable() {
    // Checked when the mouse enters the panel. Dragging is allowed only while the preview is
    // showing.
    m_diagramDrag = m_previewShowing;
}

QMimeData *ChordLibraryWindow::diagramMimeData() const {
    auto *data = new QMimeData;
    // diagramImage first draws any pending chord, so the data never holds a half-drawn picture.
    data->setImageData(diagramImage());
    data->setData(DiagramMimeType, QByteArray());
    return data;
}

void ChordLibraryWindow::diagramMouse(QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        checkDiagramDraggable();
        break;
    case QEvent::MouseButtonPress: {
        const auto *m = static_cast<QMouseEvent *>(event);
        // Only a left press records a start; (-1, -1) marks that no drag may start from this
        // press.
        m_pressAt = m->button() == Qt::LeftButton ? m->position().toPoint() : QPoint(-1, -1);
        break;
    }
    case QEvent::MouseMove: {
        const auto *m = static_cast<QMouseEvent *>(event);
        // A drag needs all of these: dragging allowed, a picture, a recorded left press, the left
        // button still down, and a move of at least the platform's drag distance, measured as the
        // Manhattan length.
        if (!m_diagramDrag || m_image.isNull() || m_pressAt.x() < 0 || !(m->buttons() & Qt::LeftButton) ||
            (m->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        // Cleared first, so a single press starts at most one drag.
        m_pressAt = QPoint(-1, -1);
        // A chord left pending by a hidden window is drawn now, so the dragged pixmap is complete.
        drawPending();
        auto *drag = new QDrag(m_ui.diagramPanel);
        drag->setMimeData(diagramMimeData());
        drag->setPixmap(QPixmap::fromImage(m_image));
        // exec blocks until the drop ends. Only a copy is offered, so the source picture stays.
        drag->exec(Qt::CopyAction);
        break;
    }
    default:
        break;
    }
}

// ---- loading and switching ----------------------------------------------------------

QString ChordLibraryWindow::familyFolder(const QString &family) const { return m_lib.familyFolder(family); }

void ChordLibraryWindow::fillFiles(const QString &family) {
    m_ui.databaseCombo->clear();
    // Remembers whose folder the list shows; switchDatabase loads from this family, not from the
    // family combo.
    m_listFamily = family;
    m_ui.databaseCombo->addItems(ListDatabases(familyFolder(family), family));
    // Nothing is chosen until a caller selects an item by its text.
    m_ui.databaseCombo->setCurrentIndex(-1);
}

void ChordLibraryWindow::switchTo(const QString &family, const QString &fileName, bool record) {
    // Open chord dialogs target the old database, so they close before the load.
    closeChordDialogs();
    m_lib.load(family, fileName);
    // The settings are written only after load succeeds, so a failed load leaves the saved choice
    // as it was. loadSavedDatabase passes false, since its values came from the settings.
    if (record) {
        kChosenFamily.set(settingsStore(), family);
        settingsStore().setValue(keys::section::Instrument, databaseKey(family), fileName);
    }
    showLoaded();
}

void ChordLibraryWindow::restoreChoices(bool family) {
    const QString &loaded = m_lib.family();
    // With family true and the list showing another family, the family combo and the list go back
    // to the loaded one. For example, loaded "6str" with a "4str" list gives the 6str list with
    // the file chosen. With family false, the 4str list stays and nothing in it is chosen.
    if (family && !loaded.isEmpty() && m_listFamily != loaded) {
        settingsStore().selectItem(loaded, m_ui.familyCombo);
        fillFiles(loaded);
    }
    if (m_listFamily == loaded && !m_lib.fileName().isEmpty())
        settingsStore().selectItem(m_lib.fileName(), m_ui.databaseCombo);
    else
        m_ui.databaseCombo->setCurrentIndex(-1);
}

void ChordLibraryWindow::reloadDatabase() {
    m_lib.reload();
    showLoaded();
}

void ChordLibraryWindow::writeDatabase(const std::function<void()> &write) {
    try {
        write();
    } catch (const Error &e) {
        // Only the error for a database changed by another program is handled here; every other
        // error goes back to the caller unchanged.
        if (e.className() != ChordDatabase::ChangedOutsideClass)
            throw;
        // The user repeats the change on what the window shows, so the
        // chosen line must still be the one chosen, or none at all: never
        // another chord that happens to stand at its row now.
        const int row = m_lib.chosenLine();
        // The chosen chord's text is kept only when the chosen row exists and the list still shows
        // that same row; otherwise an empty text leaves no chord chosen.
        const QString chosen = row >= 0 && row < m_lib.database().chordLines().size() && m_ui.chordList->currentRow() == row
                                   ? m_lib.database().chordLines().at(row)
                                   : QString();
        // When the reload itself fails, the copy of the original refusal is thrown instead of the
        // reload's error.
        try {
            m_lib.reload();
        } catch (...) {
            // The refusal is what the user needs to hear.
            throw e;
        }
        // false: no first chord is chosen. chooseLineAgain picks the chord by its text instead of
        // its old row.
        showLoaded(false);
        chooseLineAgain(chosen);
        // Thrown even after a good reload, so the caller's steps after the write never run;
        // deleteChord, for example, never removes the row.
        throw Error(QStringLiteral("The chord database \"%1\" was changed by another program since it was "
                                   "read. Nothing was written.\r\nThe Chord Editor now shows the database as it "
                                   "is; check it, and repeat the change if it is still wanted.")
                        .arg(QFileInfo(m_lib.path()).fileName()),
                    ChordDatabase::ChangedOutsideClass);
    }
}

void ChordLibraryWindow::chooseLineAgain(const QString &line) {
    // findAgain gives the chord's new row, or a negative value when the text is gone. Signals are
    // blocked so the row change is drawn only once, below.
    const int found = m_lib.findAgain(line);
    {
        const QSignalBlocker quiet(m_ui.chordList);
        m_ui.chordList->setCurrentRow(found);
        if (found < 0)
            m_ui.chordList->clearSelection();
    }
    drawChosenChord();
}

void ChordLibraryWindow::showLoaded(bool firstChord) {
    // Clearing the set means each load tells about each unreadable line again.
    m_toldUnreadable.clear();
    // A fresh picture in the size that the loaded family's diagram takes in this window.
    m_image = ChordDiagram::createImage(m_lib.family(), DiagramTarget::Window);
    {
        const QSignalBlocker quiet(m_ui.chordList);
        // A view over the database's own list: nothing is copied.
        m_ui.chordList->lines().showLines(&m_lib.database().chordNames());
    }
    // false is passed only by writeDatabase, which then chooses the line itself.
    if (firstChord)
        showFirstChord();
    // Whoever lists the lines (the chord variations tool) follows the load.
    Q_EMIT chordLinesChanged();
}

void ChordLibraryWindow::showFirstChord() {
    {
        const QSignalBlocker quiet(m_ui.chordList);
        // An empty list keeps no row. drawChosenChord then passes that row on, and drawSelected
        // shows the bare grid.
        if (m_ui.chordList->count() > 0) {
            m_ui.chordList->setCurrentRow(0);
            m_lib.chooseLine(0);
        }
    }
    drawChosenChord();
}

void ChordLibraryWindow::switchFamily() {
    closeChordDialogs();
    // The family is the combo's current text, and the file is whatever the settings saved for that
    // family.
    const QString family = m_ui.familyCombo->currentText();
    fillFiles(family);
    const QString file = settingsStore().value(keys::section::Instrument, databaseKey(family));
    settingsStore().selectItem(file, m_ui.databaseCombo);
    try {
        switchTo(family, file, true);
    } catch (...) {
        // The family stays chosen so that one of its databases can be picked.
        restoreChoices(false);
        throw;
    }
    // Reached only after a successful switch.
    songUses(family, file, file);
}

void ChordLibraryWindow::switchDatabase() {
    closeChordDialogs();
    const QString file = chosenDatabaseItem();
    try {
        // The list shows the files of the folder it was filled from.
        switchTo(m_listFamily, file, true);
    } catch (...) {
        restoreChoices(false);
        throw;
    }
    songUses(m_lib.family(), file, file);
}

bool ChordLibraryWindow::useSongDatabase(const QString &db, const QString &instrument) {
    // A family unknown to ChordDatabase cannot be used: false, with nothing changed.
    if (ChordDatabase::stringCount(instrument) == 0)
        return false;
    const QString name = SongDatabaseName(familyFolder(instrument), db);
    // The song's name is mapped to a file name in the family's folder. The ".dat" file must exist;
    // otherwise another database stands in for it and false is returned.
    if (!QFileInfo::exists(familyFolder(instrument) + name + QStringLiteral(".dat"))) {
        // The message names the song's own database with ".dat" added, not the mapped name.
        standInFor(db + QStringLiteral(".dat"), instrument);
        return false;
    }
    if (!useNewDatabase(instrument, name))
        return false;
    // The song's item and its diagram file are the same file here; standInFor is where the two
    // differ.
    songUses(instrument, name + QStringLiteral(".dat"), name + QStringLiteral(".dat"));
    return true;
}

void ChordLibraryWindow::songUses(const QString &family, const QString &item, const QString &diagrams) {
    // Each change to the song's database updates the header label and notifies listeners, in that
    // order.
    m_lib.songUses(family, item, diagrams);
    setLabel();
    Q_EMIT songDatabaseChanged();
}

QStringList ChordLibraryWindow::songChordLines() {
    // Without a page database both lists are empty.
    const chords::ChordDatabase *db = m_lib.pageDatabase();
    return db ? db->chordLines() : QStringList();
}

QStringList ChordLibraryWindow::songChordNameList() {
    const chords::ChordDatabase *db = m_lib.pageDatabase();
    return db ? db->chordNames() : QStringList();
}

// The song's own choice if it has one; otherwise what the database combo shows.
QString ChordLibraryWindow::songDatabaseItem() const { return m_lib.songChosen() ? m_lib.songItem() : chosenDatabaseItem(); }

QString ChordLibraryWindow::songFamily() const {
    return m_lib.songChosen() ? m_lib.songFamily() : kChosenFamily.get(settingsStore());
}

void ChordLibraryWindow::standInFor(const QString &missing, const QString &family) {
    // A song from another machine may name a database that is not installed
    // here: it stays a song of its family, shown with that family's database
    // from the settings (or the first one installed), and the user hears once
    // what stands in for what.
    command([&] {
        const QStringList installed = ListDatabases(familyFolder(family), family);
        QString used = settingsStore().value(keys::section::Instrument, databaseKey(family));
        if (!installed.contains(used))
            used = installed.isEmpty() ? QString() : installed.first();
        const QString kind = family == QLatin1String("4str") ? QStringLiteral("four-string")
                                                             : QStringLiteral("six-string");
        // Messages go to the place set for song messages, or to the window's anchor when none is
        // set.
        const QPoint at = m_songMessagePlace.value_or(anchor());
        if (used.isEmpty()) {
            // The library keeps what it shows, but none of it is this song's.
            songUses(family, missing, QString());
            // The message is a warning box with an OK button only.
            dialogs().messageAt(QStringLiteral("This song's chord database \"%1\" is not installed,\r\n"
                                               "and no other %2 database is installed.\r\n"
                                               "The page will show no chord diagrams.")
                                    .arg(missing, kind),
                                platform::MsgType::Warning, platform::mbOK, at);
            return;
        }
        fillFiles(family);
        settingsStore().selectItem(used, m_ui.databaseCombo);
        settingsStore().selectItem(family, m_ui.familyCombo);
        try {
            switchTo(family, used, true);
        } catch (...) {
            restoreChoices(true);
            throw;
        }
        songUses(family, missing, used);
        dialogs().messageAt(QStringLiteral("This song's chord database \"%1\" is not installed.\r\n"
                                           "The %2 database \"%3\" is used instead.")
                                .arg(missing, kind, used),
                            platform::MsgType::Information, platform::mbOK, at);
    });
}

bool ChordLibraryWindow::useNewDatabase(const QString &family, const QString &dbName) {
    // Returns command's bool for the run. The lambda takes its arguments by reference, which holds
    // because command runs it before returning.
    return command([&] {
        fillFiles(family);
        const QString file = dbName + QStringLiteral(".dat");
        settingsStore().selectItem(file, m_ui.databaseCombo);
        settingsStore().selectItem(family, m_ui.familyCombo);
        try {
            switchTo(family, file, true);
        } catch (...) {
            // The database is not there: the library stays as it was.
            restoreChoices(true);
            throw;
        }
    });
}

void ChordLibraryWindow::closeChordDialogs() {
    // The QPointers give null for dialogs already destroyed; those, and hidden ones, are skipped.
    for (QWidget *dialog : {m_chordDialogs.guitarAdd.data(), m_chordDialogs.ukuleleAdd.data(),
                            m_chordDialogs.edit.data()})
        if (dialog && dialog->isVisible())
            dialog->close();
}

// ---- drawing -------------------------------------------------------------------------------

void ChordLibraryWindow::chooseFirstChord() {
    // The list's signals are not blocked here, so the row change may also reach the
    // currentRowChanged handler before the explicit draw.
    m_ui.chordList->setCurrentRow(0);
    m_lib.chooseLine(m_ui.chordList->currentRow());
    drawChosenChord();
}

void ChordLibraryWindow::drawChosenChord() {
    // The list's current row is copied into m_lib, and everything drawn follows from m_lib.
    m_lib.chooseLine(m_ui.chordList->currentRow());
    drawSelected();
}

void ChordLibraryWindow::drawSelected() {
    // Both are reset first, so a failed or bare drawing never leaves an older chord playable or
    // still pending.
    m_drawn = false;
    m_pending.reset();
    const int row = m_lib.chosenLine();
    const QString &family = m_lib.family();
    // An invalid row (none chosen, or the database is empty) or a missing picture shows empty
    // fields and labels.
    if (row < 0 || row >= m_lib.database().chordLines().size() || m_image.isNull()) {
        // Nothing to draw (an empty database): the bare grid.
        if (!m_image.isNull()) {
            ChordDiagram::clearImage(m_image);
            // A six-string grid for "6str", a four-string grid for any other family.
            family == QLatin1String("6str") ? ChordDiagram::drawGrid(m_image) : ChordDiagram::drawFourStringGrid(m_image);
        }
        m_ui.nameEdit->clear();
        m_ui.tabEdit->clear();
        m_ui.variationLabel->setText(QStringLiteral("Variation:"));
        m_ui.preferredLabel->setText(QStringLiteral("Not Preferred"));
        showImage();
        return;
    }
    const QString &line = m_lib.database().chordLines().at(row);
    const int capo = m_capo;
    // A visible window draws at once; a hidden one only reads the line and leaves the drawing
    // pending.
    bool drawn = isVisible();
    try {
        if (!drawn) {
            // A hidden window reads the chord now, so its fields and any
            // error are what they always were, and leaves the picture (whose
            // text loads fonts) to whoever first looks at it.
            try {
                // When reading fails, drawn is set so drawLine runs; its Error then reaches
                // showUnreadable like a visible window's would.
                m_diagram.readLine(family, line, capo);
                m_pending = PendingDrawing{family, line, capo};
            } catch (...) {
                drawn = true;
            }
        }
        if (drawn)
            m_diagram.drawLine(m_image, family, line, capo);
    } catch (const Error &) {
        // The unreadable line replaces the drawing; m_drawn stays false, so Play does nothing.
        showUnreadable(line);
        return;
    }
    // From here Play sounds this chord. The fields and labels come from what readLine or drawLine
    // left in m_diagram.
    m_drawn = true;
    m_ui.nameEdit->setText(m_diagram.Name);
    m_ui.tabEdit->setText(m_diagram.EditTab);
    m_ui.variationLabel->setText(m_diagram.VarLabel);
    m_ui.preferredLabel->setText(m_diagram.PreferLabel);
    showImage();
}

void ChordLibraryWindow::showUnreadable(const QString &line) {
    // The line as far as it can be read, over a bare grid: nothing of the
    // chord drawn before stays, and nothing is played.
    m_pending.reset();
    m_drawn = false;
    const QString &family = m_lib.family();
    ChordDiagram::clearImage(m_image);
    family == QLatin1String("6str") ? ChordDiagram::drawGrid(m_image) : ChordDiagram::drawFourStringGrid(m_image);
    // readLast reads whatever fields of the line it can, so the name and tab fields show as much
    // as is known.
    const chords::ChordLine read = chords::ChordLine::readLast(line);
    m_ui.nameEdit->setText(read.Name);
    m_ui.tabEdit->setText(read.values);
    m_ui.variationLabel->setText(QStringLiteral("Variation: ") + read.variation);
    m_ui.preferredLabel->setText(read.Preferred == QLatin1String("1") ? QStringLiteral("Preferred")
                                                                       : QStringLiteral("Not Preferred"));
    showImage();
    // Told once for each load: the window draws its first chord again when
    // it is shown, and the user has heard of the line already.
    tellUnreadable(m_lib.path(), line);
}

void ChordLibraryWindow::tellUnreadable(const QString &path, const QString &line) {
    // The key joins the path and the line, so the same line in two databases is told for each.
    const QString key = path + QLatin1Char('\n') + line;
    if (m_toldUnreadable.contains(key))
        return;
    m_toldUnreadable << key;
    qsizetype lineNumber = -1;
    try {
        // The line's position in the file, shown counting from 1; a file that cannot be loaded
        // leaves -1 and the message names no line.
        lineNumber = platform::LineFile::load(path).indexOf(line);
    } catch (...) {
    }
    const QString where = lineNumber >= 0 ? QStringLiteral("line %1 of ").arg(lineNumber + 1) : QString();
    dialogs().messageAt(QStringLiteral("The chord \"%1\" cannot be drawn or played: %2the chord database "
                                       "\"%3\" reads\r\n%4\r\nEach string's value must be \"X\", \"0\" or a fret "
                                       "number, and the number before \":\" the highest fret.")
                            .arg(chords::ChordLine::readLast(line).Name, where, QFileInfo(path).fileName(), line),
                        platform::MsgType::Warning, platform::mbOK, anchor());
}

void ChordLibraryWindow::drawPending() const {
    if (!m_pending)
        return;
    // exchange clears m_pending before drawing. Otherwise showImage below would see it still set
    // and return without updating the panel.
    const PendingDrawing p = *std::exchange(m_pending, std::nullopt);
    // The line was read without error: drawing it cannot fail.
    chords::ChordDiagram().drawLine(m_image, p.family, p.line, p.capo);
    showImage();
}

const QImage &ChordLibraryWindow::diagramImage() const {
    // Anyone who takes the picture gets it complete, pending chord included.
    drawPending();
    return m_image;
}

void ChordLibraryWindow::showImage() const {
    // The panel follows the picture when it is drawn.
    if (m_pending)
        return;
    // A 102-pixel white square with the diagram placed at the offset the family's window geometry
    // gives.
    QPixmap panel(kPanelSide, kPanelSide);
    panel.fill(Qt::white);
    if (!m_image.isNull()) {
        QPainter p(&panel);
        p.drawImage(ChordDiagram::imageGeometry(m_lib.family(), DiagramTarget::Window).topLeft(), m_image);
    }
    m_ui.diagramPanel->setPixmap(panel);
}

void ChordLibraryWindow::setLabel() {
    // The header names the database whose diagrams the song's page shows.
    Q_EMIT databaseLabelChanged(databaseLabel());
}

QString ChordLibraryWindow::databaseLabel() const { return databaseHeaderLabel(m_lib.songDiagramsItem()); }

QString ChordLibraryWindow::chosenDatabaseItem() const {
    // Index -1, nothing chosen, gives an empty name.
    return m_ui.databaseCombo->currentIndex() >= 0 ? m_ui.databaseCombo->currentText() : QString();
}

// ---- commands -----------------------------------------------------------------------------

void ChordLibraryWindow::takeFocus() {
    // Pressing a button leaves no field holding focus, so a later giveKeyboardBack decides where
    // focus goes.
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

QPoint ChordLibraryWindow::anchor() const { return platform::thirdOf(this); }

void ChordLibraryWindow::showSearchResult(const SearchResult &r) {
    // A whole-line hit only sets m_lib's chosen line: the list and the picture stay put until the
    // row is clicked again. A hit at the start moves the list quietly and draws that chord. Any
    // other result changes nothing.
    if (r.hit == Hit::WholeLine) {
        m_lib.chooseLine(r.index);
    } else if (r.hit == Hit::Start) {
        {
            const QSignalBlocker quiet(m_ui.chordList);
            m_ui.chordList->setCurrentRow(r.index);
        }
        drawChosenChord();
    }
}

void ChordLibraryWindow::searchName() {
    takeFocus();
    // Searches the database's full lines for the name field's text.
    const SearchResult r = nameSearch(m_lib.database().chordLines(), m_ui.nameEdit->text());
    showSearchResult(r);
}

void ChordLibraryWindow::searchTab() {
    takeFocus();
    const QString text = m_ui.tabEdit->text();
    // Too short a tab is ignored silently. A tab without commas is refused with the example
    // message, and the keyboard goes back to the tab field.
    switch (checkTabText(text)) {
    case TabCheck::TooShort: return;
    case TabCheck::NoComma:
        // The user mends the refused text where it stands.
        dialogs().messageAt(kTabComma, platform::MsgType::Custom, platform::mbOK, anchor(), this);
        giveKeyboardBack(m_ui.tabEdit);
        return;
    case TabCheck::Ok: break;
    }
    const SearchResult r = tabSearch(m_lib.database().chordLines(), text);
    showSearchResult(r);
}

void ChordLibraryWindow::deleteChord() {
    takeFocus();
    const int row = m_ui.chordList->currentRow();
    // The current row must also be selected; a row left current after clearSelection does not
    // count.
    if (row < 0 || !m_ui.chordList->isRowSelected(row)) {
        dialogs().messageCentred(kSelectChord, platform::MsgType::Custom, platform::mbOK);
        return;
    }
    // The question names what goes: the answer is about that chord.
    const chords::ChordLine chord = chords::ChordLine::readLast(m_lib.database().chordLines().value(row));
    const QString question = kDeleteQuestion + QStringLiteral("\r\n\r\n\"") + chord.Name +
                             QStringLiteral("\", Variation: ") + chord.variation + QStringLiteral(" (") +
                             chord.values + QLatin1Char(')');
    // Any answer other than Yes cancels the delete.
    if (dialogs().messageAt(question, platform::MsgType::Warning, platform::mbYesNo, anchor()) !=
        platform::ModalResult::Yes)
        return;
    // A database changed by another program throws out of writeDatabase after the reload, so the
    // list is then left as that reload built it.
    writeDatabase([&] { m_lib.database().deleteChord(row); });
    // Only the deleted row leaves the list; the first chord is chosen next.
    {
        const QSignalBlocker quiet(m_ui.chordList);
        // The view over the database's names drops just that row. Then no line is chosen, and
        // showFirstChord picks row 0 if any row is left.
        m_ui.chordList->lines().rowRemoved(row);
    }
    m_lib.chooseLine(-1);
    showFirstChord();
    Q_EMIT chordLinesChanged();
}

void ChordLibraryWindow::setUpPlayer() {
    // A negative program leaves the player's instrument as it was; every other setting is reset on
    // each play.
    const int program = playbackProgram(m_ui.soundGroup->checkedId());
    if (program >= 0)
        m_midi->setInstrument(program);
    m_midi->setModulation(0);
    m_midi->setChorus(0);
    m_midi->setReverb(0);
    m_midi->setPitchBend(0);
    m_midi->setPBDelay(0);
    m_midi->setPBDuration(0);
    m_midi->setSustain(true);
    m_midi->setLoops(1);
    m_midi->setOctave(3);
    m_midi->setDuration(440);
    m_midi->setVolume(100);
    m_midi->setPan(-1);
    m_midi->setChannel(chords::mgCh06);
}

void ChordLibraryWindow::playChord() {
    takeFocus();
    // What is played is the chord drawn last.
    if (!m_drawn)
        return;
    // "6str" has six strings; any other family is taken as four. The first that many column values
    // are played.
    const int strings = m_lib.family() == QLatin1String("6str") ? 6 : 4;
    const QStringList values = m_diagram.columnValues.mid(0, strings);
    // A chord whose strings are all "X" (for four strings, "X,X,X,X") has nothing to sound.
    if (std::all_of(values.begin(), values.end(), [](const QString &v) { return v == QLatin1String("X"); }))
        return;
    setUpPlayer();
    const int soundCapo = m_capo;
    QStringList sounding;
    // Strings are numbered from 1, and each string's value becomes its sounding note for the
    // current capo.
    for (int k = 1; k <= strings; ++k)
        sounding << m_lib.database().soundingNote(k, values.at(k - 1), soundCapo, m_diagram.Name);
    // With no delay chosen, noteString gets an empty delay text.
    const QString notes = noteString(m_ui.noteDelayCombo->currentIndex() >= 0 ? m_ui.noteDelayCombo->currentText() : QString(), sounding);
    // The player's own failure (no audio output, say) is shown in one box,
    // centred, in the words of the output that failed; everything before
    // this is reported like any other command's error.
    QString message;
    try {
        m_midi->playString(notes);
        // Success returns here; only the two caught kinds of failure reach the message below, and
        // other exception types propagate.
        return;
    } catch (const Error &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    dialogs().messageCentred(QStringLiteral("The chord cannot be played.\r\n\r\n") + message,
                             platform::MsgType::Custom, platform::mbOK);
}

void ChordLibraryWindow::saveSound() {
    // Stores the checked button's id, which is its position in kSounds.
    settingsStore().setInteger(kNotesSection, kNotesKind, m_ui.soundGroup->checkedId());
}

void ChordLibraryWindow::saveSpelling() {
    const int position = m_ui.spellingGroup->checkedId();
    settingsStore().setInteger(keys::section::Transpose, keys::transpose::Position, position);
    // Position 1 is Flat and 2 is Sharp; anything else, including -1 for no checked button, is
    // Normal.
    Q_EMIT spellingChosen(position == 1   ? songtext::Spelling::Flat
                          : position == 2 ? songtext::Spelling::Sharp
                                          : songtext::Spelling::Normal);
}

void ChordLibraryWindow::readSpelling() {
    settingsStore().loadRadioGroup(keys::section::Transpose, keys::transpose::Position, m_ui.spellingGroup);
}

void ChordLibraryWindow::saveNoteDelay() { settingsStore().saveComboBox(kDurationSection, kDurationValue, m_ui.noteDelayCombo); }

// ---- shared lists --------------------------------------------------------------------------

QStringList ChordLibraryWindow::songChordNames() const { return m_lib.songChordNames(); }
void ChordLibraryWindow::setSongChordNames(const QStringList &names) { m_lib.setSongChordNames(names); }
QStringList ChordLibraryWindow::missingChords() const { return m_lib.missingChords(); }
void ChordLibraryWindow::setMissingChords(const QStringList &names) {
    m_lib.setSongMissingChords(names);
    // The memo shows what m_lib kept, one name per line, which can differ from the names passed
    // in.
    m_ui.missingChordsEdit->setPlainText(m_lib.missingChords().join(QLatin1Char('\n')));
    // The list names its database, as the add dialog names the one it adds
    // to: after a database was created the two differ.
    const QString to = m_lib.missingItem().isEmpty()
                           ? QString()
                           : QStringLiteral("to \"%1\" (%2)").arg(databaseName(m_lib.missingItem()), m_lib.missingFamily());
    m_ui.missingFromLabel->setToolTip(to);
    // The full text is in the tooltip; the label is elided in the middle to the column's 118
    // pixels.
    m_ui.missingFromLabel->setText(m_ui.missingFromLabel->fontMetrics().elidedText(to, Qt::ElideMiddle, 118));
}

void ChordLibraryWindow::dropAddedFromMissing(const QString &sixStringName, const QString &fourStringName) {
    m_lib.dropFromMissing(sixStringName, fourStringName);
    // The memo is refilled from m_lib after the added names are dropped from it.
    m_ui.missingChordsEdit->setPlainText(m_lib.missingChords().join(QLatin1Char('\n')));
}

void ChordLibraryWindow::insertPageDiagrams(const QStringList &extraChordList, const chords::DiagramBatch::InsertDiagramsFn &insert) {
    // The two page settings, the extra chords and the current capo all go to m_lib, which calls
    // insert.
    m_lib.insertPageDiagrams(settings::shared::PageChordDiagrams.get(settingsStore()),
                             settings::shared::PageChordVariations.get(settingsStore()), extraChordList,
                             m_capo, insert);
}

}  // namespace tavrel::app
