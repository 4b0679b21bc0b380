#include "app/AppFixture.h"

#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"

#include <functional>

using namespace tavrel;

namespace {

// The controls Tab reaches, in the order it reaches them.
QStringList tabOrder(QWidget *window) {
    QStringList out;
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
    app::SettingsBinding &ini = *main->settingsStore;
    struct Case {
        const char *what;
        std::function<app::SongListWindow *()> make;
        QStringList order;
    };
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
        std::unique_ptr<app::SongListWindow> w(c.make());
        EXPECT_EQ(tabOrder(w.get()), c.order);
    }
}

}  // namespace
