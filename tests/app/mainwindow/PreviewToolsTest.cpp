/*
 * Drives the Preview tab's editing tools through the main window as a user would: the text-style
 * buttons and their dialogs, the alignment buttons, page breaks, the custom colour file, typed and
 * pasted text, diagram drops and a screenshot of a real page. Each test first calls window(), then
 * builds a page with page() or process(), places the selection with select() or caretAt(), and
 * clicks a button or triggers an action. Answers for the font, colour and file dialogs are queued
 * on `dialogs` before the click that opens the dialog; a click with no queued answer behaves as a
 * cancelled dialog. Results are read back through styleAt() and styleNoAt(), which both look at
 * the character that starts at the given position, and through the document's text- and
 * paragraph-style tables.
 */
#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "platform/CustomColorFile.h"
#include "platform/LineFile.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <functional>

using namespace tavrel;
using app::PreviewTools;
using sheet::ParaAlign;
using sheet::TextStyle;

namespace tavrel::test {

namespace {

// Colour-dialog answers, compared with the stored styles after conversion by platform::fromQColor.
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);

// Copies the whole text-style table in index order, so a later check can show that no entry
// already there was changed.
std::vector<TextStyle> looks(const sheet::RichDoc &d) {
    std::vector<TextStyle> out;
    for (int i = 0; i < d.textStyleCount(); ++i)
        out.push_back(d.textStyle(i));
    return out;
}

}  // namespace

