#pragma once

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;
class QWidget;

namespace tavrel::app {

// The main window's widgets in the slices its parts are handed: each part
// of the window gets the slices it wires, and only the window creates them.

// The tab control and its two pages.
struct MainTabs {
    QTabWidget *tabs = nullptr;
    QWidget *editorTab = nullptr;
    QWidget *previewTab = nullptr;
};

// The Editor tab: the song's header, its toolbar (with the Open button's
// recent-files menu), the song editor with its pop-up menu and status bar.
struct SongTabWidgets {
    QWidget *headerPanel = nullptr;
    QLineEdit *titleEdit = nullptr;
    QLineEdit *authorEdit = nullptr;
    QLineEdit *ccliEdit = nullptr;
    QLineEdit *keyEdit = nullptr;
    QLineEdit *bpmEdit = nullptr;
    QLineEdit *copyrightEdit = nullptr;
    QComboBox *capoBox = nullptr;
    QLabel *databaseLabel = nullptr;

    QWidget *songToolbar = nullptr;
    QToolButton *openButton = nullptr, *newButton = nullptr, *saveButton = nullptr,
                *saveAsButton = nullptr, *processButton = nullptr, *formatButton = nullptr,
                *reloadButton = nullptr, *undoButton = nullptr, *redoButton = nullptr,
                *findButton = nullptr, *replaceButton = nullptr, *cutButton = nullptr,
                *copyButton = nullptr, *pasteButton = nullptr, *deleteButton = nullptr,
                *transposeButton = nullptr, *upButton = nullptr, *downButton = nullptr,
                *chordsButton = nullptr, *settingsButton = nullptr, *wordSheetsButton = nullptr;

    QPlainTextEdit *songEditor = nullptr;
    QStatusBar *songStatusBar = nullptr;
    QLabel *songPanels[4] = {};

    QMenu *songEditorMenu = nullptr;
    QAction *songUndoItem = nullptr, *songRedoItem = nullptr, *songCutItem = nullptr,
            *songCopyItem = nullptr, *songPasteItem = nullptr, *songDeleteItem = nullptr,
            *songSelectAllItem = nullptr;

    QMenu *recentFilesPopup = nullptr;
    QMenu *recentMenu = nullptr;
};

// The Preview tab: its toolbar, the page editor with its pop-up menu and
// status bar.
struct PreviewTabWidgets {
    QWidget *previewToolbar = nullptr;
    QToolButton *previewOpenButton = nullptr, *previewNewButton = nullptr, *refreshButton = nullptr,
                *printButton = nullptr, *printPreviewButton = nullptr, *previewSaveButton = nullptr,
                *previewSaveAsButton = nullptr, *previewUndoButton = nullptr,
                *previewRedoButton = nullptr, *previewCutButton = nullptr, *previewCopyButton = nullptr,
                *previewPasteButton = nullptr, *previewDeleteButton = nullptr, *fontColorButton = nullptr,
                *backColorButton = nullptr, *growButton = nullptr, *shrinkButton = nullptr,
                *fontButton = nullptr, *boldButton = nullptr, *italicButton = nullptr,
                *underlineButton = nullptr, *alignLeftButton = nullptr, *alignCenterButton = nullptr,
                *alignRightButton = nullptr, *previewChordsButton = nullptr,
                *previewSettingsButton = nullptr, *fakebookButton = nullptr;

    // Shows the Preview document (previewDoc()).
    QTextEdit *previewEditor = nullptr;
    QStatusBar *previewStatusBar = nullptr;
    QLabel *previewPanels[3] = {};

    QMenu *previewEditorMenu = nullptr;
    QAction *previewUndoItem = nullptr, *previewRedoItem = nullptr, *previewCutItem = nullptr,
            *previewCopyItem = nullptr, *previewPasteItem = nullptr, *previewDeleteItem = nullptr,
            *previewSelectAllItem = nullptr;
};

// The menu bar's commands.
struct MainMenuActions {
    QAction *openAction = nullptr, *openChordProAction = nullptr, *openProAction = nullptr,
            *newAction = nullptr, *saveAction = nullptr, *saveAsAction = nullptr,
            *printPreviewAction = nullptr, *printAction = nullptr, *twoColumnPrintAction = nullptr,
            *exitAction = nullptr;
    QAction *undoAction = nullptr, *redoAction = nullptr, *cutAction = nullptr, *copyAction = nullptr,
            *pasteAction = nullptr, *deleteAction = nullptr, *selectAllAction = nullptr;
    QAction *formatAction = nullptr, *unformatAction = nullptr, *wordWrapAction = nullptr;
    QAction *chordNamesAction = nullptr, *tagsAction = nullptr, *chordVariationsAction = nullptr,
            *pageBreakAction = nullptr, *noPageBreakAction = nullptr;
    QAction *findAction = nullptr, *findNextAction = nullptr, *replaceAction = nullptr;
    QAction *settingsAction = nullptr, *chordEditorAction = nullptr, *wordSheetsAction = nullptr,
            *fakeBookAction = nullptr, *stylesAction = nullptr;
    QAction *helpContentsAction = nullptr, *howToAction = nullptr, *quickStartAction = nullptr,
            *contactAction = nullptr, *upgradeAction = nullptr;
};

// Every widget of the main window.
struct MainWindowUi : MainTabs, SongTabWidgets, PreviewTabWidgets, MainMenuActions {};

}  // namespace tavrel::app
