/*
 * Builds and runs the main window. The constructor makes the menu bar, the two edit pop-ups, the
 * Editor tab (header fields, song toolbar, plain-text editor, status panels) and the Preview tab
 * (toolbar, rich editor over the window's own RichDoc, panels). assemble then asks the caller's
 * factory for the parts' hooks and restores from the settings in separate guarded steps, so a
 * failing step is shown and the rest still run. Closing asks the parts' close question, then
 * writeOnClose stores palettes and window places in one batch; writeOnExit and the destructor
 * cover an end without a close, sharing m_destroyed and m_closingWritten so the writes happen
 * once.
 */
#include "app/mainwindow/MainWindow.h"
#include "settings/Setting.h"
#include "settings/SettingKeys.h"

#include "app/mainwindow/ToolbarIcons.h"
#include "app/mainwindow/ToolbarKeys.h"
#include "app/mainwindow/MenuBar.h"
#include "app/mainwindow/PreviewEditor.h"
#include "app/mainwindow/SongTextEdit.h"
#include "app/mainwindow/EditorFont.h"
#include "app/common/ToolWindow.h"
#include "app/common/WindowPlace.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/Error.h"
#include "platform/IniFile.h"
#include "platform/ScreenFit.h"
#include "platform/TextFields.h"
#include "app/common/SettingsBinding.h"
#include "sheet/RichDoc.h"
#include "songtext/SongCommands.h"
#include "songtext/SongModel.h"

#include <QAction>
#include <QTextDocument>
#include <utility>
#include <optional>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QShowEvent>
#include <QWindow>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace tavrel::app {

namespace {

namespace keys = settings::keys;
namespace format = settings::format;
using Pic = ToolbarIcons::Pic;

// The main window's place; only this window reads it.
const QLatin1StringView kMainSection("Main");
// Whether each palette was open at the last exit: only "Yes" opens it again.
const settings::Setting<bool> kTagsShown(keys::section::TagNames, QStringLiteral("Show"), false, format::YesIsOn);
const settings::Setting<bool> kChordNamesShown(keys::section::CrdNames, QStringLiteral("Show"), false,
                                               format::YesIsOn);

// Makes one icon-only, auto-raised toolbar button with a 24 x 24 icon, adds it to the row, and
// returns it for the caller to store. NoFocus means clicking it never takes the keyboard focus
// from the editor that had it.
QToolButton *toolButton(QWidget *parent, QLayout *layout, const char *name, Pic pic, const QString &hint,
                        int tag = 0, const QString &caption = QString()) {
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(ToolbarIcons::icon(pic));
    b->setIconSize(QSize(24, 24));
    b->setToolTip(hint);
    // The text is not drawn in icon-only style; it is the caption when given, else the hint: "Save
    // file as" with caption "SaveAs" gets "SaveAs", and "Open file" gets "Open file".
    b->setText(caption.isEmpty() ? hint : caption);
    b->setAutoRaise(true);
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setFocusPolicy(Qt::NoFocus);
    // A tag of 0 leaves the button with no "Tag" property at all, rather than one holding 0.
    if (tag)
        b->setProperty("Tag", tag);
    layout->addWidget(b);
    return b;
}

// A sunken vertical line between button groups, named "Separator" so a style sheet can reach every
// one at once.
void separator(QWidget *parent, QBoxLayout *layout) {
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setObjectName(QStringLiteral("Separator"));
    // Narrow: the song toolbar is as wide as the tabs and must hold every
    // button whole, the Transpose button with its caption too.
    line->setFixedWidth(6);
    layout->addWidget(line);
}

// One button of a toolbar; a row without a button is a separator. Tag 100
// marks the song's file buttons, which the transposition mode turns off.
struct ToolRow {
    // The MainWindowUi field that receives the new button; left null (an empty {} row) it makes
    // the row a separator.
    QToolButton *MainWindowUi::*button = nullptr;
    const char *name = nullptr;
    Pic pic{};
    const char *hint = nullptr;
    int tag = 0;
    const char *caption = nullptr;
};

// Rows are laid out in list order, so the order of the initializer list is the order on screen;
// each button is stored back into ui through its member pointer.
void buildToolbar(MainWindowUi &ui, QWidget *panel, QBoxLayout *layout, std::initializer_list<ToolRow> rows) {
    for (const ToolRow &r : rows) {
        if (!r.button) {
            separator(panel, layout);
            continue;
        }
        // A row with no caption passes an empty string, which toolButton turns into the hint.
        ui.*r.button = toolButton(panel, layout, r.name, r.pic, QLatin1String(r.hint), r.tag,
                                  r.caption ? QLatin1String(r.caption) : QString());
    }
}

// Adds an item named for lookup; an empty shortcut leaves it with none and a missing picture
// leaves it without an icon.
QAction *menuItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut = {},
                  std::optional<Pic> pic = std::nullopt) {
    QAction *a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    if (!shortcut.isEmpty())
        a->setShortcut(shortcut);
    if (pic)
        a->setIcon(ToolbarIcons::icon(*pic));
    return a;
}

// A sunken status panel. A positive width fixes it; 0 makes it the stretching panel with at least
// 150 pixels. The song bar's 120, 260 and 260 are fixed, and its fourth panel takes the rest.
QLabel *statusPanel(QStatusBar *bar, const char *name, int width, const QString &text = QString()) {
    auto *l = new QLabel(text, bar);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setLineWidth(1);
    l->setContentsMargins(4, 1, 4, 1);
    if (width > 0) {
        l->setFixedWidth(width);
        bar->addWidget(l);
    } else {
        l->setMinimumWidth(150);
        bar->addWidget(l, 1);  // the last panel takes what is left
    }
    return l;
}

}  // namespace

// ---- construction ---------------------------------------------------------------

MainWindow::MainWindow(platform::Dialogs &dialogs, SettingsBinding &settings, QWidget *parent)
    : QMainWindow(parent), m_dialogs(dialogs), m_settingsStore(&settings) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(songtext::SongCommands::Caption);
    // The design asks for 834 x 678 including the frame; what matters here is
    // that the tab control's 816 pixels always fit in the client area.
    setMinimumSize(818, 560);
    resize(kDesignWidth, kDesignHeight);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("MainClient"));
    setCentralWidget(m_client);
    // The tabs sit in the client with no layout; the filter lets eventFilter re-place them on
    // every resize of the client.
    m_client->installEventFilter(this);

    m_ui.tabs = new QTabWidget(m_client);
    m_ui.tabs->setObjectName(QStringLiteral("PC1"));
    m_ui.tabs->setDocumentMode(false);
    // Made without a parent; addTab below hands both pages to the tab widget.
    m_ui.editorTab = new QWidget;
    m_ui.editorTab->setObjectName(QStringLiteral("Editor"));
    m_ui.previewTab = new QWidget;
    m_ui.previewTab->setObjectName(QStringLiteral("Preview"));
    // Editor is index 0 and Preview index 1, the order that previewShowing, focusTabEditor,
    // songTakesPaletteText and assemble's signal test by number.
    m_ui.tabs->addTab(m_ui.editorTab, QStringLiteral("Editor"));
    m_ui.tabs->addTab(m_ui.previewTab, QStringLiteral("Preview"));

    // Menus come first: buildEditorTab hangs recentFilesPopup on the Open button, and both
    // editors' pop-ups must exist before their context-menu lambdas can show them.
    buildMenus();
    buildEditorTab();
    buildPreviewTab();
    // Before the parts' own: the tab's editor has the focus by the time they
    // follow the tab.
    connect(m_ui.tabs, &QTabWidget::currentChanged, this, &MainWindow::focusTabEditor);
}

