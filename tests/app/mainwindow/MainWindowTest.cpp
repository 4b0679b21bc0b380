/*
 * Tests the main window end to end: each test writes a settings file, builds the window through
 * the fixture's makeMain, reaches its widgets through widgetsOf and reads back what it shows. The
 * fixture's dialogs object records every message the window raises and hands out queued answers
 * (answers for questions, fileAnswers for file choosers), so tests clear messages before the step
 * they check. The window may be shown and settle() called so that events, layout and deferred
 * geometry reads take effect before asserting. Palettes registers the two palette windows with the
 * main window for the tests that need them, and unregisters them again.
 */
#include "app/AppFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "sheet/RichDoc.h"

#include "app/palettes/ChordNamePalette.h"
#include "app/palettes/TagPalette.h"
#include "platform/Error.h"
#include "app/common/SettingsBinding.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolButton>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;

namespace {

// The palettes, handed to the main window as the program hands them.
struct Palettes {
    app::MainWindow &main;
    app::SettingsBinding &ini;
    platform::Dialogs &dialogs;
    // Palettes owned by the helper; main only receives raw pointers to them through setWindows.
    std::unique_ptr<app::TagPalette> tags;
    std::unique_ptr<app::ChordNamePalette> crdNames;
    // ini is declared before tags and crdNames, so it is bound before the palette constructors
    // read it; moving the field below them would hand the palettes an unbound reference.
    Palettes(app::MainWindow &m, platform::Dialogs &d)
        : main(m), ini(settingsOf(m)), dialogs(d), tags(new app::TagPalette(ini, d)),
          crdNames(new app::ChordNamePalette(ini, d)) {
        app::MainWindow::Windows windows;
        windows.tags = tags.get();
        windows.chordNames = crdNames.get();
        main.setWindows(windows);
    }
    // Runs before the unique_ptr members are destroyed, so the main window stops pointing at the
    // palettes before they go away. In the tests the helper is declared after the window and so is
    // destroyed first, while main is still alive.
    ~Palettes() { main.setWindows({}); }
};

}  // namespace

// With plain settings nothing is reported; title, restored position and size, tabs, the capo list,
// fonts, status panels and toolbars all take their start state.
TEST_F(AppTest, CreationBuildsTheFrameAndRestoresGeometry) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    EXPECT_EQ(main->windowTitle(), "Tavrel");
    EXPECT_EQ(main->pos(), QPoint(150, 90));
    EXPECT_EQ(main->size(), QSize(900, 700));

    ASSERT_EQ(widgetsOf(*main).tabs->count(), 2);
    EXPECT_EQ(widgetsOf(*main).tabs->tabText(0), "Editor");
    EXPECT_EQ(widgetsOf(*main).tabs->tabText(1), "Preview");
    EXPECT_EQ(widgetsOf(*main).tabs->currentIndex(), 0);
    // Eleven entries, one for each capo position from 0 to 10.
    ASSERT_EQ(widgetsOf(*main).capoBox->count(), 11);
    EXPECT_EQ(widgetsOf(*main).capoBox->itemText(0), "Capo 0");
    EXPECT_EQ(widgetsOf(*main).capoBox->itemText(10), "Capo 10");
    EXPECT_EQ(widgetsOf(*main).capoBox->currentText(), "Capo 0");
    EXPECT_EQ(widgetsOf(*main).databaseLabel->text(), "Database:");
    EXPECT_EQ(widgetsOf(*main).songPanels[3]->text(), "Tavrel");
    EXPECT_EQ(widgetsOf(*main).songEditor->font().family(), "Bitstream Vera Sans Mono");
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 10);
    EXPECT_TRUE(widgetsOf(*main).songEditor->font().bold());
    // Four labels on the song status bar and three on the preview one; songPanels[3] above is the
    // last of the song panels.
    EXPECT_EQ(widgetsOf(*main).songStatusBar->findChildren<QLabel *>().size(), 4);
    EXPECT_EQ(widgetsOf(*main).previewStatusBar->findChildren<QLabel *>().size(), 3);
    EXPECT_TRUE(main->menusEnabled());
    // Undo, reload and unformat start disabled because no song is loaded or edited yet.
    EXPECT_FALSE(widgetsOf(*main).undoButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).reloadButton->isEnabled());
    EXPECT_FALSE(widgetsOf(*main).unformatAction->isEnabled());
    EXPECT_EQ(widgetsOf(*main).songToolbar->findChildren<QToolButton *>().size(), 21);
    EXPECT_EQ(widgetsOf(*main).previewToolbar->findChildren<QToolButton *>().size(), 27);
}

