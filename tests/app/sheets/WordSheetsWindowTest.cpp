/*
 * Tests that drive a Word Sheets window through its buttons, on top of a main window built by the
 * fixture. File dialogs and message boxes are answered by the scripted `dialogs` object: each test
 * queues file or modal answers, clicks a button, then checks the messages raised, the dialog
 * requests made, the files written and the rows shown. Song files are copied from fixtures into a
 * songs folder under the test home. Output is checked three ways: saved text through LineFile,
 * saved RTF read back through RtfReader and WordsFormat, and printing through a PDF print service
 * whose file is read with poppler tools, skipped when those tools are absent.
 */
#include "app/AppFixture.h"
#include "sheet/PrintPdfReader.h"

#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/MainWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/LineFile.h"
#include "settings/SettingsStore.h"
#include "app/print/PrintService.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/WordsFormat.h"
#include "support/MainWindowWidgets.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>
#include <QFile>
#include <QFileInfo>

using namespace tavrel;
using test::TestEnv;

namespace {

// The lines that the fixture "words-verse-chorus-tab.dbt" gives on the sheet with the Title,
// Chorus and Author boxes that SetUp checks: title, author, then the words. Tests compare whole
// outputs against copies of it joined by empty lines.
const QStringList kAmazingCell = {"Amazing Grace", "John Newton", "Amazing grace how sweet the sound",
                                  "That saved a wretch like me", "Chorus", "I once was lost"};

// A Word Sheets window over a main window, with the word-sheet boxes Title,
// Chorus and Author checked in the settings file.
class WordSheetsWindowTest : public test::AppTest {
protected:
    // Folder under the test home that song() copies fixtures into; saved sheets are written here
    // too.
    QString songDir;
    std::unique_ptr<app::MainWindow> main;
    // Destroyed before `main` in TearDown, because SetUp hands it the main window's settings and
    // print preview.
    std::unique_ptr<app::WordSheetsWindow> words;

    // The settings are written before makeMain so the main window starts with them, and the window
    // is shown so that visibility checks after printing mean something.
    void SetUp() override {
        AppTest::SetUp();
        songDir = TestEnv::home() + "/songs";
        QDir().mkpath(songDir);
        // Verse=0 leaves verse labels off the sheet; the Header text is looked for later in the
        // printed PDF.
        writeSettings(test::kPlainSettings +
                      "[AllowWS]\r\nTitle=1\r\nChorus=1\r\nAuthor=1\r\nVerse=0\r\n"
                      "[WSFont]\r\nFontName=DejaVu Sans\r\nFontSize=10\r\n"
                      "[WordSheets]\r\nHeader=Sunday Songs\r\n");
        main = makeMain();
        // The main window must start without raising any message, or every later message count
        // would be off by one.
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        words = std::make_unique<app::WordSheetsWindow>(settingsOf(*main), dialogs);
        words->setPrintPreview(&printingOf(*main));
        words->show();
    }
    // Reverse order of SetUp: the sheets window goes before the main window whose settings and
    // printing it refers to.
    void TearDown() override {
        words.reset();
        main.reset();
        AppTest::TearDown();
    }