// Second stage of construction: the factory gets the finished window and widgets and returns the
// hooks (restore, closeQuestion, release) that the later steps call. It must run before
// restoreOnCreate, which calls the parts' restore.
void MainWindow::assemble(const std::function<PartHooks(MainWindow &, const MainWindowUi &)> &makeParts) {
    m_parts = makeParts(*this, m_ui);
    connect(m_ui.tabs, &QTabWidget::currentChanged, this,
            [this](int index) { Q_EMIT previewShowingChanged(index == 1); });
    // Fits the tabs to the client's size now; later sizes arrive through eventFilter.
    placeTabs();

    restoreOnCreate();
    platform::keepOnScreenWhenShown(this);
}

MainWindow::~MainWindow() {
    if (!m_destroyed) {
        // The program did not end through its own path (a test, a crash of
        // the event loop): write what can be written, quietly.
        m_destroyed = true;
        // A throw out of a destructor would end the program, so every failure of this write is
        // swallowed.
        try {
            WindowPlace(*m_settingsStore, kMainSection).store(this);
        } catch (...) {
        }
    }
    // Before the editor and the buttons go: the commands' undo queue, if it
    // outlived its editor, would report the loss to buttons already gone.
    releaseParts();
}

// std::exchange empties the hook before it runs, so a second call (the destructor after an earlier
// release) finds nothing to run.
void MainWindow::releaseParts() {
    if (const std::function<void()> release = std::exchange(m_parts.release, nullptr))
        release();
}

void MainWindow::buildMenus() {
    // Each item has a letter of its own within its menu ("&"), so an open
    // menu can be driven from the keyboard; what the menu shows is unchanged.
    QMenuBar *bar = createMenuBar(*this);
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    m_ui.openAction = menuItem(file, "mmOpen", QStringLiteral("&Open Song File"), {}, Pic::Open);
    m_ui.openChordProAction = menuItem(file, "mmChordPro", QStringLiteral("Open &Chord Pro File"));
    m_ui.openProAction = menuItem(file, "mmProFile", QStringLiteral("Open P&ro File"));
    file->addSeparator();
    m_ui.newAction = menuItem(file, "mmNew", QStringLiteral("&New Song File"), {}, Pic::New);
    file->addSeparator();
    m_ui.saveAction = menuItem(file, "mmSave", QStringLiteral("&Save"), {}, Pic::Save);
    m_ui.saveAsAction = menuItem(file, "mmSaveAs", QStringLiteral("Save&As"), {}, Pic::SaveAs);
    file->addSeparator();
    m_ui.printPreviewAction = menuItem(file, "mmPrintPreview", QStringLiteral("Print Pre&view"), {}, Pic::PrintPreview);
    m_ui.printAction = menuItem(file, "mmPrint", QStringLiteral("&Print"), {}, Pic::Print);
    m_ui.twoColumnPrintAction = menuItem(file, "mmTwoColPrint", QStringLiteral("Print &two column"));
    file->addSeparator();
    m_ui.exitAction = menuItem(file, "mmExit", QStringLiteral("E&xit Tavrel"), {}, Pic::Exit);

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    m_ui.undoAction = menuItem(edit, "mmUndo", QStringLiteral("&Undo"), {}, Pic::Undo);
    m_ui.redoAction = menuItem(edit, "mmRedo", QStringLiteral("&Redo"), {}, Pic::Redo);
    edit->addSeparator();
    m_ui.cutAction = menuItem(edit, "mmCut", QStringLiteral("Cu&t"), {}, Pic::Cut);
    m_ui.copyAction = menuItem(edit, "mmCopy", QStringLiteral("&Copy"), {}, Pic::Copy);
    m_ui.pasteAction = menuItem(edit, "mmPaste", QStringLiteral("&Paste"), {}, Pic::Paste);
    m_ui.deleteAction = menuItem(edit, "mmDelete", QStringLiteral("&Delete"), {}, Pic::Delete);
    edit->addSeparator();
    m_ui.selectAllAction = menuItem(edit, "mmSelectAll", QStringLiteral("Select&All"));

    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    view->setObjectName(QStringLiteral("View1"));
    m_ui.formatAction = menuItem(view, "mmFormat", QStringLiteral("&Format"), {}, Pic::Format);
    m_ui.unformatAction = menuItem(view, "mmUnFormat", QStringLiteral("&UnFormat"));
    m_ui.unformatAction->setEnabled(false);
    view->addSeparator();
    m_ui.wordWrapAction = menuItem(view, "mmWordWrap", QStringLiteral("&Word Wrap"));
    // Its check mark is set from the stored setting by applyWordWrap; it is not checked at build
    // time.
    m_ui.wordWrapAction->setCheckable(true);

    QMenu *insert = bar->addMenu(QStringLiteral("&Insert"));
    insert->setObjectName(QStringLiteral("Insert1"));
    m_ui.chordNamesAction = menuItem(insert, "mmChordNames", QStringLiteral("&Chord Names"), {}, Pic::ChordNames);
    m_ui.tagsAction = menuItem(insert, "mmTags", QStringLiteral("&Tags"), {}, Pic::Tags);
    insert->addSeparator();
    m_ui.chordVariationsAction = menuItem(insert, "mmCrdVars", QStringLiteral("Chord &Variations"), {}, Pic::Chords);
    insert->addSeparator();
    m_ui.pageBreakAction =
        menuItem(insert, "mmPgBreak", QStringLiteral("&Insert Page Break (Preview)"), {}, Pic::PageBreak);
    m_ui.noPageBreakAction = menuItem(insert, "mmNoPgBreak", QStringLiteral("&Remove Page Break (Preview)"));

    QMenu *search = bar->addMenu(QStringLiteral("&Search"));
    search->setObjectName(QStringLiteral("Search1"));
    // Ctrl+F, F3 and Ctrl+R are the only shortcuts the menus carry; every other item is reached by
    // its letter.
    m_ui.findAction =
        menuItem(search, "mmFind", QStringLiteral("&Find"), QKeySequence(QStringLiteral("Ctrl+F")), Pic::Find);
    m_ui.findNextAction = menuItem(search, "FindNext1", QStringLiteral("Find &Next"), QKeySequence(Qt::Key_F3));
    search->addSeparator();
    m_ui.replaceAction =
        menuItem(search, "mmReplace", QStringLiteral("&Replace"), QKeySequence(QStringLiteral("Ctrl+R")), Pic::Replace);

    QMenu *go = bar->addMenu(QStringLiteral("&Go To"));
    go->setObjectName(QStringLiteral("GoTo1"));
    m_ui.settingsAction = menuItem(go, "Settings1", QStringLiteral("&Settings"), {}, Pic::Settings);
    m_ui.chordEditorAction = menuItem(go, "mmChordEditor", QStringLiteral("&Chord Editor"), {}, Pic::Chords);
    go->addSeparator();
    m_ui.wordSheetsAction = menuItem(go, "mmWordSheets", QStringLiteral("&Word Sheets"), {}, Pic::Words);
    m_ui.fakeBookAction = menuItem(go, "mmFakeBook", QStringLiteral("&Fake Book"), {}, Pic::Fakebook);
    go->addSeparator();
    m_ui.stylesAction = menuItem(go, "mmStyles", QStringLiteral("St&yles"), {}, Pic::Styles);

    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    m_ui.helpContentsAction = menuItem(help, "mmHelpContents", QStringLiteral("&Help Contents"), {}, Pic::Help);
    help->addSeparator();
    m_ui.howToAction = menuItem(help, "mmHowto", QStringLiteral("How &to...(Internet)"), {}, Pic::Web);
    m_ui.quickStartAction = menuItem(help, "mmQuickStart", QStringLiteral("&Quick Start PDF"));
    help->addSeparator();
    m_ui.contactAction = menuItem(help, "mmContact", QStringLiteral("&Contact Us"), {}, Pic::Mail);
    help->addSeparator();
    m_ui.upgradeAction = menuItem(help, "mmUpgrade", QStringLiteral("Check for &upgrade"), {}, Pic::Web);

    // Builds a seven-item edit pop-up in the order Undo, Redo, Cut, Copy, Paste, Delete, Select
    // All, filling items[0..6] in that order; names must have seven entries. Select All is the one
    // item without an icon.
    auto popup = [this](const char *name, QAction **items, const char *const *names) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(name));
        const QString captions[] = {QStringLiteral("&Undo"), QStringLiteral("&Redo"),  QStringLiteral("Cu&t"),
                                    QStringLiteral("&Copy"), QStringLiteral("&Paste"), QStringLiteral("&Delete"),
                                    QStringLiteral("Select&All")};
        const Pic pics[] = {Pic::Undo, Pic::Redo, Pic::Cut, Pic::Copy, Pic::Paste, Pic::Delete, Pic::Format};
        for (int i = 0; i < 7; ++i) {
            // Separators go before Cut (index 2) and Select All (index 6).
            if (i == 2 || i == 6)
                m->addSeparator();
            items[i] = menuItem(m, names[i], captions[i], {}, i < 6 ? std::optional<Pic>(pics[i]) : std::nullopt);
        }
        return m;
    };
    // The comma expressions below copy the seven actions into their named fields in the same index
    // order.
    QAction *re[7];
    static const char *const reNames[] = {"Undo2", "Redo1", "Cut1", "Copy1", "Paste1", "Delete1", "SelectAll1"};
    m_ui.songEditorMenu = popup("MainREPopUp", re, reNames);
    m_ui.songUndoItem = re[0], m_ui.songRedoItem = re[1], m_ui.songCutItem = re[2], m_ui.songCopyItem = re[3],
    m_ui.songPasteItem = re[4], m_ui.songDeleteItem = re[5], m_ui.songSelectAllItem = re[6];
    QAction *rv[7];
    static const char *const rvNames[] = {"Undo3", "Redo2", "Cut2", "Copy2", "Paste2", "Delete2", "SelectAll2"};
    // Same layout for the Preview editor, with its own object names so the two menus' items stay
    // apart.
    m_ui.previewEditorMenu = popup("RVEPopup", rv, rvNames);
    m_ui.previewUndoItem = rv[0], m_ui.previewRedoItem = rv[1], m_ui.previewCutItem = rv[2],
    m_ui.previewCopyItem = rv[3], m_ui.previewPasteItem = rv[4], m_ui.previewDeleteItem = rv[5],
    m_ui.previewSelectAllItem = rv[6];

    // F10 opens the menu bar at its first menu, as desktops expect.
    auto *openMenuBar = new QAction(this);
    openMenuBar->setObjectName(QStringLiteral("OpenMenuBar"));
    openMenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    // Window context: F10 works wherever the focus is inside this window.
    openMenuBar->setShortcutContext(Qt::WindowShortcut);
    addAction(openMenuBar);
    connect(openMenuBar, &QAction::triggered, this, [bar] {
        // A menu bar with no menus is left alone.
        if (!bar->actions().isEmpty())
            bar->setActiveAction(bar->actions().first());
    });

    // The drop-down of the Open button, holding a single Recent submenu.
    m_ui.recentFilesPopup = new QMenu(this);
    m_ui.recentFilesPopup->setObjectName(QStringLiteral("MRUPopup"));
    m_ui.recentMenu = m_ui.recentFilesPopup->addMenu(QStringLiteral("&Recent"));
    m_ui.recentMenu->setObjectName(QStringLiteral("Recent1"));
}

