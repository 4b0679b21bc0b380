#include "Program.h"

#include "app/Provision.h"
#include "app/palettes/PaletteDrop.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/GuitarChordDialog.h"
#include "app/sheets/SetListWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/chordlibrary/UkuleleChordDialog.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"

#include <QDebug>
#include <cstdio>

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

Program::Program(platform::Dialogs &dialogs) : m_dialogs(dialogs) {
    // Unset, Qt titles message boxes and file dialogs with the binary's name.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavrel"));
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
    const ProvisionResult data = provisionDataFolder(shippedRoot(), paths.PathToAppData());
    const ProvisionResult docs = provisionDocuments(paths.PathToDocs());
    // A folder that cannot be written is not a reason to refuse to start;
    // whatever then fails is reported by the step that needs it.
    for (const QString &p : data.failed + docs.failed)
        std::fprintf(stderr, "tavrel: could not create %s\n", qPrintable(p));
}

void Program::guard(const char *what, const std::function<void()> &body) {
    platform::runCommand(m_dialogs, nullptr, body);
    (void)what;
}

void Program::createWindows() {
    guard("Main", [&] { Main = new MainWindow(m_dialogs); });
    if (!Main)
        return;
    settings::SettingsStore &ini = *Main->settingsStore;
    guard("Chords", [&] {
        Chords = new ChordLibraryWindow(ini, m_dialogs);
        // A song opened with Open switches the library to the database it names;
        // a saved song names the database the library has chosen.
        Main->songDatabaseChosen = [](const QString &db, const QString &inst) {
            if (Chords)
                Chords->InfoFromMain(db, inst);
        };
        Main->chordLibraryDatabase = [] { return Chords ? Chords->songDatabaseItem() : QString(); };
        Main->chordLibraryFamily = [] { return Chords ? Chords->songFamily() : QString(); };
    });
    guard("DBCreate", [&] { DBCreate = new CreateDatabaseDialog(ini, m_dialogs); });
    guard("EditChords", [&] { EditChords = new EditChordDialog(ini, m_dialogs); });
    guard("Settings", [&] { Settings = new SettingsDialog(ini, m_dialogs); });
    guard("CrdNames", [&] { CrdNames = new ChordNamePalette(ini, m_dialogs); });
    guard("Tags", [&] {
        Tags = new TagPalette(ini, m_dialogs);
        new PaletteDrop(*Main);  // the song editor takes drops from the palettes
    });
    guard("StyleSelect", [&] { StyleSelect = new StyleChooser(ini, m_dialogs); });
    guard("PreviewPrint", [&] { PreviewPrint = new PrintPreviewWindow(ini, m_dialogs); });
    guard("GChord", [&] { GChord = new GuitarChordDialog(ini, m_dialogs); });
    guard("UChord", [&] { UChord = new UkuleleChordDialog(ini, m_dialogs); });
    guard("ChordVars", [&] { ChordVars = new ChordVariationsTool(ini, m_dialogs); });
    guard("EditReg", [&] { EditReg = new RecentFilesEditor(ini, m_dialogs); });
    guard("Words", [&] {
        Words = new WordSheetsWindow(ini, m_dialogs);
        // The settings dialog's word-sheet boxes act before OK stores them.
        Words->ReadChoices = [&ini] {
            return Settings ? Settings->wordSheetChoices() : WordSheetsWindow::choicesFromSettings(ini);
        };
    });
    guard("Lyrics", [&] { Lyrics = new SetListWindow(ini, m_dialogs); });
}

void Program::showMain() {
    if (!Main)
        return;
    Main->show();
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

void Program::shutdown() {
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (Main)
        Main->FormDestroy();
    destroy(Lyrics);
    destroy(Words);
    destroy(EditReg);
    destroy(ChordVars);
    destroy(UChord);
    destroy(GChord);
    destroy(PreviewPrint);
    destroy(StyleSelect);
    destroy(Tags);
    destroy(CrdNames);
    destroy(Settings);
    destroy(EditChords);
    destroy(DBCreate);
    destroy(Chords);
    destroy(Main);
}

}  // namespace tavrel::app
