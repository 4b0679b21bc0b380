/*
 * Tests the set-list window (TLyrics) over a real main window (TMain). Each test saves lyric
 * sheets as RTF files into a folder under the test home. It feeds their paths to the Add button
 * through scripted dialog answers, clicks the window's buttons, and then checks the shown names,
 * the stored paths, and the main window's Preview document and status panels. The fixture builds
 * the main window first and hands its settings object and the scripted dialogs to the set-list
 * window, which is tied to it with setMain before it is shown.
 */
#include "AppFixture.h"

#include "app/frmLyrics.h"
#include "app/frmMain.h"
#include "settings/Inisave.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfWriter.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace tavrel;
using test::TestEnv;

namespace {

// A set-list creator over a main window, with lyric sheets the test saves.
class LyricsWindowTest : public test::AppTest {
protected:
    // Kept apart from the settings' documents folder, so a test can see OpenDir move here once
    // files from it are added.
    QString sheetDir;
    std::unique_ptr<app::TMain> main;
    std::unique_ptr<app::TLyrics> lyrics;

    void SetUp() override {
        AppTest::SetUp();
        sheetDir = TestEnv::home() + "/lyrics";
        QDir().mkpath(sheetDir);
        // The settings are written before makeMain so that the main window reads them; the
        // assertion below stops the test if building it already raised a message, because later
        // checks count messages from zero.
        writeSettings(test::kPlainSettings);
        main = makeMain();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        lyrics = std::make_unique<app::TLyrics>(*main->IniS1, dialogs);
        lyrics->setMain(main.get());
        lyrics->show();
    }
    void TearDown() override {
        // Destroyed in reverse order of creation, so the set-list window goes before the main
        // window it was given.
        lyrics.reset();
        main.reset();
        AppTest::TearDown();
    }

    // A lyric sheet of one paragraph per text, saved as RTF.
    QString sheet(const QString &name, const QStringList &paragraphs) {
        sheet::RichDoc doc;
        for (const QString &p : paragraphs)
            doc.AddNL(p, 0, 0);
        const QString path = sheetDir + "/" + name + ".rtf";
        // One AddNL per text, so every text becomes its own paragraph in the saved sheet.
        sheet::RtfWriter::save(doc, path);
        return path;
    }
    void add(const QStringList &paths) {
        // Queues the paths as the answer of the next multi-file dialog, then clicks Add; an empty
        // list plays a cancelled dialog.
        dialogs.filesAnswers.push_back(paths);
        lyrics->btnAddSongs->click();
    }
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < lyrics->ListBox2->count(); ++i)
            out << lyrics->ListBox2->item(i)->text();
        return out;
    }
    // Each paragraph of the Preview document, marked "|" when a page break precedes it.
    QStringList preview() const {
        QStringList out;
        for (const sheet::DocItem &it : main->rveDoc().items())
            if (it.startsPara)
                out << (it.pageBreakBefore ? "|" : "") + it.text;
        return out;
    }
};

TEST_F(LyricsWindowTest, SheetsJoinInListOrderEachOnANewPage) {
    const QString a = sheet("A", {"Alpha one", "Alpha two"});
    const QString b = sheet("B", {"Bravo one", "Bravo two"});
    const QString c = sheet("C", {"Charlie one", "Charlie two"});
    // The Preview is given content and a file name first, so the test can show that Insert
    // replaces both.
    main->rveDoc().AddNL("Old content", 0, 0);
    main->RVEFileName = "old.rtf";
    int changes = 0;
    main->RVEChange = [&] { ++changes; };

    add({a, b, c});
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C"}));
    EXPECT_TRUE(lyrics->btnInsert->isEnabled());
    // Row 2 holds "C"; two moves up take it to row 1 and then row 0, and the selection stays on
    // it, giving C, A, B.
    lyrics->ListBox2->setCurrentRow(2);
    lyrics->btnMoveup->click();
    lyrics->btnMoveup->click();
    EXPECT_EQ(shown(), (QStringList{"C", "A", "B"}));

    lyrics->btnInsert->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(preview(), (QStringList{"Charlie one", "Charlie two", "|Alpha one", "Alpha two", "|Bravo one",
                                      "Bravo two"}));
    EXPECT_EQ(changes, 1);  // only the first sheet, which starts the document
    EXPECT_EQ(main->PC1->currentIndex(), 1);
    EXPECT_FALSE(lyrics->isVisible());
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_TRUE(lyrics->ListBox1.paths().isEmpty());
    EXPECT_FALSE(lyrics->btnInsert->isEnabled());
    EXPECT_EQ(main->RVEPanels[2]->text(), "Set List");
    EXPECT_TRUE(main->RVEFileName.isEmpty());
    EXPECT_EQ(main->RVEPanels[0]->text(), "Lines in file: " + QString::number(main->rveDoc().lineCount()));
    EXPECT_GE(main->rveDoc().lineCount(), 6);
}

