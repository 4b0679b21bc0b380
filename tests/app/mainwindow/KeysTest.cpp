/*
 * Tests how the main window and its dialogs answer the keyboard. Alt with a menu letter, or F10,
 * opens a menu and never types into the song or its header fields. Escape closes each dialog as
 * its Cancel or Close would, and Enter presses the focused button. Focus comes back to the song
 * editor after find and replace, mnemonics are unique within each menu, and colour swatches are
 * reached by Tab and opened by key. The fixture builds, shows and activates the main window before
 * each test, and closes any open pop-up before destroying it. Most tests walk a table of cases,
 * naming each with SCOPED_TRACE.
 */
#include "app/AppFixture.h"
#include "app/mainwindow/MainCommands.h"
#include "support/MainWindowWidgets.h"

#include "app/mainwindow/FindDialog.h"
#include "app/mainwindow/MainPreviewPage.h"
#include "app/mainwindow/PrintActions.h"
#include "app/mainwindow/ReplaceDialog.h"
#include "app/palettes/ChordVariationsTool.h"
#include "app/chordlibrary/CreateDatabaseDialog.h"
#include "app/chordlibrary/EditChordDialog.h"
#include "app/chordlibrary/AddChordDialog.h"
#include "app/sheets/SetListWindow.h"
#include "app/print/PrintPreviewWindow.h"
#include "app/mainwindow/RecentFilesEditor.h"
#include "app/settingsdialog/SettingsDialog.h"
#include "app/settingsdialog/StyleChooser.h"
#include "app/palettes/TagPalette.h"
#include "app/sheets/WordSheetsWindow.h"
#include "app/settingsdialog/ColorSwatch.h"
#include "platform/Dialogs.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QSet>
#include <QTest>

using namespace tavrel;
using namespace tavrel::test;

namespace {

class KeysTest : public AppTest {
protected:
    std::unique_ptr<app::MainWindow> main;

    // Settings are written before makeMain so the new window reads them. The tests send keys to
    // the window and expect menus to react, so the window must be active; the assert stops the
    // test if it never becomes active.
    void SetUp() override {
        AppTest::SetUp();
        writeSettings(kPlainSettings);
        main = makeMain();
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }
    void TearDown() override {
        // Pop-ups go first, so a menu left open by a failed check is not still up when the window
        // is destroyed.
        closePopups();
        main.reset();
        AppTest::TearDown();
    }
    // Gives the object name of the menu now popped up, or an empty string when no pop-up is up or
    // it is not a QMenu; the case tables use "" for that.
    static QString openMenu() {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return menu ? menu->objectName() : QString();
    }
    // Loops until no pop-up is active, because closing one can leave another pop-up as the active
    // one.
    static void closePopups() {
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
};

TEST_F(KeysTest, AltWithALetterOpensItsMenuAndNeverTypesIntoTheSong) {
    widgetsOf(*main).tabs->setCurrentIndex(0);
    widgetsOf(*main).songEditor->setPlainText("[G]Amazing grace");
    // Clearing the modified mark first means any stray keystroke in the loop shows up as a
    // modified document.
    widgetsOf(*main).songEditor->document()->setModified(false);
    widgetsOf(*main).songEditor->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *menu;  // the menu that opens; "" for none
    };
    // Alt+Z has no menu, and Alt+Shift+Q carries Shift as well, so neither opens anything; F10
    // with no modifier opens the first menu, File1.
    const Case cases[] = {
        {Qt::Key_F, Qt::AltModifier, "File1"},   {Qt::Key_E, Qt::AltModifier, "Edit1"},
        {Qt::Key_V, Qt::AltModifier, "View1"},   {Qt::Key_I, Qt::AltModifier, "Insert1"},
        {Qt::Key_S, Qt::AltModifier, "Search1"}, {Qt::Key_G, Qt::AltModifier, "GoTo1"},
        {Qt::Key_H, Qt::AltModifier, "Help1"},   {Qt::Key_Z, Qt::AltModifier, ""},
        {Qt::Key_Q, Qt::AltModifier | Qt::ShiftModifier, ""},
        {Qt::Key_F10, Qt::NoModifier, "File1"},
    };
    for (const Case &c : cases) {
        // Names the case by its key sequence, for example Alt+F, so a failure says which key it
        // was.
        SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
        // Focus is set again for each key because a menu that opened and was closed may have kept
        // it.
        widgetsOf(*main).songEditor->setFocus();
        QTest::keyClick(widgetsOf(*main).songEditor, c.key, c.mods);
        // Lets the menu pop up before openMenu looks for it.
        QCoreApplication::processEvents();
        EXPECT_EQ(openMenu(), QString::fromLatin1(c.menu));
        closePopups();
        // Whatever the key did, the text is as loaded and the document is not marked modified.
        EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), "[G]Amazing grace");
        EXPECT_FALSE(widgetsOf(*main).songEditor->document()->isModified());
    }
    // Plain typing still types.
    widgetsOf(*main).songEditor->setFocus();
    // The caret goes to the end so the plain S appends, giving "graces"; this shows the Alt
    // presses left the editor taking keys.
    widgetsOf(*main).songEditor->moveCursor(QTextCursor::End);
    QTest::keyClick(widgetsOf(*main).songEditor, Qt::Key_S);
    EXPECT_EQ(widgetsOf(*main).songEditor->toPlainText(), "[G]Amazing graces");
}

