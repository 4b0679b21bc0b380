// Word Sheets and the Set List remember the folder songs were last added
// from, but only a folder the user chose: showing and closing the window, or
// an Add that was cancelled, leaves the stored setting ("Default" follows the
// documents folder wherever it goes) and the file untouched.
#include "app/AppFixture.h"

#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/PrintActions.h"
#include "app/sheets/SetListWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "support/MainWindowWidgets.h"

#include <QPushButton>
#include <QTest>

using namespace tavrel;
using test::TestEnv;

namespace {

class SongFolderSettingTest : public test::AppTest {
protected:
    // Places on screen, so that closing has no place of its own to write.
    const QByteArray ini = test::kPlainSettings + "[Words]\r\nLeft=120\r\nTop=110\r\nOpenDir=Default\r\n"
                                                  "[Lyrics]\r\nLeft=130\r\nTop=115\r\nOpenDir=Default\r\n";
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::WordSheetsWindow> words;
    std::unique_ptr<app::SetListWindow> lyrics;

    void SetUp() override {
        AppTest::SetUp();
        writeSettings(ini);
        main = makeMain();
        words = std::make_unique<app::WordSheetsWindow>(settingsOf(*main), dialogs);
        words->setPrintPreview(&printingOf(*main));
        lyrics = std::make_unique<app::SetListWindow>(settingsOf(*main), dialogs);
        lyrics->setPreviewPage(&previewPageOf(*main));
    }
    void TearDown() override {
        lyrics.reset();
        words.reset();
        main.reset();
        AppTest::TearDown();
    }

    struct Window {
        const char *section;
        app::SongListWindow *window;
        QPushButton *add;
        QString file;  // a song the user may pick
    };
    std::vector<Window> windows() {
        const QString songs = TestEnv::home() + "/my songs";
        const QByteArray song = TestEnv::readFile(TestEnv::fixture("words-verse-chorus-tab.dbt"));
        return {
            {"Words", words.get(), words->addButton(), TestEnv::writeFile(songs + "/Grace.dbt", song)},
            {"Lyrics", lyrics.get(), lyrics->addButton(),
             TestEnv::writeFile(songs + "/Grace.rtf", "{\\rtf1 Grace\\par}")},
        };
    }
};

TEST_F(SongFolderSettingTest, OnlyAFolderTheUserChoseIsStored) {
    const QString docs = settingsOf(*main).documentsFolder();
    for (const Window &w : windows()) {
        SCOPED_TRACE(w.section);
        // Shown and left with Escape.
        w.window->show();
        test::settle();
        EXPECT_EQ(w.window->startFolder(), docs + w.section);
        QTest::keyClick(w.window, Qt::Key_Escape);
        test::settle();
        ASSERT_FALSE(w.window->isVisible());
        EXPECT_EQ(settingsBytes().toStdString(), ini.toStdString());

        // An Add cancelled: the dialog started in the default folder, which
        // still is not the user's choice.
        w.window->show();
        dialogs.filesAnswers.push_back({});
        w.add->click();
        EXPECT_EQ(dialogs.fileRequests.back().directory, docs + w.section);
        w.window->close();
        EXPECT_EQ(settingsBytes().toStdString(), ini.toStdString());
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

        // A song chosen: its folder is stored in place, the rest kept.
        w.window->show();
        dialogs.filesAnswers.push_back({w.file});
        w.add->click();
        w.window->close();
        const QString folder = QFileInfo(w.file).absolutePath();
        EXPECT_EQ(settingsOf(*main).value(w.section, "OpenDir"), folder);
        QByteArray expected = ini;
        const qsizetype at = expected.indexOf("OpenDir=Default", expected.indexOf(QByteArray("[") + w.section + "]"));
        // The file is in the 8-bit code page.
        expected.replace(at, qsizetype(strlen("OpenDir=Default")), "OpenDir=" + folder.toLatin1());
        EXPECT_EQ(settingsBytes().toStdString(), expected.toStdString());
        writeSettings(ini);
        dialogs.messages.clear();
    }
}

}  // namespace
