/*
 * Tests the main window's commands with the window from the CommandsTest fixture and its helpers
 * for loading, selecting, typing and switching tabs. Commands refuse with a set message on the
 * wrong tab or with nothing to search, and edit commands act on the editor of the tab shown.
 * Clipboard items are enabled only once the song counts as changed, Undo keeps thirty states and a
 * paste is one step, and Word Wrap writes its setting and re-reads the font. Help and links go
 * through a recording URL opener, and the window commands show the program's other windows.
 * FlagScope objects keep a state of the main window for the rest of their block.
 */
#include "app/mainwindow/CommandsSupport.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/palettes/ChordNamePalette.h"
#include "app/sheets/SetListWindow.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "app/Program.h"
#include "platform/UrlOpener.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <vector>

using namespace tavrel;
using namespace tavrel::test;
using platform::MsgType;

namespace {

// Turns a UTF-8 literal into a QString so expected texts with non-ASCII characters compare
// correctly.
QString u8(const char *s) { return QString::fromUtf8(s); }

// One refusal case: the object name of the action or tool button, the tab to show, whether the
// song is empty, and the expected text and type. centred marks a message given with no position.
struct Refusal {
    const char *command;
    int tab;
    bool emptyEditor;
    const char *text;
    MsgType type;
    bool centred;
};

}  // namespace

TEST_F(CommandsTest, CommandsRefuseOnTheWrongTabOrWithNothingToSearch) {
    const std::vector<Refusal> cases = {
        {"mmFind", 1, false, "Not available on this tab.\r\nPlease go to the Editor tab.", MsgType::Custom, false},
        {"btnFind", 1, false, "Not available on this tab.\r\nPlease go to the Editor tab.", MsgType::Custom, false},
        {"FindNext1", 1, false, "Not available on this tab.\r\nPlease go to the Editor tab.", MsgType::Custom, false},
        {"mmReplace", 1, false, "Not available on this tab.\r\nPlease go to the Editor tab.", MsgType::Custom, false},
        {"btnReplace", 1, false, "Not available on this tab.\r\nPlease go to the Editor tab.", MsgType::Custom, false},
        {"mmFakeBook", 0, false, "Not available on this tab.\r\nPlease go to the Preview tab.", MsgType::Custom, false},
        {"btnFakebook", 0, false, "Not available on this tab.\r\nPlease go to the Preview tab.", MsgType::Custom, false},
        {"mmFind", 0, true, "Sorry, There is nothing to find.\r\nNo content in the edit area.", MsgType::Information,
         false},
        {"FindNext1", 0, true, "Sorry, There is nothing to find.\r\nNo content in the edit area.",
         MsgType::Information, false},
        {"mmReplace", 0, true, "Sorry, There is nothing to replace.\r\nNo content in the edit area.",
         MsgType::Information, true},
    };
    // The window is moved to a set place and placeMessages is called after, so the position
    // compared with dlgPos() is taken with the window there.
    main->move(300, 240);
    main->placeMessages();
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.messages.clear();
        // Loading before each case gives either an empty editor or one with text; a fresh song per
        // case keeps earlier cases from leaking in.
        load(c.emptyEditor ? QString() : QStringLiteral("[G]Amazing grace"));
        widgetsOf(*main).tabs->setCurrentIndex(c.tab);
        // The command is looked up by object name and may be a QAction or a QToolButton; each is
        // fired the way a user would.
        QObject *source = main->findChild<QObject *>(QLatin1String(c.command));
        ASSERT_NE(source, nullptr);
        if (auto *a = qobject_cast<QAction *>(source))
            a->trigger();
        else
            qobject_cast<QToolButton *>(source)->click();
        // Exactly one message, with only an OK button, is expected for each refusal.
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto &m = dialogs.messages[0];
        EXPECT_EQ(m.text, u8(c.text));
        EXPECT_EQ(m.type, c.type);
        EXPECT_EQ(m.buttons, platform::mbOK);
        // Only the "nothing to replace" message has no position; all the others appear at
        // dlgPos().
        if (c.centred)
            EXPECT_FALSE(m.pos.has_value());
        else
            EXPECT_EQ(m.pos, std::optional<QPoint>(dlgPos()));
        // Refused means refused: no tab switch, no dialog, the song as it was.
        EXPECT_EQ(widgetsOf(*main).tabs->currentIndex(), c.tab);
        EXPECT_FALSE(commandsOf(*main).findDialog()->isVisible());
        EXPECT_FALSE(commandsOf(*main).replaceDialog()->isVisible());
    }
}

