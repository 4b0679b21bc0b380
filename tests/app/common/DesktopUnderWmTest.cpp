#include "app/AppFixture.h"
#include "app/common/UnderWindowManager.h"
#include "app/common/UnmovedPlaces.h"

#include "app/common/ToolWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "support/MainWindowWidgets.h"
#include "app/palettes/TagPalette.h"
#include "support/WhileModal.h"

#include <QAction>
#include "platform/Dialogs.h"
#include "platform/ScreenFit.h"
#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QTimer>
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
    app::TagPalette tags(settingsOf(*main), dialogs);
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

// Find and Replace open at the main window's message place, their frame's
// top-left there, the first time as every later time.
TEST_F(DesktopUnderWm, FindAndReplaceOpenWhereTheyOpenEveryLaterTime) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    waitFramed(main.get());
    widgetsOf(*main).songEditor->setPlainText("Amazing grace");
    const struct {
        const char *what;
        QAction *action;
        QWidget *dialog;
    } cases[] = {
        {"find", widgetsOf(*main).findAction, commandsOf(*main).findDialog()},
        {"replace", widgetsOf(*main).replaceAction, commandsOf(*main).replaceDialog()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QList<QRect> frames;
        for (int time = 0; time < 3; ++time) {
            c.action->trigger();
            waitFramed(c.dialog);
            frames << c.dialog->frameGeometry();
            c.dialog->close();
            settleFor(100);
        }
        EXPECT_TRUE(platform::samePlace(QRect(main->dialogPos(), QSize()), frames[0], false))
            << frames[0].x() << "," << frames[0].y() << " for " << main->dialogPos().x() << ","
            << main->dialogPos().y();
        EXPECT_EQ(frames[1].topLeft(), frames[0].topLeft());
        EXPECT_EQ(frames[2].topLeft(), frames[0].topLeft());
    }
    main->close();
}

// A message with no place of its own stands in the middle of the screen,
// frame and all, however long its text.
TEST_F(DesktopUnderWm, AStartUpMessageStandsInTheMiddleOfTheScreen) {
    platform::QtDialogs real;
    QWidget anchor;
    anchor.setGeometry(60, 60, 300, 200);
    anchor.show();
    waitFramed(&anchor);
    const bool seen = whileModal(
        [&] {
            real.messageCentred("Tavrel cannot read its settings file /home/somebody/.local/share/Tavrelpad/"
                                "Settings.ini: its permissions do not let it be read.\n\nThis time it runs with "
                                "its built-in settings. Changes to the settings and the places of the windows will "
                                "not be kept when Tavrel closes.",
                                platform::MsgType::Warning, platform::mbOK);
        },
        [&](QWidget *box) {
            waitFramed(box);
            const QPoint centre = box->screen()->availableGeometry().center();
            EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 4)
                << box->frameGeometry().center().x() << "," << box->frameGeometry().center().y() << " for "
                << centre.x() << "," << centre.y();
        });
    EXPECT_TRUE(seen);
}

// A recent song that is gone: the question offers the recent-files editor,
// and OK leaves the user in it, its window the active one.
TEST_F(DesktopUnderWm, TheRecentFilesEditorIsActiveAfterTheQuestion) {
    writeSettings(kPlainSettings);
    platform::QtDialogs real;
    app::Program program(real);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.showMain();
    waitFramed(program.mainWindow());
    QWidget *editor = program.recentFilesEditor();
    ASSERT_NE(editor, nullptr);
    bool asked = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answer.stop();
        waitFramed(box);
        asked = true;
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
    });
    answer.start();
    commandsOf(*program.mainWindow()).openRecentFile(TestEnv::home() + "/gone.dbt");
    answer.stop();
    ASSERT_TRUE(asked);
    waitFramed(editor);
    settleFor(500);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), editor)
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");
    const QString active = detail::runTool("xprop", {"-root", "_NET_ACTIVE_WINDOW"});
    EXPECT_TRUE(active.contains(QString::number(editor->winId(), 16))) << active.toStdString();
    editor->close();
    program.shutdown();
}

// A place only fitted to the screen is not written; a moved one is.
TEST_F(DesktopUnderWmPlaces, OpeningAndClosingEveryWindowWritesNothing) { openAndCloseEveryWindow(); }
TEST_F(DesktopUnderWmPlaces, AMovedWindowIsStoredAndAFailureNeverKeepsItOpen) { moveAndCloseWindows(); }

// Runs the tests above under Xvfb with openbox, at scale 1 and 1.5.
TEST(Desktop, HoldsUnderAWindowManagerAtEveryScale) { runUnderWindowManager("DesktopUnderWm*.*", 7); }
