#include "app/mainwindow/SongActions.h"

#include <QEvent>
#include <algorithm>

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "platform/Error.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"
#include "songtext/ChordPlacement.h"
#include "songtext/SongLoader.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <algorithm>
#include <QTextDocument>
#include <QToolButton>

namespace tavrel::app {

using platform::ModalResult;
using platform::MsgType;
using songtext::TranspositionMode;

namespace {

const QString kLinesSuffix = QStringLiteral(": Lines");
const QString kDatabasePrefix = QStringLiteral("Database: ");

// The Format button shows which way it will convert: the plain picture
// formats, the struck-out one goes back to the inline notation.
QIcon unformatIcon(const QIcon &format) {
    QPixmap pm = format.pixmap(24, 24);
    if (pm.isNull()) {
        pm = QPixmap(24, 24);
        pm.fill(Qt::transparent);
    }
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xc0, 0x39, 0x2b), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4, 20), QPointF(20, 4));
    p.end();
    return QIcon(pm);
}

}  // namespace

// ---- the editor's change event (members of MainWindow kept with the song) ----------

void MainWindow::songEditorChanged() {
    const int lines = MainSongHost::lineCountOf(m_ui.songEditor);
    m_ui.songPanels[0]->setText(QString::number(lines) + kLinesSuffix);
    if (lines > 0) {
        // Only the mark is touched when nothing changes, so the document's
        // own modification signal does not fire on every keystroke.
        if (m_suppressModified) {
            if (m_ui.songEditor->document()->isModified())
                m_ui.songEditor->document()->setModified(false);
            showSongModified(false);
        } else {
            if (!m_ui.songEditor->document()->isModified())
                m_ui.songEditor->document()->setModified(true);
            showSongModified(true);
            m_menusDirty = true;
        }
    }
    if (!m_updating && m_ui.songEditor->document()->isUndoAvailable()) {
        m_ui.undoButton->setEnabled(true);
        m_ui.undoAction->setEnabled(true);
    }
}

void MainWindow::showSongModified(bool Value) { m_ui.songPanels[1]->setText(Value ? ModifiedMark : QString()); }

void MainWindow::openRecentFile(const QString &path) {
    platform::runCommand(m_dialogs, this, [&] { m_songs->openRecent(path); });
}

// The close question asks about the song first: its Cancel ends the question
// before the Preview document is asked about.
bool MainWindow::maybeClose() {
    QString failure;
    try {
        return (!m_songs || m_songs->maybeSaveSong()) && (!m_previewFile || m_previewFile->maybeSave());
    } catch (const tavrel::Error &e) {
        failure = e.message();
    } catch (...) {
        failure = platform::errorText(std::current_exception());
    }
    try {
        m_dialogs.messageAt(failure, platform::MsgType::Error, platform::mbOK, m_dialogPos);
    } catch (...) {
    }
    return false;
}

// ---- wiring ----------------------------------------------------------------------

SongActions *wireSongs(MainWindow &main) { return new SongActions(main); }