// Each tool, used on "world" of "Hello world": the look it gives, how much
// the style table grows, and what using it again does. Styles already in the
// table never change, and the text outside the selection keeps its style.
TEST_F(PreviewTest, TextToolsFindAnEqualStyleOrAppendOne) {
    // window() has to run first: it creates `main`, which doc(), tools() and widgetsOf() all
    // depend on.
    app::MainWindow &m = window();
    // A base look no table style shares with a tool's change (bold Arial 10 is
    // the table's own "SolidLine").
    TextStyle baseLook;
    baseLook.fontName = "DejaVu Sans";
    baseLook.size = 12;
    // The base style is appended once, before the loop, and every case rebuilds its page in it, so
    // each tool starts from the same look.
    const int base = doc().addTextStyle(baseLook);
    // `growth` is the number of styles the first use appends; `again` is the second use, applied
    // to the same selection.
    struct Case {
        const char *what;
        std::function<void()> first;
        std::function<bool(const TextStyle &)> looksRight;
        int growth;
        std::function<void()> again;
        bool backToBase;  // otherwise `again` lands on the style `first` made
    };
    // Each closure captures the button pointer by value, so the case table can be built once
    // before the loop runs.
    auto click = [](QToolButton *b) { return [b] { b->click(); }; };
    // The colour is queued just before the click because the dialog takes its answer from the
    // queue at the moment it opens.
    auto color = [&](QToolButton *b, QColor c) {
        return [this, b, c] {
            dialogs.colorAnswers.push_back(c);
            b->click();
        };
    };
    auto font = [&] {
        QFont f("DejaVu Serif");
        f.setPointSize(14);
        f.setBold(true);
        dialogs.fontAnswers.push_back(f);
        widgetsOf(m).fontButton->click();
    };
    // The toggle buttons, and grow followed by shrink, take the text back to the base look, so
    // `again` finds style `base`. A second colour or font with the same answer gives the look that
    // `first` produced again, so it finds that style instead.
    const Case cases[] = {
        {"bold", click(widgetsOf(m).boldButton), [](const TextStyle &s) { return s.bold && !s.italic && s.size == 12; }, 1,
         click(widgetsOf(m).boldButton), true},
        {"italic", click(widgetsOf(m).italicButton), [](const TextStyle &s) { return s.italic && !s.bold; }, 1,
         click(widgetsOf(m).italicButton), true},
        {"underline", click(widgetsOf(m).underlineButton), [](const TextStyle &s) { return s.underline && !s.bold; }, 1,
         click(widgetsOf(m).underlineButton), true},
        {"grow, then shrink", click(widgetsOf(m).growButton), [](const TextStyle &s) { return s.size == 13; }, 1,
         click(widgetsOf(m).shrinkButton), true},
        {"text colour", color(widgetsOf(m).fontColorButton, kRed),
         [](const TextStyle &s) { return s.color == platform::fromQColor(kRed) && s.backColor == platform::clNone; },
         1, color(widgetsOf(m).fontColorButton, kRed), false},
        {"background colour", color(widgetsOf(m).backColorButton, kYellow),
         [](const TextStyle &s) {
             return s.backColor == platform::fromQColor(kYellow) && s.color == sheet::kWindowTextColor;
         },
         1, color(widgetsOf(m).backColorButton, kYellow), false},
        {"font", font,
         [](const TextStyle &s) {
             return s.fontName == "DejaVu Serif" && s.size == 14 && s.bold && !s.italic && !s.underline &&
                    s.color == sheet::kWindowTextColor;
         },
         1, font, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // page() clears the text but leaves the style table alone, so styles from earlier cases
        // stay in it; that is why `before` is taken again on each pass.
        page({"Hello world"}, base);
        const std::vector<TextStyle> before = looks(doc());
        // In "Hello world" the space is at 5, so positions 6 to 10 are "world".
        select(6, 5);
        c.first();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        EXPECT_TRUE(c.looksRight(styleAt(6)));
        EXPECT_EQ(doc().textStyleCount() - int(before.size()), c.growth);
        const int made = styleNoAt(6);
        // Position 10 is the final "d": the whole selection shares a single new style, not one per
        // character.
        EXPECT_EQ(styleNoAt(10), made);
        EXPECT_EQ(styleNoAt(0), base) << "outside the selection";
        EXPECT_TRUE(styleAt(0).sameLook(baseLook));
        EXPECT_TRUE(previewFileOf(m).isModified());

        const int count = doc().textStyleCount();
        select(6, 5);
        c.again();
        pump();
        EXPECT_EQ(doc().textStyleCount(), count) << "used again, the tool finds the style in the table";
        EXPECT_EQ(styleNoAt(6), c.backToBase ? base : made);
        // Only the entries from before this case are checked; styles appended in this case are new
        // and have nothing to be compared against.
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(doc().textStyle(int(i)).sameLook(before[i])) << "style " << i << " changed";
    }

    // A selection over two looks: each run gets its own bold version.
    TextStyle serif = baseLook;
    serif.fontName = "DejaVu Serif";
    const int serifNo = doc().addTextStyle(serif);
    // Two runs: "Hello" (0 to 4) in base, then " world" (5 to 10) in the serif style.
    doc().clear();
    doc().addLine("Hello", base, 0);
    {
        QTextCursor c(m.previewDoc().document());
        c.movePosition(QTextCursor::End);
        c.insertText(" world", doc().charFormat(serifNo));
    }
    pump();
    // Positions 2 to 7 cover "llo" from the sans run and " wo" from the serif run, so the bold
    // tool has to split the selection into two looks.
    select(2, 6);
    widgetsOf(m).boldButton->click();
    EXPECT_FALSE(styleAt(1).bold);
    EXPECT_TRUE(styleAt(2).bold);
    EXPECT_EQ(styleAt(2).fontName, "DejaVu Sans");
    EXPECT_TRUE(styleAt(7).bold);
    EXPECT_EQ(styleAt(7).fontName, "DejaVu Serif");
    EXPECT_FALSE(styleAt(9).bold);
    EXPECT_EQ(styleAt(9).fontName, "DejaVu Serif");

    // Bold and blue is the table's own "Heading": no new style for it.
    page({"Hello world"});
    select(6, 5);
    // Blue is queued first and bold applied second, so the final look is bold and blue, which
    // should match style 1 with no growth in the table.
    dialogs.colorAnswers.push_back(QColor(0, 0, 255));
    widgetsOf(m).fontColorButton->click();
    const int count = doc().textStyleCount();
    select(6, 5);
    widgetsOf(m).boldButton->click();
    EXPECT_EQ(styleNoAt(6), 1);
    EXPECT_EQ(doc().textStyleCount(), count);
}

TEST_F(PreviewTest, CancelledDialogsAndTheSmallestSizeChangeNothing) {
    app::MainWindow &m = window();
    page({"Hello world"});
    const int count = doc().textStyleCount();
    select(0, 5);
    // No font or colour answers are queued, so all three dialogs return as cancelled.
    widgetsOf(m).fontButton->click();  // no answer: cancelled
    widgetsOf(m).fontColorButton->click();
    widgetsOf(m).backColorButton->click();
    EXPECT_EQ(styleNoAt(0), 0);
    EXPECT_EQ(doc().textStyleCount(), count);
    EXPECT_FALSE(previewFileOf(m).isModified());
    // The pending colours stay unset, so a cancelled dialog leaves nothing behind to colour later
    // typing.
    EXPECT_FALSE(tools().PendingFontColor);
    EXPECT_FALSE(tools().PendingBackColor);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();

    // Shrink stops at one point; at the bottom it reuses the style it made.
    TextStyle two = doc().textStyle(0);
    two.size = 2;
    // A size of 2 is one shrink step above the lower limit, so the first click lands on 1 and
    // appends one style.
    const int twoNo = doc().addTextStyle(two);
    doc().clear();
    doc().addLine("tiny", twoNo, 0);
    select(0, 4);
    widgetsOf(m).shrinkButton->click();
    EXPECT_EQ(styleAt(0).size, 1);
    const int one = styleNoAt(0);
    const int grown = doc().textStyleCount();
    // Three more shrinks at the lower limit must neither go below one point nor append another
    // style.
    for (int i = 0; i < 3; ++i) {
        select(0, 4);
        widgetsOf(m).shrinkButton->click();
    }
    EXPECT_EQ(styleAt(0).size, 1);
    EXPECT_EQ(styleNoAt(0), one);
    EXPECT_EQ(doc().textStyleCount(), grown);
}

TEST_F(PreviewTest, AlignmentButtonsConvertParagraphsAndFollowTheCaret) {
    app::MainWindow &m = window();
    sheet::ParaStyle indented;
    indented.leftIndent = 30;
    const int indentedNo = doc().addParaStyle(indented);
    doc().clear();
    doc().addLine("one", 0, 0);
    doc().addLine("two", 0, indentedNo);
    doc().addLine("three", 0, indentedNo);
    pump();
    // Reads the paragraph-style number held by the block with the given number.
    auto paraNo = [&](int block) {
        return m.previewDoc().document()->findBlockByNumber(block).blockFormat().intProperty(
            sheet::RichDoc::kParaStyleProperty);
    };
    const int count = doc().paraStyleCount();

    // Position 1 is inside "one", block 0. Centre and right are already in the table as styles 1
    // and 2, so the table does not grow.
    caretAt(1);
    widgetsOf(m).alignCenterButton->click();
    EXPECT_EQ(paraNo(0), 1) << "the table's own centred style";
    widgetsOf(m).alignRightButton->click();
    EXPECT_EQ(paraNo(0), 2);
    EXPECT_EQ(doc().paraStyleCount(), count);

    // An indented paragraph keeps its indent: a new style once, then reused.
    caretAt(5);
    widgetsOf(m).alignCenterButton->click();
    const int centredIndented = paraNo(1);
    EXPECT_EQ(doc().paraStyleCount(), count + 1);
    EXPECT_EQ(doc().paraStyle(centredIndented).leftIndent, 30);
    EXPECT_EQ(doc().paraStyle(centredIndented).align, ParaAlign::Center);
    // "three" begins at 8. Going to left and back to centre must reuse the centred-and-indented
    // style made for "two".
    caretAt(9);
    widgetsOf(m).alignLeftButton->click();
    widgetsOf(m).alignCenterButton->click();
    EXPECT_EQ(paraNo(2), centredIndented);
    EXPECT_EQ(doc().paraStyleCount(), count + 1);
    EXPECT_EQ(doc().paraStyle(indentedNo).align, ParaAlign::Left) << "no style in the table changes";

    // The buttons follow the caret: alignment of its paragraph, the look of its text.
    select(5, 2);
    widgetsOf(m).boldButton->click();
    caretAt(1);
    EXPECT_TRUE(widgetsOf(m).alignRightButton->isChecked());
    EXPECT_FALSE(widgetsOf(m).alignCenterButton->isChecked());
    EXPECT_FALSE(widgetsOf(m).boldButton->isChecked());
    caretAt(6);
    EXPECT_TRUE(widgetsOf(m).alignCenterButton->isChecked());
    EXPECT_FALSE(widgetsOf(m).alignLeftButton->isChecked());
    EXPECT_TRUE(widgetsOf(m).boldButton->isChecked());
    EXPECT_EQ(tools().AlignmentFromButtons(), ParaAlign::Center);

    // The caret goes to the start of a paragraph by its number; past the last, nowhere.
    tools().GoToParagraph(2);
    EXPECT_EQ(widgetsOf(m).previewEditor->textCursor().position(),
              m.previewDoc().document()->findBlockByNumber(2).position());
    EXPECT_FALSE(widgetsOf(m).previewEditor->textCursor().hasSelection());
    // Only blocks 0 to 2 exist, so 3 is past the last one; the caret stays in block 2, where
    // GoToParagraph(2) put it.
    tools().GoToParagraph(3);
    EXPECT_EQ(widgetsOf(m).previewEditor->textCursor().block().blockNumber(), 2);

    // Cut, Copy and Delete follow the selection.
    for (const bool selection : {true, false, true}) {
        select(0, selection ? 3 : 0);
        for (QToolButton *b : {widgetsOf(m).previewCutButton, widgetsOf(m).previewCopyButton, widgetsOf(m).previewDeleteButton})
            EXPECT_EQ(b->isEnabled(), selection) << b->objectName().toStdString();
        for (QAction *a : {widgetsOf(m).previewCutItem, widgetsOf(m).previewCopyItem, widgetsOf(m).previewDeleteItem})
            EXPECT_EQ(a->isEnabled(), selection) << a->objectName().toStdString();
    }
}

TEST_F(PreviewTest, PageBreaksAtTheCaretOnlyOnThePreviewTab) {
    app::MainWindow &m = window();
    page({"first line", "second"});
    // "first" is 0 to 4, so a caret at 5 splits the line, and the break goes on the new second
    // paragraph.
    caretAt(5);
    widgetsOf(m).pageBreakAction->trigger();
    EXPECT_EQ(paragraphs(), (QStringList{"first", " line", "second"}));
    EXPECT_TRUE(doc().pageBreakBeforeItem(1));
    EXPECT_FALSE(doc().pageBreakBeforeItem(0));
    EXPECT_FALSE(doc().pageBreakBeforeItem(2));
    EXPECT_TRUE(previewFileOf(m).isModified());
    EXPECT_TRUE(widgetsOf(m).previewUndoButton->isEnabled());

    // Layout after the split: "first" 0 to 4, newline 5, " line" 6 to 10, newline 11, "second"
    // from 12.
    caretAt(12);  // the start of "second": no split
    widgetsOf(m).pageBreakAction->trigger();
    EXPECT_TRUE(doc().pageBreakBeforeItem(2));
    widgetsOf(m).noPageBreakAction->trigger();
    EXPECT_FALSE(doc().pageBreakBeforeItem(2));
    // Position 7 is inside " line", not at its start, and it still clears the break on that
    // paragraph.
    caretAt(7);
    widgetsOf(m).noPageBreakAction->trigger();
    EXPECT_FALSE(doc().pageBreakBeforeItem(1));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();

    // Position 6 is the start of " line", so the break goes back on item 1 without splitting
    // again; the check after the tab switch relies on this.
    caretAt(6);
    widgetsOf(m).pageBreakAction->trigger();
    // Off the Preview tab both actions give only the message, and the page stays as it was.
    widgetsOf(m).tabs->setCurrentIndex(0);
    for (QAction *a : {widgetsOf(m).pageBreakAction, widgetsOf(m).noPageBreakAction}) {
        dialogs.messages.clear();
        a->trigger();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Not available on this tab.\r\nPlease go to the Preview tab.");
        EXPECT_EQ(dialogs.messages[0].pos, m.dialogPos());
    }
    EXPECT_EQ(paragraphs(), (QStringList{"first", " line", "second"}));
    EXPECT_TRUE(doc().pageBreakBeforeItem(1));

    // On screen a dashed line marks the break; the document holds no trace of it.
    widgetsOf(m).tabs->setCurrentIndex(1);
    // Counts the viewport pixels whose colour is exactly kPageBreakColor; pump() runs first so
    // that the repaint after the last change has happened.
    auto markPixels = [&] {
        pump();
        const QImage shot = widgetsOf(m).previewEditor->viewport()->grab().toImage();
        int n = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                n += shot.pixelColor(x, y) == PreviewTools::kPageBreakColor;
        return n;
    };
    EXPECT_GT(markPixels(), 50);
    caretAt(6);
    widgetsOf(m).noPageBreakAction->trigger();
    EXPECT_EQ(markPixels(), 0);
}

TEST_F(PreviewTest, CustomColoursComeFromAndGoBackToTheirFile) {
    app::MainWindow &m = window();
    const QString file = dataFolder() + "lecolors.clr";
    page({"Hello world"});

    // No file: no custom colours, and the command still does its work.
    QFile::remove(file);
    // A red font colour is chosen while no colour file exists, which exercises the missing-file
    // path.
    select(0, 5);
    dialogs.colorAnswers.push_back(kRed);
    widgetsOf(m).fontColorButton->click();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    EXPECT_EQ(styleAt(0).color, platform::fromQColor(kRed));
    // After the dialog the file exists, with all 16 entries from ColorA to ColorP at FFFFFFFF.
    const QStringList empty = platform::LineFile::load(file);
    ASSERT_EQ(empty.size(), 16);
    EXPECT_EQ(empty.first(), "ColorA=FFFFFFFF");
    EXPECT_EQ(empty.last(), "ColorP=FFFFFFFF");

    // A file's colours go to the dialog and come back unchanged, cancelled or not.
    const QByteArray mine = "ColorA=0000FF\r\nColorC=E6F5FF\r\nColorB=FFFFFFFF\r\n";
    TestEnv::writeFile(file, mine);
    // No answer is queued, so the background dialog is cancelled and the file is still written
    // back.
    widgetsOf(m).backColorButton->click();
    // The file written back is in ColorA to ColorP order, keeps the three given values and fills
    // the gaps with FFFFFFFF.
    const QStringList back = platform::LineFile::load(file);
    ASSERT_EQ(back.size(), 16);
    EXPECT_EQ(back[0], "ColorA=0000FF");
    EXPECT_EQ(back[1], "ColorB=FFFFFFFF");
    EXPECT_EQ(back[2], "ColorC=E6F5FF");
    EXPECT_EQ(back[3], "ColorD=FFFFFFFF");
    // The cancelled background dialog left the text without a background colour.
    EXPECT_EQ(styleAt(0).backColor, platform::clNone);
    // CustomColorFile reads the file's first entry back as pure red.
    EXPECT_EQ(platform::CustomColorFile::load(file)[0], QColor(255, 0, 0));
}

TEST_F(PreviewTest, TypedAndPastedTextGetsAStyleFromTheTable) {
    app::MainWindow &m = window();
    page({"Hello"});
    // The caret is at the end of "Hello", so bold clicked with no selection applies to the text
    // typed next.
    caretAt(5);
    widgetsOf(m).boldButton->click();  // for the text typed next
    widgetsOf(m).previewEditor->insertPlainText(" there");
    pump();
    // " there" fills positions 5 to 10, and 6 is its "t".
    const int typed = styleNoAt(6);
    EXPECT_TRUE(doc().textStyle(typed).bold);
    // The format the table gives for the typed style must equal the format actually on the
    // character at 6.
    EXPECT_EQ(doc().charFormat(typed), [&] {
        QTextCursor c(m.previewDoc().document());
        c.setPosition(7);
        return c.charFormat();
    }());

    const int count = doc().textStyleCount();
    QTextCursor end = widgetsOf(m).previewEditor->textCursor();
    end.movePosition(QTextCursor::End);
    widgetsOf(m).previewEditor->setTextCursor(end);
    // The HTML goes in at the end of "Hello there", so "red" starts at position 11.
    widgetsOf(m).previewEditor->insertHtml(
        "<span style=\"color:#ff0000; font-family:'DejaVu Sans'; font-size:10pt\">red</span>");
    pump();
    const int pasted = styleNoAt(11);
    ASSERT_GE(pasted, 0);
    ASSERT_LT(pasted, doc().textStyleCount());
    EXPECT_EQ(doc().textStyle(pasted).color, platform::fromQColor(kRed));
    // A pasted look that is not in the table adds exactly one style, and its number must be a
    // valid index.
    EXPECT_EQ(doc().textStyleCount(), count + 1);
    EXPECT_TRUE(previewFileOf(m).isModified());
}

TEST_F(PreviewTest, ADiagramDroppedFromTheLibraryBecomesAJpegAtTheDropPoint) {
    app::MainWindow &m = window();
    // process() runs first so the chord library has a chord to draw; page() then replaces that
    // page with two plain lines.
    process({"[G]one [C]two"});
    chords->ui().chordList->setCurrentRow(0);
    chords->drawChosenChord();
    const QImage diagram = chords->diagramImage();
    ASSERT_FALSE(diagram.isNull());
    page({"one", "two"});

    QWidget *viewport = widgetsOf(m).previewEditor->viewport();
    std::unique_ptr<QMimeData> mime(chords->diagramMimeData());
    // A point near the viewport's bottom-right corner, below the last line of the short page.
    const QPointF below(viewport->width() - 4, viewport->height() - 4);

    // Off the Preview tab the document takes nothing.
    widgetsOf(m).tabs->setCurrentIndex(0);
    QDragEnterEvent refused(below.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());
    QDropEvent refusedDrop(below, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &refusedDrop);
    EXPECT_EQ(paragraphs(), (QStringList{"one", "two"}));

    widgetsOf(m).tabs->setCurrentIndex(1);
    pump();
    QDragEnterEvent enter(below.toPoint(), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(below, Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();

    // Below the last line: the nearest place of that line, its end.
    EXPECT_EQ(paragraphs(), (QStringList{"one", QString("two") + QChar::ObjectReplacementCharacter}));
    const auto items = doc().items();
    // Items are the two lines plus the picture, which comes third because it went at the end of
    // "two".
    ASSERT_EQ(items.size(), 3u);
    ASSERT_TRUE(items[2].isPicture);
    const sheet::Picture *p = doc().picture(items[2].pictureId);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->png);
    // The stored bytes are exactly those diagramJpeg gives for the diagram, and they decode back
    // to the diagram's size.
    EXPECT_EQ(p->bytes, PreviewTools::diagramJpeg(diagram)) << "the encoded bytes are kept";
    const QImage decoded = QImage::fromData(p->bytes, "JPEG");
    EXPECT_EQ(decoded.size(), diagram.size());
    EXPECT_EQ(items[2].pictureSize, diagram.size());

    // An ordinary edit: modified, and undone by Undo.
    EXPECT_TRUE(previewFileOf(m).isModified());
    EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "File has been modified");
    EXPECT_TRUE(widgetsOf(m).previewUndoButton->isEnabled());
    widgetsOf(m).previewUndoButton->click();
    EXPECT_EQ(paragraphs(), (QStringList{"one", "two"}));

    // Other drags keep the editor's own handling.
    QMimeData text;
    // A plain-text drag enters the viewport while the Preview tab is current.
    text.setText("x");
    QDragEnterEvent plain(below.toPoint(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &plain);
    EXPECT_TRUE(plain.isAccepted());
    // A drag that enters also leaves: Qt would otherwise keep this window as
    // the drop target after it is gone, for the next test's drop to reach.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(viewport, &leave);
}

}  // namespace tavrel::test

namespace tavrel::test {

// A real song's page after a few edits, as the Preview tab shows it: the
// colour given to the title is on screen. TAVREL_SCREENSHOT names a file
// that receives the picture.
TEST_F(PreviewTest, EditsOnARealPageShowOnScreen) {
    app::MainWindow &m = window();
    // The window gets a fixed size so that the page has room to lay out in the viewport and in the
    // saved screenshot.
    m.resize(1062, 800);
    // The fixture song is copied into the test's home, so opening it touches only the copy.
    const QString path = TestEnv::writeFile(TestEnv::home() + "/Far Away.dbt",
                                            TestEnv::readFile(TestEnv::fixture("song-round-trip.dbt")));
    dialogs.fileAnswers.push_back(path);
    widgetsOf(m).tabs->setCurrentIndex(0);
    widgetsOf(m).openButton->click();
    pump();
    dialogs.messages.clear();  // the song names a database this data folder lacks
    widgetsOf(m).processButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    ASSERT_FALSE(paragraphs().isEmpty());

    const QColor green(0, 170, 0);
    // Selects the whole first paragraph, then grows it twice, underlines it and gives it a green
    // text colour and a pale background.
    select(0, int(paragraphs().first().size()));
    widgetsOf(m).growButton->click();
    widgetsOf(m).growButton->click();
    widgetsOf(m).underlineButton->click();
    dialogs.colorAnswers.push_back(green);
    widgetsOf(m).fontColorButton->click();
    dialogs.colorAnswers.push_back(QColor(255, 240, 160));
    widgetsOf(m).backColorButton->click();
    caretAt(0);
    widgetsOf(m).alignRightButton->click();
    // indexOf returns -1 when no paragraph reads exactly "Chorus"; the assertion stops the test
    // there.
    const int chorus = int(paragraphs().indexOf("Chorus"));
    ASSERT_GE(chorus, 0);
    caretAt(m.previewDoc().document()->findBlockByNumber(chorus).position());
    widgetsOf(m).pageBreakAction->trigger();
    // Moving the caret to the start drops the selection, so the title is painted in its own
    // colours and not in the selection highlight.
    widgetsOf(m).previewEditor->moveCursor(QTextCursor::Start);
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();

    const QImage shot = m.grab().toImage();
    if (const QByteArray out = qgetenv("TAVREL_SCREENSHOT"); !out.isEmpty())
        shot.save(QString::fromLocal8Bit(out));
    int greenPixels = 0;
    const QImage page = widgetsOf(m).previewEditor->viewport()->grab().toImage();
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // Counts strongly green pixels: the (0, 170, 0) text passes, and the pale yellow
            // background fails because of its red and blue parts.
            greenPixels += c.green() > 120 && c.red() < 80 && c.blue() < 80;
        }
    EXPECT_GT(greenPixels, 20);
}

}  // namespace tavrel::test
