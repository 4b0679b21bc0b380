#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"

#include <QMenu>

using namespace tavrel;

namespace tavrel::test {

// Edit > Undo as the menu offers it when it opens: on the Preview tab the
// page's undo, on the Editor tab the song's, each tab's own kept apart.
TEST_F(PreviewTest, EditUndoOffersOnlyWhatTheTabCanUndo) {
    app::MainWindow &m = window();
    auto *editMenu = m.findChild<QMenu *>("Edit1");
    ASSERT_NE(editMenu, nullptr);
    auto undoOffered = [&] {
        editMenu->popup(m.mapToGlobal(QPoint(40, 40)));
        QCoreApplication::processEvents();
        const bool on = widgetsOf(m).undoAction->isEnabled();
        editMenu->close();
        QCoreApplication::processEvents();
        return on;
    };
    process({"[G]Amazing [C]grace"});
    ASSERT_EQ(widgetsOf(m).tabs->currentIndex(), 1);
    ASSERT_FALSE(doc().document()->isUndoAvailable());
    EXPECT_FALSE(undoOffered()) << "a page just built has nothing to undo";

    // Typed on the page: Undo is offered, and once undone no more.
    caretAt(0);
    widgetsOf(m).previewEditor->setFocus();
    widgetsOf(m).previewEditor->insertPlainText("x");
    pump();
    EXPECT_TRUE(undoOffered());
    widgetsOf(m).undoAction->trigger();
    pump();
    EXPECT_FALSE(doc().document()->isUndoAvailable());
    EXPECT_FALSE(undoOffered());

    // The song has a change to undo: the Editor tab offers it, the Preview
    // tab still not, and back on the Editor tab it is offered again.
    widgetsOf(m).tabs->setCurrentIndex(0);
    widgetsOf(m).songEditor->setFocus();
    QTextCursor end(widgetsOf(m).songEditor->document());
    end.movePosition(QTextCursor::End);
    widgetsOf(m).songEditor->setTextCursor(end);
    widgetsOf(m).songEditor->insertPlainText("\nla la");
    pump();
    EXPECT_TRUE(undoOffered());
    widgetsOf(m).tabs->setCurrentIndex(1);
    EXPECT_FALSE(undoOffered());
    widgetsOf(m).tabs->setCurrentIndex(0);
    EXPECT_TRUE(undoOffered());
}

}  // namespace tavrel::test
