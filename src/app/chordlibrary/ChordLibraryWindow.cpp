#include "app/chordlibrary/ChordLibraryWindow.h"

#include "app/chordlibrary/SongDatabases.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/GuitarChordDialog.h"
#include "app/mainwindow/MainWindow.h"
#include "app/chordlibrary/UkuleleChordDialog.h"
#include "chords/ChordLine.h"
#include "chords/ChordLookup.h"
#include "chords/MidiPlayer.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "settings/SettingsStore.h"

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

ChordLibraryWindow *Chords = nullptr;

const QString ChordLibraryWindow::DiagramMimeType = QStringLiteral("application/x-tavrel-chord-diagram");

using chords::ChordDatabase;
using chords::ChordDiagram;
using chords::DiagramTarget;
using namespace chords::ChordLookup;
using namespace SongDatabases;

namespace {

const QString kInstrument = QStringLiteral("Instrument");
const QString kNothingChosen = QStringLiteral("0");

const QStringList kNoteDelays = {"6",  "8",  "10", "12", "14", "16", "18", "20", "22", "24",
                                 "26", "28", "30", "32", "36", "40", "44", "48", "52"};
const QStringList kSounds = {"Nylon Guitar", "Steel Guitar", "Grand Piano", "Electric Piano"};
const QStringList kSpellings = {"Normal: E, F, F#, G, G#, A, Bb, B, C, C#, D, Eb",
                                "Flats: E, F, Gb, G, Ab, A, Bb, B, C, Db, D, Eb",
                                "Sharps: E, F, F#, G, G#, A, A#, B, C, C#, D, D#"};

const QString kSelectChord = QStringLiteral("You must select a chord");
const QString kDeleteQuestion = QStringLiteral("Are you sure you want to delete this chord?");
const QString kTabComma = QStringLiteral("Sorry, you need to separate\r\nThe tab with commas like this:\r\n0,0,2,2,2,0");

// Room around the largest picture (82 x 82 at 4, 4).
constexpr int kPanelSide = 90;

QStringList memoLines(const QPlainTextEdit *memo) {
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QFont tahoma() { return QFont(QStringLiteral("Tahoma"), 9); }

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &hint) {
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}

QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy) {
    auto *l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

}  // namespace

ChordLibraryWindow::ChordLibraryWindow(settings::SettingsStore &ini, platform::Dialogs &dialogs, QWidget *parent)
    : ChordLibraryWindow(ini, dialogs, Main, parent) {}

