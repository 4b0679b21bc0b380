/*
 * Tests that a Save does not silently overwrite a file changed on disk since the window read or
 * last wrote it, for songs and for the Preview's RTF page. Two windows stand for two copies of the
 * program sharing one file. The dialogs stub answers the Warning question with Yes, No or Cancel.
 * Yes leads to a file request for another name, No overwrites, and Cancel writes nothing. The
 * changes checked are a different size, a later modification time, or other content with the same
 * size and time.
 */
#include "app/mainwindow/PreviewFixture.h"
#include "support/MainWindowWidgets.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "app/mainwindow/SongWindowFixture.h"

#include "songtext/SongCommands.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;
using platform::ModalResult;
using platform::MsgType;

namespace {

// Copied afresh into songDir by songCopy for each case.
const QString kSong = "song-round-trip.dbt";

// Rewrites a file with other bytes of the same length and gives it back its
// modification time, so only its content tells that it changed.
void changeContentOnly(const QString &path) {
    // Reads the time before writing, because writing would change it.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QDateTime time = f.fileTime(QFileDevice::FileModificationTime);
    QByteArray bytes = f.readAll();
    f.close();
    // The fixture must contain "Far Away". "Far Awey" has the same eight bytes' length, so the
    // file's size does not change.
    const qsizetype at = bytes.indexOf("Far Away");
    ASSERT_GE(at, 0);
    bytes.replace(at, 8, "Far Awey");
    TestEnv::writeFile(path, bytes);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    f.close();
    // Confirms that the file system kept the restored time, so only the content differs.
    ASSERT_EQ(QFileInfo(path).lastModified(), time);
}

}  // namespace

// Two copies of the program have the same song open. What one saved is never
// overwritten by the other's Save unasked: the question names the file and
// offers to keep the other change under another name, to overwrite it, or
// not to save.
TEST_F(SongWindowTest, ASongChangedOnDiskByAnotherCopyIsNotOverwrittenUnasked) {
    // Four answers to B's question, with the file's content and B's mark expected after each.
    const struct {
        const char *what;
        ModalResult answer;
        QString saveAsName;  // the name chosen after "keep the other change"
        bool oursInFile;     // the file holds our line afterwards
        bool stillModified;
    } cases[] = {
        {"keep the other change, save under another name", ModalResult::Yes, "Mine too", false, false},
        {"keep the other change, name dialog cancelled", ModalResult::Yes, "", false, true},
        {"overwrite", ModalResult::No, "", true, false},
        {"cancel", ModalResult::Cancel, "", false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        const QString path = songCopy(kSong);
        auto a = songMain();
        auto b = songMain();
        openSong(*a, path);
        openSong(*b, path);

        // A saves first, so the file on disk no longer matches what B read when it opened it.
        typeAtEnd(*a, "\nA's line");
        widgetsOf(*a).saveButton->click();
        typeAtEnd(*b, "\nB's line");
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        dialogs.answers.assign({c.answer});
        // Only Yes leads to a file request. The case with no name stands for the cancelled name
        // dialog.
        if (c.answer == ModalResult::Yes)
            dialogs.fileAnswers.push_back(c.saveAsName.isEmpty() ? QString() : songDir + "/" + c.saveAsName);
        widgetsOf(*b).saveButton->click();

        ASSERT_EQ(dialogs.messages.size(), 1u);
        const platform::MessageRequest &q = dialogs.messages[0];
        EXPECT_EQ(q.type, MsgType::Warning);
        EXPECT_EQ(q.buttons, platform::mbYesNoCancel);
        EXPECT_TRUE(q.text.contains(path)) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains("changed on disk")) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains("another name")) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains("overwrite")) << q.text.toStdString();

        const QByteArray onDisk = TestEnv::readFile(path);
        // The shared file holds exactly one of the two lines: B's only when B chose to overwrite.
        EXPECT_EQ(onDisk.contains("A's line"), !c.oursInFile);
        EXPECT_EQ(onDisk.contains("B's line"), c.oursInFile);
        if (!c.saveAsName.isEmpty()) {
            ASSERT_EQ(dialogs.fileRequests.size(), 1u);
            EXPECT_EQ(dialogs.fileRequests[0].title, "Save Tavrel Files");
            EXPECT_TRUE(TestEnv::readFile(songDir + "/Mine too.dbt").contains("B's line"));
            // B now shows the new name, without its extension, in its third song panel.
            EXPECT_EQ(widgetsOf(*b).songPanels[2]->text(), "Mine too");
        }
        // The mark clears only when B's text reached some file.
        EXPECT_EQ(mark(*b), c.stillModified ? "File has been modified" : "");

        // Once B has written the file it knows it again: the next Save asks nothing.
        if (c.answer == ModalResult::No) {
            dialogs.messages.clear();
            typeAtEnd(*b, "\nmore");
            widgetsOf(*b).saveButton->click();
            EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
            EXPECT_TRUE(TestEnv::readFile(path).endsWith("B's line\r\nmore\r\n"));
        }
        // Removed so that the next case starts without it.
        QFile::remove(songDir + "/Mine too.dbt");
    }
}

