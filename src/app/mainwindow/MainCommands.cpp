#include "MainCommands.h"
#include "settings/SettingKeys.h"

#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/FindReplaceText.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/SongActions.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"
#include "app/common/SettingsBinding.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <array>

namespace tavrel::app {

const QString MainCommands::NothingToFind =
    QStringLiteral("Sorry, There is nothing to find.\r\nNo content in the edit area.");
const QString MainCommands::NothingToReplace =
    QStringLiteral("Sorry, There is nothing to replace.\r\nNo content in the edit area.");
const QString MainCommands::NoSearchText =
    QStringLiteral("Sorry, There is nothing to replace.\r\nPlease type the text to find.");

const QString MainCommands::HelpFile = QStringLiteral("Help/tavrelpad.chm");
const QString MainCommands::QuickStartFile = QStringLiteral("QuickStart.pdf");
const QString MainCommands::HowToAddress = QStringLiteral("https://www.kestmoor.example/tutor.html");
const QString MainCommands::UpgradeAddress = QStringLiteral("https://www.kestmoor.example/down.html");
const QString MainCommands::ContactAddress =
    QStringLiteral("MailTo:support@kestmoor.example?Subject=Question about Tavrel");

QString MainCommands::finishedSearching(const QString &what) {
    return QStringLiteral("Tavrel has finished searching for \" ") + what + QStringLiteral(" \" in the file.");
}

MainCommands::MainCommands(MainWindow &main, const MainWindowUi &ui, SettingsBinding &settings, SongActions &songs)
    : QObject(&main), m_main(main), m_ui(ui), m_settings(settings), m_songs(songs),
      m_opener(&platform::desktopUrlOpener()) {
    setObjectName(QStringLiteral("MainCommands"));
    // Leaving the event loop directly: quit() would first send every window a
    // close event, and with it the save question Exit is meant to skip.
    exitApplication = [] { QCoreApplication::exit(0); };

    m_findDialog = new FindDialog(&main);
    m_replaceDialog = new ReplaceDialog(&main);

    // The song editor's undo: attached first, then the receivers connected
    // and told the current state, which leaves Undo and Redo disabled.
    m_songUndo = new SongUndoQueue(&main);
    m_songUndo->setObjectName(QStringLiteral("Undo1"));
    m_songUndo->setControl(m_ui.songEditor);
    m_songUndo->setQueueSize(30);
    m_songUndo->setUnit(UndoUnit::Character);
    m_songUndo->setActive(true);
    connect(m_songUndo, &SongUndoQueue::undoAvailableChanged, this, &MainCommands::songUndoStateChanged);
    connect(m_songUndo, &SongUndoQueue::redoAvailableChanged, this, &MainCommands::songRedoStateChanged);
    m_songUndo->reportState();

    // The list is loaded later, when the window's creation names its key.
    m_recentFiles = new RecentFilesMenu(&main);
    m_recentFiles->setObjectName(QStringLiteral("MRU1"));
    m_recentFiles->setMaxItems(6);
    m_recentFiles->setShowFullPath(false);
    m_recentFiles->setParentMenu(m_ui.recentMenu);
    connect(m_recentFiles, &RecentFilesMenu::fileChosen, this,
            [this](QObject *sender, const QString &fileName) { run([&] { openRecent(sender, fileName); }); });

    // Every song opened joins the list, and every load starts the undo
    // history afresh.
    connect(&songs, &SongActions::songFileUsed, this, [this](const QString &path) {
        if (m_recentFiles)
            m_recentFiles->addItem(path);
    });
    connect(&songs, &SongActions::songHistoryCleared, this, [this] {
        if (!m_songUndo)
            return;
        m_songUndo->clear();
        // The queue reports changes only, and the ones it reported while the
        // program rewrote the text did not reach the controls; the history
        // is final now, whether or not the rewrite is still going on.
        showEditState();
    });

    wire();
}

// ---- the commands ----------------------------------------------------------------

MainCommands::~MainCommands() {
    delete m_songUndo;
    delete m_recentFiles;
}

template <class F> void MainCommands::run(F &&body) {
    platform::runCommand(m_main.dialogs(), &m_main, std::forward<F>(body));
}

void MainCommands::wire() {
    MainWindow &m = m_main;
    using Sources = std::initializer_list<QObject *>;
    auto bind = [this](QObject *source, void (MainCommands::*handler)()) {
        if (auto *action = qobject_cast<QAction *>(source))
            connect(action, &QAction::triggered, this, [this, handler] { run([&] { (this->*handler)(); }); });
        else if (auto *button = qobject_cast<QToolButton *>(source))
            connect(button, &QToolButton::clicked, this, [this, handler] { run([&] { (this->*handler)(); }); });
    };
    const MainWindowUi &ui = m_ui;
    // Each edit command answers its menu item, both tabs' context-menu items
    // and both tabs' toolbar buttons (Select All has no buttons).
    const struct {
        void (MainCommands::*handler)();
        std::array<QObject *, 5> sources;
    } editCommands[] = {
        {&MainCommands::undo,
         {ui.undoAction, ui.songUndoItem, ui.previewUndoItem, ui.undoButton, ui.previewUndoButton}},
        {&MainCommands::redo,
         {ui.redoAction, ui.songRedoItem, ui.previewRedoItem, ui.redoButton, ui.previewRedoButton}},
        {&MainCommands::cut, {ui.cutAction, ui.songCutItem, ui.previewCutItem, ui.cutButton, ui.previewCutButton}},
        {&MainCommands::copy,
         {ui.copyAction, ui.songCopyItem, ui.previewCopyItem, ui.copyButton, ui.previewCopyButton}},
        {&MainCommands::paste,
         {ui.pasteAction, ui.songPasteItem, ui.previewPasteItem, ui.pasteButton, ui.previewPasteButton}},
        {&MainCommands::deleteSelection,
         {ui.deleteAction, ui.songDeleteItem, ui.previewDeleteItem, ui.deleteButton, ui.previewDeleteButton}},
        {&MainCommands::selectAll, {ui.selectAllAction, ui.songSelectAllItem, ui.previewSelectAllItem}},
    };
    for (const auto &command : editCommands)
        for (QObject *o : command.sources)
            bind(o, command.handler);

    // The menus are brought up to date as they open as well: what they offer
    // is never older than the moment the user looks.
    for (QMenu *menu : {m.findChild<QMenu *>(QStringLiteral("Edit1")), m_ui.songEditorMenu, m_ui.previewEditorMenu})
        if (menu)
            connect(menu, &QMenu::aboutToShow, this, &MainCommands::showEditState);
    connect(m_ui.tabs, &QTabWidget::currentChanged, this, &MainCommands::showEditState);
    QTextDocument *page = m_ui.previewEditor->document();
    connect(page, &QTextDocument::undoAvailable, this, &MainCommands::showEditState);
    connect(page, &QTextDocument::redoAvailable, this, &MainCommands::showEditState);
    connect(m_ui.previewEditor, &QTextEdit::selectionChanged, this, &MainCommands::showEditState);
    showEditState();

    bind(m_ui.findAction, &MainCommands::find);
    bind(m_ui.findButton, &MainCommands::find);
    bind(m_ui.findNextAction, &MainCommands::findNext);
    bind(m_ui.replaceAction, &MainCommands::replace);
    bind(m_ui.replaceButton, &MainCommands::replace);
    connect(m_findDialog, &FindDialog::findRequested, this, [this] { run([&] { findFromDialog(); }); });
    connect(m_replaceDialog, &ReplaceDialog::findRequested, this, [this] { run([&] { findForReplace(); }); });
    connect(m_replaceDialog, &ReplaceDialog::replaceRequested, this,
            [this](bool all) { run([&] { replaceFromDialog(all); }); });

    for (QObject *o : Sources{m_ui.settingsAction, m_ui.settingsButton, m_ui.previewSettingsButton})
        bind(o, &MainCommands::showSettings);
    for (QObject *o : Sources{m_ui.chordEditorAction, m_ui.chordsButton, m_ui.previewChordsButton})
        bind(o, &MainCommands::showChordLibrary);
    bind(m_ui.wordSheetsAction, &MainCommands::showWordSheets);
    bind(m_ui.wordSheetsButton, &MainCommands::showWordSheets);
    bind(m_ui.fakeBookAction, &MainCommands::showFakebook);
    bind(m_ui.fakebookButton, &MainCommands::showFakebook);
    bind(m_ui.chordNamesAction, &MainCommands::showChordNames);
    bind(m_ui.tagsAction, &MainCommands::showTags);
    bind(m_ui.chordVariationsAction, &MainCommands::showChordVariations);
    bind(m_ui.stylesAction, &MainCommands::showStyles);

    bind(m_ui.wordWrapAction, &MainCommands::toggleWordWrap);
    bind(m_ui.exitAction, &MainCommands::exitProgram);
    bind(m_ui.helpContentsAction, &MainCommands::showHelpContents);
    bind(m_ui.howToAction, &MainCommands::showHowTo);
    bind(m_ui.quickStartAction, &MainCommands::showQuickStart);
    bind(m_ui.contactAction, &MainCommands::writeToContact);
    bind(m_ui.upgradeAction, &MainCommands::showUpgrade);

    // A caret move can follow a clipboard change, so both keep the
    // clipboard commands current, as the selection does.
    connect(m_ui.songEditor, &QPlainTextEdit::selectionChanged, this,
            [this] { run([&] { songSelectionChanged(); }); });
    connect(m_ui.songEditor, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { run([&] { songSelectionChanged(); }); });
}

// ---- helpers ------------------------------------------------------------------------

bool MainCommands::onPreviewTab() const { return m_ui.tabs->currentIndex() == 1; }

bool MainCommands::songEditorEmpty() const { return m_ui.songEditor->document()->isEmpty(); }

void MainCommands::clearFocus() {
    if (QWidget *w = m_main.focusWidget())
        w->clearFocus();
}

void MainCommands::focusSongEditor() {
    // Back to the song after a search or replace, so Undo and typing work
    // without a click; the dialog may still be open over it.
    m_main.activateWindow();
    m_ui.songEditor->setFocus(Qt::OtherFocusReason);
}

void MainCommands::tell(const QString &text, platform::MsgType type) {
    m_main.dialogs().messageAt(text, type, platform::mbOK, m_main.dialogPos());
}

void MainCommands::showWindow(QWidget *window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void MainCommands::selectInEditor(int start, int length) {
    QPlainTextEdit *re = m_ui.songEditor;
    QTextCursor c(re->document());
    c.setPosition(start);
    c.setPosition(start + length, QTextCursor::KeepAnchor);
    re->setTextCursor(c);
}

// ---- edit commands --------------------------------------------------------------------

// Paste and Copy act on the document of the tab showing; the song editor
// gets the focus back, the Preview keeps what it has.
void MainCommands::clipboardCommand(void (QTextEdit::*onPreview)(), void (QPlainTextEdit::*onEditor)()) {
    clearFocus();
    if (onPreviewTab()) {
        (m_ui.previewEditor->*onPreview)();
        return;
    }
    (m_ui.songEditor->*onEditor)();
    m_ui.songEditor->setFocus();
}

void MainCommands::paste() { clipboardCommand(&QTextEdit::paste, &QPlainTextEdit::paste); }

void MainCommands::copy() { clipboardCommand(&QTextEdit::copy, &QPlainTextEdit::copy); }

void MainCommands::cut() {
    clearFocus();
    if (onPreviewTab())
        m_ui.previewEditor->cut();
    else
        m_ui.songEditor->cut();
}

void MainCommands::deleteSelection() {
    clearFocus();
    if (onPreviewTab()) {
        m_ui.previewEditor->textCursor().removeSelectedText();
        return;
    }
    // An edit like typing: it goes into the song's history and Undo takes
    // it back.
    m_ui.songEditor->textCursor().removeSelectedText();
}

void MainCommands::selectAll() {
    if (onPreviewTab()) {
        m_ui.previewEditor->selectAll();
        m_ui.previewEditor->setFocus();
        m_ui.previewEditor->viewport()->update();
        return;
    }
    m_ui.songEditor->selectAll();
    m_ui.songEditor->setFocus();
}

void MainCommands::undo() {
    clearFocus();
    if (onPreviewTab()) {
        m_ui.previewEditor->undo();
        return;
    }
    if (!songCanUndo())
        return;
    m_ui.songEditor->setUpdatesEnabled(false);
    m_songUndo->undo();
    m_ui.songEditor->setUpdatesEnabled(true);
}

void MainCommands::redo() {
    if (onPreviewTab()) {
        m_ui.previewEditor->redo();
    } else if (songCanRedo()) {
        m_ui.songEditor->setUpdatesEnabled(false);
        m_songUndo->redo();
        m_ui.songEditor->setUpdatesEnabled(true);
    }
    clearFocus();
}

void MainCommands::songSelectionChanged() {
    if (m_main.menusDirty())
        m_main.updateMenus();
}

// While the program rewrites the song the controls stay as they are: the
// steps it passes through are not the user's. It clears the history when it
// is done, and the controls follow then.
void MainCommands::songUndoStateChanged(QObject *, bool) {
    if (!m_main.updating())
        showEditState();
}

void MainCommands::songRedoStateChanged(QObject *, bool) {
    if (!m_main.updating())
        showEditState();
}

// A song locked for transposing takes no step back or forward: its steps
// belong to the transposer.
bool MainCommands::songCanUndo() const {
    return m_songUndo && m_songUndo->canUndo() && !m_ui.songEditor->isReadOnly();
}

bool MainCommands::songCanRedo() const {
    return m_songUndo && m_songUndo->canRedo() && !m_ui.songEditor->isReadOnly();
}

void MainCommands::showEditState() {
    const bool songUndo = songCanUndo();
    const bool songRedo = songCanRedo();
    const QTextDocument *page = m_ui.previewEditor->document();
    const bool pageUndo = page->isUndoAvailable();
    const bool pageRedo = page->isRedoAvailable();
    m_ui.undoButton->setEnabled(songUndo);
    m_ui.redoButton->setEnabled(songRedo);
    m_ui.songUndoItem->setEnabled(songUndo);
    m_ui.songRedoItem->setEnabled(songRedo);
    m_ui.previewUndoButton->setEnabled(pageUndo);
    m_ui.previewRedoButton->setEnabled(pageRedo);
    m_ui.previewUndoItem->setEnabled(pageUndo);
    m_ui.previewRedoItem->setEnabled(pageRedo);

    if (onPreviewTab()) {
        const bool selection = m_ui.previewEditor->textCursor().hasSelection();
        m_ui.undoAction->setEnabled(pageUndo);
        m_ui.redoAction->setEnabled(pageRedo);
        for (QAction *a : {m_ui.cutAction, m_ui.copyAction, m_ui.deleteAction})
            a->setEnabled(selection);
    } else {
        m_ui.undoAction->setEnabled(songUndo);
        m_ui.redoAction->setEnabled(songRedo);
        // The song's pop-up items follow its selection once the song has
        // changed (MainWindow::updateMenus); the menu offers the same.
        m_ui.cutAction->setEnabled(m_ui.songCutItem->isEnabled());
        m_ui.copyAction->setEnabled(m_ui.songCopyItem->isEnabled());
        m_ui.deleteAction->setEnabled(m_ui.songDeleteItem->isEnabled());
    }
}

// ---- find and replace -------------------------------------------------------------------

void MainCommands::find() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        tell(NothingToFind, platform::MsgType::Information);
        return;
    }
    MainWindow::setCaretPos(m_ui.songEditor, 0, 0);
    m_findDialog->showAt(m_main.dialogPos());
}