// Checks the top menu captions in order, then the caption and shortcut of selected actions and the
// editor's popup menu.
TEST_F(AppTest, MenusCarryTheirCaptionsAndShortcuts) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    QStringList menus;
    for (QAction *a : main->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&View", "&Insert", "&Search", "&Go To", "&Help"}));
    struct Item {
        QAction *action;
        const char *caption;
        const char *shortcut;
    };
    const Item items[] = {{widgetsOf(*main).findAction, "Find", "Ctrl+F"},
                          {widgetsOf(*main).findNextAction, "Find Next", "F3"},
                          {widgetsOf(*main).replaceAction, "Replace", "Ctrl+R"},
                          {widgetsOf(*main).exitAction, "Exit Tavrel", ""},
                          {widgetsOf(*main).saveAsAction, "SaveAs", ""},
                          {widgetsOf(*main).howToAction, "How to...(Internet)", ""},
                          {widgetsOf(*main).pageBreakAction, "Insert Page Break (Preview)", ""}};
    // An empty shortcut string in the table means the action has no key bound; '&' is stripped
    // from captions because it only marks the mnemonic.
    for (const Item &i : items) {
        EXPECT_EQ(QString(i.action->text()).remove('&'), i.caption);  // as shown, without the mnemonic mark
        EXPECT_EQ(i.action->shortcut().toString(), i.shortcut) << i.caption;
    }
    QStringList popup;
    for (QAction *a : widgetsOf(*main).songEditorMenu->actions())
        popup << (a->isSeparator() ? "-" : QString(a->text()).remove('&'));
    EXPECT_EQ(popup, QStringList({"Undo", "Redo", "-", "Cut", "Copy", "Paste", "Delete", "-", "SelectAll"}));
    // The open button's drop-down is the same popup that lists recent files.
    EXPECT_EQ(widgetsOf(*main).openButton->menu(), widgetsOf(*main).recentFilesPopup);
    EXPECT_EQ(QString(widgetsOf(*main).recentMenu->title()).remove('&'), "Recent");
}

// Each missing or unreadable dimension falls back to the design size on its own, while the stored
// one and the position are kept: "Width=wide" keeps Height 700, and an empty Height keeps Width
// 900.
TEST_F(AppTest, DamagedWindowSizeStartsAtTheDesignSize) {
    const struct {
        QByteArray main;
        QSize size;
    } cases[] = {
        {"Left=150\r\nTop=90\r\n", QSize(MainWindow::kDesignWidth, MainWindow::kDesignHeight)},
        {"Left=150\r\nTop=90\r\nWidth=wide\r\nHeight=700\r\n", QSize(MainWindow::kDesignWidth, 700)},
        {"Left=150\r\nTop=90\r\nWidth=900\r\nHeight=\r\n", QSize(900, MainWindow::kDesignHeight)},
    };
    for (const auto &c : cases) {
        writeSettings("[Main]\r\n" + c.main + "[Style]\r\nName=Windows\r\n");
        // Messages are cleared per case so a report from one case cannot pass or fail another.
        dialogs.messages.clear();
        auto main = makeMain();
        EXPECT_EQ(main->size(), c.size) << c.main.constData();
        EXPECT_EQ(main->pos(), QPoint(150, 90));
        EXPECT_TRUE(main->menusEnabled());
        main->show();  // showing reads the geometry again, with the same mending
        settle();
        EXPECT_EQ(main->size(), c.size);
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
    }
}

