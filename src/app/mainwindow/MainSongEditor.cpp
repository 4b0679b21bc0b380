/*
 * Adapts the main window's song editor to the SongEditor interface the palettes use. The text
 * widget comes from the Editor tab and the formatted state and view from the song's commands. The
 * message place and palette-text test come from the window, and chord listing goes through the
 * callback given at construction.
 */
#include "app/mainwindow/MainSongEditor.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/SongActions.h"

namespace tavrel::app {

MainSongEditor::MainSongEditor(MainWindow &main, const SongTabWidgets &songTab, SongActions &songs,
                               std::function<void()> listChords)
    : QObject(&main), m_main(main), m_songTab(songTab), m_songs(songs), m_listChords(std::move(listChords)) {}

QPlainTextEdit *MainSongEditor::textEdit() const { return m_songTab.songEditor; }

bool MainSongEditor::takesPaletteText() const { return m_main.songTakesPaletteText(); }

bool MainSongEditor::isFormatted() const { return m_songs.isFormatted(); }

songtext::FormattedView *MainSongEditor::formattedView() const { return &m_songs.formattedView(); }

void MainSongEditor::listSongChords() {
    // An empty callback makes listing the song's chords do nothing.
    if (m_listChords)
        m_listChords();
}

QPoint MainSongEditor::messagePlace() const { return m_main.dialogPos(); }

}  // namespace tavrel::app