void MainCommands::findNext() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        tell(NothingToFind, platform::MsgType::Information);
        return;
    }
    findFromDialog();
}

void MainCommands::findFromDialog() {
    QPlainTextEdit *re = m_ui.songEditor;
    FindDialog *fd = m_findDialog;
    // A search goes on after what is selected (the last match), and
    // otherwise from the top, wherever the caret stands.
    const QTextCursor sel = re->textCursor();
    const int from = sel.hasSelection() ? sel.selectionEnd() : 0;
    const QString what = fd->findText();
    const int at = FindReplaceText::find(SongUndoQueue::editorText(re), what, from, fd->matchCase(), fd->wholeWord());
    if (at >= 0) {
        selectInEditor(at, static_cast<int>(what.size()));
        fd->closeDialog();
        focusSongEditor();
        return;
    }
    m_main.dialogs().messageAt(finishedSearching(what), platform::MsgType::Information, platform::mbOK, fd->pos());
    fd->closeDialog();
    focusSongEditor();
}

void MainCommands::replace() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        m_main.dialogs().messageCentred(NothingToReplace, platform::MsgType::Information, platform::mbOK);
        return;
    }
    m_replaceStart = m_ui.songEditor->textCursor().selectionStart();
    m_replaceDialog->showAt(m_main.dialogPos());
}

