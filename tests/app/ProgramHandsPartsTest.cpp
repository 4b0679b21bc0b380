/*
 * Tests that the windows a Program builds each act on its main window. The first test provisions
 * first-start data, creates the windows and shows the main one. Each scoped block then drives one
 * window (style chooser, recent-files editor, set list, word sheets) and checks the result on the
 * main window's style, recent list, Preview document or print preview. The second test checks that
 * closing the main frame ends the Qt event loop while the tag palette is still shown.
 */
#include "app/AppFixture.h"
#include "app/mainwindow/MainCommands.h"

#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/mainwindow/RecentFilesMenu.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/palettes/TagPalette.h"
#include "app/print/PrintService.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace tavrel;
using test::TestEnv;

namespace {

using ProgramHandsPartsTest = test::AppTest;

// The windows the program makes work on its main window's parts: no window
// is left without what it was handed, and none is handed another's.
TEST_F(ProgramHandsPartsTest, EachWindowWorksOnTheMainWindowsParts) {
    writeStyle("Ruby.qss", "/* Style: Ruby Red */\nQWidget { background-color: #c00000; }\n");
    const QString dir = TestEnv::home() + "/picked";
    QDir().mkpath(dir);
    // Print jobs started by the word sheets go to this PDF service, which is attached to the main
    // window below.
    app::PdfPrintService pdf(TestEnv::home() + "/job.pdf", 300);
    app::Program program(dialogs);
    // The data and settings of a first start.
    program.provision();
    program.createWindows();
    app::MainWindow *main = program.mainWindow();
    ASSERT_NE(main, nullptr);
    printingOf(*main).setPrintService(&pdf);
    program.showMain();
    test::settle();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

    {
        SCOPED_TRACE("style chooser");
        app::StyleChooser &styles = *program.styleChooser();
        styles.show();
        // The style is picked by the name given in the comment line of the .qss file, not by its
        // file name.
        styles.ui().styleList->setCurrentIndex(styles.ui().styleList->findText("Ruby Red"));
        styles.ui().applyButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(main->styles().activeStyle(), "Ruby Red");
    }
    {
        SCOPED_TRACE("recent-files editor");
        main->move(90, 60);
        commandsOf(*main).recentFiles()->addItem("/s/Keep.dbt");
        commandsOf(*main).recentFiles()->addItem("/s/Gone.dbt");
        app::RecentFilesEditor &recent = *program.recentFilesEditor();
        recent.show();
        // Keep.dbt was added first and Gone.dbt second, yet the editor lists Gone first, so row 0
        // below deletes Gone.dbt.
        EXPECT_EQ(recent.paths(), QStringList({"/s/Gone.dbt", "/s/Keep.dbt"}));
        recent.ui().nameList->setCurrentRow(0);
        dialogs.answers = {platform::ModalResult::OK};
        recent.ui().deleteButton->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        // The question stands over the main window, not the editor.
        const QRect g = main->frameGeometry();
        // The question sits a third of the way into the main window's frame; for a frame at
        // (90,60) sized 900x600 that gives (390,260).
        EXPECT_EQ(dialogs.messages[0].pos, QPoint(g.left() + g.width() / 3, g.top() + g.height() / 3));
        EXPECT_EQ(commandsOf(*main).recentFiles()->items(), QStringList({"/s/Keep.dbt"}));
        dialogs.messages.clear();
    }
    {
        SCOPED_TRACE("set list");
        sheet::RichDoc sheet;
        sheet.addLine("Alpha", 0, 0);
        sheet::RtfWriter::save(sheet, dir + "/A.rtf");
        app::SetListWindow &lyrics = *program.setList();
        lyrics.show();
        dialogs.filesAnswers.push_back({dir + "/A.rtf"});
        // Add takes the queued path, and Create joins the sheet into the Preview, switches to tab
        // 1 and names the page with the set-list name.
        lyrics.addButton()->click();
        lyrics.createButton()->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(widgetsOf(*main).tabs->currentIndex(), 1);
        EXPECT_EQ(main->previewDoc().document()->toPlainText(), "Alpha");
        EXPECT_TRUE(previewFileOf(*main).isModified());
        EXPECT_EQ(previewFileOf(*main).name(), app::SetListWindow::SetListName);
    }
    {
        SCOPED_TRACE("word sheets");
        TestEnv::writeFile(dir + "/Song.dbt", TestEnv::readFile(TestEnv::fixture("words-verse-chorus-tab.dbt")));
        app::WordSheetsWindow &words = *program.wordSheets();
        words.show();
        dialogs.filesAnswers.push_back({dir + "/Song.dbt"});
        words.addButton()->click();
        // Printing the added .dbt song opens the program's print preview in two-column layout.
        words.printButton()->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(program.printPreview()->isVisible());
        EXPECT_TRUE(program.printPreview()->twoColumns());
    }
    // Detached before shutdown so the main window keeps no pointer to this local service.
    printingOf(*main).setPrintService(nullptr);
    program.shutdown();
}

// Closing the main window ends the event loop, as the program's own start
// connects it; no other window keeps the program running.
TEST_F(ProgramHandsPartsTest, ClosingTheMainWindowEndsTheEventLoop) {
    writeSettings(test::kPlainSettings);
    const bool quitOnLast = qApp->quitOnLastWindowClosed();
    // Turned off so that only the program's own connection can end the loop; the old value is put
    // back after the block.
    qApp->setQuitOnLastWindowClosed(false);
    {
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(program.mainFrame(), nullptr);
        program.quitWhenMainCloses(*qApp);
        program.showMain();
        program.tagPalette()->show();
        // The close is queued with no delay, so it runs only once exec has started the loop.
        QTimer::singleShot(0, program.mainFrame(), [&program] { program.mainFrame()->close(); });
        // Should the loop not end, the test does not hang: it fails.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // If the close does not end the loop, exit(7) makes exec return 7 and the check below
        // fails instead of waiting.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
        watchdog.start(5000);
        EXPECT_EQ(QCoreApplication::exec(), 0);
        program.shutdown();
    }
    qApp->setQuitOnLastWindowClosed(quitOnLast);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

}  // namespace