    // Copies the fixture's bytes under a new name and returns the new path; the name without its
    // extension is what the list shows.
    QString song(const QString &fixture, const QString &name) {
        return TestEnv::writeFile(songDir + "/" + name, TestEnv::readFile(TestEnv::fixture(fixture)));
    }
    // The answer is queued before the click because the click opens the file dialog, which takes
    // the next queued answer; an empty list acts as a cancel.
    void add(const QStringList &paths) {
        dialogs.filesAnswers.push_back(paths);
        words->addButton()->click();
    }
    // Row texts of the song list, top to bottom, as the user sees them.
    QStringList shown() const {
        QStringList out;
        for (int i = 0; i < words->songList()->count(); ++i)
            out << words->songList()->item(i)->text();
        return out;
    }
    void select(int row) { words->songList()->setCurrentRow(row); }
};

TEST_F(WordSheetsWindowTest, SavesTheSheetAsTextAndAsRtfInListOrder) {
    // Both songs share one fixture, so the two cells must hold the same lines and only their order
    // shows the list order.
    const QString amazing = song("words-verse-chorus-tab.dbt", "amazing.dbt");
    const QString zebra = song("words-verse-chorus-tab.dbt", "Zebra.dbt");
    add({amazing, zebra});
    // Names sort by character codes: capitals first.
    EXPECT_EQ(shown(), (QStringList{"Zebra", "amazing"}));

    const QString txt = songDir + "/out.txt";
    // Queued before the click so the save dialog returns this path.
    dialogs.fileAnswers.push_back(txt);
    words->saveTextButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_FALSE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.fileRequests.back().defaultName, "WordSheet.txt");
    // Text output: the two songs' lines with one empty line between them, first the row "Zebra",
    // then "amazing".
    EXPECT_EQ(platform::LineFile::load(txt), kAmazingCell + QStringList{""} + kAmazingCell);
    // After a save the first row is current again and the progress display is back at rest.
    EXPECT_EQ(words->songList()->currentRow(), 0);
    EXPECT_EQ(words->progressLabel()->text(), "Progress:");
    EXPECT_EQ(words->progressBar()->value(), 0);

    // The RTF is built after the text file from the same list; the check below makes sure the
    // second build starts fresh.
    const QString rtf = songDir + "/out.rtf";
    dialogs.fileAnswers.push_back(rtf);
    words->saveRtfButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(dialogs.fileRequests.back().defaultName, "WordSheet.rtf");
    // The font named in the WSFont section ends up in the RTF.
    EXPECT_TRUE(TestEnv::readFile(rtf).contains("DejaVu Sans"));
    sheet::RichDoc back;
    sheet::RtfReader::loadFile(back, rtf);
    // Each song in a table cell of its own; building twice did not pile up.
    EXPECT_EQ(sheet::WordsFormat::plainLines(back), kAmazingCell + QStringList{""} + kAmazingCell);
}

