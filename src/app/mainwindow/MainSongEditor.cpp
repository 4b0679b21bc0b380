#include "app/mainwindow/MainSongEditor.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongActions.h"

namespace tavrel::app {

MainSongEditor::MainSongEditor(MainWindow &main, const SongTabWidgets &songTab)
    : QObject(&main), m_main(main), m_songTab(songTab) {}

QPlainTextEdit *MainSongEditor::textEdit() const { return m_songTab.songEditor; }

bool MainSongEditor::takesPaletteText() const { return m_main.songTakesPaletteText(); }

bool MainSongEditor::isFormatted() const { return m_main.songs().isFormatted(); }

songtext::FormattedView *MainSongEditor::formattedView() const { return &m_main.songs().formattedView(); }

void MainSongEditor::listSongChords() { m_main.process().listChords(); }

QPoint MainSongEditor::messagePlace() const { return m_main.dialogPos(); }

}  // namespace tavrel::app