TEST_F(CommandsTest, EditCommandsActOnTheEditorOfTheShownTab) {
    QClipboard *clip = QGuiApplication::clipboard();
    load(QStringLiteral("one two three"));
    // Held for the whole test because, as the next test shows, a selection enables the edit items
    // only once the song counts as changed.
    const app::FlagScope dirty = main->menusDirtyScope(true);  // as a loaded song leaves it
    widgetsOf(*main).previewEditor->setPlainText(QStringLiteral("preview words"));

    // Editor tab: the song editor.
    select(4, 3);
    widgetsOf(*main).copyAction->trigger();
    EXPECT_EQ(clip->text(), "two");
    widgetsOf(*main).songCutItem->trigger();  // the pop-up item does the same
    EXPECT_EQ(clip->text(), "two");
    EXPECT_EQ(songText(), "one  three");
    caretAt(0);
    widgetsOf(*main).pasteButton->click();
    EXPECT_EQ(songText(), "twoone  three");
    widgetsOf(*main).selectAllAction->trigger();
    EXPECT_EQ(selectedText(), "twoone  three");
    select(0, 3);
    widgetsOf(*main).deleteAction->trigger();
    EXPECT_EQ(songText(), "one  three");
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "preview words");

    // Preview tab: the Preview document, the song untouched.
    toPreview();
    widgetsOf(*main).previewSelectAllItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->textCursor().selectedText(), "preview words");
    widgetsOf(*main).previewCopyItem->trigger();
    EXPECT_EQ(clip->text(), "preview words");
    // Positions 0 to 8 cover "preview " with its space, so Delete leaves "words".
    QTextCursor rc = widgetsOf(*main).previewEditor->textCursor();
    rc.setPosition(0);
    rc.setPosition(8, QTextCursor::KeepAnchor);
    widgetsOf(*main).previewEditor->setTextCursor(rc);
    widgetsOf(*main).previewDeleteItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "words");
    widgetsOf(*main).previewUndoItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "preview words");
    widgetsOf(*main).previewRedoItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "words");
    clip->setText(QStringLiteral("pasted "));
    widgetsOf(*main).previewEditor->moveCursor(QTextCursor::Start);
    widgetsOf(*main).previewPasteItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "pasted words");
    widgetsOf(*main).previewEditor->selectAll();
    widgetsOf(*main).previewCutItem->trigger();
    EXPECT_EQ(widgetsOf(*main).previewEditor->toPlainText(), "");
    EXPECT_EQ(clip->text(), "pasted words");
    EXPECT_EQ(songText(), "one  three");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommandsTest, ClipboardCommandsFollowTheSongEditorOnceTheSongChanged) {
    QClipboard *clip = QGuiApplication::clipboard();
    clip->clear();
    main->updateMenus();
    // Nine items follow the selection (three buttons, three menu actions and three pop-up items)
    // and three follow the clipboard; enabled counts how many are on.
    const std::vector<QObject *> selectionItems = {
        widgetsOf(*main).cutButton,   widgetsOf(*main).copyButton,   widgetsOf(*main).deleteButton,
        widgetsOf(*main).cutAction,   widgetsOf(*main).copyAction,   widgetsOf(*main).deleteAction,
        widgetsOf(*main).songCutItem, widgetsOf(*main).songCopyItem, widgetsOf(*main).songDeleteItem};
    const std::vector<QObject *> pasteItems = {widgetsOf(*main).pasteButton, widgetsOf(*main).pasteAction,
                                               widgetsOf(*main).songPasteItem};
    auto enabled = [](const std::vector<QObject *> &items) {
        int n = 0;
        for (QObject *o : items) {
            if (auto *a = qobject_cast<QAction *>(o))
                n += a->isEnabled();
            else
                n += qobject_cast<QWidget *>(o)->isEnabled();
        }
        return n;
    };
    EXPECT_EQ(enabled(selectionItems), 0);
    EXPECT_EQ(enabled(pasteItems), 0);

    // Fresh from start: a selection enables nothing, the song has not changed
    // (text the program puts in without a modified mark is no change).
    {
        // Text put in while modified marks are suppressed is not a change to the song, so the
        // selection made below still enables nothing.
        const app::FlagScope quiet = main->suppressModifiedScope();
        widgetsOf(*main).songEditor->setPlainText(QStringLiteral("some words"));
    }
    select(0, 4);
    EXPECT_EQ(enabled(selectionItems), 0);

    // Once the song is loaded or edited, the selection counts.
    const app::FlagScope dirty = main->menusDirtyScope(true);
    select(0, 5);
    EXPECT_EQ(enabled(selectionItems), 9);
    EXPECT_EQ(enabled(pasteItems), 0);
    clip->setText(QStringLiteral("x"));
    // A bare caret disables the selection items, while text on the clipboard enables all three
    // paste items.
    caretAt(2);
    EXPECT_EQ(enabled(selectionItems), 0);
    EXPECT_EQ(enabled(pasteItems), 3);
    // An image on the clipboard is nothing the song editor can paste.
    auto *image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    clip->setMimeData(image);
    caretAt(3);
    EXPECT_EQ(enabled(pasteItems), 0);

    // The Edit menu acts on the tab showing and offers what it allows there:
    // on the Preview tab the page's selection. The song's own controls keep
    // following the song.
    select(0, 4);
    toPreview();
    widgetsOf(*main).previewEditor->setPlainText(QStringLiteral("abc"));
    const std::vector<QObject *> songItems = {widgetsOf(*main).cutButton,   widgetsOf(*main).copyButton,
                                              widgetsOf(*main).deleteButton, widgetsOf(*main).songCutItem,
                                              widgetsOf(*main).songCopyItem, widgetsOf(*main).songDeleteItem};
    const std::vector<QObject *> menuItems = {widgetsOf(*main).cutAction, widgetsOf(*main).copyAction,
                                              widgetsOf(*main).deleteAction};
    EXPECT_EQ(enabled(songItems), 6);
    EXPECT_EQ(enabled(menuItems), 0) << "nothing is selected on the page";
    widgetsOf(*main).previewEditor->selectAll();
    EXPECT_EQ(enabled(menuItems), 3);
    EXPECT_EQ(enabled(songItems), 6);
    toEditor();
    EXPECT_EQ(enabled(selectionItems), 9);

    // While enabling is off (transposing, building the page) nothing follows.
    const app::FlagScope menusOff = main->menusEnabledScope(false);
    caretAt(1);
    EXPECT_EQ(enabled(selectionItems), 9);
    // Select All is not this list's business.
    for (QAction *a : {widgetsOf(*main).selectAllAction, widgetsOf(*main).songSelectAllItem})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(CommandsTest, UndoAndRedoInTheWindowKeepThirtyStatesAndFollowTheButtons) {
    main->show();
    widgetsOf(*main).songEditor->setFocus();
    EXPECT_FALSE(widgetsOf(*main).undoButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).redoButton->isEnabled());
    // Forty characters typed one key at a time give forty states of text.
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    type(typed);
    ASSERT_EQ(songText(), typed);
    EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).redoButton->isEnabled());

    // Thirty states, the current one among them: 29 steps back, to the
    // text after the eleventh key; further Undo does nothing.
    for (int i = 0; i < 29; ++i)
        widgetsOf(*main).undoButton->click();
    EXPECT_EQ(songText(), typed.left(11));
    EXPECT_FALSE(widgetsOf(*main).undoButton->isEnabled());
    EXPECT_TRUE(widgetsOf(*main).redoButton->isEnabled());
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(songText(), typed.left(11));

    // Undo gives the keyboard to the song editor, Redo to no one.
    widgetsOf(*main).songRedoItem->trigger();
    // Focus is moved to the title field first, so the check shows Undo itself sends the keyboard
    // to the song editor.
    widgetsOf(*main).titleEdit->setFocus();
    widgetsOf(*main).songUndoItem->trigger();
    EXPECT_EQ(songText(), typed.left(11));
    EXPECT_EQ(main->focusWidget(), widgetsOf(*main).songEditor);
    widgetsOf(*main).songRedoItem->trigger();
    EXPECT_EQ(songText(), typed.left(12));
    EXPECT_EQ(main->focusWidget(), nullptr);
    EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());

    // Typing after an undo drops the redo steps at once.
    widgetsOf(*main).songEditor->moveCursor(QTextCursor::End);
    type(QStringLiteral("!"));
    EXPECT_EQ(songText(), typed.left(12) + "!");
    EXPECT_FALSE(widgetsOf(*main).redoButton->isEnabled());
    widgetsOf(*main).redoButton->click();
    EXPECT_EQ(songText(), typed.left(12) + "!");

    // While the program rewrites the song, the buttons stay as they are.
    {
        // While the program is updating, clearing the undo stack does not disable the Undo button.
        const app::FlagScope rewriting = main->updatingScope();
        commandsOf(*main).songUndo()->clear();
        EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    }

    // Delete is an edit like typing: one Undo takes it back.
    const app::FlagScope dirty = main->menusDirtyScope(true);  // as the song's first change leaves it
    type(QStringLiteral("xy"));
    EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    // With "abcdefghijkl!xy", deleting the first three characters leaves "defghijkl!xy", which is
    // mid(3, 9) plus "!xy"; one Undo restores them.
    select(0, 3);
    widgetsOf(*main).deleteButton->click();
    EXPECT_EQ(songText(), typed.mid(3, 9) + "!xy");
    EXPECT_TRUE(widgetsOf(*main).undoButton->isEnabled());
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(songText(), typed.left(12) + "!xy");
}