// Songs whose words end without an empty line still stand apart: an empty
// line at least between one song and the next, in the text file, in the RTF
// and on paper.
TEST_F(WordSheetsWindowTest, SongsAreAlwaysSeparatedByAnEmptyLine) {
    // The fixture's last words are "I once was lost": no empty line follows.
    add({song("words-verse-chorus-tab.dbt", "One.dbt"), song("words-verse-chorus-tab.dbt", "Two.dbt"),
         song("words-verse-chorus-tab.dbt", "Three.dbt")});
    // Three songs give two separating empty lines: A, "", A, "", A.
    const QStringList separated = kAmazingCell + QStringList{""} + kAmazingCell + QStringList{""} + kAmazingCell;

    const QString txt = songDir + "/out.txt";
    dialogs.fileAnswers.push_back(txt);
    words->saveTextButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    // Compared as joined strings so a failure prints both texts whole.
    EXPECT_EQ(platform::LineFile::load(txt).join('\n').toStdString(), separated.join('\n').toStdString());

    // The RTF as another program reads it: paragraph by paragraph, the
    // tables' cells included.
    const QString rtf = songDir + "/out.rtf";
    dialogs.fileAnswers.push_back(rtf);
    words->saveRtfButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    sheet::RichDoc back;
    sheet::RtfReader::loadFile(back, rtf);
    // Reading every block yields each table cell's paragraphs in turn, so an empty line between
    // songs shows up as "\n\n".
    QStringList paragraphs;
    for (QTextBlock b = back.document()->begin(); b.isValid(); b = b.next())
        paragraphs << b.text();
    const QString text = paragraphs.join('\n');
    const QString end = "I once was lost";
    // For each of the first two songs: find its last line, then the next title after it, and
    // require an empty paragraph in the text between. For "...I once was lost\n\nAmazing Grace"
    // that text is "\n\n"; the 13 extra characters in the failure output are the length of
    // "Amazing Grace".
    qsizetype at = text.indexOf(end);
    for (int song = 0; song < 2; ++song) {
        ASSERT_GE(at, 0);
        const qsizetype next = text.indexOf("Amazing Grace", at);
        ASSERT_GT(next, at);
        EXPECT_TRUE(text.mid(at + end.size(), next - at - end.size()).contains("\n\n"))
            << text.mid(at, next - at + 13).toStdString();
        at = text.indexOf(end, next);
    }

    if (!test::havepoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
    // Fixed 10 margins on each side, so the page layout does not depend on the settings file.
    for (const char *side : {"Top", "Bottom", "Left", "Right"})
        settingsOf(*main).setValue("RVEPrint", side, "10");
    const QString pdfPath = TestEnv::home() + "/job.pdf";
    app::PdfPrintService pdf(pdfPath, 300);
    // The print service and preview window are locals here, so they are detached again at the end
    // of the test.
    printingOf(*main).setPrintService(&pdf);
    app::PrintPreviewWindow preview(settingsOf(*main), dialogs);
    printingOf(*main).setPreviewWindow(&preview);
    // The sheets window only opens the preview; printing happens through the preview's own print
    // button.
    words->printButton()->click();
    auto *print = preview.findChild<QToolButton *>("btnPrint");
    ASSERT_NE(print, nullptr);
    // Default answer for the print dialog the PDF service raises before it writes.
    pdf.answers.push_back(app::PrintChoice{});
    print->click();
    const test::PdfDoc out = test::readPdf(pdfPath);
    // Within a song one line follows the next at the line distance; from a
    // song's last line to the next song's title there is at least one more.
    std::vector<double> lost;
    // One "lost" per song, the last word of each song, all on the first page.
    for (const test::PdfWord &w : out.words)
        if (w.page == 1 && w.text == "lost")
            lost.push_back(w.yMin);
    ASSERT_EQ(lost.size(), 3u);
    std::vector<double> titles;  // "Grace" of the title; the lyric has "grace"
    for (const test::PdfWord &w : out.words)
        if (w.page == 1 && w.text == "Grace")
            titles.push_back(w.yMin);
    ASSERT_EQ(titles.size(), 3u);
    std::sort(titles.begin(), titles.end());
    std::sort(lost.begin(), lost.end());
    // Starts huge so the first real gap replaces it.
    double step = 1e9;  // the smallest distance from one line to the next
    std::vector<double> ys;
    for (const test::PdfWord &w : out.words)
        if (w.page == 1)
            ys.push_back(w.yMin);
    std::sort(ys.begin(), ys.end());
    // Gaps of 1 or less count as words on the same line; the smallest larger gap is one line
    // distance.
    for (size_t i = 1; i < ys.size(); ++i)
        if (ys[i] - ys[i - 1] > 1)
            step = std::min(step, ys[i] - ys[i - 1]);
    // From a song's last line to the next title there must be the usual line step plus an empty
    // line, about two steps; 1.9 allows for rounding in the PDF coordinates.
    for (int song = 0; song < 2; ++song)
        EXPECT_GE(titles[size_t(song) + 1] - lost[size_t(song)], 1.9 * step) << "song " << song + 1;
    printingOf(*main).setPrintService(nullptr);
    printingOf(*main).setPreviewWindow(nullptr);
}

// A chord-only line holds no words, however its chords are written.
TEST_F(WordSheetsWindowTest, ChordLinesLeaveNothingOnTheSheet) {
    // Three chord-only lines in different spellings, bracketed, plain and run together, must
    // vanish; "[Am]more" loses its chord and keeps "more".
    add({TestEnv::writeFile(songDir + "/Bar.dbt",
                            "{t:Bar}\r\n{cl:[C] [F] [G]}\r\n{ll:words}\r\n{cl:C F}\r\n{cl:[D][E]}\r\n[Am]more\r\n")});
    const QString txt = songDir + "/out.txt";
    dialogs.fileAnswers.push_back(txt);
    words->saveTextButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(platform::LineFile::load(txt), (QStringList{"Bar", "words", "more"}));
}

TEST_F(WordSheetsWindowTest, ASongWithNothingLeftWarnsAndKeepsItsTitle) {
    // "words-header-only.dbt" has only a title, so only the title and the separating empty line
    // reach the sheet ahead of the next song.
    add({song("words-header-only.dbt", "Header.dbt"), song("words-verse-chorus-tab.dbt", "Song.dbt")});
    const QString txt = songDir + "/out.txt";
    dialogs.fileAnswers.push_back(txt);
    words->saveTextButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "The song \"Only Header\" has only one line in it.\rOnly the title will print");
    // The warning is placed at a third of the sheets window, not at the screen's default spot.
    EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(words.get()));
    EXPECT_EQ(platform::LineFile::load(txt), (QStringList{"Only Header", ""} + kAmazingCell));
}

