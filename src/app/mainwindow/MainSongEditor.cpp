#include "app/mainwindow/MainSongEditor.h"

#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/ProcessActions.h"

namespace tavrel::app {

MainSongEditor::MainSongEditor(MainWindow &main) : QObject(&main), m_main(main) {}

QPlainTextEdit *MainSongEditor::textEdit() const { return m_main.ui().songEditor; }

bool MainSongEditor::takesPaletteText() const { return m_main.songTakesPaletteText(); }

bool MainSongEditor::isFormatted() const { return m_main.isFormatted; }

void MainSongEditor::listSongChords() { m_main.process().listChords(); }

QPoint MainSongEditor::messagePlace() const { return QPoint(m_main.dialogLeft, m_main.dialogTop); }

}  // namespace tavrel::app