ChordLibraryWindow::ChordLibraryWindow(settings::SettingsStore &ini, platform::Dialogs &dialogs, MainWindow *main, QWidget *parent)
    : ToolWindow(QStringLiteral("Chord Editor"), SavedPlace{QStringLiteral("Crds"), true, true, true, false}, ini,
                 dialogs, parent),
      m_lib(ini.PathToAppData()),
      m_main(main) {
    setObjectName(QStringLiteral("Chords"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    MG1 = new chords::MidiPlayer(this);
    polishWhenShown([this] { applyFonts(); });
    buildControls();
    setFixedSize(358, 507);
    FormCreate();
}

ChordLibraryWindow::~ChordLibraryWindow() = default;

ChordLibraryWindow &LibraryOf(ChordLibraryWindow *given) {
    ChordLibraryWindow *l = given ? given : Chords;
    if (!l)
        throw Error(QStringLiteral("The chord library is not open."));
    return *l;
}

void ChordLibraryWindow::useMidiDevice(std::unique_ptr<chords::MidiStreamDevice> device) {
    delete MG1;
    MG1 = new chords::MidiPlayer(this, std::move(device));
}

template <class F> void ChordLibraryWindow::command(F &&body) { platform::runCommand(dialogs(), this, std::forward<F>(body)); }

// ---- building --------------------------------------------------------------------------

void ChordLibraryWindow::buildControls() {
    // The window has a fixed size; its controls are laid out for the small
    // dialog font, the name and tab fields use their own (see applyFonts).
    m_smallFont = font();
    m_smallFont.setPointSize(8);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(4);

    // Chord list on the left; diagram, fields and searches on the right.
    auto *top = new QHBoxLayout;
    top->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->setSpacing(2);
    LBcrdNames = new ChordList(this);
    LBcrdNames->setObjectName(QStringLiteral("LBcrdNames"));
    LBcrdNames->setSelectionMode(QAbstractItemView::SingleSelection);
    LBcrdNames->setFixedWidth(118);
    left->addWidget(caption(this, QStringLiteral("Available Chords:"), LBcrdNames));
    left->addWidget(LBcrdNames, 1);
    AddChordsMemo = new QPlainTextEdit(this);
    AddChordsMemo->setObjectName(QStringLiteral("AddChordsMemo"));
    AddChordsMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    AddChordsMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AddChordsMemo->setFixedSize(118, 64);
    left->addWidget(caption(this, QStringLiteral("Add These Chords:"), AddChordsMemo));
    left->addWidget(AddChordsMemo);
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    auto *pictureRow = new QHBoxLayout;
    imgPanel = new QLabel(this);
    imgPanel->setObjectName(QStringLiteral("imgPanel"));
    imgPanel->setFixedSize(kPanelSide + 2, kPanelSide + 2);
    imgPanel->setFrameShape(QFrame::Box);
    imgPanel->setAlignment(Qt::AlignCenter);
    imgPanel->setAutoFillBackground(true);
    QPalette white = imgPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    imgPanel->setPalette(white);
    pictureRow->addWidget(imgPanel);
    auto *labels = new QVBoxLayout;
    VarLabel = new QLabel(QStringLiteral("Variation:"), this);
    VarLabel->setObjectName(QStringLiteral("VarLabel"));
    PreferLabel = new QLabel(QStringLiteral("Not Preferred"), this);
    PreferLabel->setObjectName(QStringLiteral("PreferLabel"));
    labels->addStretch(1);
    labels->addWidget(VarLabel);
    labels->addWidget(PreferLabel);
    pictureRow->addLayout(labels, 1);
    right->addLayout(pictureRow);

    Name = new QLineEdit(this);
    Name->setObjectName(QStringLiteral("Name"));
    EditTab = new QLineEdit(this);
    EditTab->setObjectName(QStringLiteral("EditTab"));
    auto *fields = new QGridLayout;
    fields->setVerticalSpacing(2);
    fields->addWidget(caption(this, QStringLiteral("Name:"), Name), 0, 0);
    fields->addWidget(Name, 0, 1);
    fields->addWidget(caption(this, QStringLiteral("Tab:"), EditTab), 1, 0);
    fields->addWidget(EditTab, 1, 1);
    right->addLayout(fields);
    btnNameSearch = button(this, "btnNameSearch", QStringLiteral("Name Search"), QStringLiteral("Name Search"));
    btnTabSearch = button(this, "btnTabSearch", QStringLiteral("Tab Search"), QStringLiteral("Tab Search"));
    auto *searches = new QHBoxLayout;
    searches->addWidget(btnNameSearch);
    searches->addWidget(btnTabSearch);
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
    cbInst = new QComboBox(instrument);
    cbInst->setObjectName(QStringLiteral("cbInst"));
    cbInst->addItems({QStringLiteral("4str"), QStringLiteral("6str")});
    cbFiles = new ChordsCloseUpCombo(instrument);
    cbFiles->setObjectName(QStringLiteral("cbFiles"));
    ig->addWidget(caption(instrument, QStringLiteral("Select Instrument:"), cbInst), 0, 0);
    ig->addWidget(caption(instrument, QStringLiteral("Select Database:"), cbFiles), 0, 1);
    ig->addWidget(cbInst, 1, 0);
    ig->addWidget(cbFiles, 1, 1);
    ig->setColumnStretch(1, 1);
    root->addWidget(instrument);

    // Commands and the strum delay.
    btnNewChord = button(this, "btnNewChord", QStringLiteral("New Chord"), QStringLiteral("Create New Chord"));
    btnEditChord = button(this, "btnEditChord", QStringLiteral("Edit Chord"), QStringLiteral("Edit Selected Chord"));
    btnDelete = button(this, "btnDelete", QStringLiteral("Delete Chord"), QStringLiteral("Delete Selected Chord"));
    btnPlayChords = button(this, "btnPlayChords", QStringLiteral("Play Chord"), QStringLiteral("Play Selected Chord"));
    btnCreatDB =
        button(this, "btnCreatDB", QStringLiteral("Create Database"), QStringLiteral("Create custom database"));
    cbNotes = new ChordsCloseUpCombo(this);
    cbNotes->setObjectName(QStringLiteral("cbNotes"));
    cbNotes->addItems(kNoteDelays);
    cbNotes->setCurrentIndex(0);
    auto *commands = new QGridLayout;
    commands->setVerticalSpacing(2);
    commands->addWidget(btnNewChord, 0, 0);
    commands->addWidget(btnEditChord, 0, 1);
    commands->addWidget(btnDelete, 0, 2);
    commands->addWidget(btnPlayChords, 1, 0);
    commands->addWidget(btnCreatDB, 1, 1);
    auto *delay = new QHBoxLayout;
    delay->addWidget(caption(this, QStringLiteral("Duratition Of Notes:"), cbNotes));
    delay->addWidget(cbNotes);
    commands->addLayout(delay, 2, 0, 1, 3);
    root->addLayout(commands);

    rgInstrumentsBox = new QGroupBox(QStringLiteral("Select Instrument For Playback:"), this);
    rgInstrumentsBox->setObjectName(QStringLiteral("rgInstruments"));
    rgInstruments = new QButtonGroup(this);
    auto *sg = new QGridLayout(rgInstrumentsBox);
    sg->setContentsMargins(6, 2, 6, 2);
    sg->setVerticalSpacing(0);
    for (int i = 0; i < kSounds.size(); ++i) {
        auto *rb = new QRadioButton(kSounds.at(i), rgInstrumentsBox);
        rgInstruments->addButton(rb, i);
        sg->addWidget(rb, i / 2, i % 2);
    }
    root->addWidget(rgInstrumentsBox);

    rgTransOptionsBox = new QGroupBox(QStringLiteral("Select Transpose Option:"), this);
    rgTransOptionsBox->setObjectName(QStringLiteral("rgTransOptions"));
    rgTransOptions = new QButtonGroup(this);
    auto *tg = new QVBoxLayout(rgTransOptionsBox);
    tg->setContentsMargins(6, 2, 6, 2);
    tg->setSpacing(0);
    for (int i = 0; i < kSpellings.size(); ++i) {
        auto *rb = new QRadioButton(kSpellings.at(i), rgTransOptionsBox);
        rgTransOptions->addButton(rb, i);
        tg->addWidget(rb);
    }
    root->addWidget(rgTransOptionsBox);

    imgPanel->installEventFilter(this);
    Name->installEventFilter(this);
    EditTab->installEventFilter(this);

    connect(LBcrdNames, &ChordList::currentRowChanged, this, [this] { command([this] { LBcrdNamesClick(); }); });
    // Clicking the chosen chord again draws it again when a search moved the
    // chosen line away from it.
    connect(LBcrdNames, &ChordList::clicked, this, [this] {
        if (m_lib.chosenLine() != LBcrdNames->currentRow())
            command([this] { LBcrdNamesClick(); });
    });
    // The user may edit the missing chords; what is typed there is what an
    // added chord is later dropped from.
    connect(AddChordsMemo, &QPlainTextEdit::textChanged, this,
            [this] { m_lib.setMissingChords(memoLines(AddChordsMemo)); });
    connect(cbInst, &QComboBox::activated, this, [this] { command([this] { cbInstCloseUp(); }); },
            Qt::QueuedConnection);
    connect(cbFiles, &ChordsCloseUpCombo::closedUp, this, [this] { command([this] { cbFilesCloseUp(); }); },
            Qt::QueuedConnection);
    connect(cbNotes, &ChordsCloseUpCombo::closedUp, this, [this] { command([this] { cbNotesCloseUp(); }); },
            Qt::QueuedConnection);
    connect(btnNameSearch, &QPushButton::clicked, this, [this] { command([this] { btnNameSearchClick(); }); });
    connect(btnTabSearch, &QPushButton::clicked, this, [this] { command([this] { btnTabSearchClick(); }); });
    // The add dialog is the one of the loaded database's family, so it adds
    // to the database on show whatever the family list has been set to.
    connect(btnNewChord, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            const QString &family = m_lib.family();
            AddChordDialog *dialog = family == QLatin1String("6str")   ? static_cast<AddChordDialog *>(GChord)
                                     : family == QLatin1String("4str") ? static_cast<AddChordDialog *>(UChord)
                                                                        : nullptr;
            if (dialog)
                dialog->Open(*this, ScreenEdges(btnNewChord));
        });
    });
    connect(btnEditChord, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            if (EditChords)
                EditChords->Open(*this, ScreenEdges(btnEditChord));
        });
    });
    connect(btnCreatDB, &QPushButton::clicked, this, [this] {
        command([this] {
            takeFocus();
            if (DBCreate)
                DBCreate->Open(*this, ScreenEdges(btnCreatDB));
        });
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] { command([this] { btnDeleteClick(); }); });
    connect(btnPlayChords, &QPushButton::clicked, this, [this] { command([this] { btnPlayChordsClick(); }); });
    connect(rgInstruments, &QButtonGroup::idClicked, this, [this] { command([this] { rgInstrumentsClick(); }); });
    connect(rgTransOptions, &QButtonGroup::idClicked, this, [this] { command([this] { rgTransOptionsClick(); }); });
}