// One song moved away does not stop the sheet: every output skips it, names
// it in one message, and still writes the other songs.
TEST_F(WordSheetsWindowTest, AMissingSongIsSkippedAndNamedAndTheRestIsStillWritten) {
    QStringList paths;
    // Zero-padded to two digits (Song01 to Song32) so that the list order by name is the numeric
    // order and index 16 is Song17.
    for (int i = 1; i <= 32; ++i)
        paths << song("words-verse-chorus-tab.dbt", QString("Song%1.dbt").arg(i, 2, 10, QChar('0')));
    add(paths);
    ASSERT_EQ(shown().size(), 32);
    // Song17 leaves the disk after it was added, so only building the sheet finds it missing.
    ASSERT_TRUE(QFile::remove(paths[16]));
    QStringList rest;
    // Expected output: the 31 remaining songs, each after the first preceded by an empty line.
    for (int i = 0; i < 31; ++i)
        rest += (i ? QStringList{""} : QStringList{}) + kAmazingCell;

    for (const char *side : {"Top", "Bottom", "Left", "Right"})
        settingsOf(*main).setValue("RVEPrint", side, "10");
    for (const auto &[key, value] : {std::pair{"Left", "120"}, {"Top", "80"}, {"Width", "900"}, {"Height", "640"}})
        settingsOf(*main).setValue("PrintPreview", key, value);
    app::PdfPrintService pdf(TestEnv::home() + "/job.pdf", 300);
    printingOf(*main).setPrintService(&pdf);
    app::PrintPreviewWindow preview(settingsOf(*main), dialogs);
    printingOf(*main).setPreviewWindow(&preview);
    // One row per output; printing has no file, so no save answer is queued for it.
    const struct {
        const char *what;
        QPushButton *button;
        QString file;
    } outputs[] = {
        {"Save As Text", words->saveTextButton(), songDir + "/out.txt"},
        {"Save As RTF", words->saveRtfButton(), songDir + "/out.rtf"},
        {"Print 2-Column", words->printButton(), QString()},
    };
    for (const auto &o : outputs) {
        SCOPED_TRACE(o.what);
        // Messages are cleared each round so every output must raise exactly one of its own; the
        // window is shown again because printing hides it.
        dialogs.messages.clear();
        words->show();
        if (!o.file.isEmpty())
            dialogs.fileAnswers.push_back(o.file);
        o.button->click();
        ASSERT_EQ(dialogs.messages.size(), 1u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Error);
        EXPECT_EQ(dialogs.messages[0].pos, platform::thirdOf(words.get()));
        EXPECT_TRUE(dialogs.messages[0].text.startsWith("Song17.dbt: ")) << dialogs.messages[0].text.toStdString();
        // The built sheet itself lacks only the missing song, whichever output built it.
        EXPECT_EQ(sheet::WordsFormat::plainLines(words->sheetDocument()).join('\n').toStdString(),
                  rest.join('\n').toStdString());
        EXPECT_EQ(words->progressLabel()->text(), "Progress:");
        if (!o.file.isEmpty()) {
            ASSERT_TRUE(QFile::exists(o.file));
        }
        if (o.file.endsWith(".txt")) {
            EXPECT_EQ(platform::LineFile::load(o.file), rest);
        } else if (o.file.endsWith(".rtf")) {
            sheet::RichDoc back;
            sheet::RtfReader::loadFile(back, o.file);
            EXPECT_EQ(sheet::WordsFormat::plainLines(back), rest);
        } else {
            EXPECT_TRUE(preview.isVisible());
            EXPECT_FALSE(words->isVisible());
        }
    }
    // The list still holds every song, the missing one included.
    EXPECT_EQ(words->songs().paths(), paths);

    // With every song gone there is nothing to write: the message names them
    // all and no save dialog opens.
    for (const QString &p : paths)
        QFile::remove(p);
    dialogs.messages.clear();
    const size_t requests = dialogs.fileRequests.size();
    words->show();
    words->saveTextButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    // One "name: " entry per missing file, all in a single message.
    EXPECT_EQ(dialogs.messages[0].text.count(".dbt: "), 32);
    // No save dialog was requested once nothing was left to write.
    EXPECT_EQ(dialogs.fileRequests.size(), requests);
    printingOf(*main).setPrintService(nullptr);
    printingOf(*main).setPreviewWindow(nullptr);
}

