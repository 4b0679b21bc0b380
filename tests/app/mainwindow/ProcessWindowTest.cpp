/*
 * Drives the main window's Process and Refresh buttons end to end and checks what they leave
 * behind. The fixture shows the window joined to the chord library, and `song` loads a song into
 * the editor. Each test clicks a button, then inspects the recorded dialog messages, the Preview
 * tab's built page, the song editor and its undo history, and the library's chord lists. `song`
 * resets the title, key, text, every modified flag and the recorded messages, so each case of a
 * looping test starts from the same state on the same window. Where a test changes a setting, it
 * reloads the page order from the settings before clicking, so the build sees the new value.
 */
#include "app/chordlibrary/ChordsFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/PreviewDocumentFile.h"

#include "app/mainwindow/MainSongHost.h"
#include "app/mainwindow/ProcessActions.h"
#include "app/mainwindow/SongActions.h"
#include "app/mainwindow/SongUndoQueue.h"
#include "platform/Error.h"
#include "sheet/RichDoc.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolButton>

using namespace tavrel;
using app::ProcessActions;
using platform::MsgType;

namespace tavrel::test {

// The main window and the chord library over a first start's data folder,
// joined as the program joins them.
class ProcessTest : public ChordLibraryWindowTest {
protected:
    // Builds the window, joins its processing to the chord library as the program does, and shows
    // it; each test calls this once and keeps the reference.
    app::MainWindow &window() {
        make();
        app::Program::joinProcess(processOf(*main), chords.get());
        main->show();
        return *main;
    }

    // The key is always G and the title defaults to "Amazing Grace"; the song editor, the window's
    // modified panel and the page file are all marked saved, so a later question or modified mark
    // can only come from the click under test.
    void song(const QStringList &lines, const QString &title = "Amazing Grace") {
        widgetsOf(*main).titleEdit->setText(title);
        widgetsOf(*main).keyEdit->setText("G");
        app::MainSongHost::putLines(widgetsOf(*main).songEditor, lines);
        widgetsOf(*main).songEditor->document()->setModified(false);
        main->showSongModified(false);
        // The page of an earlier song counts as saved: its save question is
        // the Preview tools' to test.
        previewFileOf(*main).setModified(false);
        // Clearing here means the size checks after a click count only that click's dialogs.
        dialogs.messages.clear();
    }

    // One entry per block of the Preview document, in order, so index 0 is the title paragraph
    // when a build put one there.
    QStringList previewTexts() const {
        QStringList out;
        for (QTextBlock b = main->previewDoc().document()->begin(); b.isValid(); b = b.next())
            out << b.text();
        return out;
    }

    static QString memo(const QPlainTextEdit *e) { return e->toPlainText(); }
};

// Each case must end with exactly one OK-only custom message at the window's dialog position, with
// the Editor tab still current, the page still empty and the preview's repainting not left paused.
TEST_F(ProcessTest, RefusalsShowTheirTextAndChangeNothing) {
    struct Case {
        const char *what;
        QStringList lines;
        bool formatted;
        bool refresh;
        QString text;
    };
    // An empty line list stands for no song; "la la" with a label line has no chord on any line.
    const Case cases[] = {
        {"formatted view", {"[G]la"}, true, false, ProcessActions::MsgFormatted},
        {"formatted view, Refresh", {"[G]la"}, true, true, ProcessActions::MsgFormatted},
        {"no song", {}, false, false, ProcessActions::MsgNoFile},
        {"no song, Refresh", {}, false, true, ProcessActions::MsgNoFile},
        {"no chord anywhere", {"la la", "{c:Verse}"}, false, false, ProcessActions::MsgNoChords},
    };
    app::MainWindow &m = window();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        song(c.lines);
        if (c.formatted)
            songsOf(m).showFormattedView();
        else
            songsOf(m).showUnformattedView();
        // The click is made from the Editor tab, so a refusal that wrongly switched tabs would
        // show in the later index check.
        widgetsOf(m).tabs->setCurrentIndex(0);
        (c.refresh ? widgetsOf(m).refreshButton : widgetsOf(m).processButton)->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.text);
        EXPECT_EQ(dialogs.messages[0].type, MsgType::Custom);
        EXPECT_EQ(dialogs.messages[0].buttons, platform::mbOK);
        EXPECT_EQ(dialogs.messages[0].pos, m.dialogPos());
        EXPECT_EQ(widgetsOf(m).tabs->currentIndex(), 0);
        EXPECT_TRUE(m.previewDoc().isEmpty());
        EXPECT_TRUE(widgetsOf(m).previewEditor->updatesEnabled());
    }
    // Pins the exact wording, including its "\n\r" line break pair, as Latin-1 bytes.
    EXPECT_EQ(QString(ProcessActions::MsgNoChords).toLatin1(), "You need to have at least\n\rone lyric line with a chord.");
}