// A style name that is not registered is reported once, but creation carries on: word wrap from
// the same file still applies and menus are enabled.
TEST_F(AppTest, UnknownStyleIsReportedAndTheRestOfCreationHappens) {
    writeSettings(kPlainSettings + "[WordWrap]\r\nWrap=no\r\n");
    QByteArray ini = settingsBytes();
    // Relies on the plain settings holding "Name=Windows"; if that text were absent the replace
    // would do nothing and no error would be expected.
    ini.replace("Name=Windows", "Name=Bogus");
    writeSettings(ini);
    auto main = makeMain();
    EXPECT_EQ(messageTexts(), QStringList({"Style 'Bogus' not found"}));
    // The active style stays the built-in one and no style sheet is set, while the stored name is
    // kept as written.
    EXPECT_EQ(main->styles().activeStyle(), "Windows");
    EXPECT_EQ(main->styleName(), "Bogus");
    EXPECT_EQ(widgetsOf(*main).songEditor->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(main->menusEnabled());
    EXPECT_EQ(qApp->styleSheet(), "");
}

// Loads a style folder with good, broken, headerless, duplicate and non-style files.
TEST_F(AppTest, StyleFolderBadAndDuplicateFilesAreReportedOthersLoad) {
    writeSettings("[Main]\r\nWidth=900\r\nHeight=700\r\n[Style]\r\nName=Nightfall\r\n");
    writeStyle("Nightfall.qss", "/* Style: Nightfall */\nQWidget { color: #eeeeee; }\n");
    writeStyle("Paper.qss", "/* Style: Paper */\r\nQLineEdit { border: 1px solid black; }\r\n");
    writeStyle("Broken.qss", "/* Style: Broken */\nQWidget { color: red;\n");
    writeStyle("NoName.qss", "QWidget { color: red; }\n");
    // Declares "paper" in lower case, which clashes with Paper.qss, so names are compared without
    // regard to case.
    writeStyle("Again.qss", "/* Style: paper */\nQWidget { }\n");
    // A file that is not .qss gives no message at all.
    writeStyle("notes.txt", "not a style at all");
    auto main = makeMain();

    QStringList texts = messageTexts();
    // Sorted so the check does not depend on the order the folder's files are read.
    texts.sort();
    EXPECT_EQ(texts, QStringList({"Style 'paper' already registered", "the Style is not valid",
                                  "the Style is not valid"}));
    for (const auto &m : dialogs.messages)
        if (m.text == "the Style is not valid") {
            // Invalid-style messages carry no position, so they are not placed relative to the
            // window.
            EXPECT_FALSE(m.pos.has_value()) << "centred on the screen";
        }
    QStringList names = main->knownStyles();
    // The built-in style is listed first; the rest come from the folder, minus the two invalid
    // files and the duplicate.
    EXPECT_EQ(names.first(), "Windows");
    names.sort();
    EXPECT_EQ(names, QStringList({"Nightfall", "Paper", "Windows"}));
    EXPECT_EQ(main->styles().activeStyle(), "Nightfall");
    EXPECT_TRUE(qApp->styleSheet().contains("#eeeeee"));
}

// A sheet that asks for a black QPlainTextEdit leaves the song editor light, while the same sheet
// darkens a QLineEdit, proving the sheet was applied.
TEST_F(AppTest, SongEditorKeepsItsOwnLookUnderAStyle) {
    writeSettings("[Main]\r\nWidth=900\r\nHeight=700\r\n[Style]\r\nName=Ink\r\n");
    writeStyle("Ink.qss", "/* Style: Ink */\nQPlainTextEdit { background: #000000; color: #00ff00; }\n"
                          "QLineEdit { background: #000000; }\n");
    auto main = makeMain();
    main->show();
    settle();
    const QImage editor = widgetsOf(*main).songEditor->viewport()->grab().toImage();
    const QImage field = widgetsOf(*main).titleEdit->grab().toImage();
    // Samples the middle pixel, away from borders and text margins.
    const QColor inside = editor.pixelColor(editor.width() / 2, editor.height() / 2);
    EXPECT_GT(inside.lightness(), 200) << "the song editor stays light";
    EXPECT_LT(field.pixelColor(field.width() / 2, field.height() / 2).lightness(), 60) << "the sheet does apply";
}

// The song editor starts in the font the settings hold, whole or in part;
// with none stored it keeps its own.
TEST_F(AppTest, StoredEditorFontAppliesAtStart) {
    struct Case {
        const char *ini;
        const char *family;
        int size;
        bool bold;
    };
    // Each font key applies alone: family, size and boldness fall back one by one to the editor's
    // own Bitstream Vera Sans Mono 10 bold.
    const Case cases[] = {
        {"[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=20\r\n[CrdLL]\r\nFontBold=0\r\n",
         "DejaVu Sans Mono", 20, false},
        {"[Editor]\r\nFontSize=14\r\n[CrdLL]\r\nFontBold=1\r\n", "Bitstream Vera Sans Mono", 14, true},
        {"[CrdLL]\r\nFontBold=0\r\n", "Bitstream Vera Sans Mono", 10, false},
        // A size list left without a choice stores nothing: the size stays, unreported.
        {"[Editor]\r\nFontSize=\r\n[CrdLL]\r\nFontBold=1\r\n", "Bitstream Vera Sans Mono", 10, true},
        {"", "Bitstream Vera Sans Mono", 10, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ini);
        writeSettings(kPlainSettings + c.ini);
        auto main = makeMain();
        main->show();
        settle();
        EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(widgetsOf(*main).songEditor->font().family(), c.family);
        EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), c.size);
        EXPECT_EQ(widgetsOf(*main).songEditor->font().bold(), c.bold);
        // An empty songPanels[1] shows that no font problem was reported on the status bar.
        EXPECT_EQ(widgetsOf(*main).songPanels[1]->text(), "");
    }
}