TEST_F(CommandsTest, EditsMadeInOneGoAreOneUndoStep) {
    load(QStringLiteral("first line\nsecond line\n"));
    const app::FlagScope dirty = main->menusDirtyScope(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\nblock\nof lines"));
    // Offset 11 is the start of "second line", just after "first line" and its line break.
    caretAt(11);
    widgetsOf(*main).pasteAction->trigger();
    const QString pasted = songText();
    // Lines pasted take lines of their own: the line at the caret stays whole.
    EXPECT_EQ(pasted, "first line\npasted\nblock\nof lines\nsecond line\n");
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(songText(), "first line\nsecond line\n");
    widgetsOf(*main).redoButton->click();
    EXPECT_EQ(songText(), pasted);

    // A key that changes nothing records nothing.
    const int depth = commandsOf(*main).songUndo()->count();
    key(Qt::Key_Left, QString());
    key(Qt::Key_Shift, QString());
    EXPECT_EQ(commandsOf(*main).songUndo()->count(), depth);
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(songText(), "first line\nsecond line\n");
}

TEST_F(CommandsTest, NonLatinTextSurvivesUndoAndRedoExactly) {
    // Greek, Cyrillic, CJK, a combining accent, a no-break space, sharps and
    // flats, and characters beyond the basic plane (musical symbols, emoji).
    const QString song = u8("[Am]Κύριε ἐλέησον — Господи, помилуй\n"
                            "[C\u266F]\u65E5\u672C\u8A9E\u00A0e\u0301t\u00E9 \U0001D11E \U0001F3B5 [B\u266D]");
    load(QString());
    type(song);
    ASSERT_EQ(songText(), song);
    type(QStringLiteral("zz"));
    widgetsOf(*main).undoButton->click();
    widgetsOf(*main).undoButton->click();
    EXPECT_EQ(songText(), song);
    widgetsOf(*main).redoAction->trigger();
    widgetsOf(*main).redoAction->trigger();
    EXPECT_EQ(songText(), song + "zz");
    widgetsOf(*main).undoAction->trigger();
    widgetsOf(*main).undoAction->trigger();
    EXPECT_EQ(songText(), song);
    // Comparing sizes in UTF-16 units shows no surrogate pair was split or dropped by undo and
    // redo.
    EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText().size(), song.size());
}