// Size, time or content: any of them tells the song's file changed. A file
// removed since then is simply written again.
TEST_F(SongWindowTest, SaveNoticesEveryKindOfChangeOnDisk) {
    // Three kinds of change must raise the question. A removed file or an untouched one is simply
    // written.
    const struct {
        const char *what;
        std::function<void(const QString &)> change;
        bool asks;
    } cases[] = {
        {"a line added", [](const QString &p) { TestEnv::writeFile(p, TestEnv::readFile(p) + "x\r\n"); }, true},
        {"same size, a later time",
         [](const QString &p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // Same bytes, but a modification time five seconds later.
             f.setFileTime(QFileInfo(p).lastModified().addSecs(5), QFileDevice::FileModificationTime);
         },
         true},
        {"same size and time, other content", changeContentOnly, true},
        {"removed", [](const QString &p) { QFile::remove(p); }, false},
        {"untouched", [](const QString &) {}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        const QString path = songCopy(kSong);
        auto main = songMain();
        openSong(*main, path);
        typeAtEnd(*main, "\nmine");
        c.change(path);
        dialogs.messages.clear();
        // Cancel is queued, so a question leaves the file without "mine". Without a question, Save
        // writes it and the file ends with "mine\r\n".
        dialogs.answers.assign({ModalResult::Cancel});
        widgetsOf(*main).saveButton->click();
        EXPECT_EQ(dialogs.messages.size(), c.asks ? 1u : 0u) << messageTexts().join(" | ").toStdString();
        EXPECT_EQ(TestEnv::readFile(path).endsWith("mine\r\n"), !c.asks);
    }
}

// The close question's Yes goes through the same check: a song changed on
// disk is not written over by closing the window.
TEST_F(SongWindowTest, ClosingAsksBeforeOverwritingAnotherCopysSave) {
    const QString path = songCopy(kSong);
    auto a = songMain();
    auto b = songMain();
    openSong(*a, path);
    openSong(*b, path);
    typeAtEnd(*a, "\nA's line");
    widgetsOf(*a).saveButton->click();
    typeAtEnd(*b, "\nB's line");
    dialogs.messages.clear();
    // The first Yes answers the close's save question and Cancel answers the changed-on-disk
    // warning that follows, so nothing is written and the window stays.
    dialogs.answers.assign({ModalResult::Yes, ModalResult::Cancel});
    EXPECT_FALSE(b->maybeClose()) << "the song was not saved, so the window stays";
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.messages[1].text.contains("changed on disk"));
    EXPECT_TRUE(TestEnv::readFile(path).contains("A's line"));
    EXPECT_EQ(mark(*b), "File has been modified");
}

