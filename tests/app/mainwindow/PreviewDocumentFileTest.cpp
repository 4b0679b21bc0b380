/*
 * Tests the Preview tab's page files through the main window: saving the processed page as RTF and
 * reading it back, the paper and margins written into the file, the save question before New,
 * Open, closing and opening a recent song, refusals of files that cannot be read, the names
 * proposed and shown, and the empty-page check. Each test queues answers on the fixture's dialogs
 * object before a button or action fires, then checks the messages and file requests it recorded.
 * The describe helper turns a document into one line per item by appearance, so round trips
 * compare without depending on style table indices. Loops over case tables reset the page, its
 * file name and its modified state, because one window lives through every case.
 */
#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/PrintActions.h"
#include "app/print/PrintService.h"

#include <QAction>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QTextFrame>
#include <functional>

using namespace tavrel;
using app::PreviewDocumentFile;
using platform::ModalResult;
using platform::MsgType;

namespace tavrel::test {

namespace {

// Everything a file must keep of the document, item by item, by look rather
// than by table index.
QStringList describe(const sheet::RichDoc &d) {
    // Returns one line per document item, in document order, so two documents compare as equal
    // lists.
    QStringList out;
    for (const sheet::DocItem &it : d.items()) {
        // The style is fetched through the item's index and written out by value, so equal styles
        // at different table positions describe alike.
        const sheet::ParaStyle p = d.paraStyle(it.paraNo);
        // The leading mark differs for items that start a paragraph, and " break" is added when a
        // page break comes before the item.
        QString line = QStringLiteral("%1%2 align=%3 li=%4 ri=%5 border=%6 | ")
                           .arg(it.startsPara ? "\xc2\xb6" : " ", it.pageBreakBefore ? " break" : "")
                           .arg(int(p.align)).arg(p.leftIndent).arg(p.rightIndent).arg(p.borderSides);
        if (it.isPicture) {
            // A picture is described by its size, an MD5 of its bytes and its format. The same
            // image therefore matches after a round trip wherever it sits in the picture table; a
            // dangling id reads "missing".
            const sheet::Picture *pic = d.picture(it.pictureId);
            line += QStringLiteral("picture %1x%2 %3 %4")
                        .arg(it.pictureSize.width()).arg(it.pictureSize.height())
                        .arg(pic ? QString::fromLatin1(QCryptographicHash::hash(pic->bytes, QCryptographicHash::Md5)
                                                           .toHex())
                                 : QStringLiteral("missing"))
                        .arg(pic && pic->png ? "png" : "jpeg");
        } else {
            // Text items give their text, font, size, colours and the bold, italic and underline
            // flags as letters or dashes.
            const sheet::TextStyle s = d.textStyle(it.styleNo);
            line += QStringLiteral("\"%1\" %2 %3pt color=%4 back=%5 %6%7%8")
                        .arg(it.text, s.fontName).arg(s.size).arg(s.color).arg(s.backColor)
                        .arg(s.bold ? "B" : "-", s.italic ? "I" : "-", s.underline ? "U" : "-");
        }
        out << line;
    }
    return out;
}

}  // namespace

// A processed page with a few edits goes to a file and comes back the same;
// the same document saved again gives the same bytes.
TEST_F(PreviewTest, SaveNewAndOpenGiveBackTheSamePage) {
    app::MainWindow &m = window();
    // The chorus markers and the chord lines give the page its diagrams, which the picture count
    // below relies on.
    process({"{c:Intro}", "[G]Amazing [C]grace how [D]sweet", "{soc}", "[G]the sound", "{eoc}"});
    ASSERT_FALSE(doc().isEmpty());

    // A few edits through the tools, and a framed, indented and ruled paragraph.
    select(0, 7);
    widgetsOf(m).italicButton->click();
    dialogs.colorAnswers.push_back(QColor(0x12, 0x34, 0x56));
    widgetsOf(m).fontColorButton->click();
    caretAt(2);
    widgetsOf(m).alignRightButton->click();
    // A new paragraph style is looked up or added, so the indents reach the file through a real
    // table entry.
    sheet::ParaStyle indented;
    indented.leftIndent = 40;
    indented.rightIndent = 12;
    doc().addLine("indented", 0, doc().findOrAddParaStyle(indented));
    doc().addLine("framed", 0, 3);
    doc().addLine("", 7, 4);
    // A line given as UTF-8 bytes beyond ASCII, so the file must carry non-ASCII characters both
    // ways.
    doc().addLine(QString::fromUtf8("caf\xc3\xa9 \xe2\x99\xaf \xd0\xb4"), 0, 0);
    // The caret goes to the start of the last block so that the page break lands before it; the
    // "break" check below depends on this.
    QTextCursor end = widgetsOf(m).previewEditor->textCursor();
    end.movePosition(QTextCursor::End);
    end.movePosition(QTextCursor::StartOfBlock);
    widgetsOf(m).previewEditor->setTextCursor(end);
    widgetsOf(m).pageBreakAction->trigger();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    const QStringList before = describe(doc());
    // Counts the lines that describe pictures; without at least one, the round trip would not test
    // the diagrams.
    int pictures = 0;
    for (const QString &line : before)
        pictures += line.contains("picture");
    ASSERT_GE(pictures, 1) << "the page's diagrams";
    ASSERT_TRUE(before.join('\n').contains("break"));

    // A name with two dots checks that only ".rtf" is dropped from the shown name.
    const QString first = lyricDir + "/Round.Trip.rtf";
    dialogs.fileAnswers.push_back(first);
    widgetsOf(m).previewSaveAsButton->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(previewFileOf(m).fileName(), first);
    // Panel 2 shows the page's name, panel 1 the modified notice (empty once saved), and panel 0
    // the line count.
    EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Round.Trip");
    EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "");
    EXPECT_FALSE(previewFileOf(m).isModified());

