// The toolbar buttons that have no menu item (Process, Reload, Transpose with
// Up and Down, and the Preview tab's Open, New and Refresh) are reached by
// Tab in the order they stand and pressed by Space and Enter, so a user
// without a mouse can make, transpose and refresh a page.
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/MainCommands.h"
#include "sheet/RichDoc.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;

namespace {

class ToolbarKeysTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;

    void SetUp() override {
        AppTest::SetUp();
        writeSettings(kPlainSettings);
        main = makeMain();
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
        widgetsOf(*main).songEditor->setPlainText("[G]Amazing [C]grace");
        widgetsOf(*main).songEditor->document()->setModified(false);
    }
    void TearDown() override {
        main.reset();
        AppTest::TearDown();
    }
    const app::MainWindowUi &ui() const { return widgetsOf(*main); }

    static QWidget *focus() { return QApplication::focusWidget(); }
    static QString focusName() { return focus() ? focus()->objectName() : QStringLiteral("(none)"); }
    static std::string focusText() { return focusName().toStdString(); }
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(focus() ? focus() : QApplication::activeWindow(), k, mods);
        settle();
    }
    // Tab from `start` until `stop` has the focus; the tool buttons met.
    static QStringList buttonsTabbedThrough(QWidget *start, QWidget *stop) {
        start->setFocus(Qt::TabFocusReason);
        settle();
        QStringList met;
        for (int i = 0; i < 60 && focus() != stop; ++i) {
            key(Qt::Key_Tab);
            if (qobject_cast<QToolButton *>(focus()))
                met << focusName();
        }
        EXPECT_EQ(focus(), stop) << focusName().toStdString();
        return met;
    }
    // Tab forward to the button named `name`.
    static void tabTo(const QString &name) {
        for (int i = 0; i < 60 && focusName() != name; ++i)
            key(Qt::Key_Tab);
        ASSERT_EQ(focusName(), name) << focusText();
    }
};

TEST_F(ToolbarKeysTest, TabReachesTheButtonsWithoutMenuItemsInTheOrderTheyStand) {
    ui().tabs->setCurrentIndex(0);
    EXPECT_EQ(buttonsTabbedThrough(ui().titleEdit, ui().songEditor), (QStringList{"btnProcess", "btnTranspose"}));
    // Back from the formatted view Reload can be pressed, and Tab finds it
    // where it stands.
    ui().formatAction->trigger();
    ui().unformatAction->trigger();
    settle();
    ASSERT_TRUE(ui().reloadButton->isEnabled());
    EXPECT_EQ(buttonsTabbedThrough(ui().titleEdit, ui().songEditor),
              (QStringList{"btnProcess", "btnReload", "btnTranspose"}));

    // The button with the focus looks it.
    ui().titleEdit->setFocus(Qt::TabFocusReason);
    settle();
    const QImage unfocused = ui().processButton->grab().toImage();
    tabTo("btnProcess");
    EXPECT_NE(ui().processButton->grab().toImage(), unfocused);

    ui().tabs->setCurrentIndex(1);
    settle();
    EXPECT_EQ(buttonsTabbedThrough(ui().tabs->tabBar(), ui().previewEditor),
              (QStringList{"btnLEOpen", "btnLENew", "btnLERefresh"}));
}

TEST_F(ToolbarKeysTest, SpaceAndEnterPressTheButtonsAndTheFocusStaysToPressAgain) {
    ui().tabs->setCurrentIndex(0);
    // Transpose by Space; Up by Enter twice; Done by Enter.
    ui().titleEdit->setFocus(Qt::TabFocusReason);
    tabTo("btnTranspose");
    key(Qt::Key_Space);
    EXPECT_EQ(ui().transposeButton->text(), "Done");
    EXPECT_TRUE(ui().upButton->isEnabled());
    EXPECT_EQ(focusName(), "btnTranspose");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "btnUp");
    key(Qt::Key_Return);
    key(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(ui().songEditor->toPlainText(), "[A]Amazing [D]grace");
    EXPECT_EQ(focusName(), "btnUp");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "btnDown");
    key(Qt::Key_Space);
    EXPECT_EQ(ui().songEditor->toPlainText(), "[G#]Amazing [C#]grace");
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    key(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "btnTranspose");
    key(Qt::Key_Return);
    EXPECT_EQ(ui().transposeButton->text(), "Transpose");
    EXPECT_FALSE(ui().songEditor->isReadOnly());

    // Process by Enter builds the page and shows it.
    ui().songEditor->setPlainText("[G]Amazing [C]grace");
    ui().titleEdit->setFocus(Qt::TabFocusReason);
    tabTo("btnProcess");
    key(Qt::Key_Return);
    ASSERT_EQ(ui().tabs->currentIndex(), 1);
    EXPECT_TRUE(main->previewDoc().document()->toPlainText().contains("Amazing")) << focusName().toStdString();

    // Refresh by Space builds it again from the changed song.
    ui().songEditor->setPlainText("[G]Sweet [C]sound");
    ui().tabs->tabBar()->setFocus(Qt::TabFocusReason);
    tabTo("btnLERefresh");
    key(Qt::Key_Space);
    EXPECT_TRUE(main->previewDoc().document()->toPlainText().contains("Sweet"));

    // Open by Enter asks for a file (cancelled here); New by Space empties
    // the page after its question (No: do not save).
    ui().tabs->setCurrentIndex(1);
    ui().tabs->tabBar()->setFocus(Qt::TabFocusReason);
    tabTo("btnLEOpen");
    dialogs.answers.assign({platform::ModalResult::No});
    const size_t asked = dialogs.fileRequests.size();
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.fileRequests.size(), asked + 1);
    EXPECT_EQ(focusName(), "btnLEOpen");
    key(Qt::Key_Tab);
    ASSERT_EQ(focusName(), "btnLENew");
    dialogs.answers.assign({platform::ModalResult::No});
    key(Qt::Key_Space);
    EXPECT_FALSE(main->previewDoc().document()->toPlainText().contains("Sweet"));
    EXPECT_EQ(focusName(), "btnLENew");

    // Reload by Enter puts the last formatted text back, after its question.
    ui().tabs->setCurrentIndex(0);
    ui().formatAction->trigger();
    settle();
    const QString formatted = ui().songEditor->toPlainText();
    ui().unformatAction->trigger();
    settle();
    ASSERT_NE(ui().songEditor->toPlainText(), formatted);
    ui().titleEdit->setFocus(Qt::TabFocusReason);
    tabTo("btnReload");
    dialogs.answers.assign({platform::ModalResult::Yes});
    key(Qt::Key_Return);
    EXPECT_EQ(ui().songEditor->toPlainText(), formatted);
}

}  // namespace
