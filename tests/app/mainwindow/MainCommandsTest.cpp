#include "app/mainwindow/CommandsSupport.h"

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

QString u8(const char *s) { return QString::fromUtf8(s); }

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
    main->move(300, 240);
    main->LeftTopPos();
    for (const Refusal &c : cases) {
        SCOPED_TRACE(c.command);
        dialogs.messages.clear();
        load(c.emptyEditor ? QString() : QStringLiteral("[G]Amazing grace"));
        main->PC1->setCurrentIndex(c.tab);
        QObject *source = main->findChild<QObject *>(QLatin1String(c.command));
        ASSERT_NE(source, nullptr);
        if (auto *a = qobject_cast<QAction *>(source))
            a->trigger();
        else
            qobject_cast<QToolButton *>(source)->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const auto &m = dialogs.messages[0];
        EXPECT_EQ(m.text, u8(c.text));
        EXPECT_EQ(m.type, c.type);
        EXPECT_EQ(m.buttons, platform::mbOK);
        if (c.centred)
            EXPECT_FALSE(m.pos.has_value());
        else
            EXPECT_EQ(m.pos, std::optional<QPoint>(dlgPos()));
        // Refused means refused: no tab switch, no dialog, the song as it was.
        EXPECT_EQ(main->PC1->currentIndex(), c.tab);
        EXPECT_FALSE(main->FD->isVisible());
        EXPECT_FALSE(main->RD->isVisible());
    }
}