    // An unmodified page is cleared without a question and loses its file name, but the page keeps
    // its margins.
    widgetsOf(m).previewNewButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << "not modified: no question";
    EXPECT_TRUE(doc().isEmpty());
    EXPECT_TRUE(previewFileOf(m).fileName().isEmpty());
    for (QLabel *panel : widgetsOf(m).previewPanels)
        EXPECT_EQ(panel->text(), "");
    EXPECT_EQ(m.previewDoc().document()->rootFrame()->frameFormat().leftMargin(), 20) << "the page keeps its margins";

    dialogs.fileAnswers.push_back(first);
    widgetsOf(m).previewOpenButton->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    // The reopened page must describe exactly as it did before saving.
    EXPECT_EQ(describe(doc()), before);
    EXPECT_EQ(previewFileOf(m).fileName(), first);
    EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Round.Trip");
    EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "");
    EXPECT_EQ(widgetsOf(m).previewPanels[0]->text(), "Lines in file: " + QString::number(doc().lineCount()));
    EXPECT_FALSE(previewFileOf(m).isModified());
    EXPECT_FALSE(widgetsOf(m).previewUndoButton->isEnabled()) << "the file starts the document's history";
    EXPECT_EQ(m.previewDoc().document()->rootFrame()->frameFormat().leftMargin(), 20);

    // Saving the reopened page under a new name must give the same bytes, so the writer's output
    // depends only on the document.
    const QString second = lyricDir + "/Second.rtf";
    dialogs.fileAnswers.push_back(second);
    widgetsOf(m).previewSaveAsButton->click();
    EXPECT_EQ(TestEnv::readFile(second), TestEnv::readFile(first));
    // The File menu's Save on the Preview tab saves the page.
    QFile::remove(second);
    ASSERT_EQ(widgetsOf(m).tabs->currentIndex(), 1);
    widgetsOf(m).saveAction->trigger();
    EXPECT_EQ(TestEnv::readFile(second), TestEnv::readFile(first));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
}

