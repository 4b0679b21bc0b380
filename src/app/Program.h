#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "sheet/PageOrder.h"

namespace tavrel::platform {
class Dialogs;
}
namespace tavrel::songtext {
class SongModel;
}

namespace tavrel::app {

class ChordLibraryWindow;
class ChordNamePalette;
class ChordVariationsTool;
class CreateDatabaseDialog;
class EditChordDialog;
class AddChordDialog;
class MainWindow;
class MainCommands;
class MainPreviewPage;
class MainSongEditor;
class PreviewDocumentFile;
class PreviewTools;
class PrintActions;
class ProcessActions;
class SettingsBinding;
class SongActions;
class PrintPreviewWindow;
class RecentFilesEditor;
class SetListWindow;
class SettingsDialog;
class StyleChooser;
class TagPalette;
class WordSheetsWindow;

// Runs one event delivery; an exception is written to stderr, shown through
// dialogs (when given) and turned into "not handled".
bool deliverOrReport(platform::Dialogs *dialogs, const std::function<bool()> &deliver) noexcept;

// Qt must never see an exception leave an event handler. Commands catch
// their own failures; this is the last net for anything that slips past.
class TavrelApplication : public QApplication {
public:
    TavrelApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
    // Where the last-resort net reports; the real dialogs by default.
    void setDialogs(platform::Dialogs *dialogs) { m_dialogs = dialogs; }

private:
    platform::Dialogs *m_dialogs = nullptr;
};

// Start-up and end of the program: the data folder made ready, the fifteen
// windows created in their fixed order (a window whose creation fails is
// reported and the next one is still made), and the windows torn down with
// the main window's final writes. The only place that knows every window:
// each is handed the others it works with, and the signals between them are
// connected here.
class Program {
public:
    explicit Program(platform::Dialogs &dialogs);
    // The name message boxes, file dialogs and the window manager show, and
    // the desktop entry the windows belong to.
    static void nameApplication();
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Copies what a first start needs into the data and documents folders.
    void provision();
    void createWindows();
    // Shows the main window with its layout settled; the event loop then
    // runs until it closes.
    void showMain();
    // Writes of the program's end and the windows' destruction.
    void shutdown();
    // The desktop's ways of ending the program: a logout (the session
    // manager asks the program to save, then ends it through Qt's Quit),
    // a shutdown or a closed session (SIGTERM, SIGHUP). Each keeps what
    // File > Exit keeps, in one write, and nothing is asked at the end.
    void joinDesktop(QGuiApplication &app);
    // The desktop ends the program: the closing writes, unless a close has
    // made them already, then the event loop ends. No window is closed
    // (closing them one by one would store each as it goes) and nothing is
    // asked: an unsaved song is never written without the user.
    void endForDesktop();
    // The session is ending: what closing the main window stores is stored
    // now, as the program may not be asked again. When the session lets it
    // ask, unsaved work gets the close box's questions first; false when the
    // user cancels, so the session's end is called off.
    bool storeForSessionEnd(bool mayAsk = false);

    // The settings store of the program: its data in `dataFolder` when
    // given, else in the user's data folder; its settings in `settingsFile`
    // when given, else in the data folder's.
    static std::unique_ptr<SettingsBinding> makeSettingsStore(const QString &dataFolder = QString(),
                                                              const QString &settingsFile = QString());
    // The parts the main window's commands live in, made beside the window
    // and joined to each other as they are made. Each is a child of the
    // window and goes with it.
    struct MainParts {
        songtext::SongModel *song = nullptr;
        PrintActions *printing = nullptr;
        PreviewDocumentFile *previewFile = nullptr;
        SongActions *songs = nullptr;
        ProcessActions *process = nullptr;
        PreviewTools *previewTools = nullptr;
        MainCommands *commands = nullptr;
        // What the palettes see of the song editor, and the set list of the
        // Preview tab.
        MainSongEditor *songEditor = nullptr;
        MainPreviewPage *previewPage = nullptr;
    };
    // A main window with its command parts made and its settings restored,
    // reading and writing `settings`, which must outlive it. The parts are
    // handed back in `parts` when asked for.
    static std::unique_ptr<MainWindow> makeMainWindow(platform::Dialogs &dialogs, SettingsBinding &settings,
                                                      MainParts *parts = nullptr);
    // The same with a settings store of its own (makeSettingsStore()), which
    // goes with the window.
    static std::unique_ptr<MainWindow> makeMainWindow(platform::Dialogs &dialogs,
                                                      const QString &dataFolder = QString(),
                                                      const QString &settingsFile = QString());
    // Where this run keeps its data when the user's data folder cannot be
    // used (a copy of the shipped data for the run), else empty.
    QString dataFolder() const;
    // Where this run keeps its settings when the user's settings file cannot
    // be read (a copy of the shipped settings for the run), else empty.
    QString settingsFile() const;

