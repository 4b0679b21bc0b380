#include "MainCommands.h"

#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/FindReplaceText.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/sheets/SetListWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>
#include <algorithm>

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

MainCommands::MainCommands(MainWindow &main)
    : QObject(&main), m_main(main), m_opener(&platform::desktopUrlOpener()) {
    setObjectName(QStringLiteral("MainCommands"));
    // Leaving the event loop directly: quit() would first send every window a
    // close event, and with it the save question Exit is meant to skip.
    exitApplication = [] { QCoreApplication::exit(0); };

    main.FD = new FindDialog(&main);
    main.RD = new ReplaceDialog(&main);

    // The song editor's undo: attached first, then the receivers connected
    // and told the current state, which leaves Undo and Redo disabled.
    main.Undo1 = new SongUndoQueue(&main);
    main.Undo1->setObjectName(QStringLiteral("Undo1"));
    main.Undo1->setControl(main.MainRE);
    main.Undo1->setQueueSize(30);
    main.Undo1->setLogType(UndoUnit::Character);
    main.Undo1->setActive(true);
    connect(main.Undo1, &SongUndoQueue::OnUndoStateChange, this, &MainCommands::Undo1UndoStateChange);
    connect(main.Undo1, &SongUndoQueue::OnRedoStateChange, this, &MainCommands::Undo1RedoStateChange);
    main.Undo1->UpdateControlsState();

    // The list is loaded later, when the window's creation names its key.
    main.MRU1 = new RecentFilesMenu(&main);
    main.MRU1->setObjectName(QStringLiteral("MRU1"));
    main.MRU1->setMaxItems(6);
    main.MRU1->setShowFullPath(false);
    main.MRU1->setParentMenuItem(main.Recent1);
    connect(main.MRU1, &RecentFilesMenu::OnClick, this,
            [this](QObject *sender, const QString &fileName) { run([&] { MRU1Click(sender, fileName); }); });

    // Every song opened joins the list, and every load starts the undo
    // history afresh.
    main.addRecentFile = [&main](const QString &path) {
        if (main.MRU1)
            main.MRU1->AddItem(path);
    };
    main.clearSongUndo = [this, &main] {
        if (!main.Undo1)
            return;
        main.Undo1->ClearQueue();
        // The queue reports changes only, and the one it reported while the
        // program rewrote the text did not reach the buttons.
        Undo1UndoStateChange(main.Undo1, main.Undo1->CanUndo());
        Undo1RedoStateChange(main.Undo1, main.Undo1->CanRedo());
    };

    wire();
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
    for (QObject *o : Sources{m.mmUndo, m.Undo2, m.Undo3, m.btnUndo, m.btnLEUndo})
        bind(o, &MainCommands::btnUndoClick);
    for (QObject *o : Sources{m.mmRedo, m.Redo1, m.Redo2, m.btnRedo, m.btnLERedo})
        bind(o, &MainCommands::btnRedoClick);
    for (QObject *o : Sources{m.mmCut, m.Cut1, m.Cut2, m.btnCut, m.btnLECut})
        bind(o, &MainCommands::btnCutClick);
    for (QObject *o : Sources{m.mmCopy, m.Copy1, m.Copy2, m.btnCopy, m.btnLECopy})
        bind(o, &MainCommands::btnCopyClick);
    for (QObject *o : Sources{m.mmPaste, m.Paste1, m.Paste2, m.btnPaste, m.btnLEpaste})
        bind(o, &MainCommands::btnPasteClick);
    for (QObject *o : Sources{m.mmDelete, m.Delete1, m.Delete2, m.btnDelete, m.btnLEDelete})
        bind(o, &MainCommands::btnDeleteClick);
    for (QObject *o : Sources{m.mmSelectAll, m.SelectAll1, m.SelectAll2})
        bind(o, &MainCommands::SelectAll1Click);

    // The menus offer Redo only with something to redo: the song's, or on the
    // Preview tab the page's. Asked as a menu opens, since the buttons' state
    // events skip the program's own rewrites of the text.
    auto offerRedo = [&m] {
        const bool songRedo = m.Undo1 && m.Undo1->CanRedo();
        const bool onPreview = m.PC1->currentIndex() == 1;
        m.mmRedo->setEnabled(onPreview ? m.RVE->document()->isRedoAvailable() : songRedo);
        m.Redo1->setEnabled(songRedo);
    };
    if (auto *edit = m.findChild<QMenu *>(QStringLiteral("Edit1")))
        connect(edit, &QMenu::aboutToShow, this, offerRedo);
    connect(m.MainREPopUp, &QMenu::aboutToShow, this, offerRedo);

    bind(m.mmFind, &MainCommands::btnFindClick);
    bind(m.btnFind, &MainCommands::btnFindClick);
    bind(m.FindNext1, &MainCommands::FindNext);
    bind(m.mmReplace, &MainCommands::btnReplaceClick);
    bind(m.btnReplace, &MainCommands::btnReplaceClick);
    connect(m.FD, &FindDialog::OnFind, this, [this] { run([&] { FDFind(); }); });
    connect(m.RD, &ReplaceDialog::OnFind, this, [this] { run([&] { RDFind(); }); });
    connect(m.RD, &ReplaceDialog::OnReplace, this, [this](bool all) { run([&] { RDReplace(all); }); });

    for (QObject *o : Sources{m.Settings1, m.btnSettings, m.btnLESettings})
        bind(o, &MainCommands::btnSettingsClick);
    for (QObject *o : Sources{m.mmChordEditor, m.btnChords, m.btnLEChords})
        bind(o, &MainCommands::btnChordsClick);
    bind(m.mmWordSheets, &MainCommands::btnWordsClick);
    bind(m.btnWords, &MainCommands::btnWordsClick);
    bind(m.mmFakeBook, &MainCommands::btnFakebookClick);
    bind(m.btnFakebook, &MainCommands::btnFakebookClick);
    bind(m.mmChordNames, &MainCommands::mmChordNamesClick);
    bind(m.mmTags, &MainCommands::mmTagsClick);
    bind(m.mmCrdVars, &MainCommands::mmCrdVarsClick);
    bind(m.mmStyles, &MainCommands::mmStylesClick);

    bind(m.mmWordWrap, &MainCommands::mmWordWrapClick);
    bind(m.mmExit, &MainCommands::mmExitClick);
    bind(m.mmHelpContents, &MainCommands::mmHelpContentsClick);
    bind(m.mmHowto, &MainCommands::mmHowtoClick);
    bind(m.mmQuickStart, &MainCommands::mmQuickStartClick);
    bind(m.mmContact, &MainCommands::mmContactClick);
    bind(m.mmUpgrade, &MainCommands::mmUpgradeClick);

    // A caret move can follow a clipboard change, so both keep the
    // clipboard commands current, as the selection does.
    connect(m.MainRE, &QPlainTextEdit::selectionChanged, this, [this] { run([&] { MainRESelectionChange(); }); });
    connect(m.MainRE, &QPlainTextEdit::cursorPositionChanged, this,
            [this] { run([&] { MainRESelectionChange(); }); });
}