// The saved file names the paper and margins our print would use, so a word
// processor lays out the same page.
TEST_F(PreviewTest, SavedPageCarriesThePrintedPaperAndMargins) {
    app::MainWindow &m = window();
    struct Case {
        QPageSize::PageSizeId paper;
        QPageLayout::Orientation orientation;
        const char *left, *right, *top, *bottom;
        QByteArray expected;
    };
    // Sides get 5 mm more than the setting; 1 mm is 1440 / 25.4 twips.
    const Case cases[] = {
        {QPageSize::A4, QPageLayout::Portrait, "15", "15", "15", "15",
         "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt850\\margb850"},
        {QPageSize::Letter, QPageLayout::Landscape, "0", "10", "25", "5",
         "\\paperw15840\\paperh12240\\margl283\\margr850\\margt1417\\margb283"},
    };
    // Worked numbers: A4 is 210 mm, or 11906 twips, wide. Left 15 + 5 = 20 mm is 20 × 1440 / 25.4
    // ≈ 1133.9, so 1134. Top 15 mm with nothing added is ≈ 850.4, so 850. Landscape Letter is 11
    // in, or 15840 twips, wide. Its left 0 + 5 mm gives 283 and its top 25 mm gives 1417.
    for (const Case &c : cases) {
        // The paper and orientation are set on this service's printer, and the save reads them
        // from there once the service is attached.
        app::PdfPrintService pdf(TestEnv::home() + "/unused.pdf");
        pdf.printer().setPageSize(QPageSize(c.paper));
        pdf.printer().setPageOrientation(c.orientation);
        printingOf(m).setPrintService(&pdf);
        setting("RVEPrint", "Left", c.left);
        setting("RVEPrint", "Right", c.right);
        setting("RVEPrint", "Top", c.top);
        setting("RVEPrint", "Bottom", c.bottom);
        process({"[G]Amazing [C]grace"});
        const QString path = lyricDir + "/Paper.rtf";
        dialogs.fileAnswers.push_back(path);
        widgetsOf(m).previewSaveAsButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        EXPECT_TRUE(TestEnv::readFile(path).contains(c.expected)) << c.expected.toStdString();
        // The service is a loop local, so it is detached before it goes out of scope.
        printingOf(m).setPrintService(nullptr);
    }
}

