/*
 * Tests the program's dialog layer. displayText normalises line breaks, and runCommand runs a
 * callable, turning any exception into an error box recorded by ScriptedDialogs. ScriptedDialogs
 * gives queued answers in order and then defaults. The last tests drive the real QtDialogs:
 * whileModal opens a box, and the box's parent, on-top flag and position are checked while it is
 * showing. A window with Qt::WindowStaysOnTopHint must be active first, which activate waits for.
 */
#include "platform/CommandGuard.h"
#include "platform/Dialogs.h"
#include "support/WhileModal.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QFileDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace tavrel::platform;
using tavrel::test::whileModal;

TEST(Dialogs, EveryKindOfLineBreakShowsAsOne) {
    // Pairs are taken left to right, so "\r\n" and "\n\r" each count as one break and a lone \r or
    // \n as one.
    EXPECT_EQ(displayText("a\r\nb\n\rc\rd\ne"), "a\nb\nc\nd\ne");
    // Two CRLF pairs stay two breaks; "\n\r" in their middle is not read as a third.
    EXPECT_EQ(displayText("a\r\n\r\nb"), "a\n\nb");
}

TEST(Dialogs, FailingCommandShowsItsTextAndReportsFailure) {
    ScriptedDialogs dialogs;
    QWidget owner;
    owner.setGeometry(300, 150, 900, 600);
    bool ran = false;
    // runCommand returns true only when the callable returns without throwing, and then it shows
    // no box.
    EXPECT_TRUE(runCommand(dialogs, &owner, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.messages.empty());

    // The recorded text keeps its CRLF as thrown, and an owner gives the box the point
    // thirdOf(owner).
    EXPECT_FALSE(runCommand(dialogs, &owner, [] { throw tavrel::Error("Bad thing\r\nhappened"); }));
    EXPECT_FALSE(runCommand(dialogs, nullptr, [] { throw std::runtime_error("std failure"); }));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Bad thing\r\nhappened");
    EXPECT_EQ(dialogs.messages[0].type, MsgType::Error);
    ASSERT_TRUE(dialogs.messages[0].pos.has_value());
    EXPECT_EQ(*dialogs.messages[0].pos, thirdOf(&owner));
    EXPECT_EQ(dialogs.messages[0].asker, &owner);  // the box stands above the window whose command failed
    EXPECT_EQ(dialogs.messages[1].text, "std failure");
    // With no owner the box gets no position.
    EXPECT_FALSE(dialogs.messages[1].pos.has_value());

    // Something that is no exception class at all still gets a text.
    EXPECT_FALSE(runCommand(dialogs, nullptr, [] { throw 42; }));
    ASSERT_EQ(dialogs.messages.size(), 3u);
    EXPECT_EQ(dialogs.messages[2].text, "Unknown error");
}

TEST(Dialogs, ScriptedAnswersComeInOrderThenDefaults) {
    ScriptedDialogs d;
    d.answers = {ModalResult::Cancel};
    d.fileAnswers = {"/tmp/x.dbt"};
    // Queued answers are used first; once the queue is empty, the Yes/No/Cancel box defaults to
    // Yes.
    EXPECT_EQ(d.messageCentred("q", MsgType::Confirmation, mbYesNoCancel), ModalResult::Cancel);
    EXPECT_EQ(d.messageCentred("q", MsgType::Confirmation, mbYesNoCancel), ModalResult::Yes);
    EXPECT_EQ(d.openFile(nullptr, {}), "/tmp/x.dbt");
    // An empty file queue yields an empty path, and the colour chooser yields no value.
    EXPECT_EQ(d.openFile(nullptr, {}), QString());
    EXPECT_FALSE(d.chooseColor(nullptr, Qt::red, nullptr).has_value());
}

TEST(Dialogs, FileDialogsShowTheFilterCaptionsAsTheProgramNamesThem) {
    struct Case {
        const char *filter;
        QStringList shown;
    };
    // The filters the program's file dialogs use.
    const Case cases[] = {
        {"Song File (*.dbt*)", {"Song File"}},
        {"Tavrel Files (*.dbt) (*.dbt)", {"Tavrel Files (*.dbt)"}},
        {"ChordPro Files (*.chopro) (*.chopro);;All Files (*)", {"ChordPro Files (*.chopro)", "All Files"}},
        {"Pro Files (*.pro) (*.pro)", {"Pro Files (*.pro)"}},
        {"Lyric Files (*.rtf*)", {"Lyric Files"}},
        {"Song Files (*.dbt)", {"Song Files"}},
        {"Lyric Files (.rtf) (*.rtf)", {"Lyric Files (.rtf)"}},
        {"Word Sheet File (rtf) (*.rtf);;Word Sheet File (txt) (*.txt);;Word Sheet File (all) (*.*)",
         {"Word Sheet File (rtf)", "Word Sheet File (txt)", "Word Sheet File (all)"}},
    };
    for (const Case &c : cases) {
        // The Qt dialog, not the native one, holds the "fileTypeCombo" combo box read below.
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        FileRequest request;
        request.title = "Open Song Files";
        request.filter = c.filter;
        QtDialogs::prepare(dialog, request);
        const auto *types = dialog.findChild<QComboBox *>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        QStringList shown;
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        // From each ;;-separated entry the last parenthesised pattern is dropped and any earlier
        // parenthesis stays: "Lyric Files (.rtf) (*.rtf)" shows as "Lyric Files (.rtf)".
        EXPECT_EQ(shown, c.shown) << c.filter;
        EXPECT_EQ(dialog.windowTitle(), "Open Song Files");
    }
}

// A box asked for without naming its window belongs to the window the user
// is in; while a window of the program stays on top, every box and file
// dialog stays on top too. A box with no place is centred on the screen, not
// on its window.
TEST(Dialogs, BoxesAndFileDialogsStandAboveTheWindowThatAsked) {
    QtDialogs real;
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.setGeometry(40, 50, 300, 200);
    onTop.show();
    // The user works in the window on top.
    const auto activate = [&] {
        onTop.activateWindow();
        // Waits at most 50 times 10 ms for the window manager to activate the window.
        for (int i = 0; i < 50 && QApplication::activeWindow() != &onTop; ++i)
            QTest::qWait(10);
        return QApplication::activeWindow() == &onTop;
    };
    ASSERT_TRUE(activate());

    EXPECT_TRUE(whileModal(
        [&] { real.message(MessageRequest{"Placed", MsgType::Confirmation, mbYesNo, QPoint(140, 120), {}}); },
        [&](QWidget *box) {
            // No parent was named, so the box takes the active on-top window as parent and its
            // on-top hint.
            EXPECT_EQ(box->parentWidget(), &onTop);
            EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
            // A box given a place stands exactly there.
            EXPECT_EQ(box->pos(), QPoint(140, 120));
        }));
    ASSERT_TRUE(activate());
    EXPECT_TRUE(whileModal([&] { real.messageCentred("Centred", MsgType::Information, mbOK); },
                           [&](QWidget *box) {
                               EXPECT_EQ(box->parentWidget(), &onTop);
                               const QPoint centre = onTop.screen()->availableGeometry().center();
                               // Measured from the screen's available centre, not from onTop's
                               // centre, within 16 pixels.
                               EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 16)
                                   << box->geometry().center().x() << "," << box->geometry().center().y();
                           }));
    // A long start-up message is centred as it finally stands, not as it
    // stood before the box settled its width.
    ASSERT_TRUE(activate());
    const QString startUp =
        "Tavrel cannot read its settings file /home/somebody/.local/share/Tavrelpad/Settings.ini: it belongs to "
        "the user root, and its permissions do not let others read it.\n\nThis time it runs with its built-in "
        "settings. Changes to the settings and the places of the windows will not be kept when Tavrel closes.";
    // The tighter 4-pixel tolerance checks the box's final frame after it has settled its width.
    EXPECT_TRUE(whileModal([&] { real.messageCentred(startUp, MsgType::Warning, mbOK); },
                           [&](QWidget *box) {
                               const QPoint centre = onTop.screen()->availableGeometry().center();
                               EXPECT_LE((box->frameGeometry().center() - centre).manhattanLength(), 4)
                                   << box->frameGeometry().center().x() << "," << box->frameGeometry().center().y()
                                   << " for " << centre.x() << "," << centre.y();
                           }));
    EXPECT_TRUE(whileModal([&] { real.openFile(&onTop, FileRequest{"Open", QDir::tempPath(), "All (*)", {}, {}}); },
                           [&](QWidget *dlg) {
                               EXPECT_EQ(dlg->parentWidget(), &onTop);
                               EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                           }));
    // A plain window behind, asking while the one on top shows: its box too
    // must not open underneath.
    QWidget plain;
    plain.setGeometry(400, 300, 300, 200);
    plain.show();
    // plain has no on-top hint, yet its folder dialog gets one because a window on top is showing.
    EXPECT_TRUE(whileModal([&] { real.chooseFolder(&plain, "Folder", QDir::tempPath()); },
                           [&](QWidget *dlg) {
                               EXPECT_EQ(dlg->parentWidget(), &plain);
                               EXPECT_TRUE(dlg->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
                           }));
}
