/*
 * Checks RecentFilesMenu: a newest-first list with a size limit that fills a parent menu with one
 * action per path. It covers how paths are told apart, how captions are made, what choosing an
 * item reports, and how moving or destroying the parent menu is handled. Tests with a registry
 * path also check that the list is stored when the object is destroyed and loaded when the path is
 * set, including on a store that cannot be written. A fake write target checks that a write
 * failing part way leaves either the old list or the new one.
 */
#include "app/mainwindow/RecentFilesMenu.h"
#include "platform/LineFile.h"
#include "platform/Registry.h"
#include "support/TestEnv.h"

#include <QFileInfo>
#include <QMenu>
#include <gtest/gtest.h>
#include <memory>

using tavrel::app::RecentFilesMenu;
using tavrel::app::RecentFileAction;
using tavrel::platform::Registry;
using tavrel::test::TestEnv;

namespace {

// The registry key used for storage. In the ini file it becomes a section named by the key without
// its leading backslash.
const QString kKey = QStringLiteral("\\Software\\Kestmoor\\MRU");

// The recent-files list as the main window sets it up.
std::unique_ptr<RecentFilesMenu> mainWindowList(QMenu *recent) {
    // Keeps at most six entries and captions them by file name only.
    auto mru = std::make_unique<RecentFilesMenu>();
    mru->setMaxItems(6);
    mru->setShowFullPath(false);
    mru->setParentMenu(recent);
    return mru;
}

QStringList captions(const QMenu &menu) {
    QStringList out;
    for (QAction *a : menu.actions())
        out.append(a->text());
    return out;
}

QStringList paths(std::initializer_list<const char *> names) {
    QStringList out;
    for (const char *n : names)
        out.append(QStringLiteral("/songs/%1.dbt").arg(QLatin1String(n)));
    return out;
}

}  // namespace

// Seven adds keep only the newest six, so a is dropped. Adding d again moves it to the top instead
// of adding it twice. Adding an empty path leaves the list unchanged.
TEST(MRU, NewestFirstAtMostSixAndAReopenedFileMovesToTheTop) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    for (const QString &p : paths({"a", "b", "c", "d", "e", "f", "g"}))
        mru->addItem(p);
    EXPECT_EQ(mru->items(), paths({"g", "f", "e", "d", "c", "b"}));

    mru->addItem("/songs/d.dbt");
    mru->addItem("");
    EXPECT_EQ(mru->items(), paths({"d", "g", "f", "e", "c", "b"}));
    EXPECT_EQ(captions(recent), QStringList({"d.dbt", "g.dbt", "f.dbt", "e.dbt", "c.dbt", "b.dbt"}));
}

// Paths are compared exactly, letter case included. removeItem returns true only for an exact
// match.
TEST(MRU, PathsThatDifferInLetterCaseAreDifferentFiles) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->addItem("/x/Song.dbt");
    mru->addItem("/x/song.dbt");
    EXPECT_EQ(mru->items(), QStringList({"/x/song.dbt", "/x/Song.dbt"}));

    EXPECT_FALSE(mru->removeItem("/x/SONG.dbt"));
    EXPECT_FALSE(mru->removeItem("/x/other.dbt"));
    EXPECT_EQ(mru->items().size(), 2);
    EXPECT_TRUE(mru->removeItem("/x/Song.dbt"));
    EXPECT_EQ(mru->items(), QStringList{"/x/song.dbt"});
    EXPECT_EQ(captions(recent), QStringList{"song.dbt"});
}