// Only lowercase "no" and "yes" are understood; a missing key or another spelling such as "Yes" or
// "NO" gives the missing-key result: wrapped at the widget width, horizontal bar shown, action
// unchecked.
TEST_F(AppTest, WordWrapFollowsOnlyExactValues) {
    struct Case {
        const char *value;  // nullptr: key missing
        QPlainTextEdit::LineWrapMode mode;
        Qt::ScrollBarPolicy horizontal;
        bool checked;
    };
    const Case cases[] = {
        {nullptr, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOn, false},
        {"no", QPlainTextEdit::NoWrap, Qt::ScrollBarAlwaysOn, false},
        {"yes", QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOff, true},
        {"Yes", QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOn, false},
        {"NO", QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOn, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value ? c.value : "(missing)");
        // A null value writes no [WordWrap] section at all, so the key is truly absent.
        writeSettings(kPlainSettings + (c.value ? QByteArray("[WordWrap]\r\nWrap=") + c.value + "\r\n" : ""));
        auto main = makeMain();
        EXPECT_EQ(widgetsOf(*main).songEditor->lineWrapMode(), c.mode);
        EXPECT_EQ(widgetsOf(*main).songEditor->horizontalScrollBarPolicy(), c.horizontal);
        // The vertical bar stays on in every case; only the horizontal one depends on wrapping.
        EXPECT_EQ(widgetsOf(*main).songEditor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(widgetsOf(*main).wordWrapAction->isChecked(), c.checked);
    }
}

// A palette reopens only for Show=Yes exactly; "yes" and "YES" keep it closed. OnTop "1" sets the
// stay-on-top flag on both palettes, "0" or a missing key clears it.
TEST_F(AppTest, PalettesReopenOnlyOnAnExactYes) {
    struct Case {
        const char *tagShow;
        const char *crdShow;
        const char *onTop;  // nullptr: missing
        bool tagsVisible;
        bool crdVisible;
        bool onTopAfter;
    };
    const Case cases[] = {
        {"Yes", "No", "1", true, false, true},
        {"yes", "Yes", "0", false, true, false},
        {"No", "YES", nullptr, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.tagShow) + "/" + c.crdShow);
        QByteArray ini = kPlainSettings + "[TagNames]\r\nShow=" + c.tagShow + "\r\nLeft=300\r\nTop=310\r\n" +
                         "[CrdNames]\r\nShow=" + c.crdShow + "\r\nLeft=500\r\nTop=510\r\n";
        if (c.onTop)
            ini += QByteArray("[TagsChords]\r\nOnTop=") + c.onTop + "\r\n";
        writeSettings(ini);
        auto main = makeMain();
        // Registered before show(), because showing the window is what reopens the palettes.
        Palettes p(*main, dialogs);
        main->show();
        settle();
        EXPECT_EQ(p.tags->isVisible(), c.tagsVisible);
        EXPECT_EQ(p.crdNames->isVisible(), c.crdVisible);
        // The stored Left/Top are only checked for palettes that actually opened.
        if (c.tagsVisible) {
            EXPECT_EQ(p.tags->geometry().topLeft(), QPoint(300, 310));
        }
        if (c.crdVisible) {
            EXPECT_EQ(p.crdNames->geometry().topLeft(), QPoint(500, 510));
        }
        EXPECT_EQ(p.tags->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTopAfter);
        EXPECT_EQ(p.crdNames->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.onTopAfter);
        // Hidden so a visible window does not carry over to the next case.
        main->hide();
    }
}

