#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/palettes/TagPalette.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/common/SettingsBinding.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/IniFile.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;

// Every way out of the program keeps the same things: which palettes were
// showing and where every open window stood, written once.
namespace {

const QByteArray kStart = kPlainSettings + "[TagNames]\r\nShow=No\r\nLeft=100\r\nTop=100\r\n"
                                           "[CrdNames]\r\nShow=No\r\nLeft=100\r\nTop=100\r\n";

struct Way {
    const char *name;
    std::function<void(app::Program &)> leave;
};

// Section, key and value the settings must hold after the way out.
using Expected = std::vector<std::tuple<QString, QString, QString>>;

}  // namespace

TEST_F(AppTest, EveryWayOutKeepsThePalettesAndEveryWindowsPlace) {
    int exits = 0;
    const Way ways[] = {
        {"File > Exit",
         [&](app::Program &p) {
             p.mainWindow()->commands().exitApplication = [&] { ++exits; };
             widgetsOf(*p.mainWindow()).exitAction->trigger();
             EXPECT_EQ(exits, 1);
         }},
        {"the close box", [](app::Program &p) { EXPECT_TRUE(p.mainWindow()->close()); }},
        {"the session ending", [](app::Program &p) { p.storeForSessionEnd(); }},
        {"the event loop ending unasked", [](app::Program &) {}},
    };
    QList<QByteArray> results;
    for (const Way &way : ways) {
        SCOPED_TRACE(way.name);
        writeSettings(kStart);
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        program.showMain();
        // Windows shown and moved by the user. The settings keep a window's
        // inside, where the window system put it.
        const struct {
            const char *section;
            QWidget *window;
            QPoint to;
        } moved[] = {
            {"TagNames", program.tagPalette(), {210, 120}},    {"CrdNames", program.chordNamePalette(), {230, 140}},
            {"Crds", program.chordLibrary(), {150, 60}},        {"Settings", program.settingsDialog(), {170, 70}},
            {"ChordVars", program.chordVariations(), {190, 80}}, {"Words", program.wordSheets(), {110, 90}},
        };
        Expected expected = {{"TagNames", "Show", "Yes"}, {"CrdNames", "Show", "Yes"}};
        for (const auto &m : moved) {
            ASSERT_NE(m.window, nullptr);
            m.window->show();
            settle();
            m.window->move(m.to);
            settle();
            expected.emplace_back(m.section, "Left", QString::number(m.window->geometry().x()));
            expected.emplace_back(m.section, "Top", QString::number(m.window->geometry().y()));
        }
        platform::IniFile &file = *program.mainWindow()->settingsStore().iniFile();
        const int before = file.commits();
        way.leave(program);
        settle();
        if (std::string(way.name) != "the event loop ending unasked") {
            EXPECT_EQ(file.commits() - before, 1) << "the closing writes reach the file at once, in one write";
        }
        program.shutdown();
        platform::IniFile after(settingsPath());
        for (const auto &[section, key, value] : expected)
            EXPECT_EQ(after.readString(section, key, "missing").toStdString(), value.toStdString())
                << section.toStdString() << " " << key.toStdString();
        results << settingsBytes();
    }
    for (qsizetype i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << ways[i].name << " keeps other things than " << ways[0].name;
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// A session that ends while the song holds unsaved changes asks as the close
// box does: Cancel calls the end off and keeps the song; No lets it go.
TEST_F(AppTest, TheSessionEndingAsksBeforeTheSongIsLost) {
    writeSettings(kStart);
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.showMain();
    QPlainTextEdit *editor = widgetsOf(*program.mainWindow()).songEditor;
    editor->setFocus();
    QTest::keyClicks(editor, "[G]unsaved line");
    settle();
    dialogs.messages.clear();
    dialogs.answers.assign({platform::ModalResult::Cancel});
    EXPECT_FALSE(program.storeForSessionEnd(true));
    EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(editor->toPlainText().contains("[G]unsaved line"));

    dialogs.messages.clear();
    dialogs.answers.assign({platform::ModalResult::No});
    EXPECT_TRUE(program.storeForSessionEnd(true));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    program.shutdown();
}
