#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/common/ToolWindow.h"
#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/TagPalette.h"
#include "app/print/PrintPreviewPanel.h"
#include "app/print/PrintPreviewWindow.h"
#include "support/WhileModal.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

// Every dialog the program opens comes up above the windows that stay on top
// (the palettes, Chord Variations): a dialog under them is hidden, and a
// modal one hidden there leaves the program looking frozen.
namespace {

class DialogsAbovePalettes : public AppTest {
protected:
    std::unique_ptr<app::Program> program;

    void SetUp() override {
        AppTest::SetUp();
        program = std::make_unique<app::Program>(dialogs);
        program->provision();
        program->createWindows();
        ASSERT_NE(program->mainWindow(), nullptr);
        ASSERT_NE(program->chordLibrary(), nullptr);
        ASSERT_NE(program->tagPalette(), nullptr);
    }

    void TearDown() override {
        program->shutdown();
        program.reset();
        AppTest::TearDown();
    }

    app::MainWindow &main() { return *program->mainWindow(); }

    void showPaletteOnTop(QWidget *palette, bool show) {
        app::setStayOnTop(palette, true);
        palette->setVisible(show);
        settle();
    }

    // A page on the Preview tab, so that there is something to print.
    void fillPreview() {
        QTextCursor cursor(widgetsOf(main()).previewEditor->document());
        cursor.insertText("A page to print");
        widgetsOf(main()).tabs->setCurrentWidget(widgetsOf(main()).previewTab);
    }
};

bool staysOnTop(const QWidget *w) { return w->windowFlags().testFlag(Qt::WindowStaysOnTopHint); }

}  // namespace

// The print dialog, from the File menu and from the print preview, over the
// tag palette and over Chord Variations.
TEST_F(DialogsAbovePalettes, ThePrintDialogStandsAboveThem) {
    fillPreview();
    struct Way {
        const char *name;
        std::function<void()> print;
    };
    const Way ways[] = {
        {"File > Print", [&] { widgetsOf(main()).printAction->trigger(); }},
        {"Print in Print Preview",
         [&] {
             widgetsOf(main()).printPreviewAction->trigger();
             ASSERT_TRUE(program->printPreview()->isVisible());
             program->printPreview()->panel()->print();
         }},
        {"Print in the two-column preview",
         [&] {
             widgetsOf(main()).twoColumnPrintAction->trigger();
             ASSERT_TRUE(program->printPreview()->isVisible());
             program->printPreview()->panel()->print();
         }},
    };
    for (QWidget *onTop : {static_cast<QWidget *>(program->tagPalette()),
                           static_cast<QWidget *>(program->chordVariations())}) {
        SCOPED_TRACE(onTop->windowTitle().toStdString());
        showPaletteOnTop(onTop, true);
        for (const Way &way : ways) {
            SCOPED_TRACE(way.name);
            const bool seen = whileModal(way.print, [&](QWidget *dialog) {
                EXPECT_NE(qobject_cast<QPrintDialog *>(dialog), nullptr) << dialog->metaObject()->className();
                EXPECT_TRUE(staysOnTop(dialog)) << "the print dialog opens under " << onTop->windowTitle().toStdString();
            });
            EXPECT_TRUE(seen);
            program->printPreview()->close();
        }
        onTop->hide();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// The chord library's own windows (New Chord, the frameless Edit Chords
// panel, Create Database) come up above a palette that stays on top; with
// none showing they are ordinary windows again and do not cover the others.
TEST_F(DialogsAbovePalettes, TheChordLibrarysDialogsStandAboveThem) {
    app::ChordLibraryWindow &library = *program->chordLibrary();
    library.show();
    settle();
    ASSERT_GT(library.ui().chordList->count(), 0);
    library.ui().chordList->setCurrentRow(0);
    settle();
    struct Opened {
        const char *name;
        QPushButton *button;
        QWidget *window;
    };
    const Opened opened[] = {
        {"New Chord", library.ui().newChordButton, program->guitarChordDialog()},
        {"Edit Chord", library.ui().editChordButton, program->editChordDialog()},
        {"Create Database", library.ui().createDatabaseButton, program->createDatabaseDialog()},
    };
    for (QWidget *onTop : {static_cast<QWidget *>(program->chordVariations()),
                           static_cast<QWidget *>(program->tagPalette())}) {
        for (const bool paletteShowing : {true, false, true}) {
            SCOPED_TRACE(onTop->windowTitle().toStdString() + (paletteShowing ? " showing" : " hidden"));
            showPaletteOnTop(onTop, paletteShowing);
            for (const Opened &o : opened) {
                SCOPED_TRACE(o.name);
                ASSERT_NE(o.window, nullptr);
                o.button->click();
                settle();
                ASSERT_TRUE(o.window->isVisible());
                EXPECT_EQ(staysOnTop(o.window), paletteShowing);
                o.window->close();
                settle();
            }
        }
        onTop->hide();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// Find and Replace come up above a palette that stays on top, and are
// ordinary windows again once none shows.
TEST_F(DialogsAbovePalettes, FindAndReplaceStandAboveThem) {
    widgetsOf(main()).songEditor->setPlainText("[C]Under the sky");
    main().show();
    settle();
    for (const bool paletteShowing : {true, false}) {
        SCOPED_TRACE(paletteShowing ? "palette showing" : "palette hidden");
        showPaletteOnTop(program->tagPalette(), paletteShowing);
        widgetsOf(main()).findAction->trigger();
        settle();
        ASSERT_TRUE(commandsOf(main()).findDialog()->isVisible());
        EXPECT_EQ(staysOnTop(commandsOf(main()).findDialog()), paletteShowing);
        commandsOf(main()).findDialog()->close();
        widgetsOf(main()).replaceAction->trigger();
        settle();
        ASSERT_TRUE(commandsOf(main()).replaceDialog()->isVisible());
        EXPECT_EQ(staysOnTop(commandsOf(main()).replaceDialog()), paletteShowing);
        commandsOf(main()).replaceDialog()->close();
    }
}
