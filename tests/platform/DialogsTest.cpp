#include "platform/Command.h"
#include "platform/Dialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tavrel::platform;

TEST(Dialogs, EveryKindOfLineBreakShowsAsOne) {
    EXPECT_EQ(displayText("a\r\nb\n\rc\rd\ne"), "a\nb\nc\nd\ne");
    EXPECT_EQ(displayText("a\r\n\r\nb"), "a\n\nb");
}

TEST(Dialogs, FailingCommandShowsItsTextAndReportsFailure) {
    ScriptedDialogs dialogs;
    QWidget owner;
    owner.setGeometry(300, 150, 900, 600);
    bool ran = false;
    EXPECT_TRUE(runCommand(dialogs, &owner, [&] { ran = true; }));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.messages.empty());

    EXPECT_FALSE(runCommand(dialogs, &owner, [] { throw tavrel::Error("Bad thing\r\nhappened"); }));
    EXPECT_FALSE(runCommand(dialogs, nullptr, [] { throw std::runtime_error("std failure"); }));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Bad thing\r\nhappened");
    EXPECT_EQ(dialogs.messages[0].type, MsgType::Error);
    ASSERT_TRUE(dialogs.messages[0].pos.has_value());
    EXPECT_EQ(*dialogs.messages[0].pos, thirdOf(&owner));
    EXPECT_EQ(dialogs.messages[1].text, "std failure");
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
    EXPECT_EQ(d.messageCentred("q", MsgType::Confirmation, mbYesNoCancel), ModalResult::Cancel);
    EXPECT_EQ(d.messageCentred("q", MsgType::Confirmation, mbYesNoCancel), ModalResult::Yes);
    EXPECT_EQ(d.openFile(nullptr, {}), "/tmp/x.dbt");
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
        EXPECT_EQ(shown, c.shown) << c.filter;
        EXPECT_EQ(dialog.windowTitle(), "Open Song Files");
    }
}
