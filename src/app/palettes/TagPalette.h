#pragma once

#include "app/common/ToolWindow.h"

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tavrel::app {

class SongEditor;
class ChordNamePalette;
struct TagTemplate;

// The tag palette: section labels, block pairs and the other templates of the
// song notation, put into the song at the caret. Place read on every show;
// only the main window's close writes it.
class TagPalette : public ToolWindow {
    Q_OBJECT
public:
    TagPalette(SettingsBinding &ini, platform::Dialogs &dialogs, QWidget *parent = nullptr);

    // Collaborators, handed over by the program; null when missing.
    void setSongEditor(SongEditor *song) { m_song = song; }
    void setChordNamePalette(ChordNamePalette *names);

    // True after a mouse button went down on the tag list, until one goes
    // down on the chord-name palette's list.
    bool tagListPressed = false;

    struct Ui {
        QWidget *panel = nullptr;
        QListWidget *tagList = nullptr;
        QPushButton *insertButton = nullptr;
        QPushButton *closeButton = nullptr;
    };
    const Ui &ui() const { return m_ui; }

    void insertTag();
    // Puts the template in for the editor's view (`formatted`) and gives the
    // editor the keys.
    static void putTemplate(bool formatted, QPlainTextEdit *editor, const TagTemplate &t);
    void noteTagListPressed();
    void closePalette();
    void focusTagList();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui m_ui;
    SongEditor *m_song = nullptr;
    ChordNamePalette *m_chordNames = nullptr;
};


}  // namespace tavrel::app