TEST_F(LyricsWindowTest, ASheetAfterASingleItemGetsNoPageBreak) {
    // "A" has a single paragraph, so "Bravo one" follows it without a break, while Bravo's two
    // paragraphs put a break before "Charlie".
    add({sheet("A", {"Alone"}), sheet("B", {"Bravo one", "Bravo two"}), sheet("C", {"Charlie"})});
    lyrics->btnInsert->click();
    EXPECT_EQ(preview(), (QStringList{"Alone", "Bravo one", "Bravo two", "|Charlie"}));
}

TEST_F(LyricsWindowTest, AnUnreadableSheetIsSkippedAndReported) {
    // A file with no RTF in it costs one Error message; the other two sheets are still joined, and
    // "Charlie" gets its break because Alpha has two paragraphs.
    const QString broken = TestEnv::writeFile(sheetDir + "/B.rtf", "this is no rtf");
    add({sheet("A", {"Alpha one", "Alpha two"}), broken, sheet("C", {"Charlie"})});
    lyrics->btnInsert->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Error);
    EXPECT_EQ(preview(), (QStringList{"Alpha one", "Alpha two", "|Charlie"}));
}

TEST_F(LyricsWindowTest, SearchSelectsTheFirstNameBeginningWithTheText) {
    add({sheet("Amazing", {"x"}), sheet("amber", {"x"}), sheet("Bright", {"x"})});
    // The list sorts with capitals first, so "amber" comes last, while the search ignores case. A
    // text that no name begins with ("zz", "Brightest", empty) leaves row 1 from the previous
    // search in place.
    ASSERT_EQ(shown(), (QStringList{"Amazing", "Bright", "amber"}));
    const struct {
        const char *typed;
        int row;
    } cases[] = {{"am", 0}, {"AM", 0}, {"aMBER", 2}, {"bright", 1}, {"zz", 1}, {"Brightest", 1}, {"", 1}};
    for (const auto &c : cases) {
        lyrics->EditSearch->setText(c.typed);
        EXPECT_EQ(lyrics->ListBox2->currentRow(), c.row) << c.typed;
    }
}

TEST_F(LyricsWindowTest, ListEditingAndTheRememberedFolder) {
    const QString docsLyrics = main->IniS1->PathToDocs() + "Lyrics";
    // Before any Add, the start folder and OpenDir are the documents folder plus "Lyrics", and
    // even a cancelled first dialog opens there.
    EXPECT_EQ(lyrics->StartFolder, docsLyrics);
    add({});  // the first Add of the run cancelled
    EXPECT_EQ(dialogs.fileRequests.back().directory, docsLyrics);
    EXPECT_EQ(lyrics->OpenDir, docsLyrics);

    const QString a = sheet("A", {"a"});
    const QString b = sheet("B", {"b"});
    add({b, a});
    // Adding "A" a second time lists it only once, and the names show sorted whatever order they
    // were picked in.
    add({a});
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));
    EXPECT_EQ(lyrics->OpenDir, sheetDir);

    lyrics->ListBox2->setCurrentRow(-1);
    lyrics->ListBox2->clearSelection();
    // With nothing selected, Move Down and Delete each give their own message and change nothing,
    // so exactly two messages result.
    lyrics->btnMoveDown->click();
    lyrics->btnDelete->click();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, app::TLyrics::MoveMessage);
    EXPECT_EQ(dialogs.messages[1].text, app::TLyrics::DeleteSelectMessage);

    lyrics->ListBox2->setCurrentRow(0);
    lyrics->btnMoveDown->click();
    EXPECT_EQ(shown(), (QStringList{"B", "A"}));
    // The queued OK answers the delete question; without it the scripted dialog would have no
    // answer to give.
    dialogs.answers.push_back(platform::ModalResult::OK);
    lyrics->btnDelete->click();  // the selection moved with "A"
    EXPECT_EQ(dialogs.messages.back().text, app::TLyrics::DeleteQuestion);
    EXPECT_EQ(shown(), (QStringList{"B"}));
    EXPECT_EQ(lyrics->ListBox1.paths(), (QStringList{b}));

    dialogs.answers.push_back(platform::ModalResult::OK);
    lyrics->btnClear->click();
    EXPECT_EQ(dialogs.messages.back().text, app::TLyrics::ClearQuestion);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(lyrics->btnInsert->isEnabled());

    // Closing with no names and no set list leaves the Preview's name alone.
    main->RVEPanels[2]->setText("Kept");
    lyrics->close();
    // Closing the window stores the remembered folder under the "Lyrics" section of the settings.
    EXPECT_EQ(main->IniS1->ReadStr("Lyrics", "OpenDir"), sheetDir);
    EXPECT_EQ(main->RVEPanels[2]->text(), "Kept");

    // Closing with names listed but no set list made leaves the Preview unnamed.
    lyrics->show();
    add({a});
    lyrics->close();
    EXPECT_EQ(main->RVEPanels[2]->text(), "");
    // The Add dialog opened after reopening the window starts in the folder remembered before.
    EXPECT_EQ(dialogs.fileRequests.back().directory, sheetDir);
}

}  // namespace