// Each case gives the action text, with every & doubled so the menu shows it literally, and the
// icon text, which shows the single &.
TEST(MRU, CaptionsAreFileNamesWithAmpersandsShownLiterally) {
    struct Case {
        QString path;
        QString nameCaption;
        QString shownText;  // what the menu displays
    };
    const Case cases[] = {
        {"/home/u/Rock & Roll.dbt", "Rock && Roll.dbt", "Rock & Roll.dbt"},
        // Only "/" separates folders here; ":" and "\" are ordinary letters of a name.
        {"/home/u/AC:DC\\Live.dbt", "AC:DC\\Live.dbt", "AC:DC\\Live.dbt"},
        {QString::fromUtf8("/home/\xCE\xB1/\xCF\x89\xCE\xB4\xCE\xAE.dbt"), QString::fromUtf8("\xCF\x89\xCE\xB4\xCE\xAE.dbt"),
         QString::fromUtf8("\xCF\x89\xCE\xB4\xCE\xAE.dbt")},
        {"song.dbt", "song.dbt", "song.dbt"},
    };
    for (const Case &c : cases) {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->addItem(c.path);
        ASSERT_EQ(recent.actions().size(), 1);
        EXPECT_EQ(recent.actions()[0]->text(), c.nameCaption);
        EXPECT_EQ(recent.actions()[0]->iconText(), c.shownText);

        // Switching to full paths rebuilds the single action with the whole path, with & doubled
        // in the same way.
        mru->setShowFullPath(true);
        ASSERT_EQ(recent.actions().size(), 1);
        EXPECT_EQ(recent.actions()[0]->text(), QString(c.path).replace("&", "&&"));
    }
}

TEST(MRU, ChoosingAnItemReportsItsOwnFullPath) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->addItem("/a/same.dbt");
    mru->addItem("/b/same.dbt");
    ASSERT_EQ(captions(recent), QStringList({"same.dbt", "same.dbt"}));

    QStringList opened;
    QObject::connect(mru.get(), &RecentFilesMenu::fileChosen, [&](QObject *sender, const QString &file) {
        EXPECT_EQ(sender, mru.get());
        opened.append(file);
        // Opening a file puts it on top, which rebuilds the menu while its item is being handled.
        mru->addItem(file);
    });
    // Newest first, so the second action is /a/same.dbt. The handler re-adds it, moving it to the
    // top, which rebuilds the menu while the action is still being handled. The second action is
    // then /b/same.dbt.
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList{"/a/same.dbt"});
    EXPECT_EQ(mru->items(), QStringList({"/a/same.dbt", "/b/same.dbt"}));
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList({"/a/same.dbt", "/b/same.dbt"}));
}

TEST(MRU, OnlyItsOwnItemsAreReplacedAndTheyFollowTheParentMenu) {
    QMenu first, second;
    QAction *own = first.addAction("Edit list...");
    auto mru = mainWindowList(&first);
    mru->addItem("/s/one.dbt");
    mru->addItem("/s/two.dbt");
    // The list's actions come after the menu's own "Edit list..." action.
    EXPECT_EQ(captions(first), QStringList({"Edit list...", "two.dbt", "one.dbt"}));
    ASSERT_NE(qobject_cast<RecentFileAction *>(first.actions()[2]), nullptr);
    // index counts places within the list, not the menu: "one.dbt" is third in the menu but second
    // in the list, so its index is 1.
    EXPECT_EQ(qobject_cast<RecentFileAction *>(first.actions()[2])->index, 1);

    // Moving to another menu takes away only the list's own actions and rebuilds them under the
    // new menu.
    mru->setParentMenu(&second);
    EXPECT_EQ(first.actions(), QList<QAction *>{own});
    EXPECT_EQ(captions(second), QStringList({"two.dbt", "one.dbt"}));

    {
        auto gone = std::make_unique<QMenu>();
        mru->setParentMenu(gone.get());
    }
    // Once its menu is destroyed the list reports no parent menu. Later adds then change only the
    // list.
    EXPECT_EQ(mru->parentMenu(), nullptr);
    mru->addItem("/s/three.dbt");  // no menu left to update, and no crash
    EXPECT_EQ(mru->items().size(), 3);
}

