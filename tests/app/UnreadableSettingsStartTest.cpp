// Start-up over a settings file that is there but cannot be read: one message
// that names the cause, a run on the built-in settings (a page, a chord
// database, a chord library with chords), nothing more said to the end of
// the run, and nothing written over the user's file.
//
// Root reads every file, so the cases that need an ordinary user run in a
// child that gives root's rights up, in a home of that user's own.
#include "app/AppFixture.h"
#include "support/ChildRun.h"
#include "support/MainWindowWidgets.h"

#include "app/Program.h"
#include "app/Provision.h"
#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/mainwindow/MainCommands.h"
#include "app/mainwindow/MainSongHost.h"
#include "sheet/RichDoc.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <sys/stat.h>
#include <unistd.h>

using namespace tavrel;
using namespace tavrel::test;

namespace {

constexpr unsigned kNobody = 65534;

// What the user's settings file is, the run seen from inside, and the writes.
struct RunReport {
    QStringList said;
    QString databaseLabel;
    int chords = 0;
    QString titleRun;  // the processed page's title, with its font
    QByteArray settingsAfter;
    int sessionFoldersLeft = 0;
};

int sessionFolders() {
    return QDir(QDir::tempPath()).entryList({"tavrel-session-*"}, QDir::Dirs | QDir::NoDotAndDotDot).size();
}

// The whole road of the fault: start, a song, Process, the Chord Editor
// opened and left with Escape, File > Exit.
RunReport startAndUse(const QString &settingsPath) {
    RunReport r;
    platform::ScriptedDialogs said;
    const int sessionsBefore = sessionFolders();
    {
        app::Program program(said);
        program.provision();
        program.createWindows();
        program.showMain();
        settle();
        app::MainWindow &m = *program.mainWindow();
        widgetsOf(m).titleEdit->setText("Amazing Grace");
        app::MainSongHost::putLines(widgetsOf(m).songEditor, {"[G]Amazing [C]grace", "[D]how sweet"});
        widgetsOf(m).processButton->click();
        settle();
        const QTextBlock first = m.previewDoc().document()->begin();
        if (first.isValid() && !first.begin().atEnd()) {
            const QTextCharFormat f = first.begin().fragment().charFormat();
            r.titleRun = QStringLiteral("%1 | %2 %3pt%4")
                             .arg(first.text(), f.font().family())
                             .arg(f.font().pointSizeF())
                             .arg(f.font().bold() ? " bold" : "");
        }
        widgetsOf(m).tabs->setCurrentIndex(0);
        widgetsOf(m).chordsButton->click();
        settle();
        app::ChordLibraryWindow *library = program.chordLibrary();
        r.chords = library->ui().chordList->count();
        QTest::keyClick(library->focusWidget() ? library->focusWidget() : library, Qt::Key_Escape);
        settle();
        r.databaseLabel = widgetsOf(m).databaseLabel->text();
        // The page just made is unsaved: Exit asks about it, and No lets it go.
        said.answers.assign({platform::ModalResult::No});
        commandsOf(m).exitApplication = [] {};
        widgetsOf(m).exitAction->trigger();
        program.shutdown();
    }
    // What the user is told; the save question is no report of a fault.
    for (const auto &m : said.messages)
        if (!(m.buttons & platform::mbYes))
            r.said << m.text;
    r.settingsAfter = TestEnv::readFile(settingsPath);
    r.sessionFoldersLeft = sessionFolders() - sessionsBefore;
    return r;
}

void printReport(const RunReport &r) {
    for (const QString &t : r.said)
        std::fprintf(stderr, "said: %s\n", qPrintable(QString(t).replace('\n', ' ')));
    std::fprintf(stderr, "database: %s\nchords: %d\ntitle: %s\nsessions left: %d\n", qPrintable(r.databaseLabel),
                 r.chords, qPrintable(r.titleRun), r.sessionFoldersLeft);
}

const char *const kTold = "This time it runs with its built-in settings. Changes to the settings and the places "
                          "of the windows will not be kept when Tavrel closes.";

// A home that the user nobody owns, on a path anyone may walk, with a data
// folder holding `settings` (made by `makeSettings`).
class NobodysHome {
public:
    NobodysHome() : m_dir(QDir::tempPath() + "/tavrel-nobody-home-XXXXXX") {
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        QDir().mkpath(dataFolder());
        QDir().mkpath(m_dir.path() + "/Documents");
    }
    QString home() const { return m_dir.path(); }
    QString dataFolder() const { return m_dir.path() + "/.local/share/Tavrelpad/"; }
    QString settingsPath() const { return dataFolder() + "Settings.ini"; }
    // Everything becomes the user's; `except` stays root's.
    void giveToNobody(const QString &except) const {
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        QStringList paths{m_dir.path()};
        while (it.hasNext())
            paths << it.next();
        for (const QString &p : paths)
            if (p != except)
                (void)::chown(QFile::encodeName(p).constData(), kNobody, kNobody);
    }

private:
    QTemporaryDir m_dir;
};

}  // namespace