// The save question before New: what each answer does to the page, and a
// Yes whose save does not happen stops the command like Cancel.
TEST_F(PreviewTest, TheSaveQuestionProtectsThePage) {
    app::MainWindow &m = window();
    enum Named { Unnamed, Writable, Unwritable };
    struct Case {
        const char *what;
        ModalResult answer;
        Named named;
        // A null QString means no save dialog is expected, an empty one cancels the dialog, and
        // any other value names the file chosen.
        QString saveAs;  // the save dialog's answer, when one is shown
        bool goesOn;
        bool saved;
        bool errorShown;
    };
    const Case cases[] = {
        {"yes, named", ModalResult::Yes, Writable, {}, true, true, false},
        {"yes, unnamed, a name chosen", ModalResult::Yes, Unnamed, "chosen", true, true, false},
        {"yes, unnamed, dialog cancelled", ModalResult::Yes, Unnamed, "", false, false, false},
        {"yes, the write fails", ModalResult::Yes, Unwritable, {}, false, false, true},
        {"no", ModalResult::No, Writable, {}, true, false, false},
        {"cancel", ModalResult::Cancel, Writable, {}, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        page({"keep me"});
        QString path;
        // The unwritable path lies in a folder that does not exist, so the write fails and an
        // error follows.
        if (c.named == Writable)
            path = lyricDir + "/Mine.rtf";
        else if (c.named == Unwritable)
            path = lyricDir + "/no such folder/Mine.rtf";
        // Files left by earlier cases are removed, so the existence check reflects this case
        // alone.
        QFile::remove(lyricDir + "/Mine.rtf");
        QFile::remove(lyricDir + "/chosen.rtf");
        previewFileOf(m).setFileName(path);
        // An unnamed page carries only a display name. It appears in the question without an
        // extension and forms the proposed file name.
        previewFileOf(m).setName(c.named == Unnamed ? "Amazing Grace" : "Mine");
        caretAt(7);
        // A user edit, so that New has something to ask about.
        widgetsOf(m).previewEditor->insertPlainText("!");  // the user's edit
        pump();
        ASSERT_TRUE(previewFileOf(m).isModified());
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        dialogs.answers.push_back(c.answer);
        // A file answer is queued only when a dialog is expected; an empty one becomes a null
        // path, which cancels.
        if (!c.saveAs.isNull())
            dialogs.fileAnswers.push_back(c.saveAs.isEmpty() ? QString() : lyricDir + "/" + c.saveAs + ".rtf");

        widgetsOf(m).previewNewButton->click();

        ASSERT_GE(dialogs.messages.size(), 1u);
        const platform::MessageRequest &q = dialogs.messages[0];
        // A page never saved is named without a file's extension.
        EXPECT_EQ(q.text, QString("Save changes to\r\n\"%1\"\r\nfrom the Preview tab?")
                              .arg(c.named == Unnamed ? "Amazing Grace" : "Mine.rtf"));
        EXPECT_EQ(q.type, MsgType::Confirmation);
        EXPECT_EQ(q.buttons, platform::mbYesNoCancel);
        EXPECT_EQ(q.pos, m.dialogPos());
        // A second message, an error, appears only when the chosen write fails.
        EXPECT_EQ(dialogs.messages.size(), c.errorShown ? 2u : 1u);
        if (c.errorShown) {
            EXPECT_EQ(dialogs.messages[1].type, MsgType::Error);
        }
        if (!c.saveAs.isNull()) {
            ASSERT_EQ(dialogs.fileRequests.size(), 1u);
            EXPECT_EQ(dialogs.fileRequests[0].defaultName, lyricDir + "/Amazing Grace.rtf");
        }

        // An unnamed page is written under the dialog's name; a named one is written to its own
        // path.
        const QString written = c.named == Unnamed ? lyricDir + "/" + c.saveAs + ".rtf" : path;
        EXPECT_EQ(QFile::exists(written), c.saved);
        if (c.saved) {
            EXPECT_TRUE(TestEnv::readFile(written).contains("keep me!"));
        }
        // Going on clears the page and its file. Stopping leaves the text, the modified mark and
        // the earlier name, even for the unwritable path.
        if (c.goesOn) {
            EXPECT_TRUE(doc().isEmpty());
            EXPECT_TRUE(previewFileOf(m).fileName().isEmpty());
            EXPECT_FALSE(previewFileOf(m).isModified());
        } else {
            EXPECT_EQ(paragraphs(), QStringList{"keep me!"});
            EXPECT_TRUE(previewFileOf(m).isModified());
            EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "File has been modified");
            EXPECT_EQ(previewFileOf(m).fileName(), path) << "a failed or cancelled save keeps the name it had";
        }
    }

    // The close question asks the same, and its Cancel keeps the window open.
    page({"keep me"});
    widgetsOf(m).previewEditor->insertPlainText("?");
    pump();
    dialogs.messages.clear();
    dialogs.answers.push_back(ModalResult::Cancel);
    // Cancel in the close question makes maybeClose return false and the page stays.
    EXPECT_FALSE(m.maybeClose());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].text.startsWith("Save changes to\r\n"));
    EXPECT_FALSE(doc().isEmpty());
}