// Collecting the chords brackets the bare ones of intro, outro and
// chord-only lines on a copy: the song's own text, its labels included,
// stays as the user wrote it, and its chords are still collected.
TEST_F(ProcessTest, ProcessLeavesTheSongsLabelsAsWritten) {
    app::MainWindow &m = window();
    // "Am" in the Outro label and "Em" in the chord-only line have no brackets, yet both must
    // appear among the collected chords beside the bracketed G and C.
    const QStringList lines{"{c:Intro}", "{c:Outro Am}", "{cl:Em}", "[G]Amazing [C]grace"};
    song(lines);
    widgetsOf(m).processButton->click();
    pump();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    // Lines and the unmodified flag are compared after the build, so any bracketing must have
    // happened on a copy and not in the editor.
    EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(m).songEditor), lines);
    EXPECT_FALSE(widgetsOf(m).songEditor->document()->isModified());
    for (const char *chord : {"Am", "Em", "G", "C"})
        EXPECT_TRUE(processOf(m).unsortedChords().contains(chord)) << chord << " " << processOf(m).unsortedChords().join(',').toStdString();
}

TEST_F(ProcessTest, ProcessShowsThePageAndTheSongsChords) {
    app::MainWindow &m = window();
    // "Zz9" is a name the database lacks, so it must reach the missing-chords memo; the Intro
    // label's G and C add no new names.
    const QStringList lines{"{c:Intro: G C}", "[G]Amazing [C]grace how [Zz9]sweet", "{soc}", "[D]the sound", "{eoc}"};
    // In the modified run the title is empty, so the page's first paragraph is empty and the third
    // panel shows "Default" instead of the title.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified song" : "saved song");
        song(lines, modified ? "" : "Amazing Grace");
        QStringList expectedLines = lines;
        if (modified) {
            // A user's edit: the song is modified and the undo queue holds it.
            QTextCursor c = widgetsOf(m).songEditor->textCursor();
            c.movePosition(QTextCursor::End);
            widgetsOf(m).songEditor->setTextCursor(c);
            widgetsOf(m).songEditor->insertPlainText(" x");
            expectedLines.last() += " x";
            pump();
            ASSERT_TRUE(widgetsOf(m).songEditor->document()->isModified());
            ASSERT_TRUE(commandsOf(m).songUndo()->canUndo());
        }
        widgetsOf(m).tabs->setCurrentIndex(0);
        // Equality with this position after the build shows the build pushed nothing onto the
        // song's undo queue.
        const int historyBefore = commandsOf(m).songUndo()->position();
        widgetsOf(m).processButton->click();
        pump();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();

        EXPECT_EQ(widgetsOf(m).tabs->currentIndex(), 1);
        const QStringList page = previewTexts();
        EXPECT_EQ(page.value(0), modified ? "" : "Amazing Grace");
        EXPECT_TRUE(page.contains("Amazing grace how sweet"));
        EXPECT_TRUE(page.contains("Chorus"));  // the shipped settings hide "Start of"
        // The count panel must match the document's own line count, which is at least the number
        // of paragraphs read back.
        EXPECT_EQ(widgetsOf(m).previewPanels[0]->text(), "Lines in file: " + QString::number(m.previewDoc().lineCount()));
        EXPECT_GE(m.previewDoc().lineCount(), page.size());
        // A freshly built page counts as unsaved even though the song may be saved.
        EXPECT_EQ(widgetsOf(m).previewPanels[1]->text(), "File has been modified");
        EXPECT_EQ(widgetsOf(m).previewPanels[2]->text(), modified ? "Default" : "Amazing Grace");
        EXPECT_TRUE(previewFileOf(m).isModified());
        EXPECT_TRUE(previewFileOf(m).fileName().isEmpty());
        // The new page starts with no undo of its own and the caret at its start.
        EXPECT_FALSE(m.previewDoc().document()->isUndoAvailable());
        EXPECT_EQ(widgetsOf(m).previewEditor->textCursor().position(), 0);
        // The page keeps the screen margins of the settings ([RVE], 20 pixels).
        const QTextFrameFormat frame = widgetsOf(m).previewEditor->document()->rootFrame()->frameFormat();
        EXPECT_EQ(frame.leftMargin(), 20);
        EXPECT_EQ(frame.topMargin(), 20);

        // The window's flags and lists after a build.
        EXPECT_FALSE(m.suppressModified());
        EXPECT_TRUE(m.menusDirty());
        EXPECT_TRUE(m.menusEnabled());
        EXPECT_TRUE(songsOf(m).reloadLines().isEmpty());
        EXPECT_FALSE(widgetsOf(m).reloadButton->isEnabled());
        // The song itself is as it was, modified or not, and so is its
        // history: the user's edit can still be undone.
        EXPECT_EQ(app::MainSongHost::linesOf(widgetsOf(m).songEditor), expectedLines);
        EXPECT_EQ(widgetsOf(m).songEditor->document()->isModified(), modified);
        EXPECT_EQ(widgetsOf(m).songPanels[1]->text(), modified ? "File has been modified" : "");
        EXPECT_EQ(commandsOf(m).songUndo()->position(), historyBefore);
        if (modified) {
            EXPECT_TRUE(commandsOf(m).songUndo()->canUndo());
            EXPECT_TRUE(widgetsOf(m).undoButton->isEnabled());
        }

        // The shipped settings list the chords sorted; Zz9 is not in the database.
        EXPECT_EQ(chords->songChordNames().join("\n"), "C\nD\nG\nZz9");
        EXPECT_EQ(memo(chords->ui().missingChordsEdit), "Zz9");
        EXPECT_EQ(chords->ui().chordList->currentRow(), 0);
        EXPECT_EQ(chords->library().chosenLine(), 0);
    }
}