void MainWindow::buildEditorTab() {
    auto *outer = new QVBoxLayout(m_ui.editorTab);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(4);

    m_ui.headerPanel = new QFrame(m_ui.editorTab);
    m_ui.headerPanel->setObjectName(QStringLiteral("EditsPanel"));
    auto *grid = new QGridLayout(m_ui.headerPanel);
    grid->setContentsMargins(2, 0, 2, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(1);
    // Each header field is tagged 200 and filtered by the window, so eventFilter's Alt-with-letter
    // rule also covers it; eventFilter recognises them by their parent being headerPanel.
    auto field = [this](const char *name) {
        auto *e = new QLineEdit(m_ui.headerPanel);
        e->setObjectName(QLatin1String(name));
        e->setProperty("Tag", 200);
        e->installEventFilter(this);  // Alt with a letter: see eventFilter
        return e;
    };
    auto label = [this](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, m_ui.headerPanel);
        l->setBuddy(buddy);
        return l;
    };
    m_ui.titleEdit = field("EditTitle");
    m_ui.authorEdit = field("EditAuthor");
    m_ui.ccliEdit = field("EditCCLI");
    m_ui.keyEdit = field("EditKey");
    m_ui.bpmEdit = field("EditBpm");
    m_ui.copyrightEdit = field("EditCopyright");
    m_ui.keyEdit->setMaximumWidth(70);
    m_ui.bpmEdit->setMaximumWidth(70);
    m_ui.ccliEdit->setMaximumWidth(110);

    m_ui.capoBox = new QComboBox(m_ui.headerPanel);
    m_ui.capoBox->setObjectName(QStringLiteral("cbCapo"));
    m_ui.capoBox->addItems(songtext::capoItems());
    m_ui.capoBox->setCurrentIndex(0);
    m_ui.databaseLabel = new QLabel(QStringLiteral("Database:"), m_ui.headerPanel);
    m_ui.databaseLabel->setObjectName(QStringLiteral("LabelCrdDB"));
    m_ui.databaseLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    grid->addWidget(label(QStringLiteral("Title:"), m_ui.titleEdit), 0, 0, 1, 2);
    grid->addWidget(label(QStringLiteral("Author:"), m_ui.authorEdit), 0, 2);
    grid->addWidget(label(QStringLiteral("CCLI:"), m_ui.ccliEdit), 0, 3);
    grid->addWidget(label(QStringLiteral("Key:"), m_ui.keyEdit), 0, 4);
    grid->addWidget(label(QStringLiteral("Bpm:"), m_ui.bpmEdit), 0, 5);
    grid->addWidget(m_ui.titleEdit, 1, 0, 1, 2);
    grid->addWidget(m_ui.authorEdit, 1, 2);
    grid->addWidget(m_ui.ccliEdit, 1, 3);
    grid->addWidget(m_ui.keyEdit, 1, 4);
    grid->addWidget(m_ui.bpmEdit, 1, 5);
    grid->addWidget(label(QStringLiteral("Copyright:"), m_ui.copyrightEdit), 2, 0, 1, 2);
    grid->addWidget(m_ui.copyrightEdit, 3, 0, 1, 3);
    grid->addWidget(m_ui.capoBox, 3, 3);
    grid->addWidget(m_ui.databaseLabel, 3, 4, 1, 2);
    // Only columns 0 to 2 stretch, 3 : 3 : 4, so Title (columns 0 and 1) grows by 6 parts to
    // Author's 4 while the capped columns keep their widths.
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 4);
    outer->addWidget(m_ui.headerPanel);

    m_ui.songToolbar = new QFrame(m_ui.editorTab);
    m_ui.songToolbar->setObjectName(QStringLiteral("ButtonsPanel"));
    // The object was made as a QFrame just above, so the cast to reach its frame shape holds.
    static_cast<QFrame *>(m_ui.songToolbar)->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(m_ui.songToolbar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    QWidget *bp = m_ui.songToolbar;
    // Format carries tag 50 and Transpose, Up and Down carry none, so of the song buttons only
    // these four are outside the 100 group.
    buildToolbar(m_ui, bp, row, {
        {&MainWindowUi::openButton, "btnOpen", Pic::Open, "Open file", 100},
        {&MainWindowUi::newButton, "btnNew", Pic::New, "New file", 100},
        {&MainWindowUi::saveButton, "btnSave", Pic::Save, "Save file", 100},
        {&MainWindowUi::saveAsButton, "btnSaveAs", Pic::SaveAs, "Save file as", 100, "SaveAs"},
        {},
        {&MainWindowUi::processButton, "btnProcess", Pic::Process, "Process file", 100},
        {&MainWindowUi::formatButton, "btnFormat", Pic::Format, "Format file", 50},
        {&MainWindowUi::reloadButton, "btnReload", Pic::Reload, "Reload format file", 100},
        {},
        {&MainWindowUi::undoButton, "btnUndo", Pic::Undo, "Undo", 100},
        {&MainWindowUi::redoButton, "btnRedo", Pic::Redo, "Redo", 100},
        {&MainWindowUi::findButton, "btnFind", Pic::Find, "Find", 100},
        {&MainWindowUi::replaceButton, "btnReplace", Pic::Replace, "Replace", 100},
        {},
        {&MainWindowUi::cutButton, "btnCut", Pic::Cut, "Cut selected", 100},
        {&MainWindowUi::copyButton, "btnCopy", Pic::Copy, "Copy selected", 100},
        {&MainWindowUi::pasteButton, "btnPaste", Pic::Paste, "Paste from clipboard", 100},
        {&MainWindowUi::deleteButton, "btnDelete", Pic::Delete, "Delete selected", 100},
        {},
        {&MainWindowUi::transposeButton, "btnTranspose", Pic::Transpose, "Transpose file", 0, "Transpose"},
        {&MainWindowUi::upButton, "btnUp", Pic::Up, "Up by 1/2 step"},
        {&MainWindowUi::downButton, "btnDown", Pic::Down, "Down by 1/2 step"},
        {},
        {&MainWindowUi::chordsButton, "btnChords", Pic::Chords, "Chord Editor", 100},
        {&MainWindowUi::settingsButton, "btnSettings", Pic::Settings, "Settings", 100},
        {&MainWindowUi::wordSheetsButton, "btnWords", Pic::Words, "Word Sheets", 100},
    });
    auto *keys = new ToolbarKeys(this);
    for (QToolButton *b :
         {m_ui.processButton, m_ui.reloadButton, m_ui.transposeButton, m_ui.upButton, m_ui.downButton})
        keys->take(b);
    // The Open button is split: a click on its face runs Open, and its arrow drops down the
    // recent-files pop-up.
    m_ui.openButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_ui.openButton->setMenu(m_ui.recentFilesPopup);
    // These start disabled. Paste is left out because updateMenus sets it from the clipboard; Cut,
    // Copy and Delete follow the selection there.
    for (QToolButton *b : {m_ui.reloadButton, m_ui.undoButton, m_ui.redoButton, m_ui.cutButton, m_ui.copyButton,
                           m_ui.pasteButton, m_ui.deleteButton})
        b->setEnabled(false);
    // The stretch packs the buttons to the left end of the row.
    row->addStretch(1);
    outer->addWidget(m_ui.songToolbar);

    // The song's commands tell it which view it shows.
    m_ui.songEditor = new SongTextEdit(m_ui.editorTab);
    m_ui.songEditor->setObjectName(QStringLiteral("MainRE"));
    // The monospace style hint lets Qt pick another fixed-width font when this family is not
    // installed, so columns of chords still line up.
    QFont f(QStringLiteral("Bitstream Vera Sans Mono"));
    f.setPointSize(10);
    f.setBold(true);
    f.setStyleHint(QFont::Monospace);
    m_ui.songEditor->setFont(f);
    // Wrapping at the widget width with both bars shown is the look kept when no Word Wrap setting
    // is stored; applyWordWrap may change it.
    m_ui.songEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_ui.songEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui.songEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_ui.songEditor->installEventFilter(this);
    // The stock editing menu is replaced by songEditorMenu. The request's point is in viewport
    // coordinates, hence the viewport's mapping to the screen.
    m_ui.songEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.songEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_ui.songEditorMenu->popup(m_ui.songEditor->viewport()->mapToGlobal(p)); });
    // Stretch 1 gives the editor every pixel of height the header, toolbar and status bar leave.
    outer->addWidget(m_ui.songEditor, 1);

    m_ui.songStatusBar = new QStatusBar(m_ui.editorTab);
    m_ui.songStatusBar->setObjectName(QStringLiteral("REStatusBar"));
    m_ui.songStatusBar->setSizeGripEnabled(false);
    // Panel 0 shows the line count (songEditorChanged writes "12: Lines" for twelve lines), panel
    // 1 the modified mark, panel 2 the song's name, and panel 3, the stretching one, starts with
    // the caption.
    m_ui.songPanels[0] = statusPanel(m_ui.songStatusBar, "REPanel0", 120);
    m_ui.songPanels[1] = statusPanel(m_ui.songStatusBar, "REPanel1", 260);
    m_ui.songPanels[2] = statusPanel(m_ui.songStatusBar, "REPanel2", 260);
    m_ui.songPanels[3] = statusPanel(m_ui.songStatusBar, "REPanel3", 0, songtext::SongCommands::Caption);
    outer->addWidget(m_ui.songStatusBar);
}

