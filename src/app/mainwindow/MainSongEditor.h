#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/common/SongEditor.h"

#include <QObject>
#include <functional>

namespace tavrel::app {

class MainWindow;
class SongActions;

// The main window's song editor as the palettes see it.
class MainSongEditor : public QObject, public SongEditor {
    Q_OBJECT
public:
    // Lives as long as main. The song's view is the one `songs` shows;
    // `listChords` lists its chords as Process does.
    MainSongEditor(MainWindow &main, const SongTabWidgets &songTab, SongActions &songs,
                   std::function<void()> listChords);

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
    std::function<void()> m_listChords;
};

}  // namespace tavrel::app
