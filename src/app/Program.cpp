#include "Program.h"

#include "app/Provision.h"
#include "app/PaletteDrop.h"
#include "app/frmChordVars.h"
#include "app/frmChords.h"
#include "app/frmCrdNames.h"
#include "app/frmDBCreate.h"
#include "app/frmEditCrds.h"
#include "app/frmGChord.h"
#include "app/frmLyrics.h"
#include "app/frmMain.h"
#include "app/frmPreviewPrint.h"
#include "app/frmRegEdit.h"
#include "app/frmSettings.h"
#include "app/frmStyle.h"
#include "app/frmTags.h"
#include "app/frmUChord.h"
#include "app/frmWords.h"
#include "platform/Command.h"
#include "platform/Dialogs.h"
#include "settings/Inisave.h"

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
    settings::TIniSave paths;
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
    guard("Main", [&] { Main = new TMain(m_dialogs); });
    if (!Main)
        return;
    settings::TIniSave &ini = *Main->IniS1;
    guard("Chords", [&] {
        Chords = new TChords(ini, m_dialogs);
        // A song opened with Open switches the library to the database it names;
        // a saved song names the database the library has chosen.
        Main->songDatabaseChosen = [](const QString &db, const QString &inst) {
            if (Chords)
                Chords->InfoFromMain(db, inst);
        };
        Main->chordLibraryDatabase = [] { return Chords ? Chords->songDatabaseItem() : QString(); };
        Main->chordLibraryFamily = [] { return Chords ? Chords->songFamily() : QString(); };
    });
    guard("DBCreate", [&] { DBCreate = new TDBCreate(ini, m_dialogs); });
    guard("EditChords", [&] { EditChords = new TEditChords(ini, m_dialogs); });
    guard("Settings", [&] { Settings = new TSettings(ini, m_dialogs); });
    guard("CrdNames", [&] { CrdNames = new TCrdNames(ini, m_dialogs); });
    guard("Tags", [&] {
        Tags = new TTags(ini, m_dialogs);
        new PaletteDrop(*Main);  // the song editor takes drops from the palettes
    });
    guard("StyleSelect", [&] { StyleSelect = new TStyleSelect(ini, m_dialogs); });
    guard("PreviewPrint", [&] { PreviewPrint = new TPreviewPrint(ini, m_dialogs); });
    guard("GChord", [&] { GChord = new TGChord(ini, m_dialogs); });
    guard("UChord", [&] { UChord = new TUChord(ini, m_dialogs); });
    guard("ChordVars", [&] { ChordVars = new TChordVars(ini, m_dialogs); });
    guard("EditReg", [&] { EditReg = new TEditReg(ini, m_dialogs); });
    guard("Words", [&] {
        Words = new TWords(ini, m_dialogs);
        // The settings dialog's word-sheet boxes act before OK stores them.
        Words->ReadChoices = [&ini] {
            return Settings ? Settings->wordSheetChoices() : TWords::choicesFromSettings(ini);
        };
    });
    guard("Lyrics", [&] { Lyrics = new TLyrics(ini, m_dialogs); });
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