// A chord-only line written with brackets ("{cl:[C] [F] [G]}") is a chord
// line like "{cl:C F G}": on the page it is one line of chords in the chord
// style, with no directive under it, and it moves with the transposer.
TEST_F(ProcessTest, ABracketedChordLinePrintsAsAChordLine) {
    app::MainWindow &m = window();
    // Keeps only text paragraphs, dropping picture items, so texts can be matched against the
    // page's words.
    auto items = [&] {
        QList<sheet::DocItem> texts;
        for (const sheet::DocItem &it : m.previewDoc().items())
            if (!it.isPicture)
                texts << it;
        return texts;
    };
    // Returns the style of the first text item with exactly that text; with no match it records a
    // failure and returns a default style, so the loop goes on.
    auto chordStyleOf = [&](const QString &text) {
        for (const sheet::DocItem &it : items())
            if (it.text == text)
                return m.previewDoc().textStyle(it.styleNo);
        ADD_FAILURE() << "no paragraph " << text.toStdString();
        return sheet::TextStyle{};
    };
    const struct {
        const char *line;
        const char *printed;
    } cases[] = {
        {"{cl:[C] [F] [G]}", "C F G"},
        {"{cl:[C][F]  [G]}", "C F  G"},
        {"{cl:C F G}", "C F G"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        song({c.line, "[Am]la"});
        widgetsOf(m).processButton->click();
        pump();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
        QStringList page;
        for (const sheet::DocItem &it : items())
            page << it.text;
        EXPECT_TRUE(page.contains(c.printed)) << page.join('|').toStdString();
        // No paragraph keeps the directive name, a brace or a bracket.
        for (const QString &p : page)
            EXPECT_FALSE(p.contains("cl:") || p.contains('{') || p.contains('[')) << p.toStdString();
        // The same look as the chord line over "la".
        EXPECT_TRUE(chordStyleOf(c.printed).sameLook(chordStyleOf("Am")));
        EXPECT_EQ(chords->songChordNames().join(' '), "Am C F G");
    }

    // Opening the transposer, stepping up twice and closing it moves every chord two semitones: C
    // F G becomes D G A and Am becomes Bm.
    song({"{cl:[C] [F] [G]}", "[Am]la"});
    widgetsOf(m).transposeButton->click();
    widgetsOf(m).upButton->click();
    widgetsOf(m).upButton->click();
    widgetsOf(m).transposeButton->click();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    widgetsOf(m).processButton->click();
    pump();
    QStringList page;
    for (const sheet::DocItem &it : items())
        page << it.text;
    EXPECT_TRUE(page.contains("D G A")) << page.join('|').toStdString();
    EXPECT_TRUE(page.contains("Bm")) << page.join('|').toStdString();
}

TEST_F(ProcessTest, TheDiagramsOfTheSongStandInOneParagraph) {
    app::MainWindow &m = window();
    song({"[G]one [C]two [D]three"});
    widgetsOf(m).processButton->click();
    int pictures = 0;
    for (const sheet::DocItem &it : m.previewDoc().items()) {
        if (!it.isPicture)
            continue;
        // Three chords give three pictures; all but the first must continue the paragraph, so the
        // diagrams flow on one line of the page.
        if (++pictures > 1) {
            EXPECT_FALSE(it.startsPara) << "each diagram continues the paragraph of the first";
        }
        const sheet::Picture *p = m.previewDoc().picture(it.pictureId);
        ASSERT_NE(p, nullptr);
        // Diagrams are not stored as PNG; only their leading three bytes are checked.
        EXPECT_FALSE(p->png);
        EXPECT_TRUE(p->bytes.startsWith("\xFF\xD8\xFF"));
    }
    EXPECT_EQ(pictures, 3);

    // The next song's page and lists hold only its own chords.
    setting("Chords", "Sorted", "0");
    processOf(m).pageOrder().load(settingsOf(m));
    song({"[Am]x [Zz]y [Am]z"});
    widgetsOf(m).processButton->click();
    pictures = 0;
    for (const sheet::DocItem &it : m.previewDoc().items())
        pictures += it.isPicture;
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(chords->songChordNames().join("\n"), "Am\nZz");
    EXPECT_EQ(memo(chords->ui().missingChordsEdit), "Zz");
}

// The library draws its own picture only once shown; the page's diagrams
// are the same whether it was ever shown or not, with the song's capo.
TEST_F(ProcessTest, DiagramsAreTheSameBeforeAndAfterTheLibraryIsFirstShown) {
    app::MainWindow &m = window();
    // Collects each picture's bytes in page order, so two builds can be compared byte for byte.
    auto pictures = [&] {
        QList<QByteArray> out;
        for (const sheet::DocItem &it : m.previewDoc().items())
            if (it.isPicture)
                out << m.previewDoc().picture(it.pictureId)->bytes;
        return out;
    };
    // The capo is set before both builds, so any difference in the pictures can only come from the
    // library having been shown.
    widgetsOf(m).capoBox->setCurrentText("Capo 2");
    song({"[G]one [C]two [D7]three [Em]four"});
    ASSERT_FALSE(chords->isVisible());
    widgetsOf(m).processButton->click();
    const QList<QByteArray> hidden = pictures();
    ASSERT_EQ(hidden.size(), 4);

    chords->show();
    pump();
    // `song` is called again because it clears messages and modified flags; the lines are the same
    // as before.
    song({"[G]one [C]two [D7]three [Em]four"});
    widgetsOf(m).processButton->click();
    EXPECT_EQ(pictures(), hidden);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(ProcessTest, SaveQuestionComesFirstAndItsCancelChangesNothing) {
    app::MainWindow &m = window();
    struct Case {
        const char *what;
        const char *saveOnProcess;
        platform::ModalResult answer;
        bool built;
    };
    // Cancel stops the build and keeps the first page; No builds without saving; with the question
    // switched off, the queued Cancel is never read and the build goes ahead.
    const Case cases[] = {
        {"cancel", "1", platform::ModalResult::Cancel, false},
        {"not saved", "1", platform::ModalResult::No, true},
        {"not asked when switched off", "0", platform::ModalResult::Cancel, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A first page, built without a question; a new page counts as modified.
        setting("Send", "Save", "0");
        processOf(m).pageOrder().load(settingsOf(m));
        song({"[G]la"}, "First");
        widgetsOf(m).processButton->click();
        ASSERT_EQ(previewTexts().value(0), "First");
        ASSERT_TRUE(previewFileOf(m).isModified());
        const bool firstModified = previewFileOf(m).isModified();

        setting("Send", "Save", c.saveOnProcess);
        processOf(m).pageOrder().load(settingsOf(m));
        dialogs.messages.clear();
        dialogs.answers.push_back(c.answer);
        song({"[C]lo"}, "Second");
        // The first page still has its unsaved changes.
        previewFileOf(m).setModified(firstModified);
        widgetsOf(m).tabs->setCurrentIndex(0);
        widgetsOf(m).processButton->click();
        // The question is counted only when the setting is "1".
        const int asked = QString(c.saveOnProcess) == "1" ? 1 : 0;
        ASSERT_EQ(int(dialogs.messages.size()), asked) << messageTexts().join('|').toStdString();
        if (asked) {
            EXPECT_TRUE(dialogs.messages[0].text.startsWith("Save changes to\r\n")) << dialogs.messages[0].text.toStdString();
        }
        // Dropping leftover answers keeps the unread Cancel of the switched-off case from
        // answering a later question.
        dialogs.answers.clear();
        EXPECT_EQ(widgetsOf(m).tabs->currentIndex(), c.built ? 1 : 0);
        EXPECT_EQ(previewTexts().value(0), c.built ? "Second" : "First");
        EXPECT_EQ(widgetsOf(m).songEditor->isEnabled(), true);
    }
}

TEST_F(ProcessTest, AFailedBuildLeavesNoFlagSetAndNoUpdatesHeld) {
    app::MainWindow &m = window();
    // A non-integer font size makes the build stop with the quoted value as its message; Refresh
    // is used to start it.
    setting("Tags", "FontSize", "big");
    song({"[G]la", "{c:Verse 2}", "[C]more"});
    widgetsOf(m).refreshButton->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "'big' is not a valid integer value");
    EXPECT_FALSE(m.suppressModified());
    EXPECT_TRUE(m.menusEnabled());
    EXPECT_TRUE(widgetsOf(m).previewEditor->updatesEnabled());
    EXPECT_TRUE(songsOf(m).reloadLines().isEmpty());
    // What was built before the failure stays.
    EXPECT_TRUE(previewTexts().contains("la")) << previewTexts().join('|').toStdString();
    EXPECT_FALSE(previewTexts().contains("more"));
    // The song keeps marking its changes.
    QTextCursor c = widgetsOf(m).songEditor->textCursor();
    c.movePosition(QTextCursor::End);
    widgetsOf(m).songEditor->setTextCursor(c);
    widgetsOf(m).songEditor->insertPlainText("x");
    EXPECT_TRUE(widgetsOf(m).songEditor->document()->isModified());
}

}  // namespace tavrel::test

namespace tavrel::test {

TEST_F(ProcessTest, ARealSongOnThePreviewTabHasItsChordsOverTheirSyllables) {
    app::MainWindow &m = window();
    // A fixed window size gives a fixed line width for the pixel positions checked below.
    m.resize(1062, 800);
    const QString path = TestEnv::writeFile(TestEnv::home() + "/Far Away.dbt",
                                            TestEnv::readFile(TestEnv::fixture("song-round-trip.dbt")));
    // The queued path answers the open-file dialog; the song file is a copy of the fixture written
    // into the test home.
    dialogs.fileAnswers.push_back(path);
    widgetsOf(m).openButton->click();
    pump();
    dialogs.messages.clear();  // the song names a database this data folder lacks
    widgetsOf(m).processButton->click();
    pump();
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join('|').toStdString();
    ASSERT_EQ(widgetsOf(m).tabs->currentIndex(), 1);

    // "[G]Far a[C]way [G]home": each chord starts where its syllable starts
    // on the laid-out page, to the pixel in the shipped monospace font.
    QTextBlock lyric;
    for (QTextBlock b = widgetsOf(m).previewEditor->document()->begin(); b.isValid(); b = b.next())
        if (b.text() == "Far away home")
            lyric = b;
    ASSERT_TRUE(lyric.isValid());
    const QTextBlock chordLine = lyric.previous();
    // Asking for the document size forces layout, so the blocks have laid-out lines before their x
    // positions are read.
    widgetsOf(m).previewEditor->document()->documentLayout()->documentSize();
    ASSERT_TRUE(chordLine.layout() && chordLine.layout()->lineCount() > 0);
    for (const auto &[chordAt, syllable] : {std::pair{0, "Far"}, std::pair{1, "way"}, std::pair{2, "home"}}) {
        const QStringList names = chordLine.text().split(' ', Qt::SkipEmptyParts);
        ASSERT_EQ(names, QStringList({"G", "C", "G"}));
        int from = 0;
        for (int i = 0; i < chordAt; ++i)
            from = int(chordLine.text().indexOf(names[i], from)) + 1;
        const int chordIndex = int(chordLine.text().indexOf(names[chordAt], from));
        const double chordX = chordLine.layout()->lineAt(0).cursorToX(chordIndex);
        const double syllableX = lyric.layout()->lineAt(0).cursorToX(int(lyric.text().indexOf(syllable)));
        // Chord and syllable start positions may differ by at most one pixel.
        EXPECT_NEAR(chordX, syllableX, 1.0) << syllable;
    }

    // The screenshot is saved only when the environment variable names a path.
    const QImage shot = m.grab().toImage();
    if (const QByteArray out = qgetenv("TAVREL_SCREENSHOT"); !out.isEmpty())
        shot.save(QString::fromLocal8Bit(out));
    // The chord names are drawn in the chord colour of the shipped settings (red).
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // A pixel counts as red when its red part is above 200 and both others are below 60;
            // more than 20 such pixels show chord names drawn in red.
            red += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_GT(red, 20);
}

// Each new page draws its title, however the page before it was left: the
// title paragraph has a laid-out line of its own height on screen.
TEST_F(ProcessTest, EveryNewPageDrawsItsTitle) {
    app::MainWindow &m = window();
    m.resize(1062, 800);
    const struct {
        const char *what;
        const char *saveOnProcess;
        bool pageModified;
    } cases[] = {
        {"first page", "1", false},
        {"page before kept, no question", "0", false},
        {"page before discarded with No", "1", true},
        {"again after No", "1", true},
    };
    // Cases with a modified page queue a No, so the save question is answered and the old page is
    // discarded before the new one is built.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setting("Send", "Save", c.saveOnProcess);
        processOf(m).pageOrder().load(settingsOf(m));
        song({"[G]la", "{soc}", "[D]x", "{eoc}"}, c.what);
        previewFileOf(m).setModified(c.pageModified);
        if (c.pageModified)
            dialogs.answers.push_back(platform::ModalResult::No);
        widgetsOf(m).tabs->setCurrentIndex(0);
        widgetsOf(m).processButton->click();
        pump();
        ASSERT_EQ(widgetsOf(m).tabs->currentIndex(), 1);
        const QTextBlock title = widgetsOf(m).previewEditor->document()->begin();
        ASSERT_EQ(title.text(), c.what);
        // The block's room on the page must equal its single line's height, and be taller than 20,
        // so the title is neither collapsed nor cut.
        const QRectF room = widgetsOf(m).previewEditor->document()->documentLayout()->blockBoundingRect(title);
        ASSERT_NE(title.layout(), nullptr);
        EXPECT_EQ(title.layout()->lineCount(), 1);
        EXPECT_GT(room.height(), 20.0);  // the title style is 20 points
        EXPECT_EQ(title.layout()->boundingRect().height(), room.height());
    }
}

}  // namespace tavrel::test