// The tab control keeps a fixed width and stays centred: going from 900 to 1062 adds 162 pixels
// and moves its left edge by 81, from 42 to 123; at 835 it sits at 9.
TEST_F(AppTest, TabControlStaysCentredAtItsWidth) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    settle();
    const struct {
        int width;
        int left;
    } cases[] = {{900, 42}, {835, 9}, {1062, 123}};
    for (const auto &c : cases) {
        main->resize(c.width, 640);
        settle();
        ASSERT_EQ(main->centralWidget()->width(), c.width);
        EXPECT_EQ(widgetsOf(*main).tabs->geometry().left(), c.left) << c.width;
        EXPECT_EQ(widgetsOf(*main).tabs->width(), MainWindow::kTabWidth);
        EXPECT_EQ(widgetsOf(*main).tabs->y(), 4);
        // Top margin 4 and height 12 less than the central widget, so 8 pixels are left beneath
        // it.
        EXPECT_EQ(widgetsOf(*main).tabs->height(), main->centralWidget()->height() - 12);
    }
}

// The dialog position is one third into the frame in each direction and is updated on moves only.
TEST_F(AppTest, MessagePlaceFollowsMovesNotResizes) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    settle();
    main->move(300, 210);
    settle();
    const QRect g = main->frameGeometry();
    EXPECT_EQ(main->dialogPos().x(), g.left() + g.width() / 3);
    EXPECT_EQ(main->dialogPos().y(), g.top() + g.height() / 3);
    const int left = main->dialogPos().x(), top = main->dialogPos().y();
    // After a resize the third-point would shift, yet the stored position stays where the last
    // move put it.
    main->resize(main->width() + 90, main->height() + 60);
    settle();
    EXPECT_EQ(main->dialogPos().x(), left);
    EXPECT_EQ(main->dialogPos().y(), top);
}

// Closing emits closed and writes palette state and window geometry to the settings store.
TEST_F(AppTest, ClosingWritesPalettesAndGeometry) {
    writeSettings(kPlainSettings + "[TagNames]\r\nShow=Yes\r\n[CrdNames]\r\nShow=Yes\r\n");
    auto main = makeMain();
    Palettes p(*main, dialogs);
    main->show();
    settle();
    p.tags->setGeometry(QRect(QPoint(420, 430), p.tags->size()));
    // A hidden palette is stored as Show=No even though the file said Yes.
    p.crdNames->hide();
    main->move(170, 100);
    main->resize(950, 690);
    settle();
    bool closed = false;
    QObject::connect(main.get(), &MainWindow::closed, [&] { closed = true; });
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(closed);
    settings::SettingsStore &s = settingsOf(*main);
    EXPECT_EQ(s.value("TagNames", "Show"), "Yes");
    EXPECT_EQ(s.value("TagNames", "Left"), "420");
    EXPECT_EQ(s.value("TagNames", "Top"), "430");
    EXPECT_EQ(s.value("CrdNames", "Show"), "No");
    EXPECT_EQ(s.value("Main", "Width"), "950");
    EXPECT_EQ(s.value("Main", "Height"), "690");
    // Left is compared with geometry().x(), the client area, not the frame position.
    EXPECT_EQ(s.value("Main", "Left"), QString::number(main->geometry().x()));
    EXPECT_TRUE(dialogs.messages.empty());
}