void MainCommands::findForReplace() {
    QPlainTextEdit *re = m_ui.songEditor;
    const QTextCursor sel = re->textCursor();
    const int from = sel.hasSelection() ? sel.selectionEnd() : 0;
    const QString what = m_replaceDialog->findText();
    // The replace dialog's own search ignores letter case and word
    // boundaries, whatever its boxes show.
    const int at = FindReplaceText::find(SongUndoQueue::editorText(re), what, from, false, false);
    if (at >= 0) {
        selectInEditor(at, static_cast<int>(what.size()));
        focusSongEditor();
        return;
    }
    tell(finishedSearching(what), platform::MsgType::Information);
    focusSongEditor();
}

void MainCommands::replaceFromDialog(bool all) {
    QPlainTextEdit *re = m_ui.songEditor;
    ReplaceDialog *rd = m_replaceDialog;
    // A dialog left open when transposition began: the song is read-only
    // until Done, and the cursor would write into it regardless.
    if (re->isReadOnly())
        return;
    MainWindow::setCaretPos(re, 0, 0);
    const QString what = rd->findText();
    // An empty search text would put the replacement between every two
    // characters of the song.
    if (what.isEmpty()) {
        tell(NoSearchText, platform::MsgType::Information);
        return;
    }
    const QString with = rd->replaceText();
    const bool matchCase = rd->matchCase();
    const QString text = SongUndoQueue::editorText(re);
    QTextCursor sel = re->textCursor();
    if (sel.hasSelection()) {
        const int start = sel.selectionStart();
        const QString result =
            FindReplaceText::replace(text.mid(start, sel.selectionEnd() - start), what, with, all, matchCase);
        sel.insertText(result);
        // The selection given back starts where it stood when the dialog
        // opened; the song may have become shorter since.
        const int length = static_cast<int>(SongUndoQueue::editorText(re).size());
        const int from = std::clamp(m_replaceStart, 0, length);
        m_replaceStart = from;
        selectInEditor(from, std::min(static_cast<int>(result.size()), length - from));
    } else {
        const QString result = FindReplaceText::replace(text, what, with, all, matchCase);
        if (result != text) {
            QTextCursor whole(re->document());
            whole.select(QTextCursor::Document);
            whole.insertText(result);
            re->moveCursor(QTextCursor::Start);
        }
    }
    if (all)
        rd->closeDialog();
    focusSongEditor();
}

