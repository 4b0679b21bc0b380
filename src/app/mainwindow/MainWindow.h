#pragma once

#include "app/mainwindow/StyleManager.h"
#include "app/common/SettingsBinding.h"
#include "app/mainwindow/FlagScope.h"
#include "app/mainwindow/MainWindowUi.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace tavrel::platform {
class Dialogs;
}
namespace tavrel::sheet {
class RichDoc;
}

namespace tavrel::app {
class MainCommands;
class MainSongEditor;
class MainPreviewPage;
}  // namespace tavrel::app

namespace tavrel::app {

class PrintActions;
class SongActions;
class ProcessActions;
class PreviewDocumentFile;

// The main window: the song header, the Editor and Preview tabs, the menus.
// Its commands are wired by the parts of the program that own them, each
// handed the widgets it wires when the window makes it; this class is the
// frame, its life cycle, the song editor's bookkeeping and the few
// operations everyone calls.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Design size of the window's client area and its smallest size.
    // The mark both tabs' status bars show while their document is modified.
    static inline const QString ModifiedMark = QStringLiteral("File has been modified");

    static constexpr int kDesignWidth = 1062;
    static constexpr int kDesignHeight = 645;
    static constexpr int kTabWidth = 816;

    // Builds the frame only; assemble() completes the window.
    explicit MainWindow(platform::Dialogs &dialogs, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The parts that own the window's commands, made in this order (each
    // may reach the ones before it through the window), each handed the
    // window's widgets to take the slices it wires. The program knows them;
    // the window only holds them.
    struct PartMakers {
        std::function<SongActions *(MainWindow &, const MainWindowUi &)> songs;
        std::function<ProcessActions *(MainWindow &, const MainWindowUi &)> process;
        std::function<PrintActions *(MainWindow &, const MainWindowUi &)> printing;
        // The Preview tools; hands back the Preview document file they keep.
        std::function<PreviewDocumentFile *(MainWindow &, const MainWindowUi &)> preview;
        std::function<MainCommands *(MainWindow &, const MainWindowUi &)> commands;
        // What the palettes see of the song editor, and the set list of the
        // Preview tab.
        std::function<MainSongEditor *(MainWindow &, const MainWindowUi &)> songEditor;
        std::function<MainPreviewPage *(MainWindow &, const MainWindowUi &)> previewPage;
    };
    // Makes the parts, then restores the window from the settings.
    void assemble(const PartMakers &make);
    // The window's widgets, for the parts it hands them to as it makes them;
    // tests reach them through widgetsOf().
    using Ui = MainWindowUi;

    platform::Dialogs &dialogs() const { return m_dialogs; }
    StyleManager &styles() { return m_styles; }

    // ---- life cycle ---------------------------------------------------------
    // What showing the window restores (message place, geometry, the style
    // chooser's list, the palettes); every step is guarded, so one that
    // fails is reported and the rest still happens.
    void restoreOnShow();
    // The close question: the song's save question, then the Preview
    // document's. False keeps the window open: silently after the user's
    // Cancel, with a message after an error.
    bool maybeClose();
    // What every way out of the program stores, in one write: which palettes
    // are showing and where the main window and every open window stand.
    void writeOnClose();
    // The writes of the program's end; reports a failure unless the close
    // already did. Runs at most once (the destructor runs it silently if the
    // program did not).
    void writeOnExit();
    // The user closed the window (its close question said yes); the closing
    // writes are done.
    bool hasClosed() const { return m_hasClosed; }

    void placeMessages();
    void showPalettes();
    void refreshSongEditorFont();
    static bool deleteFile(const QString &delFileName);
    static void setCaretPos(QWidget *Edit, int LinePos, int CharPos);
    static int charFromPos(QPlainTextEdit *Edit, int X, int Y);
    void updateMenus();

    // ---- the song ---------------------------------------------------------------
    // The song editor's change event: line count, modified mark, Undo.
    void songEditorChanged();
    // The modified mark in the Editor tab's status bar.
    void showSongModified(bool Value);
    // Opens a song picked from the recent-files list (full path).
    void openRecentFile(const QString &path);
    // Open, Save, Format, transposition and the rest of the song's commands.
    SongActions &songs() const { return *m_songs; }
    // Process and Refresh: the printable page of the song on the Preview tab.
    ProcessActions &process() const { return *m_process; }
    // Print, Print Preview, Print two column, and the printer they use.
    PrintActions &printing() const { return *m_printing; }
    // The Preview document as a file: its name, Save and Save As.
    PreviewDocumentFile &previewFile() const { return *m_previewFile; }
    // The song editor as the palettes see it.
    MainSongEditor &songEditor() const { return *m_songEditor; }
    // The Preview tab as the set list sees it.
    MainPreviewPage &previewPage() const { return *m_previewPage; }

    // The other windows the main window opens, places and saves the places
    // of; handed over by the program once they are made. Any may be missing.
    // Only their widget side is needed here, so the main window knows none
    // of their classes.
    struct Windows {
        QPointer<QWidget> tags;
        QPointer<QWidget> chordNames;
        QPointer<QWidget> chordVariations;
        QPointer<QWidget> chordLibrary;
        QPointer<QWidget> settings;
        QPointer<QWidget> styles;
        // The style chooser's list, filled with the loaded styles on show.
        QPointer<QComboBox> styleList;
        QPointer<QWidget> wordSheets;
        QPointer<QWidget> setList;
        QPointer<QWidget> recentFiles;
        QPointer<QWidget> printPreview;
    };
    void setWindows(const Windows &windows) { m_windows = windows; }
    const Windows &windows() const { return m_windows; }

    // What the chord library follows: whether the Preview tab is showing.
    bool previewShowing() const;

    // The song editor's font as the settings dialog stores it (a family
    // that names no font is applied as it stands, unlike at start-up).
    void applySettingsEditorFont();

    // The settings file the window and its parts read and write.
    SettingsBinding &settingsStore() const { return *m_settingsStore; }
    // Edit, search, the other windows, help and Exit, with the song's undo
    // queue, the recent-files list and the search dialogs they use.
    MainCommands &commands() const { return *m_commands; }

    // Whether the palettes may put text into the song: its tab is showing and
    // it is not read-only (a song being transposed takes nothing; Done puts
    // its chord lines back by what they hold).
    bool songTakesPaletteText() const;

    // The Preview document: the document with its style table, owned by this
    // window and living as long as it; everything that writes the Preview
    // goes through it.
    sheet::RichDoc &previewDoc() const { return *m_previewDoc; }

    // ---- the song editor's bookkeeping ---------------------------------------
    // Set while the program changes the song (a load, a conversion, a font):
    // its changes mark nothing modified.
    bool suppressModified() const { return m_suppressModified; }
    void setSuppressModified(bool on) { m_suppressModified = on; }
    // Set while the program rewrites the song's text: the Undo and Redo
    // buttons do not follow the undo queue meanwhile.
    bool updating() const { return m_updating; }
    // Either flag for a scope, put back as it was on every way out.
    [[nodiscard]] FlagScope suppressModifiedScope(bool on = true) { return FlagScope(m_suppressModified, on); }
    [[nodiscard]] FlagScope updatingScope() { return FlagScope(m_updating, true); }
    // The clipboard commands follow the selection and the clipboard
    // (updateMenus()) only while the menus are enabled; dirty once the song
    // has changed, so a selection change updates them.
    bool menusEnabled() const { return m_menusEnabled; }
    void setMenusEnabled(bool on) { m_menusEnabled = on; }
    bool menusDirty() const { return m_menusDirty; }
    void setMenusDirty(bool on) { m_menusDirty = on; }

    // Where message boxes of the main window's commands stand: a third into
    // the window, as placeMessages() last found it.
    QPoint dialogPos() const { return m_dialogPos; }
    // The style the settings name (the built-in one when they name none).
    const QString &styleName() const { return m_styleName; }
    // The styles found in the styles folder, as the style chooser lists them.
    const QStringList &knownStyles() const { return m_knownStyles; }

    // For tests and benchmarks, which drive the window's widgets as a user
    // does; defined with them, never in the program.
    friend const MainWindowUi &widgetsOf(const MainWindow &main);

Q_SIGNALS:
    // The close question said yes and the closing writes are done.
    void closed();
    // The Preview tab was shown or left.
    void previewShowingChanged(bool showing);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Creation step, run by assemble(): guarded like restoreOnShow().
    void restoreOnCreate();
    void placeTabs();
    // Left edge of the tab control for a client area this wide.
    static int tabLeft(int clientWidth) { return (clientWidth - kTabWidth) / 2; }
    void loadStyles();
    void refreshStyleList();
    void loadStyleFile(const QString &FileName);
    void focusTabEditor(int index);
    void buildMenus();
    void buildEditorTab();
    void buildPreviewTab();
    void applyWordWrap();
    void exemptSongEditor();
    void keepPaperLook();
    void restoreGeometry();
    template <class F> void step(F &&body);
    // Kept with the commands, which own the list and the undo queue.
    void loadRecentFiles();
    void deleteCommands();
    void showEditState();
    void reportWriteFailure(const QString &text);

    platform::Dialogs &m_dialogs;
    StyleManager m_styles;
    SettingsBinding *m_settingsStore = nullptr;
    MainCommands *m_commands = nullptr;
    bool m_suppressModified = false;
    bool m_updating = false;
    bool m_menusEnabled = false;
    bool m_menusDirty = false;
    SongActions *m_songs = nullptr;
    ProcessActions *m_process = nullptr;
    PrintActions *m_printing = nullptr;
    PreviewDocumentFile *m_previewFile = nullptr;
    MainSongEditor *m_songEditor = nullptr;
    MainPreviewPage *m_previewPage = nullptr;
    Ui m_ui;
    sheet::RichDoc *m_previewDoc = nullptr;
    QWidget *m_client = nullptr;
    bool m_destroyed = false;
    bool m_closingWritten = false;
    bool m_hasClosed = false;
    bool m_messagesAwaitFrame = false;
    Windows m_windows;
    QPoint m_dialogPos;
    QString m_styleName;
    QString m_stylesFolder;
    QStringList m_knownStyles;
};

}  // namespace tavrel::app