// A song without a CCLI number, copyright or author gives no empty
// "CCLI Song:" line and no blank lines in their place, whatever boxes are
// checked; a song with them keeps them.
TEST_F(WordSheetsWindowTest, EmptyHeaderFieldsLeaveNoLinesOnTheSheet) {
    // Every header box and "Blank Lines" is checked on top of those set in SetUp.
    for (const char *box : {"CCLI Song#", "Copyright", "Author", "Blank Lines"})
        settingsOf(*main).setValue("AllowWS", box, "1");
    add({song("words-empty-header.dbt", "Empty.dbt"), song("words-verse-chorus-tab.dbt", "Full.dbt")});
    const QString txt = songDir + "/out.txt";
    dialogs.fileAnswers.push_back(txt);
    words->saveTextButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    ASSERT_TRUE(QFile::exists(txt));
    EXPECT_EQ(platform::LineFile::load(txt).join('\n').toStdString(),
              QStringList({"No Numbers", "Only words here", "", "and a second line", "", "Amazing Grace", "John Newton",
                           "Public Domain", "CCLI Song: 22025", "Amazing grace how sweet the sound", "",
                           "That saved a wretch like me", "Chorus", "I once was lost"})
                  .join('\n')
                  .toStdString());
}

TEST_F(WordSheetsWindowTest, ABadFontSizeEndsTheCommandAndLeavesTheWindowAtRest) {
    add({song("words-verse-chorus-tab.dbt", "A.dbt"), song("words-verse-chorus-tab.dbt", "B.dbt")});
    // A font size that does not read as an integer.
    settingsOf(*main).setValue("WSFont", "FontSize", "ten");
    // A save answer is queued, yet the file must never appear: the command stops on the font size
    // error.
    dialogs.fileAnswers.push_back(songDir + "/never.txt");
    words->saveTextButton()->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.back().text, "'ten' is not a valid integer value");
    EXPECT_FALSE(QFile::exists(songDir + "/never.txt"));
    // The error leaves the progress label and bar as they were before the command.
    EXPECT_EQ(words->progressLabel()->text(), "Progress:");
    EXPECT_EQ(words->progressBar()->value(), 0);
}

