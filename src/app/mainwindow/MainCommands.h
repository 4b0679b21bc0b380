#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "songtext/CommandMessages.h"
#include <QObject>
#include <QString>
#include <functional>

class QPlainTextEdit;
class QUrl;
class QTextEdit;
class QWidget;

namespace tavrel::platform {
class UrlOpener;
enum class MsgType;
}

namespace tavrel::app {

class MainWindow;
class FindDialog;
class SettingsBinding;
class SongActions;
class ReplaceDialog;
class SongUndoQueue;
class RecentFilesMenu;

// The main window's own commands: the edit and clipboard commands on both
// tabs, undo and redo, find, find next and replace in the song editor, Word
// Wrap, the commands that show the other windows, the help and web links,
// Exit, and the recent-files menu. It owns the undo queue, the recent-files
// list and the two search dialogs of the window and wires every button,
// menu item and pop-up item they serve; each slot runs through
// platform::runCommand, so a failure is shown and the program goes on.
// Built after the song commands: a song they open or save joins the
// recent-files list, and a history they start afresh empties the undo queue.
class MainCommands : public QObject {
    Q_OBJECT
public:
    // Texts the commands show.
    // Find, Find Next, Replace on the Preview tab; Fake Book on the Editor tab.
    static inline const QString &NotOnPreviewTab = songtext::CommandMessages::NotOnPreviewTab;
    static inline const QString &NotOnEditorTab = songtext::CommandMessages::NotOnEditorTab;
    static const QString NothingToFind;
    static const QString NothingToReplace;
    static const QString NoSearchText;     // Replace with an empty search text
    static QString finishedSearching(const QString &what);

    // Where the help and web links lead.
    static const QString HelpFile;         // under the data folder
    static const QString QuickStartFile;   // under the documents folder
    static const QString HowToAddress;
    static const QString UpgradeAddress;
    static const QString ContactAddress;
    // What the user is told when a help file or address cannot be shown.
    static QString helpFileMissing(const QString &path);
    static QString noViewerFor(const QUrl &url);

    // Built after the song's commands, `songs`, whose songs join the
    // recent-files list and whose loads empty the undo queue.
    MainCommands(MainWindow &main, const MainWindowUi &ui, SettingsBinding &settings, SongActions &songs);
    // Takes the undo queue and the recent-files list with it; the main
    // window deletes the commands before its editor and buttons go.
    ~MainCommands() override;

    // The song editor's undo queue, the recent-files list of the Open
    // button's menu, and the Find and Replace dialogs.
    SongUndoQueue *songUndo() const { return m_songUndo; }
    RecentFilesMenu *recentFiles() const { return m_recentFiles; }
    FindDialog *findDialog() const { return m_findDialog; }
    ReplaceDialog *replaceDialog() const { return m_replaceDialog; }

    // The opener of the help file and the web and mail links.
    platform::UrlOpener &urlOpener() const { return *m_opener; }
    void setUrlOpener(platform::UrlOpener &opener) { m_opener = &opener; }
    // How Exit ends the program; by default it leaves the event loop at once,
    // without the close question.
    std::function<void()> exitApplication;

    // ---- handlers -----------------------------------------------------------
    void paste();
    void copy();
    void cut();
    void deleteSelection();
    void selectAll();
    void undo();
    void redo();

    void find();
    void findNext();
    void findFromDialog();
    void replace();
    void findForReplace();
    void replaceFromDialog(bool all);
    // Where a replace in the selection starts: the selection's start when
    // the Replace dialog opened.
    int replaceStart() const { return m_replaceStart; }

    void songSelectionChanged();
    void songUndoStateChanged(QObject *sender, bool isEnabled);
    void songRedoStateChanged(QObject *sender, bool isEnabled);

    // Undo and Redo are offered exactly when they would change something:
    // each tab's toolbar and pop-up menu for that tab's document, the Edit
    // menu for the tab showing. The Edit menu's Cut, Copy and Delete offer
    // what the pop-up menu of the tab showing offers.
    void showEditState();
    bool songCanUndo() const;
    bool songCanRedo() const;

    void showSettings();
    void showChordLibrary();
    void showWordSheets();
    void showFakebook();
    void showChordNames();
    void showTags();
    void showChordVariations();
    void showStyles();

    void toggleWordWrap();
    void exitProgram();
    void showHelpContents();
    void showHowTo();
    void showQuickStart();
    void writeToContact();
    void showUpgrade();

    void openRecent(QObject *sender, const QString &fileName);
    // Opens a song picked from the recent-files list (full path); a failure
    // is shown and the program goes on.
    void openRecentFile(const QString &path);
    // Reads the recent-files list, as the window restores itself from the
    // settings.
    void loadRecentFiles();

private:
    void wire();
    template <class F> void run(F &&body);
    bool onPreviewTab() const;
    bool songEditorEmpty() const;
    void clearFocus();
    void clipboardCommand(void (QTextEdit::*onPreview)(), void (QPlainTextEdit::*onEditor)());
    void openHelp(const QString &path);
    void openAddress(const QUrl &url);
    void focusSongEditor();
    void tell(const QString &text, platform::MsgType type);
    void showWindow(QWidget *window);
    void selectInEditor(int start, int length);

    MainWindow &m_main;
    const MainWindowUi &m_ui;
    SettingsBinding &m_settings;
    SongActions &m_songs;
    platform::UrlOpener *m_opener;
    FindDialog *m_findDialog = nullptr;
    ReplaceDialog *m_replaceDialog = nullptr;
    SongUndoQueue *m_songUndo = nullptr;
    RecentFilesMenu *m_recentFiles = nullptr;
    int m_replaceStart = 0;
};

}  // namespace tavrel::app
