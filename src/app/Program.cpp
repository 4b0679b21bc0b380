#include "Program.h"

#include "app/Provision.h"
#include "app/common/PopupPlacement.h"
#include "app/common/SharedSettings.h"
#include "app/common/ToolWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/MainSongEditor.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PreviewTools.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongActions.h"
#include "app/palettes/PaletteDrop.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/sheets/SetListWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "platform/TerminationSignals.h"
#include "sheet/RtfWriter.h"
#include "songtext/SongModel.h"
#include "app/common/SettingsBinding.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSessionManager>
#include <QTemporaryDir>
#include <cstdio>
#include <type_traits>

namespace tavrel::app {

TavrelApplication::TavrelApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool deliverOrReport(platform::Dialogs *dialogs, const std::function<bool()> &deliver) noexcept {
    QString text;
    try {
        return deliver();
    } catch (...) {
        text = platform::errorText(std::current_exception());
    }
    std::fprintf(stderr, "tavrel: %s\n", text.toLocal8Bit().constData());
    if (dialogs) {
        try {
            dialogs->messageCentred(text, platform::MsgType::Error, platform::mbOK);
        } catch (...) {
        }
    }
    return false;
}

bool TavrelApplication::notify(QObject *receiver, QEvent *event) {
    return deliverOrReport(m_dialogs, [&] { return QApplication::notify(receiver, event); });
}

Program::Program(platform::Dialogs &dialogs) : m_dialogs(dialogs) { nameApplication(); }

void Program::nameApplication() {
    // Unset, Qt titles message boxes and file dialogs with the binary's name.
    // The application's name, not a display name: Qt would append a display
    // name to every window title, so the window manager would show
    // "Tavrel - Song — Tavrel". Our folders do not follow this name.
    QCoreApplication::setApplicationName(QStringLiteral("Tavrel"));
    // Lets the desktop match the windows to the installed menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tavrel"));
}

Program::~Program() {
    try {
        shutdown();
    } catch (...) {
    }
}

void Program::provision() {
    // The store is only asked for its folders here; the main window opens the file.
    settings::SettingsStore paths;
    paths.setProgramName(QStringLiteral("Tavrelpad"));
    paths.setSettingsFileName(QStringLiteral("Settings.ini"));
    const QString dataFolder = paths.appDataFolder();
    QString problem = dataFolderProblem(dataFolder);
    if (problem.isEmpty() && !QDir().mkpath(dataFolder))
        problem = QStringLiteral("the folder %1 could not be made").arg(dataFolder);
    ProvisionResult data;
    if (problem.isEmpty())
        data = provisionDataFolder(shippedRoot(), dataFolder);
    else
        useSessionFolder(dataFolder, problem);
    const ProvisionResult docs = provisionDocuments(paths.documentsFolder());
    // A folder that cannot be written is not a reason to refuse to start;
    // whatever then fails is reported by the step that needs it.
    for (const QString &p : data.failed + docs.failed)
        std::fprintf(stderr, "tavrel: could not create %s\n", qPrintable(p));
    if (problem.isEmpty())
        repairSettings(paths.settingsFilePath());
}

void Program::useSessionFolder(const QString &dataFolder, const QString &problem) {
    // Every window, dialog and write works as usual on a copy of the data
    // that lasts as long as the run: one message now instead of a failed
    // write at every close. The user's own files are taken where they can
    // be read, the shipped ones for the rest.
    auto session = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrel-session-XXXXXX"));
    QString text = QStringLiteral("Tavrel cannot keep its data in %1: %2.").arg(dataFolder, problem);
    const bool ownData = QFileInfo(dataFolder).isDir();
    if (session->isValid()) {
        if (ownData)
            provisionDataFolder(dataFolder, session->path());
        if (provisionDataFolder(shippedRoot(), session->path()).failed.isEmpty()) {
            // The settings read must be whole even when the user's are not.
            repairSettingsFile(shippedRoot() + QStringLiteral("/Settings.ini"),
                               session->path() + QStringLiteral("/Settings.ini"), QDateTime::currentDateTime());
            m_sessionData = std::move(session);
        }
    }
    if (!m_sessionData)
        text += QStringLiteral("\n\nNo settings or chord databases can be read or kept, and saving them will fail.");
    else if (ownData)
        text += QStringLiteral("\n\nThis time it runs with the settings and chord databases found there. Changes to "
                               "the settings, the chord databases, the colours and the places of the windows will "
                               "not be kept when Tavrel closes.");
    else
        text += QStringLiteral("\n\nThis time it runs with its built-in settings, chord databases and styles. "
                               "Changes to the settings, the chord databases, the colours and the places of "
                               "the windows will not be kept when Tavrel closes.");
    std::fprintf(stderr, "tavrel: %s\n", qPrintable(text));
    m_dialogs.messageCentred(text, platform::MsgType::Warning, platform::mbOK);
}

void Program::repairSettings(const QString &settingsPath) {
    const SettingsRepair r =
        repairSettingsFile(shippedRoot() + QStringLiteral("/Settings.ini"), settingsPath, QDateTime::currentDateTime());
    switch (r.outcome) {
    case SettingsRepair::Outcome::Sound:
        if (!r.failure.isEmpty())
            std::fprintf(stderr, "tavrel: missing settings not added: %s\n", qPrintable(r.failure));
        break;
    case SettingsRepair::Outcome::Mended:
        std::fprintf(stderr, "tavrel: settings added from the defaults: %s\n", qPrintable(r.added.join(", ")));
        break;
    case SettingsRepair::Outcome::Replaced:
        m_dialogs.messageCentred(QStringLiteral("The settings file %1 was empty or damaged. It has been kept as %2, "
                                                "and Tavrel starts with its default settings.")
                                     .arg(settingsPath, r.keptCopy),
                                 platform::MsgType::Warning, platform::mbOK);
        break;
    case SettingsRepair::Outcome::Unreadable:
        useSessionSettings(settingsPath, r.failure);
        break;
    case SettingsRepair::Outcome::Failed:
        m_dialogs.messageCentred(QStringLiteral("The settings file %1 is empty or damaged, and could not be "
                                                "replaced by the default settings: %2.")
                                     .arg(settingsPath, r.failure),
                                 platform::MsgType::Warning, platform::mbOK);
        break;
    }
}

void Program::useSessionSettings(const QString &settingsPath, const QString &cause) {
    // Run as a first start would, on the shipped settings, and keep the
    // user's file as it is: every write of the run reaches the copy, so
    // nothing fails and nothing more needs saying. The chord databases,
    // styles and colours are still the user's own, and are kept.
    auto session = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrel-session-XXXXXX"));
    QString text = QStringLiteral("Tavrel cannot read its settings file %1: %2.").arg(settingsPath, cause);
    const QString copy = session->path() + QStringLiteral("/Settings.ini");
    if (session->isValid() && QFile::copy(shippedRoot() + QStringLiteral("/Settings.ini"), copy) &&
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        m_sessionSettings = std::move(session);
        text += QStringLiteral("\n\nThis time it runs with its built-in settings. Changes to the settings and the "
                               "places of the windows will not be kept when Tavrel closes.");
    } else {
        text += QStringLiteral("\n\nNo settings can be read or kept.");
    }
    std::fprintf(stderr, "tavrel: %s\n", qPrintable(text));
    m_dialogs.messageCentred(text, platform::MsgType::Warning, platform::mbOK);
}

QString Program::dataFolder() const { return m_sessionData ? m_sessionData->path() + QLatin1Char('/') : QString(); }

QString Program::settingsFile() const {
    return m_sessionSettings ? m_sessionSettings->path() + QStringLiteral("/Settings.ini") : QString();
}

void Program::guard(const std::function<void()> &body) { platform::runCommand(m_dialogs, nullptr, body); }

std::unique_ptr<SettingsBinding> Program::makeSettingsStore(const QString &dataFolder, const QString &settingsFile) {
    auto store = std::make_unique<SettingsBinding>();
    store->setObjectName(QStringLiteral("IniS1"));
    store->setProgramName(QStringLiteral("Tavrelpad"));
    store->setSettingsFileName(QStringLiteral("Settings.ini"));
    if (!dataFolder.isEmpty())
        store->useDataFolder(dataFolder);
    if (!settingsFile.isEmpty())
        store->useSettingsFile(settingsFile);
    return store;
}

std::unique_ptr<MainWindow> Program::makeMainWindow(platform::Dialogs &dialogs, SettingsBinding &settings,
                                                   MainParts *parts) {
    auto main = std::make_unique<MainWindow>(dialogs, settings);
    main->assemble([&settings, parts](MainWindow &m, const MainWindowUi &ui) {
        // Each part is made after the siblings it is handed.
        MainParts made;
        // The song the editor session edits: made with the editor whose text
        // it holds, a child of the window so it goes with it.
        made.song = new songtext::SongModel(*ui.songEditor->document(), &m);
        made.printing = new PrintActions(m, settings, ui, ui, ui);
        made.previewFile =
            new PreviewDocumentFile(m, settings, [printing = made.printing] { return printing->printedPage(); }, ui);
        made.printing->setDocumentName([file = made.previewFile] { return file->name(); });
        made.songs = new SongActions(m, settings, *made.previewFile, ui, ui, ui, *made.song);
        made.process =
            new ProcessActions(m, settings, *made.songs, *made.previewFile, *made.printing, ui, ui, ui, *made.song);
        made.previewTools =
            new PreviewTools(m, settings, *made.previewFile, made.process->builder().styles(), ui, ui, ui);
        made.commands = new MainCommands(m, ui, settings, *made.songs);
        made.songEditor = new MainSongEditor(m, ui, *made.songs, [process = made.process] { process->listChords(); });
        made.previewPage = new MainPreviewPage(m, *made.previewFile, ui, ui);
        if (parts)
            *parts = made;
        MainWindow::PartHooks hooks;
        hooks.closeQuestion = [songs = made.songs, file = made.previewFile] {
            return songs->maybeSaveSong() && file->maybeSave();
        };
        hooks.restore = [commands = made.commands] { commands->loadRecentFiles(); };
        hooks.release = [commands = made.commands, songs = made.songs] {
            songs->releaseWindowFlags();
            delete commands;
        };
        QObject::connect(&m, &MainWindow::menusUpdated, made.commands, &MainCommands::showEditState);
        return hooks;
    });
    return main;
}

std::unique_ptr<MainWindow> Program::makeMainWindow(platform::Dialogs &dialogs, const QString &dataFolder,
                                                   const QString &settingsFile) {
    std::unique_ptr<SettingsBinding> store = makeSettingsStore(dataFolder, settingsFile);
    std::unique_ptr<MainWindow> main = makeMainWindow(dialogs, *store);
    // The window's last child, so it goes after every part that reads it.
    store.release()->setParent(main.get());
    return main;
}

void Program::createWindows() {
    m_settingsStore = makeSettingsStore(dataFolder(), settingsFile());
    SettingsBinding &ini = *m_settingsStore;
    guard([&] { m_main = makeMainWindow(m_dialogs, ini, &m_parts).release(); });
    if (!m_main) {
        m_parts = MainParts();
        return;
    }
    MainWindow &main = *m_main;
    // What the palettes see of the song; lives as long as the main window.
    MainSongEditor &song = *m_parts.songEditor;
    m_parts.process->usePageOrder(m_pageOrder);
    guard([&] {
        m_chords = new ChordLibraryWindow(ini, m_dialogs);
        joinChordLibrary(main, *m_parts.song, *m_chords);
        joinSongDatabase(main, *m_parts.songs, m_chords);
        joinProcess(*m_parts.process, m_chords);
    });
    guard([&] { m_createDatabase = new CreateDatabaseDialog(ini, m_dialogs); });
    guard([&] { m_editChord = new EditChordDialog(ini, m_dialogs); });
    guard([&] {
        m_settings = new SettingsDialog(ini, m_dialogs, m_pageOrder);
        // The dialog loads the order as it is made; Process then need not.
        if (m_settings->hasLoadedPageOrder())
            m_parts.process->setPageOrderLoaded();
        QObject::connect(m_settings, &SettingsDialog::pageOrderLoaded, m_parts.process,
                         &ProcessActions::setPageOrderLoaded);
    });
    guard([&] {
        m_chordNames = new ChordNamePalette(ini, m_dialogs);
        m_chordNames->setSongEditor(&song);
        m_chordNames->setLibrary(m_chords);
    });
    guard([&] {
        m_tags = new TagPalette(ini, m_dialogs);
        m_tags->setSongEditor(&song);
        m_tags->setChordNamePalette(m_chordNames);
        // The song editor takes drops from the palettes.
        auto *drop = new PaletteDrop(song, m_dialogs, &main);
        drop->setTagPalette(m_tags);
        drop->setChordNamePalette(m_chordNames);
    });
    guard([&] {
        m_styles = new StyleChooser(ini, m_dialogs);
        m_styles->setStyles(&main.styles());
    });
    guard([&] {
        m_preview = new PrintPreviewWindow(ini, m_dialogs);
        m_parts.printing->setPreviewWindow(m_preview);
    });
    guard([&] { m_guitarChord = new AddChordDialog(AddChordDialog::Guitar, ini, m_dialogs); });
    guard([&] { m_ukuleleChord = new AddChordDialog(AddChordDialog::Ukulele, ini, m_dialogs); });
    guard([&] {
        m_chordVariations = new ChordVariationsTool(ini, m_dialogs);
        m_chordVariations->setSongEditor(&song);
        m_chordVariations->setLibrary(m_chords);
    });
    guard([&] {
        m_recentFiles = new RecentFilesEditor(ini, m_dialogs);
        m_recentFiles->setRecentFiles(m_parts.commands->recentFiles(), &main);
    });
    guard([&] {
        m_wordSheets = new WordSheetsWindow(ini, m_dialogs);
        m_wordSheets->setPrintPreview(m_parts.printing);
        // The settings dialog's word-sheet boxes act before OK stores them.
        m_wordSheets->ReadChoices = [this, &ini] {
            return m_settings ? m_settings->wordSheetChoices() : WordSheetsWindow::choicesFromSettings(ini);
        };
    });
    guard([&] {
        m_setList = new SetListWindow(ini, m_dialogs);
        // What the set list sees of the Preview tab; lives as long as the main window.
        m_setList->setPreviewPage(m_parts.previewPage);
        joinSetList(*m_parts.previewFile, *m_setList);
    });
    guard([&] { handOver(); });
}

void Program::handOver() {
    MainWindow &main = *m_main;
    MainWindow::Windows windows;
    windows.tags = m_tags;
    windows.chordNames = m_chordNames;
    windows.chordVariations = m_chordVariations;
    windows.chordLibrary = m_chords;
    windows.settings = m_settings;
    windows.styles = m_styles;
    if (m_styles)
        windows.styleList = m_styles->ui().styleList;
    windows.wordSheets = m_wordSheets;
    windows.setList = m_setList;
    windows.recentFiles = m_recentFiles;
    windows.printPreview = m_preview;
    main.setWindows(windows);
    if (m_chords)
        joinChordDialogs(*m_chords, m_guitarChord, m_ukuleleChord, m_editChord, m_createDatabase);
    // Each add-chord dialog clears the chord the other one added.
    if (m_guitarChord) {
        m_guitarChord->setPartner(m_ukuleleChord);
        m_guitarChord->setHelpCentredOn(&main);
    }
    if (m_ukuleleChord) {
        m_ukuleleChord->setPartner(m_guitarChord);
        m_ukuleleChord->setHelpCentredOn(&main);
    }
    joinSpelling(main, *m_parts.songs, m_chords, m_settings);
    if (m_settings)
        joinSettings(*m_settings, &main, m_tags, m_chordNames);
}

void Program::joinProcess(ProcessActions &process, ChordLibraryWindow *library) {
    process.setChordLibrary(library);
    if (library)
        QObject::connect(&process, &ProcessActions::pageBuilt, library, &ChordLibraryWindow::chooseFirstChord);
}

void Program::joinSongDatabase(MainWindow &main, SongActions &songs, ChordLibraryWindow *library) {
    if (!library)
        return;
    // A song opened with Open switches the library to the database it names;
    // a saved song names the database the library has chosen.
    songtext::SongModel &song = songs.model();
    QObject::connect(&song, &songtext::SongModel::databaseChosen, library,
                     [library, &main](const songtext::SongDatabase &database) {
                         library->setSongMessagePlace(main.dialogPos());
                         library->useSongDatabase(database.name, database.family);
                     });
    song.setDatabaseSource(library);
    // The library may go before the window: Save then names what the song does.
    QObject::connect(library, &QObject::destroyed, &song, [&song] { song.setDatabaseSource(nullptr); });
}

void Program::joinSetList(PreviewDocumentFile &previewFile, SetListWindow &setList) {
    QObject::connect(&setList, &SetListWindow::previewPageStarted, &previewFile,
                     &PreviewDocumentFile::markModified);
}

void Program::joinChordDialogs(ChordLibraryWindow &library, AddChordDialog *guitar, AddChordDialog *ukulele,
                               EditChordDialog *edit, CreateDatabaseDialog *create) {
    ChordLibraryWindow::ChordDialogs dialogs;
    dialogs.guitarAdd = guitar;
    dialogs.ukuleleAdd = ukulele;
    dialogs.edit = edit;
    // The dialogs may go before the library; a gone one opens no more.
    auto opener = [&library](auto *dialog) -> std::function<void(const ButtonEdges &)> {
        if (!dialog)
            return {};
        using Dialog = std::remove_pointer_t<decltype(dialog)>;
        return [&library, d = QPointer<Dialog>(dialog)](const ButtonEdges &button) {
            if (d)
                d->openUnder(library, button);
        };
    };
    dialogs.openGuitarAdd = opener(guitar);
    dialogs.openUkuleleAdd = opener(ukulele);
    dialogs.openEdit = opener(edit);
    dialogs.openCreate = opener(create);
    library.setChordDialogs(std::move(dialogs));
    for (AddChordDialog *add : {guitar, ukulele})
        if (add)
            add->setLibrary(&library);
    if (edit)
        edit->setLibrary(&library);
    if (create)
        create->setLibrary(&library);
}

void Program::joinChordLibrary(MainWindow &main, songtext::SongModel &song, ChordLibraryWindow &library) {
    library.setCapo(song.capoFret());
    QObject::connect(&song, &songtext::SongModel::capoChanged, &library, &ChordLibraryWindow::setCapo);
    library.setPreviewShowing(main.previewShowing());
    QObject::connect(&main, &MainWindow::previewShowingChanged, &library, &ChordLibraryWindow::setPreviewShowing);
    // The library writes the header's database label, through the song.
    song.setDatabaseLabel(library.databaseLabel());
    QObject::connect(&library, &ChordLibraryWindow::databaseLabelChanged, &song,
                     &songtext::SongModel::setDatabaseLabel);
}

void Program::joinSpelling(MainWindow &main, SongActions &songs, ChordLibraryWindow *library,
                           SettingsDialog *settings) {
    const auto spell = [&songs](songtext::Spelling spelling) { songs.chordTransposer().setSpelling(spelling); };
    // The main window as context: the connections end with it.
    if (library)
        QObject::connect(library, &ChordLibraryWindow::spellingChosen, &main, spell);
    if (!settings)
        return;
    SharedSettings &shared = settings->settingsStore().shared();
    if (library)
        QObject::connect(&shared, &SharedSettings::transposeSpellingChanged, library, &ChordLibraryWindow::readSpelling);
    QObject::connect(&shared, &SharedSettings::transposeSpellingChanged, &main, spell);
}

void Program::joinSettings(SettingsDialog &settings, MainWindow *main, TagPalette *tags, ChordNamePalette *chordNames) {
    SharedSettings &shared = settings.settingsStore().shared();
    if (tags || chordNames) {
        QObject::connect(&shared, &SharedSettings::stayOnTopChanged, &settings,
                         [t = QPointer<TagPalette>(tags), c = QPointer<ChordNamePalette>(chordNames)](bool onTop) {
                             setStayOnTop(t, onTop);
                             setStayOnTop(c, onTop);
                         });
    }
    if (main)
        QObject::connect(&shared, &SharedSettings::editorFontChanged, main, &MainWindow::applySettingsEditorFont);
}

QWidget *Program::mainFrame() const { return m_main; }

void Program::quitWhenMainCloses(QCoreApplication &app) const {
    if (m_main)
        QObject::connect(m_main, &MainWindow::closed, &app, &QCoreApplication::quit);
}

void Program::showMain() {
    if (!m_main)
        return;
    m_main->show();
    // Showing posts the layouts' work one level at a time (a page, then the
    // tab control, then the client area), and the tab control repaints
    // itself whole for each request it gets. Left to the event loop, part of
    // it lands after the first paint and the window is painted twice; done
    // now, the first paint is the final one. Each round delivers what the
    // one before posted; a few cover the window's depth.
    for (int round = 0; round < kLayoutRounds; ++round)
        QCoreApplication::sendPostedEvents();
}

namespace {
template <class T> void destroy(T *&window) {
    delete window;
    window = nullptr;
}
}  // namespace

namespace {
// Qt answers the application's Quit (a session's end, a platform's request)
// by closing every window in no set order, each closing storing as it goes:
// the program takes the Quit and ends in its own order instead.
class DesktopQuit : public QObject {
public:
    DesktopQuit(QObject *parent, std::function<void()> end) : QObject(parent), m_end(std::move(end)) {}
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Quit && watched == QCoreApplication::instance()) {
            m_end();
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_end;
};
}  // namespace

void Program::joinDesktop(QGuiApplication &app) {
    if (!m_main)
        return;
    app.installEventFilter(new DesktopQuit(m_main, [this] { endForDesktop(); }));
    auto *signals = new platform::TerminationSignals(m_main);
    QObject::connect(signals, &platform::TerminationSignals::received, m_main, [this](int) { endForDesktop(); });
#ifndef QT_NO_SESSIONMANAGER
    // Logging out may end the program without another word.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, m_main, [this](QSessionManager &manager) {
        // Unsaved work is asked about when the session lets us; a Cancel
        // calls the logout off rather than losing the song.
        const bool mayAsk = manager.allowsInteraction();
        const bool keepGoing = storeForSessionEnd(mayAsk);
        if (mayAsk)
            manager.release();
        if (!keepGoing)
            manager.cancel();
    });
#endif
}

void Program::endForDesktop() {
    if (m_main && !m_main->hasClosed())
        m_main->writeOnClose();
    QCoreApplication::exit(0);
}

bool Program::storeForSessionEnd(bool mayAsk) {
    if (!m_main || m_shutDown)
        return true;
    if (mayAsk && !m_main->maybeClose())
        return false;
    m_main->writeOnClose();
    return true;
}

void Program::shutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_main)
        m_main->writeOnExit();
    destroy(m_setList);
    destroy(m_wordSheets);
    destroy(m_recentFiles);
    destroy(m_chordVariations);
    destroy(m_ukuleleChord);
    destroy(m_guitarChord);
    destroy(m_preview);
    destroy(m_styles);
    destroy(m_tags);
    destroy(m_chordNames);
    destroy(m_settings);
    destroy(m_editChord);
    destroy(m_createDatabase);
    destroy(m_chords);
    m_parts = MainParts();
    destroy(m_main);
}

}  // namespace tavrel::app