TEST_F(WordSheetsWindowTest, ListEditingKeepsOnePathPerNameAndAsksFirst) {
    const QString a = song("words-verse-chorus-tab.dbt", "A.dbt");
    const QString b = song("words-verse-chorus-tab.dbt", "B.dbt");
    const QString c = song("words-header-only.dbt", "C.dbt");
    // A folder holding ".d" does not swallow the names.
    const QString d = TestEnv::writeFile(TestEnv::home() + "/my.docs/D.dbt", "{ll:from d}\r\n");
    add({b, a});
    // Adding the same path again keeps one row for it.
    add({a});
    EXPECT_EQ(shown(), (QStringList{"A", "B"}));

    // Without a selection: the messages, and nothing moves.
    words->songList()->clearSelection();
    // Row -1 leaves no current row, so both buttons find nothing selected.
    words->songList()->setCurrentRow(-1);
    words->moveUpButton()->click();
    words->deleteButton()->click();
    // One message per button, and the list keeps its order.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, app::WordSheetsWindow::MoveMessage);
    EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Custom);
    EXPECT_EQ(dialogs.messages[1].text, app::WordSheetsWindow::DeleteSelectMessage);
    dialogs.messages.clear();

    select(1);
    words->moveUpButton()->click();
    EXPECT_EQ(shown(), (QStringList{"B", "A"}));
    EXPECT_EQ(words->songList()->currentRow(), 0);
    // Moving the first row up changes nothing.
    words->moveUpButton()->click();  // already first
    EXPECT_EQ(shown(), (QStringList{"B", "A"}));
    EXPECT_EQ(words->songs().paths(), (QStringList{b, a}));

    // Adding sorts by name again; the manual order is given up.
    add({c, d});
    EXPECT_EQ(shown(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(words->songs().paths(), (QStringList{a, b, c, d}));

    select(2);
    // The answer is queued before the click that asks the question.
    dialogs.answers.push_back(platform::ModalResult::Cancel);
    words->deleteButton()->click();
    EXPECT_EQ(dialogs.messages.back().text, app::WordSheetsWindow::DeleteQuestion);
    EXPECT_EQ(dialogs.messages.back().type, platform::MsgType::Confirmation);
    EXPECT_EQ(shown().size(), 4);
    // Selected again so the delete goes to "C", which the cancelled click left in place.
    select(2);
    dialogs.answers.push_back(platform::ModalResult::OK);
    words->deleteButton()->click();
    EXPECT_EQ(shown(), (QStringList{"A", "B", "D"}));
    EXPECT_EQ(words->songs().paths(), (QStringList{a, b, d}));

    dialogs.answers.push_back(platform::ModalResult::Cancel);
    words->clearButton()->click();
    EXPECT_EQ(shown().size(), 3);
    dialogs.answers.push_back(platform::ModalResult::OK);
    words->clearButton()->click();
    // Clearing asks first too; with OK it empties the list.
    EXPECT_EQ(dialogs.messages.back().text, app::WordSheetsWindow::ClearQuestion);
    EXPECT_TRUE(shown().isEmpty());

    // An empty list neither builds nor opens a dialog.
    dialogs.messages.clear();
    const size_t requests = dialogs.fileRequests.size();
    // Each of the three outputs checks for an empty list before any dialog or build.
    for (QPushButton *button : {words->printButton(), words->saveRtfButton(), words->saveTextButton()})
        button->click();
    ASSERT_EQ(dialogs.messages.size(), 3u);
    for (const auto &m : dialogs.messages)
        EXPECT_EQ(m.text, "There are no songs in the\r\n\"Songs To Be Printed\" list.\r\nClick the \"Add Songs\" "
                          "button\r\nand select the song to print.");
    EXPECT_EQ(dialogs.fileRequests.size(), requests);
}

TEST_F(WordSheetsWindowTest, SameNamedSongsFromTwoFoldersKeepTheirOwnWordsThroughMovesAndDeletes) {
    // With the title box off, each song's output is only its words, so the lines tell the two
    // "Grace" files apart.
    settingsOf(*main).setValue("AllowWS", "Title", "0");
    const QString one = TestEnv::writeFile(songDir + "/Grace.dbt", "{t:Grace}\r\n{ll:words of the first}\r\n");
    const QString two =
        TestEnv::writeFile(TestEnv::home() + "/old/Grace.dbt", "{t:Grace}\r\n{ll:words of the second}\r\n");
    // No title tag here, so the row name comes from the file name.
    const QString amen = TestEnv::writeFile(songDir + "/Amen.dbt", "{ll:amen}\r\n");
    add({one, two, amen});
    const QStringList names = shown();
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], "Amen");
    // The clashing names show their folders, so the user can tell them apart.
    EXPECT_NE(names[1], names[2]);
    // The paths are read back from the list because the test does not fix which of the two "Grace"
    // rows comes first.
    const QString firstPath = words->songs().paths()[1];
    EXPECT_TRUE(names[1].contains(QDir::toNativeSeparators(QFileInfo(firstPath).path())));
    // Maps a path to the words its file holds, so expectations follow whichever order the list
    // chose.
    const auto wordsOf = [&](const QString &path) {
        return path == one ? QString("words of the first") : QString("words of the second");
    };
    const QString secondPath = words->songs().paths()[2];

    const auto saved = [&] {
        const QString txt = songDir + "/out.txt";
        dialogs.fileAnswers.push_back(txt);
        words->saveTextButton()->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        return platform::LineFile::load(txt);
    };
    // Row 2 moved up twice ends first: second Grace, Amen, first Grace.
    select(2);
    words->moveUpButton()->click();
    words->moveUpButton()->click();
    EXPECT_EQ(saved(), (QStringList{wordsOf(secondPath), "", "amen", "", wordsOf(firstPath)}));
    // Row 2 now holds the first Grace; one move up puts it above Amen.
    select(2);
    words->moveUpButton()->click();
    EXPECT_EQ(saved(), (QStringList{wordsOf(secondPath), "", wordsOf(firstPath), "", "amen"}));
    // Row 0 is the second Grace; OK answers the delete question.
    select(0);
    dialogs.answers.push_back(platform::ModalResult::OK);
    words->deleteButton()->click();
    dialogs.messages.clear();
    EXPECT_EQ(words->songs().paths(), (QStringList{firstPath, amen}));
    // With one "Grace" left, its row drops the folder.
    EXPECT_EQ(shown(), (QStringList{"Grace", "Amen"}));  // no clash left
    EXPECT_EQ(saved(), (QStringList{wordsOf(firstPath), "", "amen"}));
}