// The Preview's RTF file: two copies open the same lyric sheet; the second
// Save asks before it overwrites the first one's.
TEST_F(PreviewTest, APageChangedOnDiskByAnotherCopyIsNotOverwrittenUnasked) {
    MainWindow &a = window();
    // A second window built on the same dialogs stub stands for the other copy.
    auto b = app::Program::makeMainWindow(dialogs);
    widgetsOf(*b).tabs->setCurrentIndex(1);
    const QString path = lyricDir + "/Shared.rtf";
    page({"shared page"});
    dialogs.fileAnswers.push_back(path);
    // A saves the page as Shared.rtf, giving both windows one file to open.
    widgetsOf(a).previewSaveAsButton->click();
    const QByteArray shared = TestEnv::readFile(path);
    ASSERT_TRUE(shared.contains("shared page"));

    const struct {
        const char *what;
        ModalResult answer;
        QString saveAsName;
        bool oursInFile;
    } cases[] = {
        {"cancel", ModalResult::Cancel, "", false},
        {"keep the other change, save under another name", ModalResult::Yes, "Mine.rtf", false},
        {"overwrite", ModalResult::No, "", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        // Each case writes the shared bytes back and both windows reopen them, so both start from
        // the same file.
        TestEnv::writeFile(path, shared);
        dialogs.fileAnswers.push_back(path);
        widgetsOf(*b).previewOpenButton->click();
        dialogs.fileAnswers.push_back(path);
        widgetsOf(a).previewOpenButton->click();
        ASSERT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

        // A saves its edit; B, which read the file before, saves another.
        widgetsOf(a).previewEditor->moveCursor(QTextCursor::End);
        widgetsOf(a).previewEditor->insertPlainText(" A");
        widgetsOf(a).previewSaveButton->click();
        ASSERT_TRUE(TestEnv::readFile(path).contains(" A"));
        widgetsOf(*b).previewEditor->moveCursor(QTextCursor::End);
        widgetsOf(*b).previewEditor->insertPlainText(" B");
        // Runs before the save so that B's edit is handled first.
        pump();
        dialogs.messages.clear();
        dialogs.fileRequests.clear();
        dialogs.answers.assign({c.answer});
        if (!c.saveAsName.isEmpty())
            dialogs.fileAnswers.push_back(lyricDir + "/" + c.saveAsName);
        // B saves through the save action rather than the Preview's own button.
        widgetsOf(*b).saveAction->trigger();

        ASSERT_EQ(dialogs.messages.size(), 1u) << "B overwrote A's page unasked";
        const platform::MessageRequest &q = dialogs.messages[0];
        EXPECT_EQ(q.type, MsgType::Warning);
        EXPECT_EQ(q.buttons, platform::mbYesNoCancel);
        EXPECT_TRUE(q.text.contains(path)) << q.text.toStdString();
        EXPECT_TRUE(q.text.contains("changed on disk")) << q.text.toStdString();
        const QByteArray onDisk = TestEnv::readFile(path);
        EXPECT_EQ(onDisk.contains("shared page B"), c.oursInFile);
        EXPECT_EQ(onDisk.contains("shared page A"), !c.oursInFile);
        if (!c.saveAsName.isEmpty()) {
            EXPECT_TRUE(TestEnv::readFile(lyricDir + "/" + c.saveAsName).contains("shared page B"));
            EXPECT_EQ(previewFileOf(*b).fileName(), lyricDir + "/" + c.saveAsName);
        }
        // Only Cancel leaves B's page modified. The other answers write it somewhere.
        EXPECT_EQ(previewFileOf(*b).isModified(), c.answer == ModalResult::Cancel);

        QFile::remove(lyricDir + "/Mine.rtf");
        // Both pages are set back to unmodified, because the next case's opens must raise no
        // message.
        previewFileOf(*b).setModified(false);
        previewFileOf(a).setModified(false);
    }
}
