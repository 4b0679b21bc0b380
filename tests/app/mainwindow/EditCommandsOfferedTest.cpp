#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/SongUndoQueue.h"

#include <QAction>
#include <QMenu>
#include <functional>
#include <ostream>

using namespace tavrel;
using platform::ModalResult;

namespace tavrel::test {

namespace {

// What a set of edit controls offers: Undo, Redo, Cut, Copy, Delete.
struct Offered {
    bool undo = false, redo = false, cut = false, copy = false, del = false;
    bool operator==(const Offered &) const = default;
};

void PrintTo(const Offered &o, std::ostream *os) {
    *os << "{undo " << o.undo << ", redo " << o.redo << ", cut " << o.cut << ", copy " << o.copy << ", delete "
        << o.del << "}";
}

Offered offeredBy(QAction *undo, QAction *redo, QAction *cut, QAction *copy, QAction *del) {
    return {undo->isEnabled(), redo->isEnabled(), cut->isEnabled(), copy->isEnabled(), del->isEnabled()};
}

}  // namespace

// Undo, Redo, Cut, Copy and Delete look available exactly when they would do
// something, and the Edit menu, the pop-up menu and the toolbar of the tab
// showing always agree: through a song's life from a fresh open to New, in
// both views, and on the Preview tab with and without a selection. Each row
// also runs Undo and Redo themselves, so "would change the text" is seen,
// not assumed.
TEST_F(PreviewTest, EditControlsOfferExactlyWhatTheCommandsWouldDo) {
    app::MainWindow &m = window();
    const app::MainWindowUi &ui = widgetsOf(m);
    const QString songPath = TestEnv::writeFile(
        lyricDir + "/Grace.dbt", "{t:Amazing Grace}\r\n{cdb:Chord.dat|6str}\r\n[G]Amazing [C]grace how [D]sweet\r\n");

    auto onTab = [&](int tab) {
        ui.tabs->setCurrentIndex(tab);
        pump();
    };
    auto typeInSong = [&](const QString &text) {
        QTextCursor c = ui.songEditor->textCursor();
        c.movePosition(QTextCursor::End);
        ui.songEditor->setTextCursor(c);
        ui.songEditor->insertPlainText(text);
        pump();
    };
    auto selectInSong = [&](int from, int length) {
        QTextCursor c(ui.songEditor->document());
        c.setPosition(from);
        c.setPosition(from + length, QTextCursor::KeepAnchor);
        ui.songEditor->setTextCursor(c);
        pump();
    };
    auto clickWhileEnabled = [&](QToolButton *button) {
        for (int i = 0; i < 100 && button->isEnabled(); ++i) {
            button->click();
            pump();
        }
    };
    auto answerAndClick = [&](ModalResult answer, QToolButton *button) {
        dialogs.answers.push_back(answer);
        button->click();
        pump();
    };

    struct Step {
        const char *state;
        int tab;  // 0 the Editor tab, 1 the Preview tab
        std::function<void()> act;
        Offered expected;
        size_t questions = 0;  // answered by the script
    };
    const Step steps[] = {
        {"the Preview tab at start", 1, [] {}, {}},
        {"the Editor tab at start", 0, [] {}, {}},
        {"fresh open", 0,
         [&] {
             dialogs.fileAnswers.push_back(songPath);
             ui.openButton->click();
             pump();
         },
         {}},
        {"after typing", 0, [&] { typeInSong("\nla la"); }, {.undo = true}},
        {"song text selected", 0, [&] { selectInSong(0, 3); },
         {.undo = true, .cut = true, .copy = true, .del = true}},
        {"after Undo to the loaded song", 0,
         [&] {
             selectInSong(0, 0);
             clickWhileEnabled(ui.undoButton);
         },
         {.redo = true}},
        {"after Format", 0, [&] { ui.formatButton->click(); }, {}},
        {"typed in the formatted view", 0, [&] { typeInSong("\nmore"); }, {.undo = true}},
        {"after UnFormat", 0, [&] { ui.formatButton->click(); }, {}},
        {"after Reload", 0, [&] { answerAndClick(ModalResult::Yes, ui.reloadButton); }, {}, 1},
        {"after UnFormat of the reloaded song", 0, [&] { ui.formatButton->click(); }, {}},
        {"typed before Process", 0, [&] { typeInSong("\n[G]la"); }, {.undo = true}},
        {"a page just built", 1,
         [&] {
             onTab(0);
             ui.processButton->click();
         },
         {}},
        {"the song after Process", 0, [] {}, {.undo = true}},
        {"typed on the page", 1,
         [&] {
             caretAt(0);
             ui.previewEditor->insertPlainText("x");
         },
         {.undo = true}},
        {"page text selected", 1, [&] { select(0, 3); }, {.undo = true, .cut = true, .copy = true, .del = true}},
        {"page after Undo to the built page", 1,
         [&] {
             caretAt(0);
             clickWhileEnabled(ui.previewUndoButton);
         },
         {.redo = true}},
        {"after New", 0, [&] { answerAndClick(ModalResult::No, ui.newButton); }, {}, 1},
        {"the page after the song's New", 1, [] {}, {.redo = true}},
    };

    auto *editMenu = m.findChild<QMenu *>("Edit1");
    ASSERT_NE(editMenu, nullptr);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.state);
        onTab(s.tab);
        dialogs.messages.clear();
        s.act();
        pump();
        ASSERT_EQ(ui.tabs->currentIndex(), s.tab);
        EXPECT_EQ(dialogs.messages.size(), s.questions) << messageTexts().join('|').toStdString();
        EXPECT_TRUE(dialogs.answers.empty());
        dialogs.answers.clear();