SongActions::SongActions(MainWindow &main)
    : QObject(&main), m_main(main), m_host(main, this), m_commands(m_host), m_transposition(m_transposer) {
    setObjectName(QStringLiteral("SongWiring"));

    m_formatIcon = m_main.ui().formatButton->icon();
    m_unformatIcon = unformatIcon(m_formatIcon);
    showUnformattedView();
    m_main.ui().upButton->setEnabled(false);
    m_main.ui().downButton->setEnabled(false);
    // The mode must be visible: the button's caption says which way it goes.
    m_main.ui().transposeButton->setText(TranspositionMode::CaptionOff);
    m_main.ui().transposeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button is as wide as its wider caption in both modes, so Up and
    // Down stay where the mouse is when "Transpose" turns into "Done".
    keepTransposeWidth();
    m_main.ui().transposeButton->installEventFilter(this);

    auto on = [this](auto *sender, auto signal, auto body) {
        connect(sender, signal, this, [this, body] { command([&] { body(); }); });
    };
    using songtext::SongCommands;
    auto fileCommand = [this](auto body) {
        return [this, body] {
            clearFocus();
            body();
        };
    };
    auto open = fileCommand([this] { m_commands.open(); });
    auto newSong = fileCommand([this] { m_commands.newSong(); });
    auto save = fileCommand([this] { m_commands.save(); });
    auto saveAs = fileCommand([this] { m_commands.saveAs(); });
    on(m_main.ui().openButton, &QToolButton::clicked, open);
    on(m_main.ui().openAction, &QAction::triggered, open);
    on(m_main.ui().newButton, &QToolButton::clicked, newSong);
    on(m_main.ui().newAction, &QAction::triggered, newSong);
    on(m_main.ui().saveButton, &QToolButton::clicked, save);
    on(m_main.ui().saveAction, &QAction::triggered, save);
    on(m_main.ui().saveAsButton, &QToolButton::clicked, saveAs);
    on(m_main.ui().saveAsAction, &QAction::triggered, saveAs);
    on(m_main.ui().openChordProAction, &QAction::triggered,
       fileCommand([this] { m_commands.importChordPro(SongCommands::ChordProKind::ChordPro); }));
    on(m_main.ui().openProAction, &QAction::triggered,
       fileCommand([this] { m_commands.importChordPro(SongCommands::ChordProKind::Pro); }));

    auto format = [this] { toggleFormat(); };
    on(m_main.ui().formatButton, &QToolButton::clicked, format);
    on(m_main.ui().formatAction, &QAction::triggered, format);
    on(m_main.ui().unformatAction, &QAction::triggered, format);
    on(m_main.ui().reloadButton, &QToolButton::clicked, [this] { reloadUnformatted(); });

    on(m_main.ui().transposeButton, &QToolButton::clicked, [this] { toggleTransposition(); });
    on(m_main.ui().upButton, &QToolButton::clicked, [this] { transposeUp(); });
    on(m_main.ui().downButton, &QToolButton::clicked, [this] { transposeDown(); });

    connect(m_main.ui().songEditor, &QPlainTextEdit::textChanged, this,
            [this] { command([&] { m_main.songEditorChanged(); }); });

    // The header is as much the song as its text. Only the user's own edits
    // count: a load fills the fields by program (under suppressModified for the
    // capo list, whose change signal cannot tell the two apart).
    for (QLineEdit *field : {m_main.ui().titleEdit, m_main.ui().authorEdit, m_main.ui().copyrightEdit,
                             m_main.ui().ccliEdit, m_main.ui().keyEdit, m_main.ui().bpmEdit})
        connect(field, &QLineEdit::textEdited, this, [this] { headerEdited(); });
    connect(m_main.ui().capoBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_main.suppressModified())
            headerEdited();
    });
}

void SongActions::headerEdited() {
    m_main.ui().songEditor->document()->setModified(true);
    m_main.showSongModified(true);
}

template <class F> void SongActions::command(F &&body) {
    platform::runCommand(m_main.dialogs(), &m_main, std::forward<F>(body));
}

void SongActions::message(const QString &text) {
    m_main.dialogs().messageAt(text, MsgType::Custom, platform::mbOK, m_main.dialogPos());
}

void SongActions::clearFocus() {
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == &m_main || m_main.isAncestorOf(focus)))
        focus->clearFocus();
}

void SongActions::replaceEditorText(const QStringList &lines) {
    MainSongHost::putLines(m_main.ui().songEditor, lines);
    // Replacing the whole text resets the document's own modified flag; the
    // window's flags decide what the change means.
    m_main.songEditorChanged();
}

// ---- formatted view ----------------------------------------------------------------

void SongActions::showUnformattedView() {
    m_formatted = false;
    m_main.ui().formatButton->setProperty("Tag", TagUnformatted);
    m_main.ui().formatButton->setIcon(m_formatIcon);
    m_main.ui().formatButton->setToolTip(HintFormat);
    m_main.ui().formatAction->setEnabled(true);
    m_main.ui().unformatAction->setEnabled(false);
}

void SongActions::showFormattedView() {
    m_formatted = true;
    m_main.ui().formatButton->setProperty("Tag", TagFormatted);
    m_main.ui().formatButton->setIcon(m_unformatIcon);
    m_main.ui().formatButton->setToolTip(HintUnFormat);
    m_main.ui().formatAction->setEnabled(false);
    m_main.ui().unformatAction->setEnabled(true);
}

