#include "app/AppFixture.h"

#include "app/Program.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainWindow.h"
#include "support/ChildRun.h"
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
#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QPlainTextEdit>
#include <QSessionManager>
#include <QTest>
#include <QTimer>
#include <csignal>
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

// Windows shown and moved by the user; what the settings must then keep. The
// settings keep a window's inside, where the window system put it.
Expected showAndMoveWindows(app::Program &program) {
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
        EXPECT_NE(m.window, nullptr);
        if (!m.window)
            continue;
        m.window->show();
        settle();
        m.window->move(m.to);
        settle();
        expected.emplace_back(m.section, "Left", QString::number(m.window->geometry().x()));
        expected.emplace_back(m.section, "Top", QString::number(m.window->geometry().y()));
    }
    return expected;
}

void expectKept(const Expected &expected, const QString &settingsPath) {
    platform::IniFile after(settingsPath);
    for (const auto &[section, key, value] : expected)
        EXPECT_EQ(after.readString(section, key, "missing").toStdString(), value.toStdString())
            << section.toStdString() << " " << key.toStdString();
}

}  // namespace

TEST_F(AppTest, EveryWayOutKeepsThePalettesAndEveryWindowsPlace) {
    int exits = 0;
    const Way ways[] = {
        {"File > Exit",
         [&](app::Program &p) {
             commandsOf(*p.mainWindow()).exitApplication = [&] { ++exits; };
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
        const Expected expected = showAndMoveWindows(program);
        platform::IniFile &file = *settingsOf(*program.mainWindow()).iniFile();
        const int before = file.commits();
        way.leave(program);
        settle();
        if (std::string(way.name) != "the event loop ending unasked") {
            EXPECT_EQ(file.commits() - before, 1) << "the closing writes reach the file at once, in one write";
        }
        program.shutdown();
        expectKept(expected, settingsPath());
        results << settingsBytes();
    }
    for (qsizetype i = 1; i < results.size(); ++i)
        EXPECT_EQ(results[i], results[0]) << ways[i].name << " keeps other things than " << ways[0].name;
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// A logout as the session manager makes it: it asks the program to save
// (SaveYourself, Qt's commitDataRequest), then ends it (Die, which reaches
// Qt as the application's Quit event). What it keeps is what File > Exit
// keeps, in one write, whichever window Qt would close first.
TEST_F(AppTest, ALogoutKeepsWhatFileExitKeepsInOneWriteEveryRound) {
    QByteArray byExit;
    {
        writeSettings(kStart);
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        program.showMain();
        showAndMoveWindows(program);
        commandsOf(*program.mainWindow()).exitApplication = [] {};
        widgetsOf(*program.mainWindow()).exitAction->trigger();
        program.shutdown();
        byExit = settingsBytes();
    }
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        writeSettings(kStart);
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(program.mainWindow(), nullptr);
        program.quitWhenMainCloses(*qApp);
        program.joinDesktop(*qApp);
        program.showMain();
        const Expected expected = showAndMoveWindows(program);
        platform::IniFile &file = *settingsOf(*program.mainWindow()).iniFile();
        const int before = file.commits();
        auto *session = qApp->findChild<QSessionManager *>();
        ASSERT_NE(session, nullptr);
        QTimer::singleShot(0, qApp, [session] {
            Q_EMIT qApp->commitDataRequest(*session);
            QEvent die(QEvent::Quit);
            QCoreApplication::sendEvent(qApp, &die);
        });
        // A logout that does not end the program fails here, not by hanging.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(3); });
        guard.start(20000);
        EXPECT_EQ(qApp->exec(), 0);
        EXPECT_EQ(file.commits() - before, 1);
        const QByteArray stored = settingsBytes();
        program.shutdown();
        EXPECT_EQ(settingsBytes(), stored) << "the end of the program wrote again";
        expectKept(expected, settingsPath());
        EXPECT_EQ(settingsBytes(), byExit);
        if (HasFailure())
            break;
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

// The program as the desktop runs it, in a process of its own: windows moved,
// a song typed and not saved, then ended by File > Exit (case "exit") or
// left to the parent's signal. What it stored goes to the parent.
TEST(DesktopEndChild, RunsUntilItIsEnded) {
    TAVREL_ONLY_IN_CHILD();
    platform::ScriptedDialogs dialogs;
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.quitWhenMainCloses(*qApp);
    program.joinDesktop(*qApp);
    program.showMain();
    showAndMoveWindows(program);
    QPlainTextEdit *editor = widgetsOf(*program.mainWindow()).songEditor;
    editor->setFocus();
    QTest::keyClicks(editor, "[G]unsaved line");
    settle();
    platform::IniFile &file = *settingsOf(*program.mainWindow()).iniFile();
    const int before = file.commits();
    if (childCase() == "exit") {
        QTimer::singleShot(0, qApp, [&] {
            // Exit asks about the song; No lets it go unsaved, as the
            // signals do.
            dialogs.answers.assign({platform::ModalResult::No});
            widgetsOf(*program.mainWindow()).exitAction->trigger();
        });
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int loop = qApp->exec();
    const int commits = file.commits() - before;
    program.shutdown();
    std::printf("loop: %d\ncommits: %d\n", loop, commits);
    for (const auto &m : dialogs.messages)
        std::printf("%s: %s\n", (m.buttons & platform::mbYes) ? "asked" : "said",
                    qPrintable(QString(m.text).replace('\n', ' ').replace('\r', ' ')));
    std::fflush(stdout);
}

// A shutdown sends every program SIGTERM; a closed terminal or session,
// SIGHUP. Either keeps what File > Exit keeps, in one write, and never saves
// the song the user did not save.
TEST_F(AppTest, AShutdownOrAClosedSessionKeepsWhatFileExitKeeps) {
    QMap<QString, QByteArray> stored;
    for (const QString way : {"exit", "SIGTERM", "SIGHUP"}) {
        SCOPED_TRACE(way.toStdString());
        const QString home = TestEnv::home() + "/" + way;
        TestEnv::writeFile(home + "/.local/share/Tavrelpad/Settings.ini", kStart);
        QDir().mkpath(home + "/Documents");
        QProcess child;
        startChild(child, "DesktopEndChild.RunsUntilItIsEnded", home, way);
        QByteArray out;
        ASSERT_TRUE(waitForOutput(child, "ready\n", &out)) << out.toStdString();
        if (way != "exit") {
            ASSERT_EQ(::kill(pid_t(child.processId()), way == "SIGTERM" ? SIGTERM : SIGHUP), 0);
        }
        ASSERT_TRUE(child.waitForFinished(60000));
        out += child.readAll();
        const QString text = QString::fromLocal8Bit(out);
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << text.toStdString();
        EXPECT_TRUE(childPassed(text)) << text.toStdString();
        EXPECT_TRUE(text.contains("loop: 0\ncommits: 1\n")) << text.toStdString();
        EXPECT_FALSE(text.contains("said: ")) << text.toStdString();
        // Only Exit asks about the song; a signal asks nothing and saves nothing.
        EXPECT_EQ(text.count("asked: Save changes to"), way == "exit" ? 1 : 0) << text.toStdString();
        QDirIterator songs(home, {"*.dbt"}, QDir::Files, QDirIterator::Subdirectories);
        EXPECT_FALSE(songs.hasNext()) << songs.next().toStdString();
        const platform::IniFile after(home + "/.local/share/Tavrelpad/Settings.ini");
        EXPECT_EQ(after.readString("TagNames", "Show", "-"), "Yes");
        EXPECT_EQ(after.readString("CrdNames", "Show", "-"), "Yes");
        stored[way] = TestEnv::readFile(home + "/.local/share/Tavrelpad/Settings.ini");
    }
    EXPECT_NE(stored["exit"], kStart);
    EXPECT_EQ(stored["SIGTERM"], stored["exit"]);
    EXPECT_EQ(stored["SIGHUP"], stored["exit"]);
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
