#include "app/AppFixture.h"
#include "app/common/UnderWindowManager.h"
#include "app/common/UnmovedPlaces.h"

#include "app/common/ToolWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/palettes/TagPalette.h"
#include "support/WhileModal.h"

#include <QAction>
#include "platform/Dialogs.h"
#include "platform/ScreenFit.h"
#include <QPrintDialog>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextEdit>

using namespace tavrel;
using namespace tavrel::test;

// What only a window manager shows: which window stands above which.
namespace {

class DesktopUnderWm : public AppTest {
protected:
    void SetUp() override {
        if (!underWindowManager())
            GTEST_SKIP() << "needs a window manager";
    }
};

// The places of the windows as the window manager frames them, at each scale.
class DesktopUnderWmPlaces : public UnmovedPlaces {
protected:
    void SetUp() override {
        if (!underWindowManager())
            GTEST_SKIP() << "needs a window manager";
        UnmovedPlaces::SetUp();
    }
};

}  // namespace

// File > Print with the tag palette kept on top over the main window: the
// print dialog stands above the palette, where its buttons can be reached.
TEST_F(DesktopUnderWm, ThePrintDialogStandsAboveAPaletteKeptOnTop) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    waitFramed(main.get());
    app::TagPalette tags(main->settingsStore(), dialogs);
    app::setStayOnTop(&tags, true);
    tags.move(main->geometry().center() - QPoint(tags.width() / 2, tags.height() / 2));
    tags.show();
    waitFramed(&tags);
    QTextCursor(widgetsOf(*main).previewEditor->document()).insertText("A page to print");
    widgetsOf(*main).tabs->setCurrentWidget(widgetsOf(*main).previewTab);

    const bool seen = whileModal([&] { widgetsOf(*main).printAction->trigger(); }, [&](QWidget *dialog) {
        EXPECT_NE(qobject_cast<QPrintDialog *>(dialog), nullptr);
        waitFramed(dialog);
        const QList<WId> order = stackingOrder();
        const qsizetype dialogAt = order.indexOf(dialog->winId());
        const qsizetype tagsAt = order.indexOf(tags.winId());
        ASSERT_GE(dialogAt, 0);
        ASSERT_GE(tagsAt, 0);
        EXPECT_GT(dialogAt, tagsAt) << "the print dialog lies under the palette";
    });
    EXPECT_TRUE(seen);
    tags.close();
    main->close();
}

// A message of the main window stands at a third of the main window's width
// and height from its top-left corner, as the window manager framed it, also
// when the window was fitted onto the screen as it showed.
TEST_F(DesktopUnderWm, MessagesStandAtTheMainWindowsThird) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    waitFramed(main.get());
    platform::QtDialogs real;
    const QRect frame = main->frameGeometry();
    const QPoint third(frame.left() + frame.width() / 3, frame.top() + frame.height() / 3);
    EXPECT_EQ(main->dialogPos(), third);
    const bool seen = whileModal(
        [&] {
            real.messageAt("Hello", platform::MsgType::Information, platform::mbOK,
                           main->dialogPos());
        },
        [&](QWidget *box) {
            waitFramed(box);
            EXPECT_TRUE(platform::samePlace(QRect(third, QSize()), box->frameGeometry(), false))
                << box->frameGeometry().x() << "," << box->frameGeometry().y() << " for " << third.x() << ","
                << third.y();
        });
    EXPECT_TRUE(seen);
    main->close();
}

// A place only fitted to the screen is not written; a moved one is.
TEST_F(DesktopUnderWmPlaces, OpeningAndClosingEveryWindowWritesNothing) { openAndCloseEveryWindow(); }
TEST_F(DesktopUnderWmPlaces, AMovedWindowIsStoredAndAFailureNeverKeepsItOpen) { moveAndCloseWindows(); }

// Runs the tests above under Xvfb with openbox, at scale 1 and 1.5.
TEST(Desktop, HoldsUnderAWindowManagerAtEveryScale) { runUnderWindowManager("DesktopUnderWm*.*", 4); }
