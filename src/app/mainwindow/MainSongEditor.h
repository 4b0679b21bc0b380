#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/common/SongEditor.h"

#include <QObject>

namespace tavrel::app {

class MainWindow;
class ProcessActions;
class SongActions;

// The main window's song editor as the palettes see it.
class MainSongEditor : public QObject, public SongEditor {
    Q_OBJECT
public:
    // Lives as long as main. The song's view is the one `songs` shows; its
    // chords are listed as Process lists them.
    MainSongEditor(MainWindow &main, const SongTabWidgets &songTab, SongActions &songs, ProcessActions &process);

    QPlainTextEdit *textEdit() const override;
    bool takesPaletteText() const override;
    bool isFormatted() const override;
    songtext::FormattedView *formattedView() const override;
    void listSongChords() override;
    QPoint messagePlace() const override;

private:
    MainWindow &m_main;
    const SongTabWidgets &m_songTab;
    SongActions &m_songs;
    ProcessActions &m_process;
};

}  // namespace tavrel::app
