/*
 * Checks behaviour the set-list and word-sheets windows share as SongListWindow: the order Tab
 * walks their controls in, and Clear List asking only when there is something to clear. Each case
 * makes its window through a factory over the main window's settings and dialog stub; the window
 * is owned by a unique_ptr and destroyed before the next case. Settings are written before
 * makeMain so both windows read the plain setup.
 */
#include "app/AppFixture.h"

#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/PrintActions.h"
#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "support/MainWindowWidgets.h"

#include <QListWidget>
#include <QPushButton>
#include <functional>

using namespace tavrel;

namespace {

// The controls Tab reaches, in the order it reaches them.
QStringList tabOrder(QWidget *window) {
    QStringList out;
    // Follows the focus chain from the window until it comes back round, keeping descendants that
    // accept Tab focus; the null check stops a chain that ends.
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus))
            out << w->objectName();
    return out;
}

using SongListWindowTest = test::AppTest;

// The shared list controls are made before each window's own: Tab must
// still walk every window in the order its controls stand.
TEST_F(SongListWindowTest, TabWalksEachWindowInTheOrderItsControlsStand) {
    writeSettings(test::kPlainSettings);
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    struct Case {
        const char *what;
        std::function<app::SongListWindow *()> make;
        QStringList order;
    };
    // Each expected list is the order the controls stand in that window.
    const Case cases[] = {
        {"set list", [&] { return new app::SetListWindow(ini, dialogs); },
         {"EditSearch", "ListBox2", "btnAddSongs", "btnInsert", "btnDelete", "btnClear", "btnMoveup", "btnMoveDown",
          "btnExit"}},
        {"word sheets", [&] { return new app::WordSheetsWindow(ini, dialogs); },
         {"ListBox2", "btnAdd", "btnMoveUp", "btnMoveDown", "btnRemove", "btnClear", "btnPrint", "btnSaveRTF",
          "btnSaveTxt", "btnExit"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The window is deleted at the end of each pass.
        std::unique_ptr<app::SongListWindow> w(c.make());
        EXPECT_EQ(tabOrder(w.get()), c.order);
    }
}

// Clear List asks before it empties a list, and has nothing to ask about
// an empty one.
TEST_F(SongListWindowTest, ClearListAsksOnlyWhenTheListHoldsSongs) {
    writeSettings(test::kPlainSettings);
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    const QString dir = test::TestEnv::home() + "/picked";
    const struct {
        const char *what;
        std::function<app::SongListWindow *()> make;
        QString file;
    } cases[] = {
        {"set list",
         [&] {
             auto *w = new app::SetListWindow(ini, dialogs);
             // The set list needs the Preview page, as in the other tests.
             w->setPreviewPage(&previewPageOf(*main));
             return w;
         },
         dir + "/Sheet.rtf"},
        {"word sheets",
         [&] {
             auto *w = new app::WordSheetsWindow(ini, dialogs);
             w->setPrintPreview(&printingOf(*main));
             return w;
         },
         dir + "/Song.dbt"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<app::SongListWindow> w(c.make());
        w->show();
        dialogs.messages.clear();
        w->clearButton()->click();
        // An empty list clears without any question.
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(w->songList()->count(), 0);

        // The file holds only "x"; the Add still lists it as one entry.
        dialogs.filesAnswers.push_back({test::TestEnv::writeFile(c.file, "x")});
        w->addButton()->click();
        ASSERT_EQ(w->songList()->count(), 1);
        dialogs.messages.clear();
        // Cancel to the question leaves the one song listed.
        dialogs.answers.push_back(platform::ModalResult::Cancel);
        w->clearButton()->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, app::SongListWindow::ClearQuestion);
        EXPECT_EQ(w->songList()->count(), 1);
        dialogs.answers.push_back(platform::ModalResult::OK);
        w->clearButton()->click();
        EXPECT_EQ(dialogs.messages.size(), 2u);
        EXPECT_EQ(w->songList()->count(), 0);
        // The model behind the list is emptied along with the shown rows.
        EXPECT_TRUE(w->songs().isEmpty());
    }
}

}  // namespace
