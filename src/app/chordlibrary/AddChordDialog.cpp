#include "app/chordlibrary/AddChordDialog.h"

#include "app/common/CapitalFirst.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "chords/ChordDatabase.h"
#include "chords/ChordEditRules.h"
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

AddChordDialog *GChord = nullptr;
AddChordDialog *UChord = nullptr;

using chords::ChordDatabase;

const AddChordDialog::Instrument AddChordDialog::Guitar{QStringLiteral("GChord"), QStringLiteral("Guitar Chord"),
                                                        QStringLiteral("6str"), QStringLiteral("Play the tab notes")};
const AddChordDialog::Instrument AddChordDialog::Ukulele{QStringLiteral("UChord"), QStringLiteral("Ukulele Chord"),
                                                         QStringLiteral("4str"), QStringLiteral("Play tab notes")};

namespace {
const QStringList kStringNames = {"6th", "5th", "4th", "3rd", "2nd", "1st"};
}

void SelectWrittenLine(ChordLibraryWindow &lib, const QString &line) {
    const int row = chords::ChordEditRules::FindWrittenLine(lib.database().LBChords(), line);
    if (row < 0)
        return;
    {
        const QSignalBlocker quiet(lib.LBcrdNames);
        lib.LBcrdNames->setCurrentRow(row);
    }
    lib.LBcrdNamesClick();
}

AddChordDialog::AddChordDialog(const Instrument &instrument, settings::SettingsStore &ini, platform::Dialogs &dialogs,
                               QWidget *parent)
    : ToolWindow(instrument.caption, SavedPlace{}, ini, dialogs, parent), m_family(instrument.family) {
    setObjectName(instrument.objectName);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setClosesOnEscape(true);
    const int strings = ChordDatabase::StringCount(m_family);
    auto *capitals = new CapitalFirst(this);
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->setHorizontalSpacing(4);
    LabelCrdDB = new QLabel(this);
    LabelCrdDB->setObjectName(QStringLiteral("LabelCrdDB"));
    grid->addWidget(LabelCrdDB, 0, 0, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("Enter Tab:"), this), 1, 0, 1, 6);
    // The strings get a grid of their own, every column as wide as the
    // widest tuning name, so the buttons below cannot widen one of them.
    auto *tab = new QGridLayout;
    tab->setContentsMargins(0, 0, 0, 0);
    tab->setHorizontalSpacing(4);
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
        Labels << label;
        Strs << edit;
        tab->addWidget(label, 0, k);
        tab->addWidget(edit, 1, k);
    }
    grid->addLayout(tab, 2, 0, 2, 6, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Enter Name:"), this), 4, 0, 1, 6);
    EditName = new QLineEdit(this);
    EditName->setObjectName(QStringLiteral("EditName"));
    capitals->watch(EditName);
    grid->addWidget(EditName, 5, 0, 1, 6);
    auto make = [this](const char *name, const QString &text, const QString &hint) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        return b;
    };
    btnAdd = make("btnAdd", QStringLiteral("Add to Database"), QStringLiteral("Save changes"));
    btnReset = make("btnReset", QStringLiteral("Reset"), QStringLiteral("Reset tab and name"));
    btnPlay = make("btnPlay", QStringLiteral("Play Open String Notes"), instrument.playHint);
    LabelHelp = new QLabel(QStringLiteral("<u>Help</u>"), this);
    LabelHelp->setObjectName(QStringLiteral("LabelHelp"));
    LabelHelp->setCursor(Qt::PointingHandCursor);
    LabelHelp->installEventFilter(this);
    grid->addWidget(btnAdd, 6, 0, 1, 4);
    grid->addWidget(btnReset, 6, 4, 1, 2);
    grid->addWidget(btnPlay, 7, 0, 1, 6);
    grid->addWidget(LabelHelp, 8, 0, 1, 6, Qt::AlignRight);

    connect(btnAdd, &QPushButton::clicked, this, [this] { command([this] { btnAddClick(); }); });
    connect(btnReset, &QPushButton::clicked, this, [this] { command([this] { btnResetClick(); }); });
    connect(btnPlay, &QPushButton::clicked, this, [this] { command([this] { btnPlayClick(); }); });
}

template <class F> void AddChordDialog::command(F &&body) {
    platform::runCommand(dialogs(), this, std::forward<F>(body));
}

ChordLibraryWindow &AddChordDialog::library() const { return LibraryOf(m_library); }

void AddChordDialog::Open(ChordLibraryWindow &library, const ButtonEdges &button) {
    m_library = &library;
    if (isVisible())
        hide();
    PopupAt(this, button);
}