void MainWindow::buildPreviewTab() {
    auto *outer = new QVBoxLayout(m_ui.previewTab);
    outer->setContentsMargins(6, 6, 6, 0);
    outer->setSpacing(4);

    m_ui.previewToolbar = new QFrame(m_ui.previewTab);
    m_ui.previewToolbar->setObjectName(QStringLiteral("LEButtonsPanel"));
    static_cast<QFrame *>(m_ui.previewToolbar)->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(m_ui.previewToolbar);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    QWidget *bp = m_ui.previewToolbar;
    buildToolbar(m_ui, bp, row, {
        {&MainWindowUi::previewOpenButton, "btnLEOpen", Pic::Open, "Open file"},
        {&MainWindowUi::previewNewButton, "btnLENew", Pic::New, "New file"},
        {&MainWindowUi::refreshButton, "btnLERefresh", Pic::Refresh, "Refresh file"},
        {&MainWindowUi::previewSaveButton, "btnLESave", Pic::Save, "Save current file"},
        {&MainWindowUi::previewSaveAsButton, "btnLESaveAS", Pic::SaveAs, "Save current file as"},
        {},
        {&MainWindowUi::printButton, "btnPrint", Pic::Print, "Print file"},
        {&MainWindowUi::printPreviewButton, "btnPrintPreview", Pic::PrintPreview, "Print preview"},
        {},
        {&MainWindowUi::previewUndoButton, "btnLEUndo", Pic::Undo, "Undo"},
        {&MainWindowUi::previewRedoButton, "btnLERedo", Pic::Redo, "Redo"},
        {&MainWindowUi::previewCutButton, "btnLECut", Pic::Cut, "Cut selection"},
        {&MainWindowUi::previewCopyButton, "btnLECopy", Pic::Copy, "Copy selection"},
        {&MainWindowUi::previewPasteButton, "btnLEpaste", Pic::Paste, "Paste from clipboard"},
        {&MainWindowUi::previewDeleteButton, "btnLEDelete", Pic::Delete, "Delete selection"},
        {},
        {&MainWindowUi::fontColorButton, "btnLEFontColor", Pic::FontColor, "Font color"},
        {&MainWindowUi::backColorButton, "btnLEFontBack", Pic::FontBack, "Font backcolor"},
        {&MainWindowUi::growButton, "btnLEGrow", Pic::Grow, "Grow font"},
        {&MainWindowUi::shrinkButton, "btnLEShrink", Pic::Shrink, "Shrink font"},
        {&MainWindowUi::fontButton, "btnLEFontSelect", Pic::FontSelect, "Select font"},
        {},
        {&MainWindowUi::boldButton, "btnBold", Pic::Bold, "Bold"},
        {&MainWindowUi::italicButton, "btnItalic", Pic::Italic, "Italic"},
        {&MainWindowUi::underlineButton, "btnUnderline", Pic::Underline, "Underline"},
        {},
        {&MainWindowUi::alignLeftButton, "btnLeft", Pic::AlignLeft, "Align left"},
        {&MainWindowUi::alignCenterButton, "btnCenter", Pic::AlignCenter, "Center"},
        {&MainWindowUi::alignRightButton, "btnRight", Pic::AlignRight, "Align right"},
        {},
        {&MainWindowUi::previewChordsButton, "btnLEChords", Pic::Chords, "Chord Editor"},
        {&MainWindowUi::previewSettingsButton, "btnLESettings", Pic::Settings, "Settings"},
        {&MainWindowUi::fakebookButton, "btnFakebook", Pic::Fakebook, "Fakebook creator"},
    });
    auto *keys = new ToolbarKeys(this);
    for (QToolButton *b : {m_ui.previewOpenButton, m_ui.previewNewButton, m_ui.refreshButton})
        keys->take(b);
    // Paste stays enabled here; the other editing buttons start off until the page gives them
    // something to act on.
    for (QToolButton *b : {m_ui.previewUndoButton, m_ui.previewRedoButton, m_ui.previewCutButton,
                           m_ui.previewCopyButton, m_ui.previewDeleteButton})
        b->setEnabled(false);
    for (QToolButton *b : {m_ui.boldButton, m_ui.italicButton, m_ui.underlineButton})
        b->setCheckable(true);
    // A button group is exclusive by default, so checking one alignment unchecks the other two.
    auto *align = new QButtonGroup(this);
    align->setObjectName(QStringLiteral("AlignGroup"));
    for (QToolButton *b : {m_ui.alignLeftButton, m_ui.alignCenterButton, m_ui.alignRightButton}) {
        b->setCheckable(true);
        align->addButton(b);
    }
    row->addStretch(1);
    outer->addWidget(m_ui.previewToolbar);

    m_ui.previewEditor = new PreviewEditor(m_ui.previewTab);
    m_ui.previewEditor->setObjectName(QStringLiteral("RVE"));
    m_ui.previewEditor->installEventFilter(this);
    // Made after the m_ui.tabs, so the editor showing it is destroyed before it.
    m_previewDoc = new sheet::RichDoc(this);
    m_previewDoc->setObjectName(QStringLiteral("RVS"));
    // The editor shows the RichDoc's text document, so edits on the page change the window's
    // preview document directly.
    m_ui.previewEditor->setDocument(m_previewDoc->document());
    m_ui.previewEditor->setAcceptRichText(true);
    m_ui.previewEditor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ui.previewEditor, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_ui.previewEditorMenu->popup(m_ui.previewEditor->viewport()->mapToGlobal(p)); });
    outer->addWidget(m_ui.previewEditor, 1);

    m_ui.previewStatusBar = new QStatusBar(m_ui.previewTab);
    m_ui.previewStatusBar->setObjectName(QStringLiteral("RVEStatusBar"));
    m_ui.previewStatusBar->setSizeGripEnabled(false);
    // Two fixed panels of 200 pixels, and a third that takes the rest of the bar.
    m_ui.previewPanels[0] = statusPanel(m_ui.previewStatusBar, "RVEPanel0", 200);
    m_ui.previewPanels[1] = statusPanel(m_ui.previewStatusBar, "RVEPanel1", 200);
    m_ui.previewPanels[2] = statusPanel(m_ui.previewStatusBar, "RVEPanel2", 0);
    outer->addWidget(m_ui.previewStatusBar);
}