// On close the song is asked about first, then the Preview page; Cancel or a failed save keeps the
// window open, writes nothing and skips the second question.
TEST_F(AppTest, CloseQuestionCancelIsSilentErrorsAreReported) {
    // Go on: the user lets the change go. Failure: the user saves the song
    // where no file can be made.
    enum class Outcome { GoOn, Cancel, Failure };
    struct Case {
        Outcome song;
        Outcome preview;
        bool closes;
        bool failureShown;
    };
    const Case cases[] = {
        {Outcome::GoOn, Outcome::GoOn, true, false},
        {Outcome::Cancel, Outcome::GoOn, false, false},
        {Outcome::GoOn, Outcome::Cancel, false, false},
        {Outcome::Failure, Outcome::GoOn, false, true},
    };
    // The folder does not exist, so saving the song there cannot create the file.
    const QString unwritable = TestEnv::home() + "/no such folder/x.dbt";
    for (const Case &c : cases) {
        writeSettings(kPlainSettings);
        dialogs.messages.clear();
        auto main = makeMain();
        main->show();
        settle();
        // A changed song and a changed Preview page: both are asked about.
        widgetsOf(*main).songEditor->insertPlainText("[G]Amazing grace");
        // Adds a line to the preview document so its file counts as modified and the Preview
        // question is asked too.
        main->previewDoc().addLine("A page", 0, 0);
        settle();
        ASSERT_TRUE(previewFileOf(*main).isModified());
        const QByteArray before = settingsBytes();
        dialogs.messages.clear();
        auto answer = [&](Outcome o) {
            switch (o) {
            // No discards the change and lets the close go on; Yes saves, and then a file name is
            // taken from fileAnswers.
            case Outcome::GoOn: dialogs.answers.push_back(platform::ModalResult::No); break;
            case Outcome::Cancel: dialogs.answers.push_back(platform::ModalResult::Cancel); break;
            case Outcome::Failure:
                dialogs.answers.push_back(platform::ModalResult::Yes);
                dialogs.fileAnswers.push_back(unwritable);
                break;
            }
        };
        answer(c.song);
        // The preview answer is only queued when the song question lets the close continue;
        // otherwise it would be left over in the queue.
        if (c.song == Outcome::GoOn)
            answer(c.preview);
        EXPECT_EQ(main->close(), c.closes);
        EXPECT_EQ(main->isVisible(), !c.closes);
        QStringList questions, others;
        for (const platform::MessageRequest &m : dialogs.messages)
            (m.type == platform::MsgType::Confirmation ? questions : others) << m.text;
        ASSERT_FALSE(questions.isEmpty());
        EXPECT_FALSE(questions[0].contains("Preview tab")) << "the song is asked about first";
        const bool previewAsked = questions.filter("Preview tab").size() == 1;
        EXPECT_EQ(previewAsked, c.song == Outcome::GoOn) << "a refused song question ends the close question";
        if (!c.closes) {
            // Settings are compared byte for byte with the file before the close.
            EXPECT_EQ(settingsBytes(), before) << "nothing is written when the window stays";
        }
        if (c.failureShown) {
            ASSERT_EQ(others.size(), 1) << others.join('|').toStdString();
            // The failure report names the file that could not be written.
            EXPECT_TRUE(others[0].contains("x.dbt")) << others[0].toStdString();
        } else {
            EXPECT_TRUE(others.isEmpty()) << others.join('|').toStdString();
        }
        // Left-over answers are dropped so the next case starts with an empty queue.
        dialogs.answers.clear();
        dialogs.fileAnswers.clear();
        main->hide();
    }
}