TEST_F(WordSheetsWindowTest, TheFolderOfTheLastAddIsRemembered) {
    // documentsFolder() is joined without a separator, so it ends with one.
    const QString docsWords = settingsOf(*main).documentsFolder() + "Words";
    EXPECT_EQ(words->startFolder(), docsWords);  // no key yet: the default folder
    // An empty answer cancels the dialog, which still opened in the default folder.
    add({});  // cancelled before any confirmed dialog
    EXPECT_EQ(dialogs.fileRequests.back().directory, docsWords);
    EXPECT_EQ(words->openFolder(), docsWords);
    words->close();
    // The default folder was no choice of the user's: nothing stored.
    EXPECT_EQ(settingsOf(*main).value("Words", "OpenDir"), "0");

    words->show();
    add({song("words-verse-chorus-tab.dbt", "A.dbt")});
    // The cancel after a confirmed add keeps the songs folder, and closing stores it.
    add({});  // a cancel keeps the folder of the last confirmed choice
    EXPECT_EQ(words->openFolder(), songDir);
    words->close();
    EXPECT_EQ(settingsOf(*main).value("Words", "OpenDir"), songDir);
    words->show();
    // The stored folder is where the next Add Songs dialog opens.
    add({});
    EXPECT_EQ(dialogs.fileRequests.back().directory, songDir);
}