TEST_F(CommandsTest, WordWrapTogglesWritesTheSettingAndAppliesTheSettingsFont) {
    writeSettings(kPlainSettings + "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=15\r\n"
                                   "[CrdLL]\r\nFontBold=0\r\n[WordWrap]\r\nWrap=yes\r\n");
    // A new window is built so it reads the settings just written.
    main = makeMain();
    ASSERT_EQ(widgetsOf(*main).songEditor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    ASSERT_EQ(widgetsOf(*main).songEditor->font().family(), "DejaVu Sans Mono");
    // A different font is set by hand so the checks after the toggle show the toggle put back the
    // font from the settings.
    widgetsOf(*main).songEditor->setFont(QFont("Bitstream Vera Sans Mono", 10));

    widgetsOf(*main).wordWrapAction->trigger();
    EXPECT_FALSE(widgetsOf(*main).wordWrapAction->isChecked());
    // With wrapping off, both scroll bars are always on and the settings file gets Wrap=no with
    // CRLF line ends.
    EXPECT_EQ(widgetsOf(*main).songEditor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(widgetsOf(*main).songEditor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(widgetsOf(*main).songEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(settingsBytes().contains("[WordWrap]\r\nWrap=no\r\n"));
    EXPECT_EQ(widgetsOf(*main).songEditor->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 15);
    EXPECT_FALSE(widgetsOf(*main).songEditor->font().bold());

    // The font is read again each time.
    QByteArray ini = settingsBytes();
    // Only the file on disk is changed, so the size of 12 after the next toggle proves the font is
    // read again.
    ini.replace("FontSize=15", "FontSize=12");
    writeSettings(ini);
    widgetsOf(*main).wordWrapAction->trigger();
    EXPECT_TRUE(widgetsOf(*main).wordWrapAction->isChecked());
    EXPECT_EQ(widgetsOf(*main).songEditor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // With wrapping on, the horizontal scroll bar is always off and the vertical one stays on.
    EXPECT_EQ(widgetsOf(*main).songEditor->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(widgetsOf(*main).songEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(settingsBytes().contains("[WordWrap]\r\nWrap=yes\r\n"));
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 12);
    // The Preview document keeps its own wrapping.
    EXPECT_EQ(widgetsOf(*main).previewEditor->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

namespace {

// Records every address handed over and answers with starts, so the tests see what would be opened
// without starting any program.
class RecordingOpener : public platform::UrlOpener {
public:
    std::vector<QUrl> opened;
    bool starts = false;  // whether a viewer or browser could be started
    bool open(const QUrl &url) override {
        opened.push_back(url);
        return starts;
    }
};

}  // namespace

TEST_F(CommandsTest, HelpAndLinksGoThroughTheOpenerAndSayWhenNothingCanShowThem) {
    RecordingOpener opener;
    commandsOf(*main).setUrlOpener(opener);
    const QString data = settingsOf(*main).appDataFolder();
    const QString docs = settingsOf(*main).documentsFolder();
    // The help file lives in the Help folder under the app data folder; the guide lives directly
    // in the documents folder.
    const QString help = data + "Help/tavrelpad.chm", guide = docs + "QuickStart.pdf";
    struct Case {
        const char *what;
        QAction *action;
        QString file;       // a help file to put in place first; empty: an address
        bool present;
        bool starts;
        QUrl opened;        // empty: nothing handed to the opener
        QString message;    // empty: nothing said
    };
    const QString howTo = app::MainCommands::HowToAddress;
    // An empty file means the command opens an address; a file that is not present gets no message
    // about a failed start. The guide message names the documents folder with its last character
    // dropped, while the help message adds Help to the data folder.
    const Case cases[] = {
        {"help file there, viewer starts", widgetsOf(*main).helpContentsAction, help, true, true, QUrl::fromLocalFile(help),
         ""},
        {"help file missing", widgetsOf(*main).helpContentsAction, help, false, true, QUrl(),
         "The file \"tavrelpad.chm\" is not in the folder \"" + data + "Help\"."},
        {"guide missing", widgetsOf(*main).quickStartAction, guide, false, true, QUrl(),
         "The file \"QuickStart.pdf\" is not in the folder \"" + docs.chopped(1) + "\"."},
        {"guide there, no viewer", widgetsOf(*main).quickStartAction, guide, true, false, QUrl::fromLocalFile(guide),
         "No program could be started to open \"" + guide + "\"."},
        {"web page, browser starts", widgetsOf(*main).howToAction, "", true, true, QUrl(howTo), ""},
        {"web page, no browser", widgetsOf(*main).howToAction, "", true, false, QUrl(howTo),
         "No program could be started to open \"" + howTo + "\"."},
        {"upgrade page, no browser", widgetsOf(*main).upgradeAction, "", true, false, QUrl(app::MainCommands::UpgradeAddress),
         "No program could be started to open \"" + app::MainCommands::UpgradeAddress + "\"."},
        {"mail, no mail program", widgetsOf(*main).contactAction, "", true, false, QUrl(app::MainCommands::ContactAddress),
         "No program could be started to open \"" + QUrl(app::MainCommands::ContactAddress).toString() + "\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with the file removed, and writes it back only when the case wants it
        // present.
        QFile::remove(c.file);
        if (!c.file.isEmpty() && c.present)
            TestEnv::writeFile(c.file, "help");
        opener.opened.clear();
        opener.starts = c.starts;
        dialogs.messages.clear();
        c.action->trigger();
        // An empty expected URL means the opener must not be called at all.
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(opener.opened.empty());
        } else {
            ASSERT_EQ(opener.opened.size(), 1u);
            EXPECT_EQ(opener.opened[0], c.opened);
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.message);
            // Every message in this test is a warning.
            EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Warning);
        }
    }
    EXPECT_TRUE(data.endsWith('/'));
    EXPECT_TRUE(app::MainCommands::HowToAddress.endsWith("/tutor.html"));
    EXPECT_TRUE(app::MainCommands::UpgradeAddress.endsWith("/down.html"));
    const QUrl mail(app::MainCommands::ContactAddress);
    EXPECT_EQ(mail.scheme(), "mailto");
    // The mail address carries its subject as a query, compared fully decoded.
    EXPECT_EQ(mail.query(QUrl::FullyDecoded), "Subject=Question about Tavrel");
}

TEST_F(AppTest, CommandsShowTheOtherWindows) {
    writeSettings(kPlainSettings);
    // Program builds every window itself, so this test uses the base AppTest, not the CommandsTest
    // fixture, and shuts the program down at the end.
    app::Program program(dialogs);
    program.createWindows();
    ASSERT_NE(program.mainWindow(), nullptr);
    ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    app::MainWindow *m = program.mainWindow();
    struct Case {
        QObject *source;
        QWidget *window;
        int tab;
    };
    // The tab index is the one the source lives on: the Preview tab's buttons, the fake-book
    // commands and Chord Variations are fired with tab 1 showing.
    const std::vector<Case> cases = {
        {widgetsOf(*m).settingsAction, program.settingsDialog(), 0},
        {widgetsOf(*m).settingsButton, program.settingsDialog(), 0},
        {widgetsOf(*m).previewSettingsButton, program.settingsDialog(), 1},
        {widgetsOf(*m).chordEditorAction, program.chordLibrary(), 0},
        {widgetsOf(*m).chordsButton, program.chordLibrary(), 0},
        {widgetsOf(*m).previewChordsButton, program.chordLibrary(), 1},
        {widgetsOf(*m).wordSheetsAction, program.wordSheets(), 0},
        {widgetsOf(*m).wordSheetsButton, program.wordSheets(), 0},
        {widgetsOf(*m).fakeBookAction, program.setList(), 1},
        {widgetsOf(*m).fakebookButton, program.setList(), 1},
        {widgetsOf(*m).chordNamesAction, program.chordNamePalette(), 0},
        {widgetsOf(*m).tagsAction, program.tagPalette(), 0},
        {widgetsOf(*m).chordVariationsAction, program.chordVariations(), 1},
        {widgetsOf(*m).stylesAction, program.styleChooser(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source->objectName().toStdString());
        ASSERT_NE(c.window, nullptr);
        // Hidden first, so visibility afterwards proves the command showed it.
        c.window->hide();
        widgetsOf(*m).tabs->setCurrentIndex(c.tab);
        if (auto *a = qobject_cast<QAction *>(c.source))
            a->trigger();
        else
            qobject_cast<QToolButton *>(c.source)->click();
        EXPECT_TRUE(c.window->isVisible());
        // A second time it only comes forward: still the one window.
        if (auto *a = qobject_cast<QAction *>(c.source))
            a->trigger();
        EXPECT_TRUE(c.window->isVisible());
        c.window->hide();
    }
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    program.shutdown();
}