// The list is written when the object is destroyed at the end of the block. The file starts with a
// UTF-8 mark, uses CR LF lines, and numbers the entries newest first from MRU1.
TEST(MRU, ListSurvivesToTheNextInstance) {
    QMenu recent;
    {
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        EXPECT_TRUE(mru->items().isEmpty());  // first start: no key yet
        mru->addItem("/songs/first.dbt");
        mru->addItem(QString::fromUtf8("/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt"));
        mru->addItem("/songs/last opened.dbt");
    }
    EXPECT_EQ(TestEnv::readFile(TestEnv::configHome() + "/Kestmoor/registry.ini"),
              QByteArray("\xEF\xBB\xBF[Software\\Kestmoor\\MRU]\r\n"
                         "MRU1=/songs/last opened.dbt\r\n"
                         "MRU2=/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt\r\n"
                         "MRU3=/songs/first.dbt\r\n"));

    // A new object on the same key loads the three entries in the same order, and the path outside
    // ASCII unchanged.
    QMenu again;
    auto next = mainWindowList(&again);
    next->setRegistryPath(kKey);
    ASSERT_EQ(next->items().size(), 3);
    EXPECT_EQ(next->items().first(), "/songs/last opened.dbt");
    EXPECT_EQ(next->items()[1], QString::fromUtf8("/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt"));
    EXPECT_EQ(captions(again).first(), "last opened.dbt");
}

TEST(MRU, LoadsTheNumbersPresentAndSaveLeavesValuesPastAGap) {
    Registry reg;
    reg.writeString(kKey, "MRU1", "/s/one.dbt");
    reg.writeString(kKey, "MRU2", "/s/two.dbt");
    reg.writeString(kKey, "MRU4", "/s/four.dbt");
    reg.writeString(kKey, "MRU7", "/s/seven.dbt");   // beyond six entries
    // Only names of the form MRU plus a number up to the limit are loaded. MRU01, Other and MRU7
    // are skipped, and the gap at MRU3 does not stop loading at MRU4.
    reg.writeString(kKey, "MRU01", "/s/not-ours.dbt");
    reg.writeString(kKey, "Other", "/s/other.dbt");
    {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        EXPECT_EQ(mru->items(), QStringList({"/s/one.dbt", "/s/two.dbt", "/s/four.dbt"}));
        mru->removeItem("/s/one.dbt");
    }
    // Saving deletes the unbroken run MRU1, MRU2 and writes the two entries;
    // MRU4 stays and comes back at the next start.
    EXPECT_EQ(reg.readString(kKey, "MRU1"), "/s/two.dbt");
    EXPECT_EQ(reg.readString(kKey, "MRU2"), "/s/four.dbt");
    EXPECT_EQ(reg.readString(kKey, "MRU4"), "/s/four.dbt");
    EXPECT_EQ(reg.readString(kKey, "Other"), "/s/other.dbt");

    QMenu recent;
    auto next = mainWindowList(&recent);
    next->setRegistryPath(kKey);
    // MRU1, MRU2 and MRU4 now hold two, four and four. They load as three entries, so a repeated
    // stored path is not merged.
    EXPECT_EQ(next->items(), QStringList({"/s/two.dbt", "/s/four.dbt", "/s/four.dbt"}));
}

// Setting a key that does not exist keeps the list already in memory. An empty path means nothing
// is stored, so the store file is never created.
TEST(MRU, AMissingKeyKeepsTheListAndNoPathWritesNothing) {
    const QString store = TestEnv::configHome() + "/Kestmoor/registry.ini";
    {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->addItem("/s/kept.dbt");
        mru->setRegistryPath("\\Software\\Kestmoor\\Nothing");
        EXPECT_EQ(mru->items(), QStringList{"/s/kept.dbt"});
        mru->setRegistryPath(QString());
    }
    EXPECT_FALSE(QFileInfo::exists(store));
}

TEST(MRU, AStoreThatCannotBeWrittenIsNotAnErrorAtExit) {
    // A file sits where the store's folder should be, so the write at destruction fails. The
    // failure must not throw or change that file.
    TestEnv::writeFile(TestEnv::configHome() + "/Kestmoor", "a file where the folder should be");
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->setRegistryPath(kKey);
    mru->addItem("/s/a.dbt");
    EXPECT_NO_THROW(mru.reset());
    EXPECT_EQ(TestEnv::readFile(TestEnv::configHome() + "/Kestmoor"), QByteArray("a file where the folder should be"));
}

