#pragma once

#include "app/mainwindow/StyleManager.h"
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

class SettingsBinding;

// The main window: the song header, the Editor and Preview tabs, the menus.
// Its commands are wired by the parts of the program that own them, made
// beside the window and handed the widgets they wire and the siblings they
// work with; this class is the frame, its life cycle, the song editor's
// bookkeeping and the few operations everyone calls.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Design size of the window's client area and its smallest size.
    // The mark both tabs' status bars show while their document is modified.
    static inline const QString ModifiedMark = QStringLiteral("File has been modified");

    static constexpr int kDesignWidth = 1062;
    static constexpr int kDesignHeight = 645;
    static constexpr int kTabWidth = 816;

    // Builds the frame only; assemble() completes the window. The settings
    // store is the program's and outlives the window.
    MainWindow(platform::Dialogs &dialogs, SettingsBinding &settings, QWidget *parent = nullptr);
    ~MainWindow() override;

    // What the frame asks of the parts made beside it; any may be empty.
    struct PartHooks {
        // The close question's answer: the song's save question, then the
        // Preview document's; false keeps the window open.
        std::function<bool()> closeQuestion;
        // The parts' own step of the window's restore from the settings,
        // taken where the recent-files list always was read.
        std::function<void()> restore;
        // What must go before the window's widgets (the undo queue would
        // report the loss of its editor to buttons already gone).
        std::function<void()> release;
    };
    // The program makes the parts, handing each the window's widgets to take
    // the slices it wires; then the window restores itself from the settings.
    void assemble(const std::function<PartHooks(MainWindow &, const MainWindowUi &)> &makeParts);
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
    static bool deleteFile(const QString &path);
    static void setCaretPos(QWidget *editor, int line, int column);
    static int charFromPos(QPlainTextEdit *editor, int x, int y);
    void updateMenus();

    // ---- the song ---------------------------------------------------------------
    // The song editor's change event: line count, modified mark, Undo.
    void songEditorChanged();
    // The modified mark in the Editor tab's status bar.
    void showSongModified(bool modified);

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
    // Set while the program rewrites the song's text: the Undo and Redo
    // buttons do not follow the undo queue meanwhile.
    bool updating() const { return m_updating; }
    // The clipboard commands follow the selection and the clipboard
    // (updateMenus()) only while the menus are enabled; dirty once the song
    // has changed, so a selection change updates them.
    bool menusEnabled() const { return m_menusEnabled; }
    bool menusDirty() const { return m_menusDirty; }
    // Each flag for a scope, put back as it was on every way out.
    [[nodiscard]] FlagScope suppressModifiedScope(bool on = true) { return FlagScope(m_suppressModified, on); }
    [[nodiscard]] FlagScope updatingScope() { return FlagScope(m_updating, true); }
    [[nodiscard]] FlagScope menusEnabledScope(bool on) { return FlagScope(m_menusEnabled, on); }
    [[nodiscard]] FlagScope menusDirtyScope(bool on) { return FlagScope(m_menusDirty, on); }
    // A song came into the editor: the menus follow it from now on, its
    // selection changes update them, and they show it now.
    void menusFollowSong();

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
    // The settings store the window was handed, for the same tests.
    friend SettingsBinding &settingsOf(const MainWindow &main);

Q_SIGNALS:
    // The close question said yes and the closing writes are done.
    void closed();
    // The Preview tab was shown or left.
    void previewShowingChanged(bool showing);
    // The menus were brought up to date with the selection and the
    // clipboard: the Edit menu follows the tab showing.
    void menusUpdated();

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
    void releaseParts();
    void reportWriteFailure(const QString &text);

    platform::Dialogs &m_dialogs;
    StyleManager m_styles;
    SettingsBinding *m_settingsStore = nullptr;
    PartHooks m_parts;
    bool m_suppressModified = false;
    bool m_updating = false;
    bool m_menusEnabled = false;
    bool m_menusDirty = false;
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
