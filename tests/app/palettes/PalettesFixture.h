#pragma once

#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainSongEditor.h"

#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/PaletteDrop.h"
#include "app/palettes/TagPalette.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <memory>

namespace tavrel::test {

// The tag and chord-name palettes and the song editor's drop side, over a
// real main window and chord library.
class PalettesFixture : public ChordLibraryWindowTest {
protected:
    std::unique_ptr<app::ChordNamePalette> names;
    std::unique_ptr<app::TagPalette> tags;
    app::PaletteDrop *drop = nullptr;
    app::MainSongEditor *song = nullptr;  // owned by the main window

    // Joins the palettes and the drop side to the main window and the
    // library as the program joins them.
    void joinPalettes() {
        names = std::make_unique<app::ChordNamePalette>(settingsOf(*main), dialogs);
        tags = std::make_unique<app::TagPalette>(settingsOf(*main), dialogs);
        song = &songEditorOf(*main);
        names->setSongEditor(song);
        tags->setSongEditor(song);
        names->setLibrary(chords.get());
        tags->setChordNamePalette(names.get());
        drop = new app::PaletteDrop(*song, dialogs, main.get());
        drop->setTagPalette(tags.get());
        drop->setChordNamePalette(names.get());
    }

    void TearDown() override {
        tags.reset();
        names.reset();
        ChordLibraryWindowTest::TearDown();
    }

    QPlainTextEdit &editor() { return *widgetsOf(*main).songEditor; }
    int caret() { return editor().textCursor().position(); }

    // The song editor's text, the caret at `at` (selecting to `selectTo`).
    void setText(const QString &t, int at, int selectTo = -1) {
        editor().setPlainText(t);
        QTextCursor c = editor().textCursor();
        c.setPosition(at);
        if (selectTo >= 0)
            c.setPosition(selectTo, QTextCursor::KeepAnchor);
        editor().setTextCursor(c);
    }

    // Viewport point over a character of the song editor.
    QPoint pointAt(int position) {
        QTextCursor c(editor().document());
        c.setPosition(position);
        const QRect r = editor().cursorRect(c);
        return QPoint(r.left() + 1, r.center().y());
    }
};

}  // namespace tavrel::test
