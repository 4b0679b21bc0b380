#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/common/UnderWindowManager.h"

#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "app/Program.h"
#include "platform/Dialogs.h"
#include "songtext/SongCommands.h"
#include "app/common/SettingsBinding.h"
#include "app/common/WindowPlace.h"

#include <QListWidget>
#include <QTimer>

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QWindow>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

// Where windows come back, run after run, and where their questions open. Only a window manager frames
// windows, and only after they are mapped: these tests run under one (the
// driver at the end starts them under Xvfb with openbox) and are skipped
// anywhere else.
namespace {

QRect available(const QWidget *w) { return w->screen()->availableGeometry(); }

class UnderWm : public AppTest {
protected:
    void SetUp() override {
        if (!underWindowManager())
            GTEST_SKIP() << "needs a window manager";
    }
};

}  // namespace

// Each tool window, opened and closed as in four runs of the program, is
// stored where it was the run before: the stored place does not creep by the
// frame's size.
TEST_F(UnderWm, ToolWindowsComeBackWhereTheyWereLeft) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    struct Case {
        const char *section;
        std::function<app::ToolWindow *()> make;
    };
    const Case cases[] = {
        {"Settings", [&] { return new app::SettingsDialog(ini, dialogs); }},
        {"StylesSelect", [&] { return new app::StyleChooser(ini, dialogs); }},
        {"PrintPreview", [&] { return new app::PrintPreviewWindow(ini, dialogs); }},
        {"Words", [&] { return new app::WordSheetsWindow(ini, dialogs); }},
        {"ChordVars", [&] { return new app::ChordVariationsTool(ini, dialogs); }},
        {"CrdNames", [&] { return new app::ChordNamePalette(ini, dialogs); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.section);
        ini.setValue(c.section, "Left", "300");
        ini.setValue(c.section, "Top", "180");
        QStringList places;
        for (int run = 0; run < 4; ++run) {
            std::unique_ptr<app::ToolWindow> w(c.make());
            w->show();
            waitFramed(w.get());
            EXPECT_TRUE(available(w.get()).contains(w->frameGeometry())) << run;
            w->close();
            settleFor(50);
            places << ini.value(c.section, "Left") + "/" + ini.value(c.section, "Top");
        }
        EXPECT_EQ(places, QStringList(4, places.first())) << places.join(" ").toStdString();
    }
}

// A window restored at the edge of the screen, or larger than it, is fitted
// with its frame: its title bar, close box and bottom edge are on screen.
TEST_F(UnderWm, RestoredWindowsFitWithTheirFrames) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int mainHeight = 680;
    writeSettings("[Main]\r\nLeft=0\r\nTop=" + QByteArray::number(screen.bottom() + 1 - mainHeight) +
                  "\r\nWidth=900\r\nHeight=" + QByteArray::number(mainHeight) +
                  "\r\n[Style]\r\nName=Windows\r\n[TagNames]\r\nLeft=10\r\nTop=" +
                  QByteArray::number(screen.bottom()) +
                  "\r\n[PrintPreview]\r\nLeft=20000\r\nTop=20000\r\nWidth=20000\r\nHeight=20000\r\n");
    auto main = makeMain();
    app::SettingsBinding &ini = settingsOf(*main);
    main->show();
    waitFramed(main.get());
    EXPECT_TRUE(screen.contains(main->frameGeometry()))
        << main->frameGeometry().bottom() << " > " << screen.bottom();
    const QRect bar(widgetsOf(*main).songStatusBar->mapToGlobal(QPoint(0, 0)), widgetsOf(*main).songStatusBar->size());
    EXPECT_LE(bar.bottom(), screen.bottom());

    app::TagPalette tags(ini, dialogs);
    app::WindowPlace(ini, "TagNames").restorePosition(&tags);
    tags.show();
    waitFramed(&tags);
    EXPECT_TRUE(screen.contains(tags.frameGeometry())) << tags.frameGeometry().bottom() << " > " << screen.bottom();
    const QRect close(tags.ui().closeButton->mapToGlobal(QPoint(0, 0)), tags.ui().closeButton->size());
    EXPECT_LE(close.bottom(), screen.bottom());

    app::PrintPreviewWindow preview(ini, dialogs);
    preview.show();
    waitFramed(&preview);
    EXPECT_GE(preview.frameGeometry().top(), screen.top());
    EXPECT_GE(preview.frameGeometry().left(), screen.left());
    EXPECT_TRUE(screen.contains(preview.frameGeometry()) || preview.minimumSize().height() > screen.height());
    preview.close();
    tags.close();
}

// The main window, closed and started again, comes back where it was.
TEST_F(UnderWm, MainWindowComesBackWhereItWasLeft) {
    writeSettings(kPlainSettings);
    QStringList places;
    for (int run = 0; run < 3; ++run) {
        auto main = makeMain();
        main->show();
        waitFramed(main.get());
        main->close();
        settleFor(50);
        main.reset();
        const QByteArray ini = settingsBytes();
        const qsizetype at = ini.indexOf("[Main]");
        places << QString::fromLatin1(ini.mid(at, ini.indexOf("[", at + 1) - at)).simplified();
    }
    EXPECT_EQ(places, QStringList(3, places.first())) << places.join(" | ").toStdString();
}

// A question from a window that stays on top opens above it, where the user
// can answer it.
TEST_F(UnderWm, QuestionsOpenAboveTheWindowThatAsked) {
    if (QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "needs xprop";
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    waitFramed(main.get());
    platform::QtDialogs real;
    app::ChordNamePalette names(settingsOf(*main), real);
    app::setStayOnTop(&names, true);
    names.ui().chordList->addItems({"C", "G"});
    names.show();
    waitFramed(&names);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = nullptr;
        for (int i = 0; i < 300 && !box; ++i) {
            settleFor(10);
            box = QApplication::activeModalWidget();
        }
        ASSERT_NE(box, nullptr);
        waitFramed(box);
        const QList<WId> order = stackingOrder();
        const qsizetype boxAt = order.indexOf(box->winId());
        const qsizetype namesAt = order.indexOf(names.winId());
        seen = boxAt >= 0 && namesAt >= 0;
        EXPECT_GT(boxAt, namesAt) << "the box is under the window that asked";
        EXPECT_TRUE(box->frameGeometry().intersects(names.frameGeometry()));
        if (auto *d = qobject_cast<QDialog *>(box))
            d->reject();
    });
    names.ui().clearButton->click();
    EXPECT_TRUE(seen);
    EXPECT_EQ(names.ui().chordList->count(), 2);
    names.close();
}

// The window manager shows the main window's caption as the program sets it,
// with nothing added.
TEST_F(UnderWm, TheCaptionReachesTheWindowManagerAsItIs) {
    if (QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "needs xprop";
    app::Program::nameApplication();
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->setWindowTitle(songtext::SongCommands::CaptionPrefix + "Rock");
    main->show();
    waitFramed(main.get());
    QProcess xprop;
    xprop.start("xprop", {"-id", QString::number(main->winId()), "_NET_WM_NAME"});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    EXPECT_EQ(QString::fromUtf8(xprop.readAllStandardOutput()).trimmed(),
              "_NET_WM_NAME(UTF8_STRING) = \"Tavrel - Rock\"");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Tavrel") << "message boxes are titled with it";
    main->close();
}

// Runs the tests above under Xvfb with openbox, at scale 1 and 1.5.
TEST(WindowPlace, HoldsUnderAWindowManagerAtEveryScale) { runUnderWindowManager("UnderWm.*", 5); }