// ---- life cycle ----------------------------------------------------------------

template <class F> void MainWindow::step(F &&body) { platform::runCommand(m_dialogs, this, std::forward<F>(body)); }

// Each step runs in its own runCommand, so a failure is shown and the next step still runs. Order
// matters: the message place is set before any message, the settings file is opened before
// geometry and parts read it, and menus are switched on last, after everything they reflect is in
// place.
void MainWindow::restoreOnCreate() {
    step([&] { placeMessages(); });
    step([&] { m_settingsStore->openSettingsFile(); });
    step([&] { restoreGeometry(); });
    step([&] {
        if (m_parts.restore)
            m_parts.restore();
    });
    step([&] {
        m_stylesFolder = m_settingsStore->appDataFolder() + QStringLiteral("Styles/");
        loadStyles();
    });
    step([&] {
        // No name stored (or a file that can't be read): the built-in look,
        // not a search for a style called "0".
        m_styleName = settings::Setting<QString>(keys::section::Style, keys::style::Name, StyleManager::kBuiltIn,
                                                 format::Text)
                          .get(*m_settingsStore);
        try {
            // A style that cannot be set falls back to the built-in look with both editor
            // exemptions reapplied here, because the later steps would otherwise be the only ones
            // to apply them. The rethrow lets this step report the failure.
            m_styles.setStyle(m_styleName);
        } catch (...) {
            // The window must still come up with a usable look.
            m_styles.setStyle(StyleManager::kBuiltIn);
            m_styles.applyToApplication();
            exemptSongEditor();
            keepPaperLook();
            throw;
        }
        m_styles.applyToApplication();
    });
    step([&] { m_ui.tabs->setCurrentIndex(0); });
    step([&] { exemptSongEditor(); });
    step([&] { keepPaperLook(); });
    step([&] { applyWordWrap(); });
    // The font the user chose last time, not the design font until the next
    // Settings OK; with none stored the editor keeps its own.
    step([&] {
        if (m_settingsStore->shared().editorFontStored())
            refreshSongEditorFont();
    });
    step([&] {
        // Until here updateMenus returns at once, so restore steps that touch the editors cannot
        // reach menu items half set up.
        m_menusEnabled = true;
        updateMenus();
    });
}