void ChordLibraryWindow::applyFonts() {
    if (m_fontsApplied)
        return;
    m_fontsApplied = true;
    setFont(m_smallFont);
    for (QWidget *w : {static_cast<QWidget *>(AddChordsMemo), static_cast<QWidget *>(Name),
                       static_cast<QWidget *>(EditTab)})
        w->setFont(tahoma());
}

// ---- life cycle --------------------------------------------------------------------------

void ChordLibraryWindow::FormCreate() {
    // A database that cannot be loaded is reported; the window still exists,
    // empty, so the user can choose another.
    command([this] {
        // A missing key reads "0": nothing was ever chosen, which is no error.
        const QString family = iniSave().ReadStr(kInstrument, kInstrument);
        if (family == kNothingChosen)
            return;
        if (ChordDatabase::StringCount(family) == 0)
            throw Error(QStringLiteral("The settings name no instrument family for the chord library (\"%1\"). "
                                       "Choose one in the Chord Editor.")
                            .arg(family));
        fillFiles(family);
        const QString file = iniSave().ReadStr(kInstrument, family + QStringLiteral("DB"));
        iniSave().FindString(file, cbFiles);
        iniSave().FindString(family, cbInst);
        if (file == kNothingChosen)
            return;
        // The settings already say this; nothing to record.
        switchTo(family, file, false);
        m_lib.songUses(family, file, file);
    });
    setLabel();
    showImage();
}

