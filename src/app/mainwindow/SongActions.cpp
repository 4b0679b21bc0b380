#include "app/mainwindow/SongActions.h"

#include <QEvent>
#include <algorithm>

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/SongTextEdit.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "app/common/SettingsBinding.h"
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
#include <algorithm>
#include <QTextDocument>
#include <QToolButton>

namespace tavrel::app {

using platform::ModalResult;
using platform::MsgType;
using songtext::TranspositionMode;

namespace {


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

// ---- wiring ----------------------------------------------------------------------

SongActions::SongActions(MainWindow &main, SettingsBinding &settings, PreviewDocumentFile &previewFile,
                         const MainTabs &tabs, const SongTabWidgets &songTab, const MainMenuActions &menus,
                         songtext::SongModel &song)
    : QObject(&main), m_main(main), m_settings(settings), m_songTab(songTab), m_menus(menus), m_song(song),
      m_fields(song, songTab), m_host(main, settings, previewFile, tabs, songTab, song, this), m_commands(m_host),
      m_transposition(m_transposer) {
    setObjectName(QStringLiteral("SongWiring"));
    // Lines pasted into the song go where the view it shows lets them.
    if (auto *text = qobject_cast<SongTextEdit *>(m_songTab.songEditor))
        text->setFormattedQuery([this] { return m_song.formatted(); });

    m_formatIcon = m_songTab.formatButton->icon();
    m_unformatIcon = unformatIcon(m_formatIcon);
    showUnformattedView();
    m_songTab.upButton->setEnabled(false);
    m_songTab.downButton->setEnabled(false);
    // The mode must be visible: the button's caption says which way it goes.
    m_songTab.transposeButton->setText(TranspositionMode::CaptionOff);
    m_songTab.transposeButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button is as wide as its wider caption in both modes, so Up and
    // Down stay where the mouse is when "Transpose" turns into "Done".
    keepTransposeWidth();
    m_songTab.transposeButton->installEventFilter(this);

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
    on(m_songTab.openButton, &QToolButton::clicked, open);
    on(m_menus.openAction, &QAction::triggered, open);
    on(m_songTab.newButton, &QToolButton::clicked, newSong);
    on(m_menus.newAction, &QAction::triggered, newSong);
    on(m_songTab.saveButton, &QToolButton::clicked, save);
    on(m_menus.saveAction, &QAction::triggered, save);
    on(m_songTab.saveAsButton, &QToolButton::clicked, saveAs);
    on(m_menus.saveAsAction, &QAction::triggered, saveAs);
    on(m_menus.openChordProAction, &QAction::triggered,
       fileCommand([this] { m_commands.importChordPro(SongCommands::ChordProKind::ChordPro); }));
    on(m_menus.openProAction, &QAction::triggered,
       fileCommand([this] { m_commands.importChordPro(SongCommands::ChordProKind::Pro); }));

    auto format = [this] { toggleFormat(); };
    on(m_songTab.formatButton, &QToolButton::clicked, format);
    on(m_menus.formatAction, &QAction::triggered, format);
    on(m_menus.unformatAction, &QAction::triggered, format);
    on(m_songTab.reloadButton, &QToolButton::clicked, [this] { reloadUnformatted(); });

    on(m_songTab.transposeButton, &QToolButton::clicked, [this] { toggleTransposition(); });
    on(m_songTab.upButton, &QToolButton::clicked, [this] { transposeUp(); });
    on(m_songTab.downButton, &QToolButton::clicked, [this] { transposeDown(); });

    connect(m_songTab.songEditor, &QPlainTextEdit::textChanged, this,
            [this] { command([&] { m_main.songEditorChanged(); }); });

    // The header is as much the song as its text. Only the user's own edits
    // count: a load fills the fields by program (under suppressModified for the
    // capo list, whose change signal cannot tell the two apart).
    for (QLineEdit *field : {m_songTab.titleEdit, m_songTab.authorEdit, m_songTab.copyrightEdit,
                             m_songTab.ccliEdit, m_songTab.keyEdit, m_songTab.bpmEdit})
        connect(field, &QLineEdit::textEdited, this, [this] { headerEdited(); });
    connect(m_songTab.capoBox, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_main.suppressModified())
            headerEdited();
    });
}