// A file that cannot be read or is not RTF is refused with a message and
// the page that was there stays as it was: its text, its file and name, its
// unmodified state. A Save then writes it back where it came from, never to
// the file that failed.
TEST_F(PreviewTest, AFailedOpenLeavesThePageAsItWas) {
    app::MainWindow &m = window();
    page({"good page", "second line"});
    // The good page is first saved, so it has a file and known bytes to compare against later.
    const QString good = lyricDir + "/Good.rtf";
    dialogs.fileAnswers.push_back(good);
    widgetsOf(m).previewSaveAsButton->click();
    const QByteArray goodBytes = TestEnv::readFile(good);
    ASSERT_FALSE(goodBytes.isEmpty());

    struct Case {
        const char *what;
        // An empty array is written as an empty file; only the null one leaves no file at all.
        QByteArray bytes;  // null: no such file
    };
    const Case cases[] = {
        {"not RTF", "hello, world\r\n"},
        {"truncated", "{\\rtf1\\ansi {\\b good "},
        {"empty", ""},
        {"no such file", QByteArray()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The good file is reopened in each case to undo the previous case's edit and to reset the
        // panels.
        dialogs.fileAnswers.push_back(good);
        widgetsOf(m).previewOpenButton->click();
        ASSERT_EQ(previewFileOf(m).fileName(), good);
        ASSERT_EQ(doc().document()->toPlainText(), "good page\nsecond line");
        const QStringList panelsBefore{widgetsOf(m).previewPanels[0]->text(), widgetsOf(m).previewPanels[1]->text(),
                                       widgetsOf(m).previewPanels[2]->text()};
        const QString bad = lyricDir + "/Bad.rtf";
        // Bad.rtf is removed first, so in the "no such file" case the open really finds nothing.
        QFile::remove(bad);
        if (!c.bytes.isNull())
            TestEnv::writeFile(bad, c.bytes);
        dialogs.messages.clear();
        dialogs.fileAnswers.push_back(bad);
        widgetsOf(m).previewOpenButton->click();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].type, MsgType::Error);
        EXPECT_FALSE(dialogs.messages[0].text.isEmpty());
        EXPECT_EQ(doc().document()->toPlainText(), "good page\nsecond line");
        EXPECT_EQ(previewFileOf(m).fileName(), good);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(widgetsOf(m).previewPanels[i]->text(), panelsBefore[i]) << "panel " << i;
        EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Good");
        EXPECT_FALSE(previewFileOf(m).isModified());

        // An edit and a Save go to the page's own file.
        QTextCursor edit(doc().document());
        edit.movePosition(QTextCursor::End);
        edit.insertText("!");
        dialogs.messages.clear();
        widgetsOf(m).previewSaveButton->click();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        EXPECT_NE(TestEnv::readFile(good), goodBytes);
        if (c.bytes.isNull())
            EXPECT_FALSE(QFile::exists(bad));
        else
            EXPECT_EQ(TestEnv::readFile(bad), c.bytes);
        // Taking the edit back and saving again restores the good file's exact bytes, so the next
        // case starts from the same file.
        edit.deletePreviousChar();
        widgetsOf(m).previewSaveButton->click();
        EXPECT_EQ(TestEnv::readFile(good), goodBytes);
    }
}