// On a damaged [Main] section, each of Left, Top, Width and Height is read alone, with 200, 200
// and the design size as defaults, and the result is fitted on screen. Without an ini file to
// read, the error is rethrown, and errors other than Error are not caught here.
void MainWindow::restoreGeometry() {
    try {
        WindowPlace(*m_settingsStore, kMainSection).restore(this);
    } catch (const Error &) {
        // A hand-edited or damaged [Main]: take what is usable and the design
        // size for the rest, rather than a window of whatever size it had.
        platform::IniFile *f = m_settingsStore->iniFile();
        if (!f)
            throw;
        auto num = [this](QLatin1StringView key, int def) {
            return settings::Setting<int>(kMainSection, key, def, format::NumberOr).get(*m_settingsStore);
        };
        setGeometry(platform::placeInsideOnScreen(this, num(keys::place::Left, 200), num(keys::place::Top, 200),
                                                  num(keys::place::Width, kDesignWidth),
                                                  num(keys::place::Height, kDesignHeight)));
    }
}

// The setting has three states. Off means no wrap with the horizontal bar shown; on means wrap at
// the widget width with the horizontal bar hidden. Unset changes nothing, leaving the build-time
// wrap with both bars and the menu item unchecked.
void MainWindow::applyWordWrap() {
    const std::optional<bool> wrap = settings::shared::WordWrap.get(*m_settingsStore);
    if (wrap == false) {
        m_ui.wordWrapAction->setChecked(false);
        m_ui.songEditor->setLineWrapMode(QPlainTextEdit::NoWrap);
        m_ui.songEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        m_ui.songEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    } else if (wrap == true) {
        m_ui.wordWrapAction->setChecked(true);
        m_ui.songEditor->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        m_ui.songEditor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_ui.songEditor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
}

void MainWindow::exemptSongEditor() {
    // The song editor keeps the plain look of the system whatever the
    // interface style: its own sheet outranks the application's, down to its
    // scroll bars, which a style's catch-all rules would otherwise reach.
    const QPalette base = QApplication::style()->standardPalette();
    const QString bg = base.color(QPalette::Base).name();
    const QString groove = base.color(QPalette::Window).name();
    const QString handle = base.color(QPalette::Mid).name();
    // The selectors depend on the editor's object name "MainRE" set in buildEditorTab. There are
    // seven arguments for %1 to %7; %6, the groove colour, fills both the bar and the corner, and
    // the border and handle both take the Mid colour.
    m_ui.songEditor->setStyleSheet(
        QStringLiteral("QPlainTextEdit#MainRE { background-color: %1; color: %2; border: 1px solid %3;"
                       " selection-background-color: %4; selection-color: %5; }"
                       "QPlainTextEdit#MainRE QScrollBar { background: %6; border: none; margin: 0; }"
                       "QPlainTextEdit#MainRE QScrollBar:vertical { width: 14px; }"
                       "QPlainTextEdit#MainRE QScrollBar:horizontal { height: 14px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle { background: %7; border-radius: 4px; margin: 3px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle:vertical { min-height: 28px; }"
                       "QPlainTextEdit#MainRE QScrollBar::handle:horizontal { min-width: 28px; }"
                       "QPlainTextEdit#MainRE QScrollBar::add-line, QPlainTextEdit#MainRE QScrollBar::sub-line"
                       " { width: 0; height: 0; border: none; background: none; }"
                       "QPlainTextEdit#MainRE QScrollBar::add-page, QPlainTextEdit#MainRE QScrollBar::sub-page"
                       " { background: none; }"
                       "QPlainTextEdit#MainRE QAbstractScrollArea::corner { background: %6; border: none; }")
            .arg(bg, base.color(QPalette::Text).name(), base.color(QPalette::Mid).name(),
                 base.color(QPalette::Highlight).name(), base.color(QPalette::HighlightedText).name(), groove,
                 handle));
}

void MainWindow::keepPaperLook() {
    // The m_ui.previewTab page is paper: whatever the interface style, it shows the
    // page's own colours on the ground a printed page has, as the song
    // editor keeps its text readable.
    const QPalette base = QApplication::style()->standardPalette();
    // Like the song editor's sheet, this depends on the object name "RVE" given to the Preview
    // editor.
    m_ui.previewEditor->setStyleSheet(QStringLiteral("QTextEdit#RVE { background-color: %1; color: %2;"
                                      " selection-background-color: %3; selection-color: %4; }")
                           .arg(base.color(QPalette::Base).name(), base.color(QPalette::Text).name(),
                                base.color(QPalette::Highlight).name(),
                                base.color(QPalette::HighlightedText).name()));
}

// Runs on each show the program asks for; geometry is restored again because the window may have
// been placed before it was shown.
void MainWindow::restoreOnShow() {
    step([&] { placeMessages(); });
    step([&] { restoreGeometry(); });
    step([&] {
        // Without a style list window there is nothing to fill.
        QComboBox *styleList = m_windows.styleList;
        if (!styleList)
            return;
        QStringList names = m_knownStyles;
        // Sorts a copy, so m_knownStyles keeps the order the style manager gave.
        std::sort(names.begin(), names.end(),
                  [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
        styleList->clear();
        styleList->addItems(names);
        // The stored name is picked only after the items exist, so the list can show it selected.
        m_settingsStore->loadComboBox(keys::section::Style, keys::style::Name, styleList);
    });
    step([&] { showPalettes(); });
}

// Stay-on-top is applied to both palettes only when the setting is stored. Each palette is shown
// only when its Show setting is "Yes" and the window exists, with its stored position restored
// first.
void MainWindow::showPalettes() {
    QWidget *tags = m_windows.tags;
    QWidget *chordNames = m_windows.chordNames;
    if (const std::optional<bool> onTop = m_settingsStore->shared().stayOnTop()) {
        setStayOnTop(tags, *onTop);
        setStayOnTop(chordNames, *onTop);
    }
    if (tags && kTagsShown.get(*m_settingsStore)) {
        WindowPlace(*m_settingsStore, keys::section::TagNames).restorePosition(tags);
        tags->show();
    }
    if (chordNames && kChordNamesShown.get(*m_settingsStore)) {
        WindowPlace(*m_settingsStore, keys::section::CrdNames).restorePosition(chordNames);
        chordNames->show();
    }
}

void MainWindow::applySettingsEditorFont() {
    // A font change is no edit of the song.
    const FlagScope quiet = suppressModifiedScope();
    // Settings passes Apply for an unnamed family where the startup refresh passes KeepCurrent.
    applyEditorFont(m_ui.songEditor, *m_settingsStore, UnnamedFamily::Apply);
}

// ---- the song -------------------------------------------------------------------

namespace {

const QString kLinesSuffix = QStringLiteral(": Lines");

}  // namespace

// Writes the line count to panel 0 and keeps the document's modified flag and panel 1 in step.
// Under the suppress scope (setEditorLines, a font change) it clears the flag and mark; otherwise
// it sets them and marks the menus dirty.
void MainWindow::songEditorChanged() {
    const int lines = songtext::SongModel::lineCountOf(*m_ui.songEditor->document());
    m_ui.songPanels[0]->setText(QString::number(lines) + kLinesSuffix);
    // An empty editor (0 lines) leaves both the flag and the mark as they were.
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
    // Undo and Redo follow the song's own undo queue (MainCommands), which
    // records this change too; the editor's built-in history is off.
}

// Panel 1 shows ModifiedMark or nothing.
void MainWindow::showSongModified(bool modified) { m_ui.songPanels[1]->setText(modified ? ModifiedMark : QString()); }

// The close question asks about the song first: its Cancel ends the question
// before the Preview document is asked about.
bool MainWindow::maybeClose() {
    QString failure;
    try {
        // With no close question hooked, the window may always close.
        return !m_parts.closeQuestion || m_parts.closeQuestion();
    } catch (const tavrel::Error &e) {
        failure = e.message();
    } catch (...) {
        failure = platform::errorText(std::current_exception());
    }
    // The failure is shown at the message place; if showing it fails too, that is swallowed.
    // Either way false keeps the window open.
    try {
        m_dialogs.messageAt(failure, platform::MsgType::Error, platform::mbOK, m_dialogPos);
    } catch (...) {
    }
    return false;
}

bool MainWindow::previewShowing() const { return m_ui.tabs->currentIndex() == 1; }

// Palette text goes to the song only while the Editor tab (index 0) shows and the editor can be
// typed in.
bool MainWindow::songTakesPaletteText() const {
    return m_ui.tabs->currentIndex() == 0 && !m_ui.songEditor->isReadOnly();
}

void MainWindow::reportWriteFailure(const QString &text) {
    // Told once a run, with the places the tool windows could not store.
    if (!m_settingsStore->firstPlaceFailure())
        return;
    // Called during closing writes, so a message box that fails must not stop them.
    try {
        m_dialogs.messageAt(text, platform::MsgType::Error, platform::mbOK, m_dialogPos);
    } catch (...) {
    }
}

void MainWindow::writeOnClose() {
    // Set first, so writeOnExit does not repeat these writes even when one of them fails part way.
    m_closingWritten = true;
    // Every write is tried even after one fails (a read-only data folder
    // fails them all); the user hears about it once and the program ends.
    QString failure;
    // Only std::exception is caught, keeping the first failure's text; any other throw leaves
    // writeOnClose.
    auto write = [&](auto &&body) {
        try {
            body();
        } catch (const std::exception &) {
            if (failure.isEmpty())
                failure = platform::errorText(std::current_exception());
        }
    };
    // Gathered in memory and written to the file once.
    std::optional<platform::IniBatch> batch;
    // With an ini file, the writes below collect in one batch and reach the file at commit;
    // without one no batch is made.
    if (platform::IniFile *file = m_settingsStore->iniFile())
        batch.emplace(*file);
    QWidget *tags = m_windows.tags;
    QWidget *chordNames = m_windows.chordNames;
    QWidget *library = m_windows.chordLibrary;
    QWidget *settings = m_windows.settings;
    write([&] {
        // A palette that is hidden or never made is stored as not shown, so the next start leaves
        // it closed; its position is stored only while it shows.
        if (tags && tags->isVisible()) {
            kTagsShown.set(*m_settingsStore, true);
            WindowPlace(*m_settingsStore, keys::section::TagNames).storePosition(tags);
        } else {
            kTagsShown.set(*m_settingsStore, false);
        }
    });
    write([&] {
        if (chordNames && chordNames->isVisible()) {
            kChordNamesShown.set(*m_settingsStore, true);
            WindowPlace(*m_settingsStore, keys::section::CrdNames).storePosition(chordNames);
        } else {
            kChordNamesShown.set(*m_settingsStore, false);
        }
    });
    // The chord library and Settings windows store a position only while visible, and nothing at
    // all otherwise.
    write([&] {
        if (library && library->isVisible())
            WindowPlace(*m_settingsStore, keys::section::Crds).storePosition(library);
    });
    write([&] {
        if (settings && settings->isVisible())
            WindowPlace(*m_settingsStore, keys::section::Settings).storePosition(settings);
    });
    // The other windows still open store what their own close would: the
    // program ends without closing them.
    for (QWidget *other : {m_windows.chordVariations.data(), m_windows.styles.data(), m_windows.wordSheets.data(),
                           m_windows.setList.data(), m_windows.recentFiles.data(), m_windows.printPreview.data()}) {
        // A window never made, or one that is not a ToolWindow, casts to null and is skipped.
        if (auto *window = qobject_cast<ToolWindow *>(other))
            write([&] { window->storePlaceAsClosing(); });
    }
    // The main window's place goes in last, so it joins the same batch.
    write([&] { WindowPlace(*m_settingsStore, kMainSection).store(this); });
    // The commit runs inside write, so a failed file write is reported like any other.
    write([&] {
        if (batch)
            batch->commit();
    });
    // At most one message for all the failures.
    if (!failure.isEmpty())
        reportWriteFailure(failure);
}

void MainWindow::writeOnExit() {
    // m_destroyed is shared with the destructor: whichever runs first does the exit writes and the
    // other skips them.
    if (m_destroyed)
        return;
    m_destroyed = true;
    // Left without a close (the event loop ended): the closing writes
    // still happen, once.
    if (!m_closingWritten)
        writeOnClose();
    // The main window's place is stored again here, after the batch of writeOnClose has been
    // committed.
    try {
        WindowPlace(*m_settingsStore, kMainSection).store(this);
    } catch (const std::exception &) {
        reportWriteFailure(platform::errorText(std::current_exception()));
    }
}

void MainWindow::placeTabs() {
    if (!m_client)
        return;
    // Tabs of fixed width kTabWidth at tabLeft of the client's width, 4 pixels down, and 12 pixels
    // shorter than the client. A client 10 pixels high gives height 0, not a negative one.
    m_ui.tabs->setGeometry(tabLeft(m_client->width()), 4, kTabWidth, qMax(0, m_client->height() - 12));
}

void MainWindow::placeMessages() {
    // Messages appear a third of the way across and down the frame: a frame at (100, 50) of 834 x
    // 678 gives (378, 276).
    const QRect g = frameGeometry();
    m_dialogPos = QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3);
}

// ---- styles -------------------------------------------------------------------------

void MainWindow::loadStyles() {
    QStringList names;
    // Every file matching "*.qss*" in the styles folder is tried, each in its own runCommand so
    // one bad file does not stop the rest; the known names are then refreshed once.
    platform::listFiles(QStringLiteral("*.qss*"), m_stylesFolder, names);
    for (const QString &name : names) {
        // A duplicate name is reported like any error and the next file loads.
        platform::runCommand(m_dialogs, this, [&] { loadStyleFile(m_stylesFolder + name); });
    }
    refreshStyleList();
}

// A file that reads but is not a style gets a message; errors thrown by loadIfStyle go to the
// runCommand in loadStyles.
void MainWindow::loadStyleFile(const QString &FileName) {
    // One read of the file both checks and registers it.
    if (!m_styles.loadIfStyle(FileName))
        m_dialogs.messageCentred(QStringLiteral("the Style is not valid"), platform::MsgType::Custom,
                                 platform::mbOK);
}

void MainWindow::refreshStyleList() { m_knownStyles = m_styles.styleNames(); }

// ---- editor helpers ---------------------------------------------------------------

void MainWindow::refreshSongEditorFont() { applyEditorFont(m_ui.songEditor, *m_settingsStore, UnnamedFamily::KeepCurrent); }

// Only indexes 0 and 1 move the focus; any other index (-1 when no tab is current) leaves it where
// it is.
void MainWindow::focusTabEditor(int index) {
    if (index == 1)
        m_ui.previewEditor->setFocus();
    else if (index == 0)
        m_ui.songEditor->setFocus();
}

// The result of remove is not used; success is judged afterwards. A path that never existed counts
// as deleted, and a link still present, even a broken one, counts as a failure.
bool MainWindow::deleteFile(const QString &path) {
    QFile::remove(path);
    const QFileInfo info(path);
    return !info.exists() && !info.isSymLink();
}

// The line and column are ignored; whichever editor type it is scrolls its caret into view.
void MainWindow::setCaretPos(QWidget *editor, int /*line*/, int /*column*/) {
    // Only the scrolling is wanted; the caret and selection stay put.
    if (auto *pe = qobject_cast<QPlainTextEdit *>(editor))
        pe->ensureCursorVisible();
    else if (auto *te = qobject_cast<QTextEdit *>(editor))
        te->ensureCursorVisible();
}

// x and y are viewport coordinates; the result is the character position of the caret nearest that
// point.
int MainWindow::charFromPos(QPlainTextEdit *editor, int x, int y) {
    return editor->cursorForPosition(QPoint(x, y)).position();
}

// Does nothing until menus are enabled. Paste follows whether the clipboard holds text; Cut, Copy
// and Delete on the song's toolbar and pop-up follow the song editor's selection. The Preview
// tab's items are not touched here.
void MainWindow::updateMenus() {
    if (!m_menusEnabled)
        return;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const bool canPaste = mime && mime->hasText();
    for (QWidget *w : {static_cast<QWidget *>(m_ui.pasteButton)})
        w->setEnabled(canPaste);
    m_ui.pasteAction->setEnabled(canPaste);
    m_ui.songPasteItem->setEnabled(canPaste);
    const bool sel = m_ui.songEditor->textCursor().hasSelection();
    m_ui.cutButton->setEnabled(sel);
    m_ui.copyButton->setEnabled(sel);
    m_ui.deleteButton->setEnabled(sel);
    for (QAction *a : {m_ui.songCutItem, m_ui.songCopyItem, m_ui.songDeleteItem})
        a->setEnabled(sel);
    // The Edit menu is shared by both tabs and offers what the tab showing
    // offers: the song's selection only while the Editor tab shows.
    Q_EMIT menusUpdated();
}

void MainWindow::menusFollowSong() {
    // Switches updating on even if restoreOnCreate has not reached its last step, so a song
    // command that asks gets its menus updated.
    m_menusDirty = true;
    m_menusEnabled = true;
    updateMenus();
}

// ---- events ---------------------------------------------------------------------------

void MainWindow::showEvent(QShowEvent *event) {
    // Only shows the program asks for restore; a spontaneous show, such as the window system
    // restoring a minimized window, keeps things as they are.
    if (!event->spontaneous())
        restoreOnShow();
    QMainWindow::showEvent(event);
    // The window manager frames the window after it shows, without moving
    // its inside: the message place follows the frame once it is there.
    if (QWindow *handle = windowHandle(); handle && !event->spontaneous()) {
        // The handle's expose events now reach eventFilter, which re-places messages until the
        // frame is there.
        m_messagesAwaitFrame = true;
        handle->installEventFilter(this);
    }
}

void MainWindow::closeEvent(QCloseEvent *event) {
    // When the close question is cancelled or fails, the close is refused and nothing is written.
    if (!maybeClose()) {
        event->ignore();
        return;
    }
    writeOnClose();
    m_hasClosed = true;
    event->accept();
    // Emitted only after the close is accepted and the writes are done.
    Q_EMIT closed();
}

void MainWindow::moveEvent(QMoveEvent *event) {
    QMainWindow::moveEvent(event);
    placeMessages();
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event) {
    // Keeps the tabs fitted to the client on every resize.
    if (watched == m_client && event->type() == QEvent::Resize)
        placeTabs();
    if (m_messagesAwaitFrame && event->type() == QEvent::Expose && watched == windowHandle()) {
        placeMessages();
        // Keeps waiting while the frame margins are still empty, so each expose until the frame
        // appears moves the message place again.
        m_messagesAwaitFrame = windowHandle()->frameMargins().isNull();
    }
    // Alt with a key is a command (a menu's letter, or nothing), never text
    // for the song, its header fields or the page; Ctrl+Alt stays with the
    // keyboard layout.
    const bool songText =
        watched == m_ui.songEditor || watched == m_ui.previewEditor ||
        (m_ui.headerPanel && watched->parent() == m_ui.headerPanel && qobject_cast<QLineEdit *>(watched));
    if (songText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Alt without Ctrl plus a printable key is swallowed: Alt+T in the song editor types
        // nothing. Ctrl+Alt combinations and keys with no text pass on.
        if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key->text().isEmpty() &&
            key->text().at(0).isPrint())
            return true;
    }
    // Everything else goes on as usual.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace tavrel::app
