/*
 * Drives each tool window that stays on top into asking a question through the real Qt dialogs,
 * and inspects the box while it is modal: its text, its parent, its stay-on-top flag and its
 * position. Each case supplies a maker for the window, the action that makes it ask, the message
 * constant it should show and a function giving the expected place of the box. The expected place
 * is computed from the shown window before the question is asked.
 */
#include "app/AppFixture.h"

#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/Dialogs.h"
#include "support/WhileModal.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

// The tool windows that stay on top ask their questions in boxes that stand
// above them: children of the window that asked, kept on top, at the
// window's message place.
TEST_F(AppTest, ToolWindowsAskAboveThemselves) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    // QtDialogs opens real message boxes, which is what whileModal needs in order to catch a modal
    // widget and hand it to the checker.
    platform::QtDialogs real;
    struct Case {
        const char *name;
        std::function<app::ToolWindow *()> make;
        std::function<void(app::ToolWindow *)> ask;
        QString text;
        std::function<QPoint(app::ToolWindow *)> place;
    };
    // Chord Variations and Word Sheets expect their box at thirdOf the window, while the Chord
    // Names cases expect the window's own position moved 20 pixels right and 20 down.
    const auto third = [](app::ToolWindow *w) { return platform::thirdOf(w); };
    const Case cases[] = {
        {"Chord Variations", [&] { return new app::ChordVariationsTool(ini, real); },
         [](app::ToolWindow *w) { static_cast<app::ChordVariationsTool *>(w)->ui().addButton->click(); },
         app::ChordVariationsTool::MsgNoChord, third},
        {"Chord Names cut",
         [&] {
             auto *w = new app::ChordNamePalette(ini, real);
             // Chord Names is set on top here explicitly, while the other makers rely on how their
             // window starts; the assertion in the loop requires the flag for every case.
             app::setStayOnTop(w, true);
             w->ui().chordList->addItems({"C", "G"});
             // Row 1 selects "G", so the remove button has a chosen chord to cut and has something
             // to ask about.
             w->ui().chordList->setCurrentRow(1);
             return w;
         },
         [](app::ToolWindow *w) { static_cast<app::ChordNamePalette *>(w)->ui().removeButton->click(); },
         app::ChordNamePalette::MsgCutChord, [](app::ToolWindow *w) { return w->pos() + QPoint(20, 20); }},
        {"Chord Names clear",
         [&] {
             auto *w = new app::ChordNamePalette(ini, real);
             app::setStayOnTop(w, true);
             w->ui().chordList->addItems({"C"});
             return w;
         },
         [](app::ToolWindow *w) { static_cast<app::ChordNamePalette *>(w)->ui().clearButton->click(); },
         app::ChordNamePalette::MsgClearList, [](app::ToolWindow *w) { return w->pos() + QPoint(20, 20); }},
        {"Word Sheets",
         [&] {
             // An empty list has nothing to clear and asks nothing.
             auto *w = new app::WordSheetsWindow(ini, real);
             w->songs().add({test::TestEnv::home() + "/Song.dbt"});
             return w;
         },
         [](app::ToolWindow *w) { static_cast<app::WordSheetsWindow *>(w)->clearList(); }, app::WordSheetsWindow::ClearQuestion,
         third},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<app::ToolWindow> w(c.make());
        // The test only means something for windows kept on top, since the box is expected to
        // carry the same hint as the window that asked.
        ASSERT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        w->show();
        settle();
        // Taken after show and settle, so the expected place comes from where the window actually
        // stands on screen.
        QPoint expected = c.place(w.get());
        // whileModal runs the ask action and passes the modal widget that comes up to the checker;
        // seen reports whether any such box came up at all.
        const bool seen = whileModal([&] { c.ask(w.get()); }, [&](QWidget *box) {
            auto *mb = qobject_cast<QMessageBox *>(box);
            ASSERT_NE(mb, nullptr);
            // The box shows the displayText form of the message constant, not the raw constant.
            EXPECT_EQ(mb->text(), platform::displayText(c.text));
            EXPECT_EQ(box->parentWidget(), w.get());
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            EXPECT_EQ(box->pos(), expected);
        });
        EXPECT_TRUE(seen);
        w->close();
    }
}
