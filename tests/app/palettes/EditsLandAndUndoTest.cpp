#include "app/palettes/EditsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/SongActions.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/PaletteDrop.h"
#include "app/palettes/TagPalette.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The song editor with everything that puts text into it.
class EditsTest : public EditsFixture {};

// Process reads the song and leaves its history alone; Delete is an edit like
// typing. Each of these edits is taken back by one Undo, byte for byte, with
// or without a Process after it.
TEST_F(EditsTest, OneUndoTakesBackEachEditAlsoAfterAProcess) {
    const QString song = "[Em]Under the [Am]sky\n{c:Verse:}\n[G]last line";
    const struct {
        const char *what;
        std::function<void()> edit;
    } edits[] = {
        {"typing",
         [&] {
             load(song, 9);
             QTest::keyClick(&editor(), Qt::Key_X);
         }},
        {"Edit > Delete of a line",
         [&] {
             load(song, 0, 22);
             widgetsOf(*main).deleteAction->trigger();
         }},
        {"Delete button on a word",
         [&] {
             load(song, 4, 10);
             widgetsOf(*main).deleteButton->setEnabled(true);
             widgetsOf(*main).deleteButton->click();
         }},
        {"chord variations block",
         [&] {
             load(song, 0);
             checkChord("C");
             vars->ui().addButton->click();
         }},
        {"tag drop", [&] {
             load(song, 0);
             dropTag("Chorus Block", 9);
         }},
        {"tag insert", [&] {
             load(song, 30);
             insertTag("Page Break");
         }},
    };
    for (const auto &e : edits) {
        for (const bool process : {false, true}) {
            SCOPED_TRACE(std::string(e.what) + (process ? ", then Process" : ""));
            widgetsOf(*main).tabs->setCurrentIndex(0);
            dialogs.messages.clear();
            e.edit();
            const QString edited = songText();
            ASSERT_NE(str(edited), str(song));
            if (process) {
                // The page of the run before counts as saved.
                previewFileOf(*main).setModified(false);
                widgetsOf(*main).processButton->click();
                pump();
                ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
                ASSERT_EQ(widgetsOf(*main).tabs->currentIndex(), 1);
                EXPECT_EQ(str(songText()), str(edited));  // Process reads the song, it does not change it
                widgetsOf(*main).tabs->setCurrentIndex(0);
            }
            EXPECT_TRUE(commandsOf(*main).songUndo()->canUndo());
            EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
            widgetsOf(*main).undoButton->click();
            EXPECT_EQ(str(songText()), str(song));
            // And Redo brings the edit back.
            widgetsOf(*main).redoAction->trigger();
            EXPECT_EQ(str(songText()), str(edited));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// Chord Variations' Add To Editor puts the block on lines of its own: the
// user's selection stays in the song, and a word the caret stands in is not
// split.
TEST_F(EditsTest, TheChordVariationsBlockKeepsTheSelectionAndNeverSplitsAWord) {
    const QStringList block{"{scv}", "cv:C X 3 2 0 1 0", "{ecv}"};
    const QString song = "[Em]Under the [Am]sky\nnext";
    const struct {
        const char *what;
        QString text;
        int at, selectTo;
        QStringList lines;
    } cases[] = {
        {"the lyric line selected", song, 0, 21, QStringList{"[Em]Under the [Am]sky"} + block + QStringList{"next"}},
        {"the line and its break selected", song, 0, 22, QStringList{"[Em]Under the [Am]sky"} + block + QStringList{"next"}},
        {"selected upwards", song, 21, 0, block + QStringList{"[Em]Under the [Am]sky", "next"}},
        {"caret inside a word", song, 6, -1, QStringList{"[Em]Under the [Am]sky"} + block + QStringList{"next"}},
        {"caret at the start of a line", song, 22, -1, QStringList{"[Em]Under the [Am]sky"} + block + QStringList{"next"}},
        {"caret at the end of the last line", song, 26, -1, QStringList{"[Em]Under the [Am]sky", "next"} + block},
        {"a selection across two lines", "ab cd\nef gh", 3, 8, QStringList{"ab cd", "ef gh"} + block},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        load(c.text, c.at, c.selectTo);
        checkChord("C");
        vars->ui().addButton->click();
        EXPECT_EQ(str(app::MainSongHost::linesOf(&editor())), str(c.lines));
        // The caret ends after the block.
        const QTextCursor after = editor().textCursor();
        EXPECT_FALSE(after.hasSelection());
        EXPECT_TRUE(songText().left(after.position()).endsWith("{ecv}") ||
                    songText().left(after.position()).endsWith("{ecv}\n"));
        // One Undo gives the song back as it was.
        widgetsOf(*main).undoButton->click();
        EXPECT_EQ(str(songText()), str(c.text));
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// In the unformatted view a template dropped or inserted inside a line goes
// on a line of its own at the nearer end of that line: no directive lands
// inside the lyric. "|" is
// the caret before (the drop point) and after.
TEST_F(EditsTest, TagTemplatesGoOnALineOfTheirOwnAtTheNearestLineBoundary) {
    const struct {
        const char *item;
        const char *before;
        const char *after;
    } cases[] = {
        {"Chorus Block", "[Em]Under| the [Am]sky", "{soc}\n|\n{eoc}\n[Em]Under the [Am]sky"},
        {"Chorus Block", "a\n[Em]Under the [Am]s|ky\nb", "a\n[Em]Under the [Am]sky\n{soc}\n|\n{eoc}\nb"},
        {"Verse Block", "x\n|\ny", "x\n{sov}\n|\n{eov}\ny"},
        {"Verse Block", "|la la", "{sov}\n|\n{eov}\nla la"},
        {"Intro", "la l|a", "la la\n{c:Intro:|}"},
        {"Verse", "la| la", "{c:Verse:}|\nla la"},
        {"Page Break", "one tw|o\nthree", "one two\n{c:;line}|\nthree"},
        {"Comment", "la la|", "la la\n{comment:|}"},
        {"Lyric Line", "ab|cd", "{ll:|}\nabcd"},
        {"Chord Line", "|", "{cl:|}"},
    };
    for (const bool byDrop : {false, true}) {
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.item) + " at " + c.before + (byDrop ? ", dropped" : ", Insert Tags"));
            const QString before = QString::fromLatin1(c.before);
            loadMarked(before);
            if (byDrop)
                dropTag(QString::fromLatin1(c.item), int(before.indexOf('|')));
            else
                insertTag(QString::fromLatin1(c.item));
            EXPECT_EQ(str(marked()), c.after);
            // One Undo takes the whole template back.
            widgetsOf(*main).undoButton->click();
            EXPECT_EQ(str(songText()), str(QString(before).remove('|')));
        }
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// The drag data names the palette list it comes from: a chord name dropped
// from the chord-name palette goes in at the drop point, while text dragged
// from another program keeps the editor's own handling.
TEST_F(EditsTest, DropsAreKnownByTheirDataAsWellAsBySource) {
    load("la la", 0);
    QListWidget *list = names->ui().chordList;
    list->clear();
    list->addItems({"Am", "G"});
    QListWidgetItem *am = list->item(0);
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(am).center());
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(am).center());
    ASSERT_TRUE(names->chordListPressed);
    ASSERT_FALSE(tags->tagListPressed);
    std::unique_ptr<QMimeData> mime(list->model()->mimeData({list->indexFromItem(am)}));
    QWidget *viewport = editor().viewport();
    const QPoint at = pointAt(3);
    QDragEnterEvent enter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    QDropEvent letGo(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &letGo);
    EXPECT_TRUE(letGo.isAccepted());
    EXPECT_EQ(str(songText()), "la [Am]la");
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(str(songText()), "la la");

    // A tag list pressed last: a drag that names the chord list is refused.
    tags->noteTagListPressed();
    QDragEnterEvent refusedEnter(at, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refusedEnter);
    QDropEvent refused(QPointF(at), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(str(songText()), "la la");

    QMimeData text;
    text.setText("words");
    QDragEnterEvent foreignEnter(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &foreignEnter);
    QDragMoveEvent foreignMove(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &foreignMove);
    QDropEvent foreign(QPointF(at), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &foreign);
    EXPECT_EQ(str(songText()), "la wordsla") << "the editor's own drop puts plain text in as it is";
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

}  // namespace