TEST_F(PreviewTest, DialogsNamesAndTheEmptyTest) {
    app::MainWindow &m = window();
    process({"[G]Amazing grace"});
    // A freshly processed page counts as modified and has no file.
    ASSERT_TRUE(previewFileOf(m).isModified());

    // The proposal is the page's name in the save folder; cancelling saves nothing, twice.
    for (int i = 0; i < 2; ++i) {
        dialogs.fileRequests.clear();
        widgetsOf(m).previewSaveButton->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const platform::FileRequest &r = dialogs.fileRequests[0];
        EXPECT_EQ(r.title, "Save Lyric Files");
        EXPECT_EQ(r.filter, "Lyric Files (*.rtf*)");
        EXPECT_EQ(r.defaultSuffix, "rtf");
        EXPECT_EQ(r.directory, lyricDir);
        EXPECT_EQ(r.defaultName, lyricDir + "/Amazing Grace.rtf");
        EXPECT_TRUE(QDir(lyricDir).entryList(QDir::Files).isEmpty());
        EXPECT_TRUE(previewFileOf(m).fileName().isEmpty());
        EXPECT_TRUE(previewFileOf(m).isModified());
    }

    // A title is proposed as a name inside the save folder, whatever it holds.
    const struct { const char *title; const char *proposed; } titles[] = {
        {"AC/DC", "AC_DC.rtf"}, {"../x", ".._x.rtf"}, {"a\\b", "a_b.rtf"},
    };
    for (const auto &t : titles) {
        // Marking the page as saved keeps the next process from asking the save question.
        previewFileOf(m).setModified(false);  // the page before counts as saved
        process({"[G]Amazing grace"}, t.title);
        dialogs.fileRequests.clear();
        widgetsOf(m).previewSaveAsButton->click();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u) << t.title;
        EXPECT_EQ(dialogs.fileRequests[0].defaultName, lyricDir + "/" + t.proposed) << t.title;
    }

    // Only ".rtf" leaves the shown name.
    dialogs.fileAnswers.push_back(lyricDir + "/My.Song.rtf");
    widgetsOf(m).previewSaveButton->click();
    EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "My.Song");
    // shownName drops ".rtf" in any letter case, and only that extension: "a.b.RTF" gives "a.b",
    // while "notes.txt" stays whole.
    EXPECT_EQ(PreviewDocumentFile::shownName("/x/Amazing Grace.rtf"), "Amazing Grace");
    EXPECT_EQ(PreviewDocumentFile::shownName("/x/Plain"), "Plain");
    EXPECT_EQ(PreviewDocumentFile::shownName("/x/a.b.RTF"), "a.b");
    EXPECT_EQ(PreviewDocumentFile::shownName("/x/notes.txt"), "notes.txt");

    // The open dialog starts in the open folder; No, then cancelling it, leaves the page as it was.
    caretAt(0);
    widgetsOf(m).previewEditor->insertPlainText("x");
    pump();
    dialogs.messages.clear();
    dialogs.fileRequests.clear();
    dialogs.answers.push_back(ModalResult::No);
    widgetsOf(m).previewOpenButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"My.Song.rtf\"\r\nfrom the Preview tab?");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Open Lyric Files");
    EXPECT_EQ(dialogs.fileRequests[0].filter, "Lyric Files (*.rtf*)");
    EXPECT_EQ(dialogs.fileRequests[0].directory, lyricDir);
    EXPECT_TRUE(doc().document()->toPlainText().startsWith("x"));
    EXPECT_EQ(previewFileOf(m).fileName(), lyricDir + "/My.Song.rtf");

    // Empty pages: nothing to save, whichever command.
    for (const QStringList &content : {QStringList{}, QStringList{""}}) {
        page(content);
        for (QToolButton *b : {widgetsOf(m).previewSaveButton, widgetsOf(m).previewSaveAsButton}) {
            dialogs.messages.clear();
            dialogs.fileRequests.clear();
            b->click();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, "There is nothing to save\r\nin the Preview Editor.");
            EXPECT_TRUE(dialogs.fileRequests.empty());
        }
        EXPECT_TRUE(files().isEmpty());
    }
    // An empty line followed by text is content, so the page is not empty.
    page({"", "x"});
    EXPECT_FALSE(files().isEmpty());
}

// "No" in Open's save question means "don't save it", not "throw it away":
// the edited page goes only when a file has been read whole in its place.
// Until then it keeps its text, its mark, its name and its undo history.
TEST_F(PreviewTest, NoBeforeOpenKeepsTheEditedPageUntilAFileReplacesIt) {
    app::MainWindow &m = window();
    const QString other = TestEnv::writeFile(lyricDir + "/Other.rtf", "{\\rtf1\\ansi Another page\\par}");
    const QString notRtf = TestEnv::writeFile(lyricDir + "/Notes.rtf", "hello, world\r\n");
    struct Case {
        const char *what;
        QString chosen;  // the open dialog's answer; empty: cancelled
        bool replaced;
        bool errorShown;
    };
    const Case cases[] = {
        {"dialog cancelled", QString(), false, false},
        {"not RTF", notRtf, false, true},
        {"no such file", lyricDir + "/Gone.rtf", false, true},
        {"a readable file", other, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The page before counts as saved, so process replaces it without a question.
        previewFileOf(m).setModified(false);  // the page before counts as saved
        dialogs.messages.clear();
        process({"[G]Amazing [C]grace"});
        const QString built = doc().document()->toPlainText();
        caretAt(0);
        widgetsOf(m).previewEditor->insertPlainText("typed ");
        pump();
        const QString edited = doc().document()->toPlainText();
        ASSERT_EQ(edited, "typed " + built);
        ASSERT_TRUE(previewFileOf(m).isModified());

        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        dialogs.answers.push_back(ModalResult::No);
        // An empty choice cancels the open dialog; the other cases name a bad or a readable file.
        dialogs.fileAnswers.push_back(c.chosen);
        widgetsOf(m).previewOpenButton->click();
        pump();

        ASSERT_GE(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"Amazing Grace\"\r\nfrom the Preview tab?");
        EXPECT_EQ(dialogs.fileRequests.size(), 1u);
        EXPECT_EQ(dialogs.messages.size(), c.errorShown ? 2u : 1u) << messageTexts().join('|').toStdString();
        // Only a file read whole replaces the page. It starts unmodified, and its undo history
        // starts with the file.
        if (c.replaced) {
            EXPECT_EQ(doc().document()->toPlainText(), "Another page");
            EXPECT_EQ(previewFileOf(m).fileName(), other);
            EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Other");
            EXPECT_FALSE(previewFileOf(m).isModified());
            EXPECT_FALSE(widgetsOf(m).previewUndoButton->isEnabled()) << "the file starts the history";
            continue;
        }
        EXPECT_EQ(doc().document()->toPlainText(), edited);
        EXPECT_TRUE(previewFileOf(m).isModified());
        EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "File has been modified");
        EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Amazing Grace");
        // The page built from the song never had a file, and a failed open gives it none.
        EXPECT_TRUE(previewFileOf(m).fileName().isEmpty());
        // The edit can still be taken back, to the page as it was built.
        ASSERT_TRUE(widgetsOf(m).previewUndoButton->isEnabled());
        widgetsOf(m).previewUndoButton->click();
        pump();
        EXPECT_EQ(doc().document()->toPlainText(), built);
    }
}