    // The windows, or null when not made (or already gone).
    MainWindow *mainWindow() const { return m_main; }
    // The main window as the desktop sees it: the frame that is shown and
    // pictured, or null.
    QWidget *mainFrame() const;
    // The event loop ends when the main window has closed.
    void quitWhenMainCloses(QCoreApplication &app) const;
    ChordLibraryWindow *chordLibrary() const { return m_chords; }
    CreateDatabaseDialog *createDatabaseDialog() const { return m_createDatabase; }
    EditChordDialog *editChordDialog() const { return m_editChord; }
    SettingsDialog *settingsDialog() const { return m_settings; }
    ChordNamePalette *chordNamePalette() const { return m_chordNames; }
    TagPalette *tagPalette() const { return m_tags; }
    StyleChooser *styleChooser() const { return m_styles; }
    PrintPreviewWindow *printPreview() const { return m_preview; }
    AddChordDialog *guitarChordDialog() const { return m_guitarChord; }
    AddChordDialog *ukuleleChordDialog() const { return m_ukuleleChord; }
    ChordVariationsTool *chordVariations() const { return m_chordVariations; }
    RecentFilesEditor *recentFilesEditor() const { return m_recentFiles; }
    WordSheetsWindow *wordSheets() const { return m_wordSheets; }
    SetListWindow *setList() const { return m_setList; }

    // The transpose spelling, chosen in the chord library or stored through
    // the settings dialog, set on the song's transposer; the library's radio
    // group follows what the dialog stored. Either window may be missing.
    // Process takes its diagrams from the chord library and tells it the
    // song's chords; a new page starts the library's list at its first chord.
    static void joinProcess(ProcessActions &process, ChordLibraryWindow *library);
    // The song's database goes to the chord library on Open, and Save records
    // the database and family the library holds for the song.
    static void joinSongDatabase(MainWindow &main, SongActions &songs, ChordLibraryWindow *library);
    // A set list's new page counts as the Preview document's change.
    static void joinSetList(PreviewDocumentFile &previewFile, SetListWindow &setList);
    static void joinSpelling(MainWindow &main, SongActions &songs, ChordLibraryWindow *library,
                             SettingsDialog *settings);
    // What the chord library takes from the main window: the song's capo,
    // whether the Preview tab shows (a diagram may then be dragged onto it),
    // and the header label it names the song's database in.
    static void joinChordLibrary(MainWindow &main, songtext::SongModel &song, ChordLibraryWindow &library);
    // The dialogs the chord library's buttons open; each works on that
    // library. Any may be missing.
    static void joinChordDialogs(ChordLibraryWindow &library, AddChordDialog *guitar, AddChordDialog *ukulele,
                                 EditChordDialog *edit, CreateDatabaseDialog *create);
    // What the settings dialog applies to the main window and the palettes.
    static void joinSettings(SettingsDialog &settings, MainWindow *main, TagPalette *tags,
                             ChordNamePalette *chordNames);

private:
    static constexpr int kLayoutRounds = 4;

    // Runs one creation step as a command: a step that fails is reported like
    // any failed command and creation goes on, so a window that cannot be made
    // takes no other with it (only a missing main window ends the creation).
    void guard(const std::function<void()> &body);

    void handOver();
    // The user's data folder cannot be used: says why, once, and runs on a
    // copy of the shipped data that ends with the run.
    void useSessionFolder(const QString &dataFolder, const QString &problem);
    // An empty or damaged settings file kept aside and replaced, one with
    // missing keys completed; the first said in a message.
    void repairSettings(const QString &settingsPath);
    // The user's settings file cannot be read: says why, once, and runs on a
    // copy of the shipped settings that ends with the run.
    void useSessionSettings(const QString &settingsPath, const QString &cause);

    platform::Dialogs &m_dialogs;
    bool m_shutDown = false;
    // Made before the windows and gone after them: every window keeps it.
    std::unique_ptr<SettingsBinding> m_settingsStore;
    MainParts m_parts;
    std::unique_ptr<QTemporaryDir> m_sessionData;
    std::unique_ptr<QTemporaryDir> m_sessionSettings;
    // Shared by Process and the settings dialog's order list.
    sheet::PageOrder m_pageOrder;

    MainWindow *m_main = nullptr;
    ChordLibraryWindow *m_chords = nullptr;
    CreateDatabaseDialog *m_createDatabase = nullptr;
    EditChordDialog *m_editChord = nullptr;
    SettingsDialog *m_settings = nullptr;
    ChordNamePalette *m_chordNames = nullptr;
    TagPalette *m_tags = nullptr;
    StyleChooser *m_styles = nullptr;
    PrintPreviewWindow *m_preview = nullptr;
    AddChordDialog *m_guitarChord = nullptr;
    AddChordDialog *m_ukuleleChord = nullptr;
    ChordVariationsTool *m_chordVariations = nullptr;
    RecentFilesEditor *m_recentFiles = nullptr;
    WordSheetsWindow *m_wordSheets = nullptr;
    SetListWindow *m_setList = nullptr;
};

}  // namespace tavrel::app