// ---- helpers ------------------------------------------------------------------------

bool MainCommands::onPreviewTab() const { return m_main.PC1->currentIndex() == 1; }

bool MainCommands::songEditorEmpty() const { return m_main.MainRE->document()->isEmpty(); }

void MainCommands::clearFocus() {
    if (QWidget *w = m_main.focusWidget())
        w->clearFocus();
}

void MainCommands::focusSongEditor() {
    // Back to the song after a search or replace, so Undo and typing work
    // without a click; the dialog may still be open over it.
    m_main.activateWindow();
    m_main.MainRE->setFocus(Qt::OtherFocusReason);
}

void MainCommands::tell(const QString &text, platform::MsgType type) {
    m_main.dialogs().messageAt(text, type, platform::mbOK, QPoint(m_main.DlgLeft, m_main.DlgTop));
}

void MainCommands::showWindow(QWidget *window) {
    if (!window)
        return;
    window->show();
    window->raise();
    window->activateWindow();
}

void MainCommands::selectInEditor(int start, int length) {
    QPlainTextEdit *re = m_main.MainRE;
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
        (m_main.RVE->*onPreview)();
        return;
    }
    (m_main.MainRE->*onEditor)();
    m_main.MainRE->setFocus();
}

void MainCommands::btnPasteClick() { clipboardCommand(&QTextEdit::paste, &QPlainTextEdit::paste); }