// The run as the user makes it, in a process of its own (as that user when
// the parent asks); what it saw goes to the parent on its output.
TEST(UnreadableSettingsChild, StartUseAndExit) {
    TAVREL_ONLY_IN_CHILD();
    const RunReport r = startAndUse(childHome() + "/.local/share/Tavrelpad/Settings.ini");
    printReport(r);
    std::fflush(nullptr);
}

TEST_F(AppTest, UnreadableSettingsAreNamedOnceAndTheRunUsesTheBuiltInSettings) {
    const QByteArray mine = [] {
        QByteArray s = TestEnv::readFile(app::shippedRoot() + "/Settings.ini");
        s.replace("Width=1062\r\n", "Width=977\r\n");
        return s;
    }();
    const struct {
        const char *what;
        bool asUser;    // run as an ordinary user, not as root
        bool rootsFile; // the settings file stays root's
        bool folder;    // a folder stands in the file's place
        mode_t mode;    // else the file's permissions
        QString cause;  // how the message names it
    } cases[] = {
        {"a folder in the file's place", false, false, true, 0, "it is a folder, not a file"},
        {"the user's own file, every right taken away", true, false, false, 0000,
         "its permissions do not let it be read"},
        {"another user's file that only they may read", true, true, false, 0600,
         "it belongs to the user root, and its permissions do not let others read it"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.asUser && ::geteuid() != 0)
            GTEST_SKIP() << "the ordinary-user cases need root to make another user's file";
        NobodysHome home;
        const QString settingsPath = home.settingsPath();
        if (c.folder) {
            ASSERT_TRUE(QDir().mkpath(settingsPath));
        } else {
            TestEnv::writeFile(settingsPath, mine);
            ASSERT_EQ(::chmod(QFile::encodeName(settingsPath).constData(), c.mode), 0);
        }
        if (c.asUser)
            home.giveToNobody(c.rootsFile ? settingsPath : QString());
        const QString out = runChild("UnreadableSettingsChild.StartUseAndExit", home.home(), QString(), c.asUser);
        ASSERT_TRUE(childPassed(out)) << out.toStdString();
        // One message, naming the cause; a run on the built-in settings;
        // the run's copy gone at its end.
        const QString told = "said: Tavrel cannot read its settings file " + settingsPath + ": " + c.cause + ".  " +
                             kTold + "\n";
        EXPECT_EQ(out.count("said: "), 1) << out.toStdString();
        EXPECT_TRUE(out.contains(told)) << out.toStdString();
        EXPECT_TRUE(out.contains("database: Database: Chord\n")) << out.toStdString();
        EXPECT_TRUE(QRegularExpression("chords: [1-9][0-9]*\n").match(out).hasMatch()) << out.toStdString();
        EXPECT_TRUE(out.contains("title: Amazing Grace | Liberation Sans 20pt bold\n")) << out.toStdString();
        EXPECT_TRUE(out.contains("sessions left: 0\n")) << out.toStdString();
        // Nothing written over or beside the user's file.
        if (c.folder) {
            EXPECT_TRUE(QFileInfo(settingsPath).isDir());
        } else {
            EXPECT_EQ(TestEnv::readFile(settingsPath), mine);
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(settingsPath).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, c.mode);
        }
        EXPECT_EQ(QDir(home.dataFolder()).entryList({"Settings.ini*"}, QDir::AllEntries | QDir::Hidden),
                  QStringList{"Settings.ini"});
    }
}