void ChordLibraryWindow::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void ChordLibraryWindow::FormShow() {
    command([this] {
        iniSave().ReadRGInt(QStringLiteral("Transpose"), QStringLiteral("Position"), rgTransOptions);
        iniSave().ReadRGInt(QStringLiteral("Notes"), QStringLiteral("Kind"), rgInstruments);
        iniSave().SetCBIDX(QStringLiteral("Duration"), QStringLiteral("Value"), cbNotes);
    });
    // The capo may have changed while the window was hidden.
    command([this] { drawSelected(); });
}

void ChordLibraryWindow::closeEvent(QCloseEvent *event) {
    ToolWindow::closeEvent(event);
    command([this] { iniSave().SaveCBValue(QStringLiteral("Notes"), QStringLiteral("Duration"), cbNotes); });
    if (EditChords && EditChords->isVisible())
        EditChords->close();
}

bool ChordLibraryWindow::eventFilter(QObject *watched, QEvent *event) {
    // A letter typed at the start of the name or tab field is a capital.
    if (event->type() == QEvent::KeyPress && (watched == Name || watched == EditTab)) {
        auto *edit = static_cast<QLineEdit *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        if (start == 0 && text.size() == 1 && text.at(0) >= QLatin1Char('a') && text.at(0) <= QLatin1Char('z')) {
            edit->insert(text.toUpper());
            return true;
        }
    }
    if (watched == imgPanel)
        diagramMouse(event);
    return ToolWindow::eventFilter(watched, event);
}

void ChordLibraryWindow::Image1MouseEnter() {
    m_diagramDrag = m_main && m_main->ui().tabs && m_main->ui().tabs->currentIndex() == 1;
}

QMimeData *ChordLibraryWindow::diagramMimeData() const {
    auto *data = new QMimeData;
    data->setImageData(image1());
    data->setData(DiagramMimeType, QByteArray());
    return data;
}