void SongActions::toggleFormat() {
    clearFocus();
    // The conversion keeps the song's modified state as it was.
    m_main.setSuppressModified(!m_main.ui().songEditor->document()->isModified());
    const auto done = qScopeGuard([this] { m_main.setSuppressModified(false); });
    if (m_host.previewTabActive()) {
        message(songtext::SongCommands::NotOnThisTab);
        return;
    }
    m_main.placeMessages();
    const QStringList lines = m_host.editorLines();
    if (lines.isEmpty()) {
        message(NothingToFormat);
        return;
    }
    const FlagScope updating = m_main.updatingScope();
    if (m_main.ui().formatButton->property("Tag").toInt() != TagFormatted) {
        // Chords stand over their syllables in the font the user sees.
        m_view.setTextWidth(songtext::fontTextWidth(m_main.ui().songEditor->font()));
        const QStringList formatted = m_view.FormatFile(songtext::SongLoader::FindNoTagLines(lines));
        replaceEditorText(formatted);
        m_host.clearUndo();
        m_reloadLines = m_host.editorLines();
        showFormattedView();
        m_main.ui().reloadButton->setEnabled(false);
    } else {
        replaceEditorText(m_view.UnFormatFile(lines));
        showUnformattedView();
        m_main.ui().reloadButton->setEnabled(true);
        m_host.clearUndo();
    }
}

void SongActions::reloadUnformatted() {
    clearFocus();
    if (m_main.dialogs().messageAt(ReloadQuestion, MsgType::Confirmation, platform::mbYesNo,
                                   m_main.dialogPos()) != ModalResult::Yes)
        return;
    m_main.ui().reloadButton->setEnabled(false);
    showFormattedView();
    {
        const FlagScope updating = m_main.updatingScope();
        replaceEditorText(m_reloadLines);
    }
    m_host.clearUndo();
}

// ---- transposition ---------------------------------------------------------------------

QList<QWidget *> SongActions::fileButtons() const {
    QList<QWidget *> buttons;
    for (QToolButton *b : m_main.findChildren<QToolButton *>())
        if (b->property("Tag").toInt() == 100)
            buttons.append(b);
    buttons.append(m_main.ui().formatButton);
    return buttons;
}

QList<QAction *> SongActions::songMenuItems() const {
    return {m_main.ui().openAction, m_main.ui().openChordProAction, m_main.ui().openProAction,
            m_main.ui().newAction,  m_main.ui().saveAction,         m_main.ui().saveAsAction};
}

void SongActions::DisableFileButtons() {
    for (QWidget *b : fileButtons())
        b->setEnabled(false);
    m_main.ui().formatAction->setEnabled(false);
    // The menu's way to another song is closed as well: the transposer's
    // bracket records belong to this song, and a song loaded under them
    // would be changed by Done.
    for (QAction *a : songMenuItems()) {
        m_menuStates.insert(a, a->isEnabled());
        a->setEnabled(false);
    }
}

void SongActions::keepTransposeWidth() {
    QToolButton *button = m_main.ui().transposeButton;
    const QString shown = button->text();
    int width = 0;
    for (const QString &caption : {TranspositionMode::CaptionOff, TranspositionMode::CaptionOn}) {
        button->setText(caption);
        width = std::max(width, button->sizeHint().width());
    }
    button->setText(shown);
    button->setFixedWidth(width);
}