void MainCommands::btnCopyClick() { clipboardCommand(&QTextEdit::copy, &QPlainTextEdit::copy); }

void MainCommands::btnCutClick() {
    clearFocus();
    if (onPreviewTab())
        m_main.RVE->cut();
    else
        m_main.MainRE->cut();
}

void MainCommands::btnDeleteClick() {
    clearFocus();
    if (onPreviewTab()) {
        m_main.RVE->textCursor().removeSelectedText();
        return;
    }
    m_main.MainRE->textCursor().removeSelectedText();
    m_main.Undo1->ClearQueue();
    Undo1UndoStateChange(&m_main, false);
}

void MainCommands::SelectAll1Click() {
    if (onPreviewTab()) {
        m_main.RVE->selectAll();
        m_main.RVE->setFocus();
        m_main.RVE->viewport()->update();
        return;
    }
    m_main.MainRE->selectAll();
    m_main.MainRE->setFocus();
}

void MainCommands::btnUndoClick() {
    clearFocus();
    if (onPreviewTab()) {
        m_main.RVE->undo();
        return;
    }
    if (!m_main.Undo1->CanUndo())
        return;
    m_main.MainRE->setUpdatesEnabled(false);
    m_main.Undo1->Undo();
    m_main.MainRE->setUpdatesEnabled(true);
}

void MainCommands::btnRedoClick() {
    if (onPreviewTab()) {
        m_main.RVE->redo();
    } else if (m_main.Undo1->CanRedo()) {
        m_main.MainRE->setUpdatesEnabled(false);
        m_main.Undo1->Redo();
        m_main.MainRE->setUpdatesEnabled(true);
    }
    clearFocus();
}

void MainCommands::MainRESelectionChange() {
    if (m_main.MenusDirty)
        m_main.UpDateMenus();
}

void MainCommands::Undo1UndoStateChange(QObject *, bool isEnabled) {
    if (!m_main.Updating)
        m_main.btnUndo->setEnabled(isEnabled);
}

void MainCommands::Undo1RedoStateChange(QObject *, bool isEnabled) {
    if (!m_main.Updating)
        m_main.btnRedo->setEnabled(isEnabled);
}

// ---- find and replace -------------------------------------------------------------------

void MainCommands::btnFindClick() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        tell(NothingToFind, platform::MsgType::Information);
        return;
    }
    MainWindow::SetCaretPos(m_main.MainRE, 0, 0);
    m_main.FD->Execute(QPoint(m_main.DlgLeft, m_main.DlgTop));
}

void MainCommands::FindNext() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        tell(NothingToFind, platform::MsgType::Information);
        return;
    }
    FDFind();
}

void MainCommands::FDFind() {
    QPlainTextEdit *re = m_main.MainRE;
    FindDialog *fd = m_main.FD;
    // A search goes on after what is selected (the last match), and
    // otherwise from the top, wherever the caret stands.
    const QTextCursor sel = re->textCursor();
    const int from = sel.hasSelection() ? sel.selectionEnd() : 0;
    const QString what = fd->FindText();
    const int at = FindReplaceText::find(SongUndoQueue::editorText(re), what, from, fd->MatchCase(), fd->WholeWord());
    if (at >= 0) {
        selectInEditor(at, static_cast<int>(what.size()));
        fd->CloseDialog();
        focusSongEditor();
        return;
    }
    m_main.dialogs().messageAt(finishedSearching(what), platform::MsgType::Information, platform::mbOK, fd->pos());
    fd->CloseDialog();
    focusSongEditor();
}

void MainCommands::btnReplaceClick() {
    clearFocus();
    if (onPreviewTab()) {
        tell(NotOnPreviewTab, platform::MsgType::Custom);
        return;
    }
    if (songEditorEmpty()) {
        m_main.dialogs().messageCentred(NothingToReplace, platform::MsgType::Information, platform::mbOK);
        return;
    }
    m_main.SavedSelStart = m_main.MainRE->textCursor().selectionStart();
    m_main.RD->Execute(QPoint(m_main.DlgLeft, m_main.DlgTop));
}

