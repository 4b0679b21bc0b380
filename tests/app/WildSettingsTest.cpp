#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/Program.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/sheets/SetListWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/IniFile.h"
#include "sheet/RichDoc.h"

#include <QLineEdit>
#include <QPushButton>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;

namespace {

// The settings file with every whole number in it replaced by `wild`.
QByteArray withWildNumbers(const QByteArray &ini, const QByteArray &wild) {
    QList<QByteArray> lines = ini.split('\n');
    for (QByteArray &line : lines) {
        const bool cr = line.endsWith('\r');
        const qsizetype eq = line.indexOf('=');
        int n = 0;
        if (eq > 0 && platform::parseInteger(QString::fromLatin1(line.mid(eq + 1).trimmed()), &n))
            line = line.left(eq + 1) + wild + (cr ? "\r" : "");
    }
    return lines.join('\n');
}

QStringList pageTexts(const app::Program &program) {
    QStringList out;
    for (QTextBlock b = program.mainWindow()->previewDoc().document()->begin(); b.isValid(); b = b.next())
        out << b.text();
    return out;
}

}  // namespace

// Positions, sizes, margins, indents, font sizes and counts of a settings file
// may hold any whole number: start-up, Process and the print preview still
// run (under the sanitizers, without undefined behaviour) and every window
// comes up on screen.
TEST_F(AppTest, SettingsFullOfWildNumbersNeitherStopStartNorProcess) {
    for (const QByteArray &wild : {QByteArray("2147483647"), QByteArray("-2147483648")}) {
        SCOPED_TRACE(wild.toStdString());
        QDir(dataFolder()).removeRecursively();
        app::Program(dialogs).provision();
        const QByteArray shipped = settingsBytes();
        const QByteArray wildSettings = withWildNumbers(shipped, wild);
        ASSERT_GE(wildSettings.count(wild), 100);
        writeSettings(wildSettings);
        dialogs.messages.clear();
        {
            app::Program program(dialogs);
            program.createWindows();
            ASSERT_NE(program.mainWindow(), nullptr);
            program.showMain();
            settle();
            const QRect available = program.mainWindow()->screen()->availableGeometry();
            EXPECT_TRUE(available.contains(program.mainWindow()->frameGeometry()));

            widgetsOf(*program.mainWindow()).titleEdit->setText("Amazing Grace");
            app::MainSongHost::putLines(widgetsOf(*program.mainWindow()).songEditor,
                                        {"[G]Amazing [C]grace", "{soc}", "[D]the sound", "{eoc}"});
            widgetsOf(*program.mainWindow()).tabs->setCurrentIndex(0);
            widgetsOf(*program.mainWindow()).processButton->click();
            settle();
            EXPECT_EQ(widgetsOf(*program.mainWindow()).tabs->currentIndex(), 1);
            EXPECT_TRUE(pageTexts(program).join('\n').contains("Amazing grace")) << pageTexts(program).join('|').toStdString();

            widgetsOf(*program.mainWindow()).printPreviewButton->click();
            settle();
            ASSERT_NE(program.printPreview(), nullptr);
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_TRUE(program.printPreview()->isVisible()) << messageTexts().join(" | ").toStdString();
            EXPECT_TRUE(available.contains(program.printPreview()->frameGeometry()));
            program.printPreview()->close();
            // Every window that keeps its place opens on screen.
            const std::vector<QWidget *> windows = {
                program.chordLibrary(),     program.settingsDialog(), program.wordSheets(),
                program.setList(),          program.recentFilesEditor(), program.styleChooser(),
                program.chordVariations(),  program.chordNamePalette(), program.tagPalette()};
            for (QWidget *w : windows) {
                ASSERT_NE(w, nullptr);
                w->show();
                settle();
                EXPECT_TRUE(available.contains(w->frameGeometry())) << w->windowTitle().toStdString();
                w->close();
            }
            // A word sheet built and saved with the wild font size.
            const QString song = TestEnv::writeFile(TestEnv::home() + "/words.dbt",
                                                    TestEnv::readFile(TestEnv::fixture("words-verse-chorus-tab.dbt")));
            program.wordSheets()->show();
            dialogs.filesAnswers.push_back({song});
            program.wordSheets()->addButton()->click();
            const QString sheet = TestEnv::home() + "/sheet.rtf";
            dialogs.fileAnswers.push_back(sheet);
            program.wordSheets()->saveRtfButton()->click();
            EXPECT_TRUE(TestEnv::readFile(sheet).startsWith("{\\rtf1")) << messageTexts().join(" | ").toStdString();
            program.wordSheets()->close();
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            // The page saves as RTF, its sizes and indents written out.
            const QString rtf = TestEnv::home() + "/wild.rtf";
            dialogs.fileAnswers.push_back(rtf);
            widgetsOf(*program.mainWindow()).previewSaveAsButton->click();
            EXPECT_TRUE(TestEnv::readFile(rtf).startsWith("{\\rtf1")) << messageTexts().join(" | ").toStdString();
            EXPECT_FALSE(previewFileOf(*program.mainWindow()).isModified());
            EXPECT_TRUE(program.mainWindow()->close());
            program.shutdown();
        }
    }
}

// Places saved on a larger screen, or on a monitor that is gone, at the
// scale factor the test runs with.
TEST_F(AppTest, RestoredWindowsComeUpOnScreen) {
    QDir(dataFolder()).removeRecursively();
    app::Program(dialogs).provision();
    platform::IniFile ini(settingsPath());
    const struct { const char *section; int left, top, width, height; } places[] = {
        {"Main", 5000, 3000, 900, 700},
        {"PrintPreview", 120, 80, 900, 1000},
        {"Crds", -3000, 200, 362, 511},
    };
    for (const auto &p : places) {
        ini.writeInteger(p.section, "Left", p.left);
        ini.writeInteger(p.section, "Top", p.top);
        ini.writeInteger(p.section, "Width", p.width);
        ini.writeInteger(p.section, "Height", p.height);
    }
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    program.showMain();
    settle();
    const QRect available = program.mainWindow()->screen()->availableGeometry();
    const std::vector<QWidget *> windows = {program.mainWindow(), program.printPreview(), program.chordLibrary()};
    for (QWidget *w : windows) {
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        const QRect frame = w->frameGeometry();
        // The title bar with its close box, and the bottom edge, are on screen.
        EXPECT_TRUE(available.contains(frame.topRight()) && available.contains(frame.bottomLeft()))
            << w->windowTitle().toStdString() << " at " << frame.x() << "," << frame.y() << " " << frame.width()
            << "x" << frame.height() << " on " << available.width() << "x" << available.height();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    program.printPreview()->close();
    program.chordLibrary()->close();
    EXPECT_TRUE(program.mainWindow()->close());
    program.shutdown();
}

// The same with the screen scaled by 1.5, as a high-resolution desktop runs:
// the scale factor is fixed when the application starts, so the test runs
// again in a child process started with it.
TEST(WindowPlaces, ComeUpOnScreenAtScaleFactorOneAndAHalf) {
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "already running scaled";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "1.5");
    env.insert("TAVREL_TEST_KEEPS_DISPLAY", "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=AppTest.RestoredWindowsComeUpOnScreen"});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString out = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