// A limit of 0 is stored as 1, anything above 2147483647 as 2147483646, and 2147483647 as itself.
// Lowering the limit to 3 trims the list and the menu at once.
TEST(MRU, MaxItemsLimits) {
    struct Case {
        unsigned set;
        unsigned stored;
        int entriesLeft;  // of five
    };
    const Case cases[] = {
        {6, 6, 5},
        {3, 3, 3},
        {0, 1, 5},  // stored as 1, but nothing is trimmed until the next change
        {4294967295u, 2147483646u, 5},
        {2147483648u, 2147483646u, 5},
        {2147483647u, 2147483647u, 5},
    };
    for (const Case &c : cases) {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        for (const QString &p : paths({"a", "b", "c", "d", "e"}))
            mru->addItem(p);
        mru->setMaxItems(c.set);
        EXPECT_EQ(mru->maxItems(), c.stored) << c.set;
        EXPECT_EQ(mru->items().size(), c.entriesLeft) << c.set;
        EXPECT_EQ(recent.actions().size(), c.entriesLeft) << c.set;
    }

    QMenu recent;
    auto mru = mainWindowList(&recent);
    for (const QString &p : paths({"a", "b", "c"}))
        mru->addItem(p);
    // The stored limit of 1 takes effect at the next add, which leaves only d.
    mru->setMaxItems(0);
    mru->addItem("/songs/d.dbt");
    EXPECT_EQ(mru->items(), paths({"d"}));
}

namespace {

// A disk that takes the first `room` whole writes and then is full.
class FillingDisk final : public tavrel::platform::LineFile::Target {
public:
    // Bytes are collected in memory and put on disk only at commit, so each file is written whole
    // or not at all.
    FillingDisk(QString path, int &room) : m_path(std::move(path)), m_room(room) {}
    bool open() override { return true; }
    qint64 write(const QByteArray &bytes) override {
        m_bytes += bytes;
        return bytes.size();
    }
    bool flush() override { return true; }
    // Fails when no room is left. Otherwise it uses up one write and stores every collected byte
    // at once.
    bool commit() override {
        if (m_room <= 0)
            return false;
        --m_room;
        TestEnv::writeFile(m_path, m_bytes);
        return true;
    }
    void cancel() override {}
    QString errorString() const override { return QStringLiteral("No space left on device"); }

private:
    QString m_path;
    QByteArray m_bytes;
    // A reference to the test's counter, so every target the factory creates draws on one shared
    // count.
    int &m_room;
};

}  // namespace

// The list is stored at exit in one write: a disk that fills up part way
// leaves the list of the last run whole, never a list with its newest
// entries gone.
TEST(MRU, AListStoredOnAFillingDiskIsTheOldOneOrTheNewOne) {
    using tavrel::platform::LineFile;
    Registry reg;
    reg.writeString(kKey, "MRU1", "/s/a.dbt");
    reg.writeString(kKey, "MRU2", "/s/b.dbt");
    reg.writeString(kKey, "MRU3", "/s/c.dbt");
    const QByteArray old = TestEnv::readFile(Registry::defaultFileName());
    // With room 0 no commit succeeds and the old three entries must remain. With 1 or 2 the new
    // list, with d first, must be stored.
    for (int room = 0; room < 3; ++room) {
        SCOPED_TRACE(room);
        // The stored list is restored at the start of each round, so every round begins from the
        // same three entries.
        TestEnv::writeFile(Registry::defaultFileName(), old);
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        mru->addItem("/s/d.dbt");
        int left = room;
        // The factory is replaced only around reset, because the list is written at destruction.
        // It is put back afterwards, so the reload uses ordinary targets.
        const LineFile::TargetFactory previous = LineFile::setTargetFactory(
            [&left](const QString &path) { return std::make_unique<FillingDisk>(path, left); });
        mru.reset();
        LineFile::setTargetFactory(previous);

        QMenu again;
        auto next = mainWindowList(&again);
        next->setRegistryPath(kKey);
        const QStringList before{"/s/a.dbt", "/s/b.dbt", "/s/c.dbt"};
        const QStringList after{"/s/d.dbt", "/s/a.dbt", "/s/b.dbt", "/s/c.dbt"};
        EXPECT_TRUE(next->items() == before || next->items() == after) << next->items().join(" | ").toStdString();
        EXPECT_EQ(next->items() == after, room > 0);
    }
}