TEST_F(CommandsTest, EditCommandsActOnTheEditorOfTheShownTab) {
    QClipboard *clip = QGuiApplication::clipboard();
    load(QStringLiteral("one two three"));
    main->MenusDirty = true;  // as a loaded song leaves it
    main->RVE->setPlainText(QStringLiteral("preview words"));

    // Editor tab: the song editor.
    select(4, 3);
    main->mmCopy->trigger();
    EXPECT_EQ(clip->text(), "two");
    main->Cut1->trigger();  // the pop-up item does the same
    EXPECT_EQ(clip->text(), "two");
    EXPECT_EQ(songText(), "one  three");
    caretAt(0);
    main->btnPaste->click();
    EXPECT_EQ(songText(), "twoone  three");
    main->mmSelectAll->trigger();
    EXPECT_EQ(selectedText(), "twoone  three");
    select(0, 3);
    main->mmDelete->trigger();
    EXPECT_EQ(songText(), "one  three");
    EXPECT_EQ(main->RVE->toPlainText(), "preview words");

    // Preview tab: the Preview document, the song untouched.
    toPreview();
    main->SelectAll2->trigger();
    EXPECT_EQ(main->RVE->textCursor().selectedText(), "preview words");
    main->Copy2->trigger();
    EXPECT_EQ(clip->text(), "preview words");
    QTextCursor rc = main->RVE->textCursor();
    rc.setPosition(0);
    rc.setPosition(8, QTextCursor::KeepAnchor);
    main->RVE->setTextCursor(rc);
    main->Delete2->trigger();
    EXPECT_EQ(main->RVE->toPlainText(), "words");
    main->Undo3->trigger();
    EXPECT_EQ(main->RVE->toPlainText(), "preview words");
    main->Redo2->trigger();
    EXPECT_EQ(main->RVE->toPlainText(), "words");
    clip->setText(QStringLiteral("pasted "));
    main->RVE->moveCursor(QTextCursor::Start);
    main->Paste2->trigger();
    EXPECT_EQ(main->RVE->toPlainText(), "pasted words");
    main->RVE->selectAll();
    main->Cut2->trigger();
    EXPECT_EQ(main->RVE->toPlainText(), "");
    EXPECT_EQ(clip->text(), "pasted words");
    EXPECT_EQ(songText(), "one  three");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(CommandsTest, ClipboardCommandsFollowTheSongEditorOnceTheSongChanged) {
    QClipboard *clip = QGuiApplication::clipboard();
    clip->clear();
    main->UpDateMenus();
    const std::vector<QObject *> selectionItems = {main->btnCut, main->btnCopy, main->btnDelete, main->mmCut,
                                                   main->mmCopy, main->mmDelete,  main->Cut1,   main->Copy1,
                                                   main->Delete1};
    const std::vector<QObject *> pasteItems = {main->btnPaste, main->mmPaste, main->Paste1};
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
    main->NotModified = true;
    main->MainRE->setPlainText(QStringLiteral("some words"));
    main->NotModified = false;
    select(0, 4);
    EXPECT_EQ(enabled(selectionItems), 0);

    // Once the song is loaded or edited, the selection counts.
    main->MenusDirty = true;
    select(0, 5);
    EXPECT_EQ(enabled(selectionItems), 9);
    EXPECT_EQ(enabled(pasteItems), 0);
    clip->setText(QStringLiteral("x"));
    caretAt(2);
    EXPECT_EQ(enabled(selectionItems), 0);
    EXPECT_EQ(enabled(pasteItems), 3);
    // An image on the clipboard is nothing the song editor can paste.
    auto *image = new QMimeData;
    image->setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    clip->setMimeData(image);
    caretAt(3);
    EXPECT_EQ(enabled(pasteItems), 0);

    // The Preview tab's selection does not move the shared menu items.
    select(0, 4);
    toPreview();
    main->RVE->setPlainText(QStringLiteral("abc"));
    main->RVE->selectAll();
    EXPECT_EQ(enabled(selectionItems), 9);

    // While enabling is off (transposing, building the page) nothing follows.
    toEditor();
    main->MenusEnabled = false;
    caretAt(1);
    EXPECT_EQ(enabled(selectionItems), 9);
    // Undo, Redo and Select All are not this list's business.
    for (QAction *a : {main->mmUndo, main->mmRedo, main->mmSelectAll, main->Undo2, main->SelectAll1})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

TEST_F(CommandsTest, UndoAndRedoInTheWindowKeepThirtyStatesAndFollowTheButtons) {
    main->show();
    main->MainRE->setFocus();
    EXPECT_FALSE(main->btnUndo->isEnabled());
    EXPECT_FALSE(main->btnRedo->isEnabled());
    const QString typed = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN");
    type(typed);
    ASSERT_EQ(songText(), typed);
    EXPECT_TRUE(main->btnUndo->isEnabled());
    EXPECT_FALSE(main->btnRedo->isEnabled());

    // Thirty states, the current one among them: 29 steps back, to the
    // text after the eleventh key; further Undo does nothing.
    for (int i = 0; i < 29; ++i)
        main->btnUndo->click();
    EXPECT_EQ(songText(), typed.left(11));
    EXPECT_FALSE(main->btnUndo->isEnabled());
    EXPECT_TRUE(main->btnRedo->isEnabled());
    main->mmUndo->trigger();
    EXPECT_EQ(songText(), typed.left(11));

    // Undo gives the keyboard to the song editor, Redo to no one.
    main->Redo1->trigger();
    main->EditTitle->setFocus();
    main->Undo2->trigger();
    EXPECT_EQ(songText(), typed.left(11));
    EXPECT_EQ(main->focusWidget(), main->MainRE);
    main->Redo1->trigger();
    EXPECT_EQ(songText(), typed.left(12));
    EXPECT_EQ(main->focusWidget(), nullptr);
    EXPECT_TRUE(main->btnUndo->isEnabled());

    // Typing after an undo drops the redo steps at once.
    main->MainRE->moveCursor(QTextCursor::End);
    type(QStringLiteral("!"));
    EXPECT_EQ(songText(), typed.left(12) + "!");
    EXPECT_FALSE(main->btnRedo->isEnabled());
    main->btnRedo->click();
    EXPECT_EQ(songText(), typed.left(12) + "!");

    // While the program rewrites the song, the buttons stay as they are.
    main->Updating = true;
    main->Undo1->ClearQueue();
    EXPECT_TRUE(main->btnUndo->isEnabled());
    main->Updating = false;

    // Delete empties the history: the text after it is the only state.
    main->MenusDirty = true;  // as the song's first change leaves it
    type(QStringLiteral("xy"));
    EXPECT_TRUE(main->btnUndo->isEnabled());
    select(0, 3);
    main->btnDelete->click();
    EXPECT_EQ(songText(), typed.mid(3, 9) + "!xy");
    EXPECT_FALSE(main->btnUndo->isEnabled());
    EXPECT_FALSE(main->Undo1->CanUndo());
    main->mmUndo->trigger();
    EXPECT_EQ(songText(), typed.mid(3, 9) + "!xy");
}

TEST_F(CommandsTest, EditsMadeInOneGoAreOneUndoStep) {
    load(QStringLiteral("first line\nsecond line\n"));
    main->MenusDirty = true;
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted\nblock\nof lines"));
    caretAt(11);
    main->mmPaste->trigger();
    const QString pasted = songText();
    EXPECT_EQ(pasted, "first line\npasted\nblock\nof linessecond line\n");
    main->btnUndo->click();
    EXPECT_EQ(songText(), "first line\nsecond line\n");
    main->btnRedo->click();
    EXPECT_EQ(songText(), pasted);

    // A key that changes nothing records nothing.
    const int depth = main->Undo1->Count();
    key(Qt::Key_Left, QString());
    key(Qt::Key_Shift, QString());
    EXPECT_EQ(main->Undo1->Count(), depth);
    main->mmUndo->trigger();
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
    main->btnUndo->click();
    main->btnUndo->click();
    EXPECT_EQ(songText(), song);
    main->mmRedo->trigger();
    main->mmRedo->trigger();
    EXPECT_EQ(songText(), song + "zz");
    main->mmUndo->trigger();
    main->mmUndo->trigger();
    EXPECT_EQ(songText(), song);
    EXPECT_EQ(main->MainRE->toPlainText().size(), song.size());
}

TEST_F(CommandsTest, WordWrapTogglesWritesTheSettingAndAppliesTheSettingsFont) {
    writeSettings(kPlainSettings + "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=15\r\n"
                                   "[CrdLL]\r\nFontBold=0\r\n[WordWrap]\r\nWrap=yes\r\n");
    main = makeMain();
    ASSERT_EQ(main->MainRE->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    ASSERT_EQ(main->MainRE->font().family(), "DejaVu Sans Mono");
    main->MainRE->setFont(QFont("Bitstream Vera Sans Mono", 10));

    main->mmWordWrap->trigger();
    EXPECT_FALSE(main->mmWordWrap->isChecked());
    EXPECT_EQ(main->MainRE->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(main->MainRE->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(main->MainRE->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(settingsBytes().contains("[WordWrap]\r\nWrap=no\r\n"));
    EXPECT_EQ(main->MainRE->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(main->MainRE->font().pointSize(), 15);
    EXPECT_FALSE(main->MainRE->font().bold());

    // The font is read again each time.
    QByteArray ini = settingsBytes();
    ini.replace("FontSize=15", "FontSize=12");
    writeSettings(ini);
    main->mmWordWrap->trigger();
    EXPECT_TRUE(main->mmWordWrap->isChecked());
    EXPECT_EQ(main->MainRE->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(main->MainRE->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(main->MainRE->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(settingsBytes().contains("[WordWrap]\r\nWrap=yes\r\n"));
    EXPECT_EQ(main->MainRE->font().pointSize(), 12);
    // The Preview document keeps its own wrapping.
    EXPECT_EQ(main->RVE->lineWrapMode(), QTextEdit::WidgetWidth);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

namespace {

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
    main->Commands->setUrlOpener(opener);
    const QString data = main->IniS1->PathToAppData();
    const QString docs = main->IniS1->PathToDocs();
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
    const Case cases[] = {
        {"help file there, viewer starts", main->mmHelpContents, help, true, true, QUrl::fromLocalFile(help), ""},
        {"help file missing", main->mmHelpContents, help, false, true, QUrl(),
         "The file \"tavrelpad.chm\" is not in the folder \"" + data + "Help\"."},
        {"guide missing", main->mmQuickStart, guide, false, true, QUrl(),
         "The file \"QuickStart.pdf\" is not in the folder \"" + docs.chopped(1) + "\"."},
        {"guide there, no viewer", main->mmQuickStart, guide, true, false, QUrl::fromLocalFile(guide),
         "No program could be started to open \"" + guide + "\"."},
        {"web page, browser starts", main->mmHowto, "", true, true, QUrl(howTo), ""},
        {"web page, no browser", main->mmHowto, "", true, false, QUrl(howTo),
         "No program could be started to open \"" + howTo + "\"."},
        {"upgrade page, no browser", main->mmUpgrade, "", true, false, QUrl(app::MainCommands::UpgradeAddress),
         "No program could be started to open \"" + app::MainCommands::UpgradeAddress + "\"."},
        {"mail, no mail program", main->mmContact, "", true, false, QUrl(app::MainCommands::ContactAddress),
         "No program could be started to open \"" + QUrl(app::MainCommands::ContactAddress).toString() + "\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(c.file);
        if (!c.file.isEmpty() && c.present)
            TestEnv::writeFile(c.file, "help");
        opener.opened.clear();
        opener.starts = c.starts;
        dialogs.messages.clear();
        c.action->trigger();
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
            EXPECT_EQ(dialogs.messages[0].type, platform::MsgType::Warning);
        }
    }
    EXPECT_TRUE(data.endsWith('/'));
    EXPECT_TRUE(app::MainCommands::HowToAddress.endsWith("/tutor.html"));
    EXPECT_TRUE(app::MainCommands::UpgradeAddress.endsWith("/down.html"));
    const QUrl mail(app::MainCommands::ContactAddress);
    EXPECT_EQ(mail.scheme(), "mailto");
    EXPECT_EQ(mail.query(QUrl::FullyDecoded), "Subject=Question about Tavrel");
}

TEST_F(AppTest, CommandsShowTheOtherWindows) {
    writeSettings(kPlainSettings);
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
    const std::vector<Case> cases = {
        {m->Settings1, program.settingsDialog(), 0},
        {m->btnSettings, program.settingsDialog(), 0},
        {m->btnLESettings, program.settingsDialog(), 1},
        {m->mmChordEditor, program.chordLibrary(), 0},
        {m->btnChords, program.chordLibrary(), 0},
        {m->btnLEChords, program.chordLibrary(), 1},
        {m->mmWordSheets, program.wordSheets(), 0},
        {m->btnWords, program.wordSheets(), 0},
        {m->mmFakeBook, program.setList(), 1},
        {m->btnFakebook, program.setList(), 1},
        {m->mmChordNames, program.chordNamePalette(), 0},
        {m->mmTags, program.tagPalette(), 0},
        {m->mmCrdVars, program.chordVariations(), 1},
        {m->mmStyles, program.styleChooser(), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.source->objectName().toStdString());
        ASSERT_NE(c.window, nullptr);
        c.window->hide();
        m->PC1->setCurrentIndex(c.tab);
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