void SongActions::headerEdited() {
    m_song.setModified(true);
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
    MainSongHost::putLines(m_songTab.songEditor, lines);
    // Replacing the whole text resets the document's own modified flag; the
    // window's flags decide what the change means.
    m_main.songEditorChanged();
}

// ---- formatted view ----------------------------------------------------------------

void SongActions::showUnformattedView() {
    m_song.setFormatted(false);
    m_songTab.formatButton->setProperty("Tag", TagUnformatted);
    m_songTab.formatButton->setIcon(m_formatIcon);
    m_songTab.formatButton->setToolTip(HintFormat);
    m_menus.formatAction->setEnabled(true);
    m_menus.unformatAction->setEnabled(false);
}

void SongActions::showFormattedView() {
    m_song.setFormatted(true);
    m_songTab.formatButton->setProperty("Tag", TagFormatted);
    m_songTab.formatButton->setIcon(m_unformatIcon);
    m_songTab.formatButton->setToolTip(HintUnFormat);
    m_menus.formatAction->setEnabled(false);
    m_menus.unformatAction->setEnabled(true);
}

void SongActions::toggleFormat() {
    clearFocus();
    // The conversion keeps the song's modified state as it was.
    const FlagScope keepMark = m_main.suppressModifiedScope(!m_song.modified());
    if (m_host.previewTabActive()) {
        message(songtext::SongCommands::NotOnThisTab);
        return;
    }
    m_main.placeMessages();
    const QStringList lines = m_song.lines();
    if (lines.isEmpty()) {
        message(NothingToFormat);
        return;
    }
    const FlagScope updating = m_main.updatingScope();
    if (!m_song.formatted()) {
        // Chords stand over their syllables in the font the user sees.
        m_view.setTextWidth(songtext::fontTextWidth(m_songTab.songEditor->font()));
        const QStringList formatted = m_view.formatFile(songtext::SongLoader::findNoTagLines(lines));
        replaceEditorText(formatted);
        m_host.clearUndo();
        m_reloadLines = m_song.lines();
        showFormattedView();
        m_songTab.reloadButton->setEnabled(false);
    } else {
        replaceEditorText(m_view.unformatFile(lines));
        showUnformattedView();
        m_songTab.reloadButton->setEnabled(true);
        m_host.clearUndo();
    }
}

void SongActions::reloadUnformatted() {
    clearFocus();
    if (m_main.dialogs().messageAt(ReloadQuestion, MsgType::Confirmation, platform::mbYesNo,
                                   m_main.dialogPos()) != ModalResult::Yes)
        return;
    m_songTab.reloadButton->setEnabled(false);
    showFormattedView();
    {
        const FlagScope updating = m_main.updatingScope();
        replaceEditorText(m_reloadLines);
    }
    m_host.clearUndo();
}

// ---- transposition ---------------------------------------------------------------------

QList<QWidget *> SongActions::fileButtons() const {
    const SongTabWidgets &t = m_songTab;
    return {t.openButton,  t.newButton,     t.saveButton,  t.saveAsButton, t.processButton, t.reloadButton,
            t.undoButton,  t.redoButton,    t.findButton,  t.replaceButton, t.cutButton,    t.copyButton,
            t.pasteButton, t.deleteButton,  t.chordsButton, t.settingsButton, t.wordSheetsButton,
            t.formatButton};
}

QList<QAction *> SongActions::songMenuItems() const {
    return {m_menus.openAction, m_menus.openChordProAction, m_menus.openProAction,
            m_menus.newAction,  m_menus.saveAction,         m_menus.saveAsAction};
}

