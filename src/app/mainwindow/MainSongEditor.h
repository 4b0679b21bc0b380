#pragma once

#include "app/mainwindow/MainWindowUi.h"
#include "app/common/SongEditor.h"

#include <QObject>

namespace tavrel::app {

class MainWindow;

// The main window's song editor as the palettes see it.
class MainSongEditor : public QObject, public SongEditor {
    Q_OBJECT
public:
    // Lives as long as main.
    MainSongEditor(MainWindow &main, const SongTabWidgets &songTab);

    QPlainTextEdit *textEdit() const override;
    bool takesPaletteText() const override;
    bool isFormatted() const override;
    songtext::FormattedView *formattedView() const override;
    void listSongChords() override;
    QPoint messagePlace() const override;

private:
    MainWindow &m_main;
    const SongTabWidgets &m_songTab;
};

}  // namespace tavrel::app