// ---- other windows ----------------------------------------------------------------------

void MainCommands::showSettings() {
    clearFocus();
    showWindow(m_main.windows().settings);
}

void MainCommands::showChordLibrary() {
    clearFocus();
    showWindow(m_main.windows().chordLibrary);
}

void MainCommands::showWordSheets() {
    clearFocus();
    showWindow(m_main.windows().wordSheets);
}

void MainCommands::showFakebook() {
    clearFocus();
    if (!onPreviewTab()) {
        tell(NotOnEditorTab, platform::MsgType::Custom);
        return;
    }
    showWindow(m_main.windows().setList);
}

void MainCommands::showChordNames() { showWindow(m_main.windows().chordNames); }
void MainCommands::showTags() { showWindow(m_main.windows().tags); }
void MainCommands::showChordVariations() { showWindow(m_main.windows().chordVariations); }
void MainCommands::showStyles() { showWindow(m_main.windows().styles); }

// ---- view, help, exit -------------------------------------------------------------------

void MainCommands::toggleWordWrap() {
    QPlainTextEdit *re = m_ui.songEditor;
    const bool wrap = re->lineWrapMode() == QPlainTextEdit::NoWrap;
    m_ui.wordWrapAction->setChecked(wrap);
    if (wrap) {
        re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        re->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    } else {
        re->setLineWrapMode(QPlainTextEdit::NoWrap);
        re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    settings::shared::WordWrap.set(m_settings, wrap);
    m_main.refreshSongEditorFont();
}

// Exit asks and stores what the close box does: a modified song or page is
// never thrown away unasked (Cancel keeps the program open), and the
// palettes showing and the windows' places are kept for the next run.
void MainCommands::exitProgram() {
    if (!m_main.maybeClose())
        return;
    m_main.writeOnClose();
    if (exitApplication)
        exitApplication();
}

QString MainCommands::helpFileMissing(const QString &path) {
    const QFileInfo info(path);
    return QStringLiteral("The file \"%1\" is not in the folder \"%2\".")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

QString MainCommands::noViewerFor(const QUrl &url) {
    return QStringLiteral("No program could be started to open \"%1\".")
        .arg(url.isLocalFile() ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString());
}

// The help file, the guide and the web pages live outside the program; when
// one cannot be shown the user is told why, rather than nothing happening.
void MainCommands::openHelp(const QString &path) {
    if (!QFileInfo(path).isFile()) {
        tell(helpFileMissing(path), platform::MsgType::Warning);
        return;
    }
    openAddress(QUrl::fromLocalFile(path));
}

void MainCommands::openAddress(const QUrl &url) {
    if (!m_opener->open(url))
        tell(noViewerFor(url), platform::MsgType::Warning);
}

void MainCommands::showHelpContents() { openHelp(m_settings.appDataFolder() + HelpFile); }

void MainCommands::showQuickStart() { openHelp(m_settings.documentsFolder() + QuickStartFile); }

void MainCommands::showHowTo() { openAddress(QUrl(HowToAddress)); }

void MainCommands::showUpgrade() { openAddress(QUrl(UpgradeAddress)); }

void MainCommands::writeToContact() { openAddress(QUrl(ContactAddress)); }

// ---- recent files -----------------------------------------------------------------------

void MainCommands::openRecent(QObject *, const QString &fileName) { openRecentFile(fileName); }

void MainCommands::openRecentFile(const QString &path) {
    platform::runCommand(m_main.dialogs(), &m_main, [&] { m_songs.openRecent(path); });
}

void MainCommands::loadRecentFiles() {
    if (m_recentFiles)
        m_recentFiles->setRegistryPath(QStringLiteral("\\Software\\Kestmoor\\MRU"));
}

}  // namespace tavrel::app