void MainCommands::RDFind() {
    QPlainTextEdit *re = m_main.MainRE;
    const QTextCursor sel = re->textCursor();
    const int from = sel.hasSelection() ? sel.selectionEnd() : 0;
    const QString what = m_main.RD->FindText();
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

void MainCommands::RDReplace(bool all) {
    QPlainTextEdit *re = m_main.MainRE;
    ReplaceDialog *rd = m_main.RD;
    // A dialog left open when transposition began: the song is read-only
    // until Done, and the cursor would write into it regardless.
    if (re->isReadOnly())
        return;
    MainWindow::SetCaretPos(re, 0, 0);
    const QString what = rd->FindText();
    // An empty search text would put the replacement between every two
    // characters of the song.
    if (what.isEmpty()) {
        tell(NoSearchText, platform::MsgType::Information);
        return;
    }
    const QString with = rd->ReplaceText();
    const bool matchCase = rd->MatchCase();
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
        const int from = std::clamp(m_main.SavedSelStart, 0, length);
        m_main.SavedSelStart = from;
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
        rd->CloseDialog();
    focusSongEditor();
}

// ---- other windows ----------------------------------------------------------------------

void MainCommands::btnSettingsClick() {
    clearFocus();
    showWindow(m_main.windows().settings);
}

void MainCommands::btnChordsClick() {
    clearFocus();
    showWindow(m_main.windows().chordLibrary);
}

void MainCommands::btnWordsClick() {
    clearFocus();
    showWindow(m_main.windows().wordSheets);
}

void MainCommands::btnFakebookClick() {
    clearFocus();
    if (!onPreviewTab()) {
        tell(NotOnEditorTab, platform::MsgType::Custom);
        return;
    }
    showWindow(m_main.windows().setList);
}

void MainCommands::mmChordNamesClick() { showWindow(m_main.windows().chordNames); }
void MainCommands::mmTagsClick() { showWindow(m_main.windows().tags); }
void MainCommands::mmCrdVarsClick() { showWindow(m_main.windows().chordVariations); }
void MainCommands::mmStylesClick() { showWindow(m_main.windows().styles); }

// ---- view, help, exit -------------------------------------------------------------------

void MainCommands::mmWordWrapClick() {
    QPlainTextEdit *re = m_main.MainRE;
    const bool wrap = re->lineWrapMode() == QPlainTextEdit::NoWrap;
    m_main.mmWordWrap->setChecked(wrap);
    QString value;
    if (wrap) {
        re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        re->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        value = QStringLiteral("yes");
    } else {
        re->setLineWrapMode(QPlainTextEdit::NoWrap);
        re->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        re->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        value = QStringLiteral("no");
    }
    m_main.IniS1->SaveStr(QStringLiteral("WordWrap"), QStringLiteral("Wrap"), value);
    m_main.SetMainRE();
}

// Exit ends the run without the closing step (palette states and window
// places are not written), but a modified song or page is never thrown away
// unasked: the same save questions as the close box come first, and Cancel
// keeps the program open.
void MainCommands::mmExitClick() {
    if (!m_main.FormCloseQuery())
        return;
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

void MainCommands::mmHelpContentsClick() { openHelp(m_main.IniS1->PathToAppData() + HelpFile); }

void MainCommands::mmQuickStartClick() { openHelp(m_main.IniS1->PathToDocs() + QuickStartFile); }

void MainCommands::mmHowtoClick() { openAddress(QUrl(HowToAddress)); }

void MainCommands::mmUpgradeClick() { openAddress(QUrl(UpgradeAddress)); }

void MainCommands::mmContactClick() { openAddress(QUrl(ContactAddress)); }

// ---- recent files -----------------------------------------------------------------------

void MainCommands::MRU1Click(QObject *, const QString &fileName) { m_main.openRecentFile(fileName); }

}  // namespace tavrel::app