void ChordLibraryWindow::diagramMouse(QEvent *event) {
    switch (event->type()) {
    case QEvent::Enter:
        Image1MouseEnter();
        break;
    case QEvent::MouseButtonPress: {
        const auto *m = static_cast<QMouseEvent *>(event);
        m_pressAt = m->button() == Qt::LeftButton ? m->position().toPoint() : QPoint(-1, -1);
        break;
    }
    case QEvent::MouseMove: {
        const auto *m = static_cast<QMouseEvent *>(event);
        if (!m_diagramDrag || Image1.isNull() || m_pressAt.x() < 0 || !(m->buttons() & Qt::LeftButton) ||
            (m->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            break;
        m_pressAt = QPoint(-1, -1);
        drawPending();
        auto *drag = new QDrag(imgPanel);
        drag->setMimeData(diagramMimeData());
        drag->setPixmap(QPixmap::fromImage(Image1));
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
    cbFiles->clear();
    m_listFamily = family;
    cbFiles->addItems(ListDatabases(familyFolder(family), family));
    cbFiles->setCurrentIndex(-1);
}

void ChordLibraryWindow::switchTo(const QString &family, const QString &fileName, bool record) {
    CloseNewChord();
    m_lib.load(family, fileName);
    if (record) {
        iniSave().SaveStr(kInstrument, kInstrument, family);
        iniSave().SaveStr(kInstrument, family + QStringLiteral("DB"), fileName);
    }
    showLoaded();
}

void ChordLibraryWindow::restoreChoices(bool family) {
    const QString &loaded = m_lib.family();
    if (family && !loaded.isEmpty() && m_listFamily != loaded) {
        iniSave().FindString(loaded, cbInst);
        fillFiles(loaded);
    }
    if (m_listFamily == loaded && !m_lib.fileName().isEmpty())
        iniSave().FindString(m_lib.fileName(), cbFiles);
    else
        cbFiles->setCurrentIndex(-1);
}

void ChordLibraryWindow::GetDatFile() {
    m_lib.reload();
    showLoaded();
}

void ChordLibraryWindow::writeDatabase(const std::function<void()> &write) {
    try {
        write();
    } catch (const Error &e) {
        if (e.className() != ChordDatabase::ChangedOutsideClass)
            throw;
        // The user repeats the change on what the window shows, so the
        // chosen line must still be the one chosen, or none at all: never
        // another chord that happens to stand at its row now.
        const int row = m_lib.chosenLine();
        const QString chosen = row >= 0 && row < m_lib.database().LBChords().size() && LBcrdNames->currentRow() == row
                                   ? m_lib.database().LBChords().at(row)
                                   : QString();
        try {
            m_lib.reload();
        } catch (...) {
            // The refusal is what the user needs to hear.
            throw e;
        }
        showLoaded(false);
        chooseLineAgain(chosen);
        throw Error(QStringLiteral("The chord database \"%1\" was changed by another program since it was "
                                   "read. Nothing was written.\r\nThe Chord Editor now shows the database as it "
                                   "is; check it, and repeat the change if it is still wanted.")
                        .arg(QFileInfo(m_lib.path()).fileName()),
                    ChordDatabase::ChangedOutsideClass);
    }
}

void ChordLibraryWindow::chooseLineAgain(const QString &line) {
    const int found = m_lib.findAgain(line);
    {
        const QSignalBlocker quiet(LBcrdNames);
        LBcrdNames->setCurrentRow(found);
        if (found < 0)
            LBcrdNames->clearSelection();
    }
    LBcrdNamesClick();
}

void ChordLibraryWindow::showLoaded(bool firstChord) {
    Image1 = ChordDiagram::CreateImage(m_lib.family(), DiagramTarget::Window);
    {
        const QSignalBlocker quiet(LBcrdNames);
        // A view over the database's own list: nothing is copied.
        LBcrdNames->lines().showLines(&m_lib.database().LBcrdNames());
    }
    if (firstChord)
        showFirstChord();
    // Whoever lists the lines (the chord variations tool) follows the load.
    Q_EMIT chordLinesChanged();
}

void ChordLibraryWindow::showFirstChord() {
    {
        const QSignalBlocker quiet(LBcrdNames);
        if (LBcrdNames->count() > 0) {
            LBcrdNames->setCurrentRow(0);
            m_lib.chooseLine(0);
        }
    }
    LBcrdNamesClick();
}

void ChordLibraryWindow::cbInstCloseUp() {
    CloseNewChord();
    const QString family = cbInst->currentText();
    fillFiles(family);
    const QString file = iniSave().ReadStr(kInstrument, family + QStringLiteral("DB"));
    iniSave().FindString(file, cbFiles);
    try {
        switchTo(family, file, true);
    } catch (...) {
        // The family stays chosen so that one of its databases can be picked.
        restoreChoices(false);
        throw;
    }
    songUses(family, file, file);
}

void ChordLibraryWindow::cbFilesCloseUp() {
    CloseNewChord();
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

bool ChordLibraryWindow::InfoFromMain(const QString &db, const QString &instrument) {
    if (ChordDatabase::StringCount(instrument) == 0)
        return false;
    const QString name = SongDatabaseName(familyFolder(instrument), db);
    if (!QFileInfo::exists(familyFolder(instrument) + name + QStringLiteral(".dat"))) {
        standInFor(db + QStringLiteral(".dat"), instrument);
        return false;
    }
    if (!SetNewDB(instrument, name))
        return false;
    songUses(instrument, name + QStringLiteral(".dat"), name + QStringLiteral(".dat"));
    return true;
}

void ChordLibraryWindow::songUses(const QString &family, const QString &item, const QString &diagrams) {
    m_lib.songUses(family, item, diagrams);
    setLabel();
}

QString ChordLibraryWindow::songDatabaseItem() const { return m_lib.songChosen() ? m_lib.songItem() : chosenDatabaseItem(); }

QString ChordLibraryWindow::songFamily() const {
    return m_lib.songChosen() ? m_lib.songFamily() : iniSave().ReadStr(kInstrument, kInstrument);
}

void ChordLibraryWindow::standInFor(const QString &missing, const QString &family) {
    // A song from another machine may name a database that is not installed
    // here: it stays a song of its family, shown with that family's database
    // from the settings (or the first one installed), and the user hears once
    // what stands in for what.
    platform::runCommand(dialogs(), this, [&] {
        const QStringList installed = ListDatabases(familyFolder(family), family);
        QString used = iniSave().ReadStr(kInstrument, family + QStringLiteral("DB"));
        if (!installed.contains(used))
            used = installed.isEmpty() ? QString() : installed.first();
        const QString kind = family == QLatin1String("4str") ? QStringLiteral("four-string")
                                                             : QStringLiteral("six-string");
        const QPoint at = m_main ? QPoint(m_main->DlgLeft, m_main->DlgTop) : anchor();
        if (used.isEmpty()) {
            // The library keeps what it shows, but none of it is this song's.
            songUses(family, missing, QString());
            dialogs().messageAt(QStringLiteral("This song's chord database \"%1\" is not installed,\r\n"
                                               "and no other %2 database is installed.\r\n"
                                               "The page will show no chord diagrams.")
                                    .arg(missing, kind),
                                platform::MsgType::Warning, platform::mbOK, at);
            return;
        }
        fillFiles(family);
        iniSave().FindString(used, cbFiles);
        iniSave().FindString(family, cbInst);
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

bool ChordLibraryWindow::InfoFromMain() {
    if (!m_main)
        return false;
    return InfoFromMain(m_main->CrdDB, m_main->InsStr);
}

bool ChordLibraryWindow::SetNewDB(const QString &family, const QString &dbName) {
    return platform::runCommand(dialogs(), this, [&] {
        fillFiles(family);
        const QString file = dbName + QStringLiteral(".dat");
        iniSave().FindString(file, cbFiles);
        iniSave().FindString(family, cbInst);
        try {
            switchTo(family, file, true);
        } catch (...) {
            // The database is not there: the library stays as it was.
            restoreChoices(true);
            throw;
        }
    });
}

void ChordLibraryWindow::CloseNewChord() {
    for (QWidget *dialog : {static_cast<QWidget *>(GChord), static_cast<QWidget *>(UChord),
                            static_cast<QWidget *>(EditChords)})
        if (dialog && dialog->isVisible())
            dialog->close();
}

// ---- drawing -------------------------------------------------------------------------------

void ChordLibraryWindow::LBcrdNamesClick() {
    m_lib.chooseLine(LBcrdNames->currentRow());
    drawSelected();
}

void ChordLibraryWindow::drawSelected() {
    m_drawn = false;
    m_pending.reset();
    const int row = m_lib.chosenLine();
    const QString &family = m_lib.family();
    if (row < 0 || row >= m_lib.database().LBChords().size() || Image1.isNull()) {
        // Nothing to draw (an empty database): the bare grid.
        if (!Image1.isNull()) {
            ChordDiagram::ImageClear(Image1);
            family == QLatin1String("6str") ? ChordDiagram::Block(Image1) : ChordDiagram::UBlock(Image1);
        }
        Name->clear();
        EditTab->clear();
        VarLabel->setText(QStringLiteral("Variation:"));
        PreferLabel->setText(QStringLiteral("Not Preferred"));
        showImage();
        return;
    }
    const QString &line = m_lib.database().LBChords().at(row);
    const QString capo = capoItem();
    bool drawn = isVisible();
    if (!drawn) {
        // A hidden window reads the chord now, so its fields and any error
        // are what they always were, and leaves the picture (whose text loads
        // fonts) to whoever first looks at it. A chord that cannot be read is
        // drawn now: it fails the same way and leaves the same picture.
        try {
            m_diagram.ReadForImg(family, line, capo);
            m_pending = PendingDrawing{family, line, capo};
        } catch (...) {
            drawn = true;
        }
    }
    if (drawn) {
        try {
            m_diagram.NotesForImg(Image1, family, line, capo);
        } catch (...) {
            showImage();
            throw;
        }
    }
    m_drawn = true;
    Name->setText(m_diagram.Name);
    EditTab->setText(m_diagram.EditTab);
    VarLabel->setText(m_diagram.VarLabel);
    PreferLabel->setText(m_diagram.PreferLabel);
    showImage();
}

void ChordLibraryWindow::drawPending() const {
    if (!m_pending)
        return;
    const PendingDrawing p = *std::exchange(m_pending, std::nullopt);
    // The line was read without error: drawing it cannot fail.
    chords::ChordDiagram().NotesForImg(Image1, p.family, p.line, p.capoItem);
    showImage();
}

const QImage &ChordLibraryWindow::image1() const {
    drawPending();
    return Image1;
}

void ChordLibraryWindow::showImage() const {
    // The panel follows the picture when it is drawn.
    if (m_pending)
        return;
    QPixmap panel(kPanelSide, kPanelSide);
    panel.fill(Qt::white);
    if (!Image1.isNull()) {
        QPainter p(&panel);
        p.drawImage(ChordDiagram::ImageGeometry(m_lib.family(), DiagramTarget::Window).topLeft(), Image1);
    }
    imgPanel->setPixmap(panel);
}

void ChordLibraryWindow::setLabel() {
    // The header names the database whose diagrams the song's page shows.
    if (m_main && m_main->ui().databaseLabel)
        m_main->ui().databaseLabel->setText(DatabaseLabel(m_lib.songDiagramsItem()));
}

QString ChordLibraryWindow::chosenDatabaseItem() const {
    return cbFiles->currentIndex() >= 0 ? cbFiles->currentText() : QString();
}

QString ChordLibraryWindow::capoItem() const {
    if (m_main && m_main->ui().capoBox)
        return m_main->ui().capoBox->currentText();
    return QStringLiteral("Capo 0");
}

// ---- commands -----------------------------------------------------------------------------

void ChordLibraryWindow::takeFocus() {
    if (QWidget *w = focusWidget())
        w->clearFocus();
}

QPoint ChordLibraryWindow::anchor() const { return platform::thirdOf(this); }

void ChordLibraryWindow::showSearchResult(const SearchResult &r) {
    if (r.hit == Hit::WholeLine) {
        m_lib.chooseLine(r.index);
    } else if (r.hit == Hit::Start) {
        {
            const QSignalBlocker quiet(LBcrdNames);
            LBcrdNames->setCurrentRow(r.index);
        }
        LBcrdNamesClick();
    }
}

void ChordLibraryWindow::btnNameSearchClick() {
    takeFocus();
    const SearchResult r = NameSearch(m_lib.database().LBChords(), Name->text());
    showSearchResult(r);
}

void ChordLibraryWindow::btnTabSearchClick() {
    takeFocus();
    const QString text = EditTab->text();
    switch (CheckTabText(text)) {
    case TabCheck::TooShort: return;
    case TabCheck::NoComma: dialogs().messageAt(kTabComma, platform::MsgType::Custom, platform::mbOK, anchor()); return;
    case TabCheck::Ok: break;
    }
    const SearchResult r = TabSearch(m_lib.database().LBChords(), text);
    showSearchResult(r);
}

void ChordLibraryWindow::btnDeleteClick() {
    takeFocus();
    const int row = LBcrdNames->currentRow();
    if (row < 0 || !LBcrdNames->isRowSelected(row)) {
        dialogs().messageCentred(kSelectChord, platform::MsgType::Custom, platform::mbOK);
        return;
    }
    // The question names what goes: the answer is about that chord.
    const chords::ChordLine chord = chords::ChordLine::ReadLast(m_lib.database().LBChords().value(row));
    const QString question = kDeleteQuestion + QStringLiteral("\r\n\r\n\"") + chord.Name +
                             QStringLiteral("\", Variation: ") + chord.Variation + QStringLiteral(" (") +
                             chord.Values + QLatin1Char(')');
    if (dialogs().messageAt(question, platform::MsgType::Warning, platform::mbYesNo, anchor()) !=
        platform::ModalResult::Yes)
        return;
    writeDatabase([&] { m_lib.database().DeleteChord(row); });
    // Only the deleted row leaves the list; the first chord is chosen next.
    {
        const QSignalBlocker quiet(LBcrdNames);
        LBcrdNames->lines().rowRemoved(row);
    }
    m_lib.chooseLine(-1);
    showFirstChord();
    Q_EMIT chordLinesChanged();
}

void ChordLibraryWindow::SetMidi() {
    const int program = PlaybackProgram(rgInstruments->checkedId());
    if (program >= 0)
        MG1->setInstrument(program);
    MG1->setModulation(0);
    MG1->setChorus(0);
    MG1->setReverb(0);
    MG1->setPitchBend(0);
    MG1->setPBDelay(0);
    MG1->setPBDuration(0);
    MG1->setSustain(true);
    MG1->setLoops(1);
    MG1->setOctave(3);
    MG1->setDuration(440);
    MG1->setVolume(100);
    MG1->setPan(-1);
    MG1->setChannel(chords::mgCh06);
}

void ChordLibraryWindow::btnPlayChordsClick() {
    takeFocus();
    // What is played is the chord drawn last.
    if (!m_drawn)
        return;
    const int strings = m_lib.family() == QLatin1String("6str") ? 6 : 4;
    const QStringList values = m_diagram.ColumnValues.mid(0, strings);
    if (std::all_of(values.begin(), values.end(), [](const QString &v) { return v == QLatin1String("X"); }))
        return;
    SetMidi();
    const QString capo = capoItem();
    const int soundCapo = capo == QLatin1String("Capo 0") ? 0 : ChordDatabase::CapoFromItem(capo);
    QStringList sounding;
    for (int k = 1; k <= strings; ++k)
        sounding << m_lib.database().SoundingNote(k, values.at(k - 1), soundCapo, m_diagram.Name);
    const QString notes = NoteString(cbNotes->currentIndex() >= 0 ? cbNotes->currentText() : QString(), sounding);
    // Only the player's own failures get the two boxes; everything before
    // this is reported like any other command's error.
    QString className, message;
    try {
        MG1->PlayString(notes);
        return;
    } catch (const Error &e) {
        className = e.className();
        message = e.message();
    } catch (const std::exception &e) {
        className = QStringLiteral("Exception");
        message = QString::fromUtf8(e.what());
    }
    dialogs().messageCentred(QStringLiteral("Exception class name = ") + className, platform::MsgType::Custom,
                             platform::mbOK);
    dialogs().messageCentred(QStringLiteral("Exception message = ") + message, platform::MsgType::Custom,
                             platform::mbOK);
}

void ChordLibraryWindow::rgInstrumentsClick() {
    iniSave().SaveIntRG(QStringLiteral("Notes"), QStringLiteral("Kind"), rgInstruments->checkedId());
}

void ChordLibraryWindow::rgTransOptionsClick() {
    iniSave().SaveIntRG(QStringLiteral("Transpose"), QStringLiteral("Position"), rgTransOptions->checkedId());
    if (SetScales)
        SetScales();
}

void ChordLibraryWindow::cbNotesCloseUp() { iniSave().SaveCBValue(QStringLiteral("Duration"), QStringLiteral("Value"), cbNotes); }

// ---- shared lists --------------------------------------------------------------------------

QStringList ChordLibraryWindow::songChordNames() const { return m_lib.songChordNames(); }
void ChordLibraryWindow::setSongChordNames(const QStringList &names) { m_lib.setSongChordNames(names); }
QStringList ChordLibraryWindow::missingChords() const { return m_lib.missingChords(); }
void ChordLibraryWindow::setMissingChords(const QStringList &names) {
    m_lib.setMissingChords(names);
    AddChordsMemo->setPlainText(m_lib.missingChords().join(QLatin1Char('\n')));
}

void ChordLibraryWindow::DeleteFromAddChords(const QString &sixStringName, const QString &fourStringName) {
    m_lib.dropFromMissing(sixStringName, fourStringName);
    AddChordsMemo->setPlainText(m_lib.missingChords().join(QLatin1Char('\n')));
}

void ChordLibraryWindow::InsertTheChords(const QStringList &extraChordList, const chords::DiagramBatch::InsertDiagramsFn &insert) {
    m_lib.insertPageDiagrams(iniSave().ReadStr(QStringLiteral("AllowLS"), QStringLiteral("Chord diagrams")),
                             iniSave().ReadStr(QStringLiteral("AllowLS"), QStringLiteral("Chord vars")), extraChordList,
                             capoItem(), insert);
}

}  // namespace tavrel::app