        const bool page = s.tab == 1;
        QWidget *editor = page ? static_cast<QWidget *>(ui.previewEditor) : ui.songEditor;
        QMenu *popup = page ? ui.previewEditorMenu : ui.songEditorMenu;

        // The toolbar of the tab, as it stands.
        const Offered toolbar = page ? Offered{ui.previewUndoButton->isEnabled(), ui.previewRedoButton->isEnabled(),
                                               ui.previewCutButton->isEnabled(), ui.previewCopyButton->isEnabled(),
                                               ui.previewDeleteButton->isEnabled()}
                                     : Offered{ui.undoButton->isEnabled(), ui.redoButton->isEnabled(),
                                               ui.cutButton->isEnabled(), ui.copyButton->isEnabled(),
                                               ui.deleteButton->isEnabled()};
        EXPECT_EQ(toolbar, s.expected) << "toolbar";

        // The Edit menu as it opens.
        editMenu->popup(m.mapToGlobal(QPoint(40, 40)));
        pump();
        EXPECT_EQ(offeredBy(ui.undoAction, ui.redoAction, ui.cutAction, ui.copyAction, ui.deleteAction), s.expected)
            << "Edit menu";
        editMenu->close();
        pump();

        // The editor's pop-up menu as a right click brings it up.
        Q_EMIT editor->customContextMenuRequested(QPoint(5, 5));
        pump();
        EXPECT_TRUE(popup->isVisible());
        const Offered popped =
            page ? offeredBy(ui.previewUndoItem, ui.previewRedoItem, ui.previewCutItem, ui.previewCopyItem,
                             ui.previewDeleteItem)
                 : offeredBy(ui.songUndoItem, ui.songRedoItem, ui.songCutItem, ui.songCopyItem, ui.songDeleteItem);
        EXPECT_EQ(popped, s.expected) << "pop-up menu";
        popup->close();
        pump();

        // What Undo and Redo do: a change exactly when offered, and each
        // taken back by the other so the next row starts where this one was.
        auto text = [&] {
            return page ? ui.previewEditor->toPlainText() : app::SongUndoQueue::editorText(ui.songEditor);
        };
        const QString before = text();
        commandsOf(m).undo();
        EXPECT_EQ(text() != before, s.expected.undo) << "what Undo does";
        if (text() != before)
            commandsOf(m).redo();
        EXPECT_EQ(text(), before);
        commandsOf(m).redo();
        EXPECT_EQ(text() != before, s.expected.redo) << "what Redo does";
        if (text() != before)
            commandsOf(m).undo();
        EXPECT_EQ(text(), before);
        pump();
    }
}

}  // namespace tavrel::test