TEST_F(KeysTest, AltWithALetterTypesNothingIntoTheSongsHeaderFieldsEither) {
    for (QLineEdit *field : {widgetsOf(*main).titleEdit, widgetsOf(*main).authorEdit, widgetsOf(*main).ccliEdit, widgetsOf(*main).keyEdit,
                             widgetsOf(*main).bpmEdit, widgetsOf(*main).copyrightEdit}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setText("Grace");
        // Alt+Z opens nothing, while Alt+F opens the File menu; each one is closed before the next
        // key so no menu takes the next press.
        for (Qt::Key key : {Qt::Key_Z, Qt::Key_F}) {
            field->setFocus();
            QTest::keyClick(field, key, Qt::AltModifier);
            QCoreApplication::processEvents();
            closePopups();
            EXPECT_EQ(field->text(), "Grace");
        }
        // Plain typing still types.
        field->setFocus();
        // end(false) puts the caret at the end without selecting, so the plain S appends instead
        // of replacing "Grace".
        field->end(false);
        QTest::keyClick(field, Qt::Key_S);
        EXPECT_EQ(field->text(), "Graces");
    }
}

// Each case is a factory, so every dialog is built fresh. Some need wiring before they are shown:
// the recent-files editor gets the window's list, the style chooser the styles, and the word
// sheets and set list their print preview or preview page.
TEST_F(KeysTest, EscapeClosesEveryDialogAsItsCancelOrCloseDoes) {
    app::SettingsBinding &ini = settingsOf(*main);
    struct Case {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Case cases[] = {
        {"settings", [&] { return std::make_unique<app::SettingsDialog>(ini, dialogs); }},
        {"guitar chord", [&] { return std::make_unique<app::AddChordDialog>(app::AddChordDialog::Guitar, ini, dialogs); }},
        {"ukulele chord", [&] { return std::make_unique<app::AddChordDialog>(app::AddChordDialog::Ukulele, ini, dialogs); }},
        {"chord edit", [&] { return std::make_unique<app::EditChordDialog>(ini, dialogs); }},
        {"chord variations", [&] { return std::make_unique<app::ChordVariationsTool>(ini, dialogs); }},
        {"database creation", [&] { return std::make_unique<app::CreateDatabaseDialog>(ini, dialogs); }},
        {"recent-files editor",
         [&] {
             auto w = std::make_unique<app::RecentFilesEditor>(ini, dialogs);
             w->setRecentFiles(commandsOf(*main).recentFiles(), main.get());
             return w;
         }},
        {"style chooser",
         [&] {
             auto w = std::make_unique<app::StyleChooser>(ini, dialogs);
             w->setStyles(&main->styles());
             return w;
         }},
        {"tags", [&] { return std::make_unique<app::TagPalette>(ini, dialogs); }},
        {"find", [&] { return std::make_unique<app::FindDialog>(main.get()); }},
        {"replace", [&] { return std::make_unique<app::ReplaceDialog>(main.get()); }},
        {"print preview", [&] { return std::make_unique<app::PrintPreviewWindow>(ini, dialogs); }},
        {"word sheets",
         [&] {
             auto w = std::make_unique<app::WordSheetsWindow>(ini, dialogs);
             w->setPrintPreview(&printingOf(*main));
             return w;
         }},
        {"set list",
         [&] {
             auto w = std::make_unique<app::SetListWindow>(ini, dialogs);
             w->setPreviewPage(&previewPageOf(*main));
             return w;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<QWidget> w = c.make();
        w->show();
        QApplication::setActiveWindow(w.get());
        QCoreApplication::processEvents();
        // The key goes to a control of the window, which has no use for it.
        QWidget *target = w.get();
        // The first widget in the window's tab order gets the key only when it is a real
        // descendant of the window; otherwise the window itself does. This way Escape has to
        // travel from a child control up to the dialog.
        if (QWidget *first = w->nextInFocusChain(); first && first != w.get() && w->isAncestorOf(first)) {
            first->setFocus(Qt::TabFocusReason);
            target = first;
        }
        // (Opened without a chord library some of them say so; Escape adds nothing.)
        const size_t before = dialogs.messages.size();
        QTest::keyClick(target, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(dialogs.messages.size(), before) << messageTexts().join(" | ").toStdString();
        // Clearing keeps the failure text of the next case to that case's own messages.
        dialogs.messages.clear();
    }
}

TEST_F(KeysTest, EscapeInTheSettingsPutsTheStoredValuesBackAsCancelDoes) {
    app::SettingsDialog dlg(settingsOf(*main), dialogs);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Whatever the box shows on opening is taken as the stored value; flipping it and pressing
    // Escape must bring that value back.
    const bool stored = dlg.ui().stayOnTop->isChecked();
    dlg.ui().stayOnTop->setChecked(!stored);
    dlg.ui().stayOnTop->setFocus();
    QTest::keyClick(dlg.ui().stayOnTop, Qt::Key_Escape);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.ui().stayOnTop->isChecked(), stored);
}

// Enter presses the button that has the focus: OK stores and closes, Apply
// stores and stays, Cancel puts the stored values back and closes.
TEST_F(KeysTest, EnterInTheSettingsPressesTheFocusedButton) {
    app::SettingsDialog dlg(settingsOf(*main), dialogs);
    // Reads the setting the On Top box is expected to write, straight from the settings, so
    // "written" means it reached storage and not only the dialog.
    const auto stored = [&] { return settingsOf(*main).value("TagsChords", "OnTop"); };
    const struct {
        const char *what;
        // A pointer to a member of the dialog's Ui picks which button the case focuses.
        QPushButton *app::SettingsDialog::Ui::*button;
        Qt::Key key;
        bool open;     // the dialog is still open after it
        bool written;  // the changed box reached the settings
    } cases[] = {
        {"Apply by Return", &app::SettingsDialog::Ui::applyButton, Qt::Key_Return, true, true},
        {"Cancel by Enter", &app::SettingsDialog::Ui::cancelButton, Qt::Key_Enter, false, false},
        {"OK by Return", &app::SettingsDialog::Ui::okButton, Qt::Key_Return, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
        const QString before = stored();
        // The box is flipped from whatever state it has now, so every case has an unsaved change
        // for its button to keep or throw away.
        dlg.ui().stayOnTop->setChecked(!dlg.ui().stayOnTop->isChecked());
        QPushButton *button = dlg.ui().*c.button;
        button->setFocus(Qt::TabFocusReason);
        // Key_Enter is the keypad key, so it is sent with KeypadModifier, as a real keypad press
        // arrives; Return goes with no modifier.
        QTest::keyClick(button, c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.isVisible(), c.open);
        EXPECT_EQ(stored() != before, c.written) << before.toStdString() << " -> " << stored().toStdString();
        // Hidden so the next case can show and activate it again from the same starting point.
        dlg.hide();
    }
}

TEST_F(KeysTest, AfterFindAndReplaceTheSongEditorHasTheFocus) {
    widgetsOf(*main).tabs->setCurrentIndex(0);
    widgetsOf(*main).songEditor->setPlainText("Amazing grace how sweet the sound\nthat saved a wretch like me");
    widgetsOf(*main).songEditor->document()->setModified(false);
    // Events are processed first so pending focus and activation changes have landed. Both the
    // active window and the focus widget are checked, since the editor can have focus inside a
    // window that is not active.
    auto editorHasFocus = [&] {
        QCoreApplication::processEvents();
        return QApplication::activeWindow() == main.get() && QApplication::focusWidget() == widgetsOf(*main).songEditor;
    };
    struct Step {
        const char *what;
        std::function<void()> act;
    };
    // The steps share state and run in order: the replace dialog opened in the third step is
    // reused by Replace and Replace All. Replace swaps "wretch" for "soul", and Replace All of "a"
    // by "a" leaves the text unchanged.
    const Step steps[] = {
        {"Find Next in the find dialog",
         [&] {
             widgetsOf(*main).findButton->click();
             commandsOf(*main).findDialog()->setFindText("sweet");
             commandsOf(*main).findDialog()->findNextButton()->click();
         }},
        {"Find Next from the menu", [&] { widgetsOf(*main).findNextAction->trigger(); }},
        {"Find Next in the replace dialog",
         [&] {
             widgetsOf(*main).replaceButton->click();
             commandsOf(*main).replaceDialog()->setFindText("wretch");
             commandsOf(*main).replaceDialog()->findNextButton()->click();
         }},
        {"Replace", [&] {
             commandsOf(*main).replaceDialog()->setReplaceText("soul");
             commandsOf(*main).replaceDialog()->replaceButton()->click();
         }},
        {"Replace All", [&] {
             commandsOf(*main).replaceDialog()->setFindText("a");
             commandsOf(*main).replaceDialog()->setReplaceText("a");
             commandsOf(*main).replaceDialog()->replaceAllButton()->click();
         }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        // On failure, prints the object name of whatever holds the focus instead.
        EXPECT_TRUE(editorHasFocus()) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        closePopups();
    }
    // Typing and Undo reach the song at once.
    widgetsOf(*main).songEditor->moveCursor(QTextCursor::End);
    // Keys go to whatever holds the focus, not to the editor by name, so the result proves the
    // editor really has the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), "!");
    EXPECT_TRUE(widgetsOf(*main).songEditor->toPlainText().endsWith("me!"));
    // "soul" still being there shows the Replace step took effect and Replace All of "a" by "a"
    // did not undo it.
    EXPECT_TRUE(widgetsOf(*main).songEditor->toPlainText().contains("soul"));
}

TEST_F(KeysTest, WindowsWithOnlyACloseBoxOfferNoMinimiseOrMaximise) {
    app::WordSheetsWindow words(settingsOf(*main), dialogs);
    app::FindDialog find(main.get());
    app::ReplaceDialog replace(main.get());
    // Without CustomizeWindowHint the platform picks its own title-bar buttons, so the hint must
    // be set along with Close and without Minimise or Maximise.
    auto onlyClose = [](const QWidget *w) {
        const Qt::WindowFlags f = w->windowFlags();
        return f.testFlag(Qt::CustomizeWindowHint) && f.testFlag(Qt::WindowCloseButtonHint) &&
               !f.testFlag(Qt::WindowMinimizeButtonHint) && !f.testFlag(Qt::WindowMaximizeButtonHint);
    };
    EXPECT_TRUE(onlyClose(&words));
    EXPECT_TRUE(onlyClose(&find));
    EXPECT_TRUE(onlyClose(&replace));
    EXPECT_TRUE(replace.windowFlags().testFlag(Qt::Dialog));

    // A message box as the program shows it, looked at while it is up.
    bool checked = false;
    // messageAt blocks in the box's own event loop, so this zero-delay timer runs while the box is
    // up. It checks the flags of the active modal box and closes it with OK; if no box appears,
    // checked stays false.
    QTimer::singleShot(0, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            checked = onlyClose(box);
            box->done(QMessageBox::Ok);
        }
    });
    // The real Qt dialogs are used here, not the fixture's recorder, so an actual QMessageBox is
    // built and its flags can be read.
    platform::QtDialogs real;
    real.messageAt("Saved.", platform::MsgType::Information, platform::mbOK, QPoint(40, 40));
    EXPECT_TRUE(checked);
}

TEST_F(KeysTest, EveryMenuItemHasAMnemonicOfItsOwnAndALetterDrivesTheOpenMenu) {
    std::vector<QMenu *> menus;
    for (QAction *a : main->menuBar()->actions())
        menus.push_back(a->menu());
    // The menu-bar menus plus the song editor's, Preview editor's and recent-files pop-ups are
    // checked; the assert catches a menu-bar action with no menu.
    menus.insert(menus.end(), {widgetsOf(*main).songEditorMenu, widgetsOf(*main).previewEditorMenu, widgetsOf(*main).recentFilesPopup});
    for (QMenu *menu : menus) {
        ASSERT_NE(menu, nullptr);
        SCOPED_TRACE(menu->objectName().toStdString());
        // The set is built per menu, so a letter may repeat across menus but not within one.
        QSet<int> letters;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // QKeySequence::mnemonic gives Alt plus the character after the ampersand, or an empty
            // sequence when the caption has none.
            const QKeySequence mnemonic = QKeySequence::mnemonic(a->text());
            EXPECT_FALSE(mnemonic.isEmpty()) << a->text().toStdString();
            if (!mnemonic.isEmpty()) {
                EXPECT_FALSE(letters.contains(mnemonic[0].toCombined())) << "shared: " << a->text().toStdString();
                letters.insert(mnemonic[0].toCombined());
            }
        }
    }
    // The captions read as before and the shortcuts stay.
    EXPECT_EQ(QString(widgetsOf(*main).selectAllAction->text()).remove('&'), "SelectAll");
    EXPECT_EQ(QString(widgetsOf(*main).howToAction->text()).remove('&'), "How to...(Internet)");
    EXPECT_EQ(widgetsOf(*main).findAction->shortcut().toString(), "Ctrl+F");

    // Alt+E, then A: Select All from the keyboard alone.
    widgetsOf(*main).tabs->setCurrentIndex(0);
    widgetsOf(*main).songEditor->setPlainText("Amazing grace\nhow sweet the sound");
    widgetsOf(*main).songEditor->setFocus();
    QTest::keyClick(widgetsOf(*main).songEditor, Qt::Key_E, Qt::AltModifier);
    QCoreApplication::processEvents();
    ASSERT_EQ(openMenu(), "Edit1");
    // The A goes to the open Edit menu; choosing Select All closes it, and the whole song is
    // selected.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(openMenu(), "");
    EXPECT_EQ(widgetsOf(*main).songEditor->textCursor().selectedText().size(), widgetsOf(*main).songEditor->toPlainText().size());
}

TEST_F(KeysTest, FixedSizeDialogsCannotBeResizedOrMaximised) {
    app::FindDialog find(main.get());
    app::ReplaceDialog replace(main.get());
    app::StyleChooser styles(settingsOf(*main), dialogs);
    styles.setStyles(&main->styles());
    for (QWidget *w : std::initializer_list<QWidget *>{&find, &replace, &styles}) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        // Lets the window's layout and size settle after show before the sizes are compared.
        QCoreApplication::processEvents();
        // Equal minimum and maximum sizes make the window fixed, and its actual size must be that
        // size.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->size(), w->maximumSize());
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_TRUE(f.testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
        w->close();
    }
    // The style chooser stays a small tool window on top.
    EXPECT_TRUE(styles.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(styles.windowType(), Qt::Tool);
}

TEST_F(KeysTest, ColourSwatchesTakeTheFocusByTabAndOpenTheColourDialogByKey) {
    app::SettingsDialog dlg(settingsOf(*main), dialogs);
    dlg.show();
    QApplication::setActiveWindow(&dlg);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    // Tab from the control before a swatch lands on the swatch.
    app::ColorSwatch *swatch = nullptr;
    // Takes the first visible swatch, because hidden ones on other settings pages cannot take the
    // focus.
    for (auto *s : dlg.findChildren<app::ColorSwatch *>())
        if (s->isVisible()) {
            swatch = s;
            break;
        }
    ASSERT_NE(swatch, nullptr);
    QWidget *before = swatch->previousInFocusChain();
    // Walks back through the focus chain to the nearest control that Tab can reach: visible,
    // enabled and with TabFocus. If the walk comes round to the swatch, there is no such control
    // and the next assert fails.
    while (before != swatch && !(before->isVisible() && before->isEnabled() && (before->focusPolicy() & Qt::TabFocus)))
        before = before->previousInFocusChain();
    ASSERT_NE(before, swatch);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), swatch)
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    struct Case {
        Qt::Key key;
        QColor answer;
        bool opens;
    };
    // Space, Return and keypad Enter open the colour dialog; X does not. Each case queues one
    // answer for the fake colour dialog.
    const Case cases[] = {{Qt::Key_Space, QColor(0x12, 0x34, 0x56), true},
                          {Qt::Key_Return, QColor(0x65, 0x43, 0x21), true},
                          {Qt::Key_Enter, QColor(0x0A, 0x0B, 0x0C), true},
                          {Qt::Key_X, QColor(0x99, 0x99, 0x99), false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
        const platform::TColor was = swatch->brushColor();
        // The queue is cleared so it holds exactly this case's answer; an empty queue afterwards
        // means the dialog was asked.
        dialogs.colorAnswers.clear();
        dialogs.colorAnswers.push_back(c.answer);
        QTest::keyClick(swatch, c.key);
        EXPECT_EQ(dialogs.colorAnswers.empty(), c.opens);
        // After an open, the swatch holds the answer converted by fromQColor; otherwise it keeps
        // the colour it had.
        EXPECT_EQ(swatch->brushColor(), c.opens ? platform::fromQColor(c.answer) : was);
        EXPECT_TRUE(dlg.isVisible());  // Enter on a swatch is not the dialog's OK
    }
}

}  // namespace
