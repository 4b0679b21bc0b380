#pragma once

#include "app/common/SettingsBinding.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/MainSongEditor.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PreviewTools.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongActions.h"
#include "songtext/SongModel.h"

#include <cstdio>
#include <cstdlib>

namespace tavrel::app {

// The main window's widgets, for the tests and benchmarks that drive the
// window as a user does: they click its buttons, type into its editors and
// read its panels. The program itself hands each part of the window only the
// widgets that part wires.
inline const MainWindowUi &widgetsOf(const MainWindow &main) { return main.m_ui; }

// The settings store the window reads and writes.
inline SettingsBinding &settingsOf(const MainWindow &main) { return *main.m_settingsStore; }

// The parts made beside the window, each one of its children: the program
// joins them as it makes them and keeps them itself; the tests find them.
template <class Part> Part &partOf(const MainWindow &main) {
    Part *part = main.findChild<Part *>(QString(), Qt::FindDirectChildrenOnly);
    if (!part) {
        std::fprintf(stderr, "the main window has no %s\n", Part::staticMetaObject.className());
        std::abort();
    }
    return *part;
}
inline SongActions &songsOf(const MainWindow &main) { return partOf<SongActions>(main); }
inline ProcessActions &processOf(const MainWindow &main) { return partOf<ProcessActions>(main); }
inline PrintActions &printingOf(const MainWindow &main) { return partOf<PrintActions>(main); }
inline PreviewDocumentFile &previewFileOf(const MainWindow &main) { return partOf<PreviewDocumentFile>(main); }
inline PreviewTools &previewToolsOf(const MainWindow &main) { return partOf<PreviewTools>(main); }
inline MainCommands &commandsOf(const MainWindow &main) { return partOf<MainCommands>(main); }
inline MainSongEditor &songEditorOf(const MainWindow &main) { return partOf<MainSongEditor>(main); }
inline MainPreviewPage &previewPageOf(const MainWindow &main) { return partOf<MainPreviewPage>(main); }
// The song the Editor tab shows.
inline songtext::SongModel &songModelOf(const MainWindow &main) { return partOf<songtext::SongModel>(main); }

}  // namespace tavrel::app