TEST_F(WordSheetsWindowTest, PrintShowsTheSheetInTwoColumnsAndHidesTheWindow) {
    if (!test::havepoppler())
        GTEST_SKIP() << "pdfinfo/pdftotext (poppler-utils) not installed";
    // Fixed margins and preview geometry so the layout is the same on every run.
    for (const char *side : {"Top", "Bottom", "Left", "Right"})
        settingsOf(*main).setValue("RVEPrint", side, "10");
    for (const auto &[key, value] : {std::pair{"Left", "120"}, {"Top", "80"}, {"Width", "900"}, {"Height", "640"}})
        settingsOf(*main).setValue("PrintPreview", key, value);
    const QString pdfPath = TestEnv::home() + "/job.pdf";
    app::PdfPrintService pdf(pdfPath, 300);
    printingOf(*main).setPrintService(&pdf);
    app::PrintPreviewWindow preview(settingsOf(*main), dialogs);
    printingOf(*main).setPreviewWindow(&preview);

    add({song("words-verse-chorus-tab.dbt", "A.dbt")});
    words->printButton()->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(preview.isVisible());
    // The sheet goes to the preview in two-column mode, and the sheets window hides behind it.
    EXPECT_TRUE(preview.twoColumns());
    EXPECT_FALSE(words->isVisible());

    auto *print = preview.findChild<QToolButton *>("btnPrint");
    ASSERT_NE(print, nullptr);
    pdf.answers.push_back(app::PrintChoice{});  // a file printer: the dialog comes first
    print->click();
    EXPECT_EQ(pdf.requests.size(), 1u);
    const test::PdfDoc out = test::readPdf(pdfPath);
    EXPECT_EQ(out.title(), "Word Sheets");
    // The header from the settings and a lyric word are printed; "[G]Amazing" must not be, since
    // chords are stripped from the words.
    EXPECT_NE(out.find(1, "Sunday"), nullptr);
    EXPECT_NE(out.find(1, "wretch"), nullptr);
    EXPECT_EQ(out.find(1, "[G]Amazing"), nullptr);
    printingOf(*main).setPrintService(nullptr);
    printingOf(*main).setPreviewWindow(nullptr);
}

TEST_F(WordSheetsWindowTest, SaveDialogsOfferTheirOwnKindInTheWordSheetsFolderUnderATitle) {
    add({song("words-verse-chorus-tab.dbt", "amazing.dbt")});
    // Adding songs opened a file dialog titled "Add Songs".
    ASSERT_FALSE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.fileRequests.back().title, "Add Songs");
    struct Case {
        QPushButton *button;
        const char *name;
        const char *firstFilter;  // the filter the dialog shows chosen
    };
    const Case cases[] = {{words->saveTextButton(), "WordSheet.txt", "Word Sheet File (txt) (*.txt)"},
                          {words->saveRtfButton(), "WordSheet.rtf", "Word Sheet File (rtf) (*.rtf)"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so the single request counted below is this click's.
        dialogs.fileRequests.clear();
        c.button->click();  // cancelled: nothing written
        ASSERT_EQ(dialogs.fileRequests.size(), 1u) << messageTexts().join(" | ").toStdString();
        const platform::FileRequest &r = dialogs.fileRequests[0];
        EXPECT_EQ(r.title, "Save Word Sheet");
        EXPECT_EQ(r.defaultName, c.name);
        // Qt filter strings are separated by ";;"; the first is the one the dialog shows chosen,
        // and the catch-all comes among the other two.
        const QStringList filters = r.filter.split(";;");
        ASSERT_EQ(filters.size(), 3);
        EXPECT_EQ(filters[0], c.firstFilter);
        EXPECT_TRUE(filters.contains("Word Sheet File (all) (*.*)"));
        EXPECT_EQ(r.directory, settingsOf(*main).documentsFolder() + "WordSheets");
        // The WordSheets folder exists by the time the dialog is shown.
        EXPECT_TRUE(QFileInfo(r.directory).isDir());
    }
}

}  // namespace
