/*
 * Checks that createMenuBar returns the QMainWindow's own menu bar, both with no style sheet and
 * with one that styles QMenuBar, and that building it leaves the application's style object, its
 * name and its sheet as they were. The overflow tool button inside the bar must carry the icon the
 * current style gives for a horizontal toolbar extension, compared by size and by pixels in two
 * modes at three sizes. The bar is then squeezed so that the button has to appear and draw.
 */
#include "app/mainwindow/MenuBar.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using tavrel::app::createMenuBar;

// The menu bar made at start-up must be the one an ordinary QMainWindow
// would have, overflow picture included, and leave the application's style
// object itself in place.
TEST(MenuBar, IsTheWindowsOwnMenuBarWithTheStylesOverflowPicture) {
    struct Case {
        const char *sheet;
    } cases[] = {{""}, {"QMenuBar { background: #ddeeff; }"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sheet);
        qApp->setStyleSheet(QString::fromLatin1(c.sheet));
        QStyle *before = QApplication::style();
        const QString styleName = before->name();

        QMainWindow window;
        QMenuBar *bar = createMenuBar(window);
        EXPECT_EQ(bar, window.menuBar());
        EXPECT_EQ(QApplication::style(), before);
        EXPECT_EQ(QApplication::style()->name(), styleName);
        EXPECT_EQ(qApp->styleSheet(), QString::fromLatin1(c.sheet));

        // Found by the object name Qt gives its menu bar's extension button; without it, nothing
        // below can be compared.
        auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_menubar_ext_button"));
        ASSERT_NE(overflow, nullptr);
        const QIcon expected =
            QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, bar);
        ASSERT_FALSE(expected.isNull());
        const QIcon shown = overflow->icon();
        EXPECT_FALSE(shown.isNull());
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
            for (int side : {12, 16, 32}) {
                SCOPED_TRACE(side);
                EXPECT_EQ(shown.actualSize(QSize(side, side), mode), expected.actualSize(QSize(side, side), mode));
                EXPECT_EQ(shown.pixmap(QSize(side, side), mode).toImage(),
                          expected.pixmap(QSize(side, side), mode).toImage());
            }
        }
        EXPECT_EQ(shown.availableSizes(), expected.availableSizes());

        // Squeezed, the bar shows the button and it is drawn like the style's.
        for (const char *title : {"File", "Edit", "View", "Insert", "Search", "Go To", "Help"})
            bar->addMenu(QString::fromLatin1(title));
        // 120 pixels is too narrow for seven titles, so the bar must overflow and show the button.
        window.resize(120, 200);
        window.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(overflow->isVisible());
        EXPECT_FALSE(overflow->grab().isNull());
        window.hide();
    }
    // The sheet is application-wide, so it is cleared for the tests that follow.
    qApp->setStyleSheet(QString());
}

}  // namespace
