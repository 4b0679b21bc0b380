/*
 * Opens the Settings dialog at 10,10 over the real Qt dialogs and clicks the editor-open browse
 * button. Inside whileModal's check of the modal window, it verifies that a QFileDialog titled
 * BrowseTitle appeared with its frame centred in its screen's available area.
 */
#include "app/AppFixture.h"

#include "app/common/SettingsBinding.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "platform/Dialogs.h"
#include "support/WhileModal.h"
#include "support/MainWindowWidgets.h"

#include <QFileDialog>
#include <QPushButton>
#include <QScreen>

using namespace tavrel;
using namespace tavrel::test;

// The folder browser opens centred on the screen's work area, wherever the
// Settings dialog that asked stands.
TEST_F(AppTest, TheFolderBrowserIsCentredOnTheScreen) {
    writeSettings(kPlainSettings + "[Settings]\r\nLeft=10\r\nTop=10\r\n");
    auto main = makeMain();
    platform::QtDialogs real;
    app::SettingsDialog settings(settingsOf(*main), real);
    settings.show();
    settle();
    const bool seen = whileModal([&] { settings.ui().browseEditorOpen->click(); }, [&](QWidget *browser) {
        ASSERT_NE(qobject_cast<QFileDialog *>(browser), nullptr);
        EXPECT_EQ(browser->windowTitle(), app::SettingsDialog::BrowseTitle);
        const QRect area = browser->screen()->availableGeometry();
        const QRect frame = browser->frameGeometry();
        EXPECT_EQ(frame.topLeft(), area.topLeft() + QPoint(area.width() / 2 - frame.width() / 2,
                                                           area.height() / 2 - frame.height() / 2));
    });
    // seen is false if no modal window ever appeared, in which case the checks inside the callback
    // never ran.
    EXPECT_TRUE(seen);
    settings.close();
}
