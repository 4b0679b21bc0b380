/*
 * Checks that pressing Escape hides the chord library and the two palettes the program builds. The
 * key goes to whichever child holds the keyboard focus, or to the window itself when it has none,
 * and the test finally checks that no message box was recorded along the way.
 */
#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/TagPalette.h"

#include <QApplication>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

// Escape closes the program's tool windows as it closes its dialogs, from
// whichever control has the keyboard focus.
TEST_F(AppTest, EscapeClosesTheChordEditorAndThePalettes) {
    app::Program program(dialogs);
    program.provision();
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.showMain();
    for (QWidget *window : {static_cast<QWidget *>(program.chordLibrary()),
                            static_cast<QWidget *>(program.chordNamePalette()),
                            static_cast<QWidget *>(program.tagPalette())}) {
        ASSERT_NE(window, nullptr);
        SCOPED_TRACE(window->windowTitle().toStdString());
        window->show();
        window->activateWindow();
        settle();
        // A freshly shown window may not have settled a focus widget yet, so the key then goes to
        // the window itself and the check still runs.
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key_Escape);
        settle();
        EXPECT_FALSE(window->isVisible()) << "focus on " << focus->metaObject()->className();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    program.shutdown();
}