void AddChordDialog::showEvent(QShowEvent *event) {
    ToolWindow::showEvent(event);
    // Without a database to add to there is nothing to offer: the error is
    // shown and the dialog goes away again.
    if (!event->spontaneous() && !platform::runCommand(dialogs(), this, [this] { FormShow(); }))
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool AddChordDialog::eventFilter(QObject *watched, QEvent *event) {
    if (watched == LabelHelp && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        command([this] { LabelHelpClick(); });
    return ToolWindow::eventFilter(watched, event);
}

void AddChordDialog::takeFocus() {
    if (QWidget *f = focusWidget())
        f->clearFocus();
}

void AddChordDialog::ClearEdits() {
    for (QLineEdit *e : Strs)
        e->clear();
    EditName->clear();
}

void AddChordDialog::FormShow() {
    ClearEdits();
    ChordLibraryWindow &lib = library();
    m_anchor = platform::thirdOf(&lib);
    // The dialog adds to the database the library holds, whatever its lists
    // show, so it describes that one too.
    const ChordDatabase &db = lib.database();
    if (!db.IsLoaded())
        throw Error(QStringLiteral("No chord database is open in the Chord Editor."));
    if (db.InstStr() != m_family)
        throw Error(QStringLiteral("The open chord database is not a %1 database.").arg(m_family));
    const QStringList lines = platform::LineFile::load(ChordDatabase::TuningPath(db.crdsPath()));
    if (lines.isEmpty())
        throw Error(QStringLiteral("The tuning of the open chord database is empty."));
    const QStringList tuning = chords::ChordEditRules::TuningFields(lines.first(), static_cast<int>(Labels.size()));
    for (int k = 0; k < Labels.size(); ++k)
        Labels.at(k)->setText(tuning.at(k));
    LabelCrdDB->setText(chords::ChordLookup::DatabaseLabel(lib.library().fileName()));
}

void AddChordDialog::btnResetClick() {
    takeFocus();
    ClearEdits();
}

void AddChordDialog::btnAddClick() {
    takeFocus();
    // A stray blank would store a second "A" that songs never use, or a
    // fret " 3" that no tab search finds.
    QStringList values;
    for (QLineEdit *e : Strs)
        values << e->text().trimmed();
    for (const QString &v : values)
        if (v.isEmpty()) {
            dialogs().messageAt(chords::ChordEditRules::MissingNotesMessage, platform::MsgType::Custom, platform::mbOK, m_anchor);
            return;
        }
    const QString name = EditName->text().trimmed();
    if (name.isEmpty()) {
        dialogs().messageAt(chords::ChordEditRules::NameTheChordMessage, platform::MsgType::Custom, platform::mbOK, m_anchor);
        return;
    }
    ChordLibraryWindow &lib = library();
    ChordDatabase &db = lib.database();
    if (db.InstStr() != m_family)
        throw Error(QStringLiteral("The open chord database is not a %1 database.").arg(m_family));
    if (const QString twin = chords::ChordEditRules::BlankOnlyTwin(db.LBcrdNames(), name); !twin.isEmpty()) {
        dialogs().messageAt(chords::ChordEditRules::BlankOnlyMessage(name, twin), platform::MsgType::Custom, platform::mbOK,
                            m_anchor);
        return;
    }
    if (!ChordDatabase::CheckFrets(values).Passes) {
        dialogs().messageAt(ChordDatabase::FourFretAddMessage, platform::MsgType::Custom, platform::mbOK, m_anchor);
        return;
    }
    const QString line = chords::ChordEditRules::NewChordLine(db.LBcrdNames(), values, name);
    bool added = false;
    lib.writeDatabase([&] { added = db.AddChord(values, name); });
    if (!added)
        return;
    lib.GetDatFile();
    SelectWrittenLine(lib, line);
    CrdName = name;
    const bool six = m_family == QLatin1String("6str");
    const QString other = six ? (UChord ? UChord->CrdName : QString()) : (GChord ? GChord->CrdName : QString());
    lib.DeleteFromAddChords(six ? CrdName : other, six ? other : CrdName);
    close();
}

void AddChordDialog::btnPlayClick() {
    takeFocus();
    QStringList tuning;
    for (QLabel *l : Labels)
        tuning << l->text();
    const QString notes = chords::ChordEditRules::OpenStringNotes(QStringLiteral("32"), tuning);
    ChordLibraryWindow &lib = library();
    lib.SetMidi();
    lib.midi()->PlayString(notes);
}

void AddChordDialog::LabelHelpClick() {
    const QWidget *main = Main ? static_cast<const QWidget *>(Main) : static_cast<const QWidget *>(m_library);
    dialogs().messageAt(chords::ChordEditRules::AddHelpText(static_cast<int>(Strs.size())), platform::MsgType::Custom,
                        platform::mbOK, platform::thirdOf(main));
}

}  // namespace tavrel::app