// With the data folder gone, the close still succeeds, and across the close and the explicit
// writeOnExit exactly one write failure is reported.
TEST_F(AppTest, FailingSettingsWritesAreReportedOnceAndTheWindowStillCloses) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->show();
    settle();
    // The data folder goes away under the running program (a removed or
    // unmounted folder; permissions alone do not stop a privileged user).
    ASSERT_TRUE(QDir(dataFolder()).removeRecursively());
    bool closed = false;
    QObject::connect(main.get(), &MainWindow::closed, [&] { closed = true; });
    EXPECT_TRUE(main->close());
    EXPECT_TRUE(closed);
    main->writeOnExit();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Unable to write to " + settingsPath());
    // Destroying the window attempts the write again but adds no message and throws nothing.
    main.reset();  // the destructor tries once more, without throwing or reporting
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// Covers the editor font refresh, file deletion, caret placement with scrolling, mapping a point
// to a character, and focus following the tab.
TEST_F(AppTest, EditorHelpers) {
    writeSettings(kPlainSettings + "[ChordLyrics]\r\nFontName=DejaVu Sans Mono\r\n[Editor]\r\nFontSize=14\r\n"
                                   "[CrdLL]\r\nFontBold=0\r\n");
    auto main = makeMain();
    // Re-reads the font keys from settings and applies them; the stored family, size and non-bold
    // all take effect.
    main->refreshSongEditorFont();
    EXPECT_EQ(widgetsOf(*main).songEditor->font().family(), "DejaVu Sans Mono");
    EXPECT_EQ(widgetsOf(*main).songEditor->font().pointSize(), 14);
    EXPECT_FALSE(widgetsOf(*main).songEditor->font().bold());

    const QString victim = TestEnv::writeFile(TestEnv::home() + "/tra.txt", "x");
    EXPECT_TRUE(MainWindow::deleteFile(victim));
    EXPECT_FALSE(QFile::exists(victim));
    // Deleting a file that is already gone still returns true; a folder returns false and stays.
    EXPECT_TRUE(MainWindow::deleteFile(victim)) << "a file already gone counts as deleted";
    EXPECT_FALSE(MainWindow::deleteFile(TestEnv::home())) << "a folder is not removed";

    main->show();
    settle();
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("line %1").arg(i);
    widgetsOf(*main).songEditor->setPlainText(lines.join('\n'));
    QTextCursor cur = widgetsOf(*main).songEditor->textCursor();
    cur.setPosition(widgetsOf(*main).songEditor->document()->findBlockByNumber(150).position() + 2);
    cur.setPosition(cur.position() + 3, QTextCursor::KeepAnchor);
    widgetsOf(*main).songEditor->setTextCursor(cur);
    widgetsOf(*main).songEditor->verticalScrollBar()->setValue(0);
    // With the view scrolled to the top, the call must scroll back to the caret and leave the
    // selection intact.
    MainWindow::setCaretPos(widgetsOf(*main).songEditor, 0, 0);
    EXPECT_GT(widgetsOf(*main).songEditor->verticalScrollBar()->value(), 0) << "scrolled to the caret";
    EXPECT_EQ(widgetsOf(*main).songEditor->textCursor().selectionStart(), cur.selectionStart());
    EXPECT_EQ(widgetsOf(*main).songEditor->textCursor().selectionEnd(), cur.selectionEnd());

    widgetsOf(*main).songEditor->verticalScrollBar()->setValue(0);
    const QRect first =
        widgetsOf(*main).songEditor->cursorRect(QTextCursor(widgetsOf(*main).songEditor->document()->findBlockByNumber(3)));
    EXPECT_EQ(MainWindow::charFromPos(widgetsOf(*main).songEditor, first.left() + 1, first.center().y()),
              widgetsOf(*main).songEditor->document()->findBlockByNumber(3).position());

    main->activateWindow();
    // The window is made active so focus changes on tab switches can be observed.
    QApplication::setActiveWindow(main.get());
    settle();
    widgetsOf(*main).tabs->setCurrentIndex(1);
    settle();
    // Switching tabs moves focus to that tab's editor: preview on tab 1, song editor on tab 0.
    EXPECT_TRUE(widgetsOf(*main).previewEditor->hasFocus());
    widgetsOf(*main).tabs->setCurrentIndex(0);
    settle();
    EXPECT_TRUE(widgetsOf(*main).songEditor->hasFocus());
}