// Opening a recent song asks about the page too. "No" there lets the song
// replace what the page was made from; a song that cannot be opened replaces
// nothing, so the page stays as the user left it.
TEST_F(PreviewTest, NoBeforeARecentSongKeepsThePageUntilTheSongIsOpened) {
    app::MainWindow &m = window();
    const QString song = TestEnv::writeFile(lyricDir + "/Recent.dbt", "{t:Recent}\r\n[D]Down the [A]road\r\n");
    struct Case {
        const char *what;
        QString path;
        bool opened;
    };
    const Case cases[] = {
        {"a song that is gone", lyricDir + "/Gone.dbt", false},
        {"a song that opens", song, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        process({"[G]Amazing [C]grace"});
        caretAt(0);
        widgetsOf(m).previewEditor->insertPlainText("typed ");
        pump();
        const QString edited = doc().document()->toPlainText();
        ASSERT_TRUE(previewFileOf(m).isModified());
        // The song tab is made current and the song marked unmodified, so only the page's question
        // is asked before the recent file opens.
        widgetsOf(m).tabs->setCurrentIndex(0);
        widgetsOf(m).songEditor->document()->setModified(false);
        m.showSongModified(false);

        dialogs.messages.clear();
        dialogs.answers.push_back(ModalResult::No);      // the page's save question
        // This second answer meets the notice about a missing song; the opened song never reaches
        // it.
        dialogs.answers.push_back(ModalResult::Cancel);  // "no longer exists": leave the list
        commandsOf(m).openRecentFile(c.path);
        pump();

        ASSERT_GE(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Save changes to\r\n\"Amazing Grace\"\r\nfrom the Preview tab?");
        if (c.opened) {
            EXPECT_EQ(dialogs.messages.size(), 1u) << messageTexts().join('|').toStdString();
            EXPECT_TRUE(widgetsOf(m).songEditor->toPlainText().contains("[D]Down the [A]road"));
            EXPECT_TRUE(doc().document()->toPlainText().isEmpty()) << "No lets the new song's page go";
            EXPECT_FALSE(previewFileOf(m).isModified());
            continue;
        }
        // Two messages: the page's question and the notice about the missing song.
        EXPECT_EQ(dialogs.messages.size(), 2u) << messageTexts().join('|').toStdString();
        EXPECT_EQ(doc().document()->toPlainText(), edited);
        EXPECT_TRUE(previewFileOf(m).isModified());
        EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), "Amazing Grace");
        // The page is marked saved again, so the next case's process asks nothing.
        previewFileOf(m).setModified(false);
    }
}

}  // namespace tavrel::test