void SongActions::disableFileButtons() {
    for (QWidget *b : fileButtons())
        b->setEnabled(false);
    m_menus.formatAction->setEnabled(false);
    // The menu's way to another song is closed as well: the transposer's
    // bracket records belong to this song, and a song loaded under them
    // would be changed by Done.
    for (QAction *a : songMenuItems()) {
        m_menuStates.insert(a, a->isEnabled());
        a->setEnabled(false);
    }
}

void SongActions::keepTransposeWidth() {
    QToolButton *button = m_songTab.transposeButton;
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
    if (watched == m_songTab.transposeButton &&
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
    before.insert(m_menus.formatAction->objectName(), m_menus.formatAction->isEnabled());

    TranspositionMode::Song song{m_song.lines(), m_song.header().key};
    const QStringList original = song.lines;
    m_modifiedBeforeTransposition = m_song.modified();
    m_headerBeforeTransposition = m_song.header();
    const QString position = m_settings.shared().transposePosition();
    const QString refusal = m_transposition.start(song, m_song.formatted(), position);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    m_fileButtonStates = std::move(before);
    m_songTab.songEditor->setReadOnly(true);
    disableFileButtons();
    m_song.setTransposing(true);
    m_menusOffWhileTransposing.reset(new FlagScope(m_main.menusEnabledScope(false)));
    if (song.lines != original)
        replaceEditorText(song.lines);
    // Bracketing the bare chords is the mode's own doing, not a change to the song.
    m_host.setModified(m_modifiedBeforeTransposition);
    m_songTab.transposeButton->setText(TranspositionMode::CaptionOn);
    m_songTab.upButton->setEnabled(true);
    m_songTab.downButton->setEnabled(true);
    m_host.clearUndo();
}

void SongActions::endTransposition() {
    TranspositionMode::Song song{m_song.lines(), m_song.header().key};
    const QStringList before = song.lines;
    m_transposition.done(song);
    QHash<QString, bool> states;
    states.swap(m_fileButtonStates);
    for (QWidget *b : fileButtons()) {
        const auto it = states.constFind(b->objectName());
        b->setEnabled(it == states.cend() || it.value());
    }
    m_menus.formatAction->setEnabled(states.value(m_menus.formatAction->objectName(), true));
    for (auto it = m_menuStates.cbegin(); it != m_menuStates.cend(); ++it)
        it.key()->setEnabled(it.value());
    m_menuStates.clear();
    if (song.lines != before)
        replaceEditorText(song.lines);
    if (m_transposition.gaveBack()) {
        setKey(song.key);
        // Only the text and the key are given back; the other fields stay
        // open during the mode, and what was typed there stays an edit.
        songtext::SongHeader header = m_song.header();
        header.key = m_headerBeforeTransposition.key;
        m_host.setModified(m_modifiedBeforeTransposition || header != m_headerBeforeTransposition);
    }
    m_songTab.transposeButton->setText(TranspositionMode::CaptionOff);
    m_songTab.transposeButton->setToolTip(TranspositionMode::HintAfterDone);
    for (QWidget *b : {m_songTab.upButton, m_songTab.downButton, m_songTab.undoButton, m_songTab.redoButton})
        b->setEnabled(false);
    m_songTab.songEditor->setReadOnly(false);
    m_song.setTransposing(false);
    m_host.clearUndo();
    m_menusOffWhileTransposing.reset();
}

void SongActions::transposeStep(bool up) {
    // The transposer works on what the editor shows, so nothing that reached
    // the editor by another way during the mode is undone.
    TranspositionMode::Song song{m_song.lines(), m_song.header().key};
    const QString refusal = m_transposition.step(song, up);
    if (!refusal.isEmpty()) {
        message(refusal);
        return;
    }
    setKey(song.key);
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

void SongActions::setKey(const QString &key) {
    // The transposer's key is the program's change, as the text's is.
    songtext::SongHeader header = m_song.header();
    header.key = key;
    m_song.setHeader(header);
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