bool SongActions::eventFilter(QObject *watched, QEvent *event) {
    // A new font or style sheet changes both captions' widths; the button
    // measures anew only once it has seen the change itself.
    if (watched == m_main.ui().transposeButton &&
        (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        QMetaObject::invokeMethod(this, [this] { keepTransposeWidth(); }, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void SongActions::toggleTransposition() {
    clearFocus();
    if (!m_transposition.active())
        startTransposition();
    else
        endTransposition();
    m_main.updateMenus();
}

void SongActions::startTransposition() {
    QHash<QString, bool> before;
    for (QWidget *b : fileButtons())
        before.insert(b->objectName(), b->isEnabled());
    before.insert(m_main.ui().formatAction->objectName(), m_main.ui().formatAction->isEnabled());

    TranspositionMode::Song song{m_host.editorLines(), m_main.ui().keyEdit->text()};
    const QStringList original = song.lines;
    m_modifiedBeforeTransposition = m_host.editorModified();
    m_headerBeforeTransposition = m_host.header();
    const QString position = m_main.settingsStore().shared().transposePosition();
    const QString refusal = m_transposition.start(song, m_formatted, position);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    m_fileButtonStates = std::move(before);
    m_main.ui().songEditor->setReadOnly(true);
    DisableFileButtons();
    m_main.setMenusEnabled(false);
    if (song.lines != original)
        replaceEditorText(song.lines);
    // Bracketing the bare chords is the mode's own doing, not a change to the song.
    m_host.setModified(m_modifiedBeforeTransposition);
    m_main.ui().transposeButton->setText(TranspositionMode::CaptionOn);
    m_main.ui().upButton->setEnabled(true);
    m_main.ui().downButton->setEnabled(true);
    m_host.clearUndo();
}

void SongActions::endTransposition() {
    TranspositionMode::Song song{m_host.editorLines(), m_main.ui().keyEdit->text()};
    const QStringList before = song.lines;
    m_transposition.done(song);
    QHash<QString, bool> states;
    states.swap(m_fileButtonStates);
    for (QWidget *b : fileButtons()) {
        const auto it = states.constFind(b->objectName());
        b->setEnabled(it == states.cend() || it.value());
    }
    m_main.ui().formatAction->setEnabled(states.value(m_main.ui().formatAction->objectName(), true));
    for (auto it = m_menuStates.cbegin(); it != m_menuStates.cend(); ++it)
        it.key()->setEnabled(it.value());
    m_menuStates.clear();
    if (song.lines != before)
        replaceEditorText(song.lines);
    if (m_transposition.gaveBack()) {
        m_main.ui().keyEdit->setText(song.key);
        // Only the text and the key are given back; the other fields stay
        // open during the mode, and what was typed there stays an edit.
        songtext::SongHeader header = m_host.header();
        header.key = m_headerBeforeTransposition.key;
        m_host.setModified(m_modifiedBeforeTransposition || header != m_headerBeforeTransposition);
    }
    m_main.ui().transposeButton->setText(TranspositionMode::CaptionOff);
    m_main.ui().transposeButton->setToolTip(TranspositionMode::HintAfterDone);
    for (QWidget *b : {m_main.ui().upButton, m_main.ui().downButton, m_main.ui().undoButton, m_main.ui().redoButton})
        b->setEnabled(false);
    m_main.ui().songEditor->setReadOnly(false);
    m_host.clearUndo();
    m_main.setMenusEnabled(true);
}

void SongActions::transposeStep(bool up) {
    // The transposer works on what the editor shows, so nothing that reached
    // the editor by another way during the mode is undone.
    TranspositionMode::Song song{m_host.editorLines(), m_main.ui().keyEdit->text()};
    const QString refusal = m_transposition.step(song, up);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    m_main.ui().keyEdit->setText(song.key);
    replaceEditorText(song.lines);
    // Undo stays off for the whole mode: undoing a step would change the
    // editor behind the transposer's back and leave the key field behind.
    m_host.clearUndo();
}

void SongActions::transposeUp() {
    transposeStep(true);
    clearFocus();
}

void SongActions::transposeDown() {
    transposeStep(false);
    clearFocus();
}

void SongActions::databaseChosen(const QString &database, const QString &instrument) {
    // Until the chord library answers, the window still does the sensible
    // thing with a song.
    if (!m_library.databaseItem) {
        m_songDatabase = database;
        m_main.ui().databaseLabel->setText(kDatabasePrefix + database);
    }
    Q_EMIT songDatabaseChosen(database, instrument);
}

QString SongActions::libraryDatabaseItem() const {
    if (m_library.databaseItem)
        return m_library.databaseItem();
    return m_songDatabase.isEmpty() ? QString() : m_songDatabase + QStringLiteral(".dat");
}

std::optional<QString> SongActions::libraryFamily() const {
    if (m_library.family)
        return m_library.family();
    return std::nullopt;
}

bool SongActions::maybeSaveSong() {
    leaveTransposition();
    return m_commands.maybeSaveSong();
}

void SongActions::leaveTransposition() {
    // The transposer's brackets around bare chords are its own; a song saved
    // or replaced on the way must not keep them.
    if (!m_transposition.active())
        return;
    endTransposition();
    m_main.updateMenus();
}

void SongActions::openRecent(const QString &path) {
    clearFocus();
    leaveTransposition();
    m_commands.openRecent(path);
}

}  // namespace tavrel::app
