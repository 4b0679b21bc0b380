/*
 * Tests the style chooser window and its preview. The fixture writes two plain sheets and the two
 * shipped ones into the style folder, places the chooser through its StylesSelect settings and
 * hands it to the main window with setWindows. restoreOnShow then fills its list. The tests check
 * that a choice made by name, by mouse or by keys draws a preview from that sheet alone, without
 * touching the application's sheet. They also check that Apply sets the look, stores the name and
 * the window position and closes, and that Apply with nothing chosen is refused.
 */
#include "app/AppFixture.h"

#include "app/settingsdialog/StylePreview.h"
#include "app/settingsdialog/StyleChooser.h"
#include "settings/SettingsStore.h"
#include "support/MainWindowWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The list shows each sheet under the name in its first-line comment, so the tests look these up
// as "Ruby Red" and "Deep Blue". The background colours are what the pixel probes expect.
const QByteArray kRed = "/* Style: Ruby Red */\nQWidget { background-color: #c00000; color: white; }\n";
const QByteArray kBlue = "/* Style: Deep Blue */\nQWidget { background-color: #0000c0; color: white; }\n";

// Reads a sheet from the program's resources; a missing file gives an empty array, which the pick
// test asserts against.
QByteArray shippedStyle(const QString &file) {
    QFile f(":/shipped/Styles/" + file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class StyleChooserTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::StyleChooser> sel;

    void SetUp() override {
        AppTest::SetUp();
        // These values place the chooser at (220, 140), which the first test checks once it is
        // shown.
        writeSettings(kPlainSettings + "[StylesSelect]\r\nLeft=220\r\nTop=140\r\n");
        writeStyle("Ruby.qss", kRed);
        writeStyle("Blue.qss", kBlue);
        // Copies of the shipped sheets make "Daylight" and "Nightfall" appear in the list.
        writeStyle("Daylight.qss", shippedStyle("Daylight.qss"));
        writeStyle("Nightfall.qss", shippedStyle("Nightfall.qss"));
        main = makeMain();
        sel = std::make_unique<app::StyleChooser>(settingsOf(*main), dialogs);
        sel->setStyles(&main->styles());
        app::MainWindow::Windows windows;
        windows.styles = sel.get();
        windows.styleList = sel->ui().styleList;
        main->setWindows(windows);
        main->restoreOnShow();  // fills the chooser as the program's start does
        // Cleared so that each test sees only the messages its own steps cause.
        dialogs.messages.clear();
    }
    void TearDown() override {
        sel.reset();
        main.reset();
        AppTest::TearDown();
    }
    // A name not in the list gives index -1, which leaves nothing chosen.
    void choose(const QString &name) { sel->ui().styleList->setCurrentIndex(sel->ui().styleList->findText(name)); }
    // A label without a pixmap yields a null image, which the tests expect for the system look.
    QImage preview() const {
        const QPixmap pm = sel->ui().preview->pixmap();
        return pm.isNull() ? QImage() : pm.toImage();
    }
};

TEST_F(StyleChooserTest, PreviewDrawsTheChosenStyleAndNothingForTheSystemLook) {
    ASSERT_GE(sel->ui().styleList->findText("Ruby Red"), 0);
    choose("Ruby Red");
    sel->show();
    EXPECT_EQ(sel->geometry().topLeft(), QPoint(220, 140));
    QImage red = preview();
    ASSERT_FALSE(red.isNull());
    EXPECT_EQ(red.size(), sel->ui().preview->size());
    // Somewhere below the caption the sample's background is the sheet's.
    const QPoint probe(red.width() - 3, red.height() - 3);
    EXPECT_EQ(QColor(red.pixel(probe)).name(), "#c00000");

    choose("Deep Blue");
    sel->showPreview();
    const QImage blue = preview();
    ASSERT_FALSE(blue.isNull());
    EXPECT_EQ(QColor(blue.pixel(probe)).name(), "#0000c0");
    // Closing the list without another choice draws the same picture again.
    sel->showPreview();
    EXPECT_EQ(preview(), blue);

    // "Windows" is the system look, which has no sheet, so no preview picture is drawn.
    choose("Windows");
    sel->showPreview();
    EXPECT_TRUE(preview().isNull());
    // Drawing a preview leaves the program's own look alone.
    EXPECT_EQ(qApp->styleSheet(), QString());
    EXPECT_TRUE(dialogs.messages.empty());
}

// Waits by processing events in slices of at most 10 ms, so the popup's timers run during the
// wait.
void waitMs(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Opens the list and clicks the item, as a user does with the mouse.
void pickFromList(QComboBox *cb, const QString &text) {
    cb->showPopup();
    // The list ignores a release that comes right after it opened.
    waitMs(QApplication::doubleClickInterval() + 100);
    QAbstractItemView *view = cb->view();
    // Uses the centre of the item's cell in viewport coordinates, and the same point mapped to the
    // screen, for the events below.
    const QPoint at = view->visualRect(view->model()->index(cb->findText(text), 0)).center();
    const QPointF global = view->viewport()->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // Sent straight to the viewport, so both events are handled before sendEvent returns.
    QCoreApplication::sendEvent(view->viewport(), &press);
    QCoreApplication::sendEvent(view->viewport(), &release);
    // Gives the popup time to close and the chooser time to redraw.
    waitMs(50);
}

TEST_F(StyleChooserTest, APickFromTheListPreviewsThatStyleAloneWhateverTheProgramRuns) {
    const QByteArray daylight = shippedStyle("Daylight.qss"), nightfall = shippedStyle("Nightfall.qss");
    ASSERT_FALSE(daylight.isEmpty());
    ASSERT_FALSE(nightfall.isEmpty());
    ASSERT_GE(sel->ui().styleList->findText("Daylight"), 0);
    ASSERT_GE(sel->ui().styleList->findText("Nightfall"), 0);
    const QSize size = sel->ui().preview->size();
    // Daylight drawn while the program runs without a sheet.
    const QImage alone = app::StylePreview::render("Daylight", QString::fromUtf8(daylight), size);

    main->styles().setStyle("Nightfall");
    // Runs the whole program under Nightfall, so any leak into the preview would change its
    // pixels.
    main->styles().applyToApplication();
    const QString running = qApp->styleSheet();
    ASSERT_FALSE(running.isEmpty());
    // Starting from Ruby Red makes each pick below a real change of choice.
    choose("Ruby Red");
    sel->show();
    for (const char *name : {"Daylight", "Deep Blue"}) {
        SCOPED_TRACE(name);
        pickFromList(sel->ui().styleList, name);
        ASSERT_FALSE(sel->ui().styleList->view()->isVisible());
        EXPECT_EQ(sel->ui().styleList->currentText(), name);
        const QImage shown = preview();
        ASSERT_FALSE(shown.isNull());
        // Both images are converted to RGB32 so that only pixels are compared, not formats; Deep
        // Blue is checked by its corner colour alone.
        if (QString(name) == "Daylight")  // no trace of the running dark sheet
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), alone.convertToFormat(QImage::Format_RGB32));
        else
            EXPECT_EQ(QColor(shown.pixel(shown.width() - 3, shown.height() - 3)).name(), "#0000c0");
        EXPECT_EQ(qApp->styleSheet(), running);
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StyleChooserTest, AStyleChosenWithTheKeysIsPreviewedToo) {
    // Arrow keys and typed letters change the choice without opening the
    // list: the picture must follow the name in the box all the same.
    choose("Ruby Red");
    sel->show();
    sel->ui().styleList->setFocus();
    const QSize size = sel->ui().preview->size();
    // Builds the picture expected for a name: null for the system look, otherwise a render of that
    // style's sheet at the label's size.
    auto expected = [&](const QString &name) {
        if (name == "Windows")
            return QImage();
        return app::StylePreview::render(name, main->styles().sheetOf(name), size).convertToFormat(QImage::Format_RGB32);
    };
    // Home and End jump to the ends of the list, so the system look and the plain sheets can all
    // come up as choices.
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Home, Qt::Key_End}) {
        const QString before = sel->ui().styleList->currentText();
        QTest::keyClick(sel->ui().styleList, key);
        QCoreApplication::processEvents();
        const QString now = sel->ui().styleList->currentText();
        SCOPED_TRACE((before + " -> " + now).toStdString());
        ASSERT_FALSE(sel->ui().styleList->view()->isVisible());
        const QImage shown = preview();
        EXPECT_EQ(shown.isNull() ? QImage() : shown.convertToFormat(QImage::Format_RGB32), expected(now));
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StyleChooserTest, ApplySetsTheLookStoresTheNameAndCloses) {
    sel->show();
    choose("Ruby Red");
    // Moving the window to x = 300 shows that Apply stores the current position, replacing the 220
    // from setup.
    sel->setGeometry(QRect(QPoint(300, 250), sel->size()));
    sel->ui().applyButton->click();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(main->styles().activeStyle(), "Ruby Red");
    EXPECT_TRUE(qApp->styleSheet().contains("#c00000"));
    EXPECT_EQ(settingsOf(*main).value("Style", "Name"), "Ruby Red");
    EXPECT_FALSE(sel->isVisible());
    EXPECT_EQ(settingsOf(*main).value("StylesSelect", "Left"), "300");

    sel->show();
    choose("Windows");
    sel->ui().applyButton->click();
    EXPECT_EQ(main->styles().activeStyle(), "Windows");
    EXPECT_EQ(qApp->styleSheet(), QString());
    EXPECT_EQ(settingsOf(*main).value("Style", "Name"), "Windows");
}

TEST_F(StyleChooserTest, ApplyWithNoStyleChosenIsRefusedAndWritesNothing) {
    sel->show();
    // With no current item the chosen name is empty, which the refusal message quotes as ''.
    sel->ui().styleList->setCurrentIndex(-1);
    sel->ui().applyButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Style '' not found");
    // The stored name keeps its earlier value, and the window stays open.
    EXPECT_EQ(settingsOf(*main).value("Style", "Name"), "Windows");
    EXPECT_TRUE(sel->isVisible());
}

// Two renders with the same sheet and size but different names must differ, so the caption is
// drawn from the name.
TEST(StylePreviewTest, CaptionCarriesTheStyleName) {
    const QImage a = app::StylePreview::render("One", "QWidget { background: #204020; }", QSize(200, 120));
    const QImage b = app::StylePreview::render("Another name", "QWidget { background: #204020; }", QSize(200, 120));
    ASSERT_EQ(a.size(), QSize(200, 120));
    EXPECT_NE(a, b);
}

}  // namespace
