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

const QString kKey = QStringLiteral("\\Software\\Kestmoor\\MRU");

// The recent-files list as the main window sets it up.
std::unique_ptr<RecentFilesMenu> mainWindowList(QMenu *recent) {
    auto mru = std::make_unique<RecentFilesMenu>();
    mru->setMaxItems(6);
    mru->setShowFullPath(false);
    mru->setParentMenuItem(recent);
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

TEST(MRU, NewestFirstAtMostSixAndAReopenedFileMovesToTheTop) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    for (const QString &p : paths({"a", "b", "c", "d", "e", "f", "g"}))
        mru->AddItem(p);
    EXPECT_EQ(mru->FItems(), paths({"g", "f", "e", "d", "c", "b"}));

    mru->AddItem("/songs/d.dbt");
    mru->AddItem("");
    EXPECT_EQ(mru->FItems(), paths({"d", "g", "f", "e", "c", "b"}));
    EXPECT_EQ(captions(recent), QStringList({"d.dbt", "g.dbt", "f.dbt", "e.dbt", "c.dbt", "b.dbt"}));
}

TEST(MRU, PathsThatDifferInLetterCaseAreDifferentFiles) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->AddItem("/x/Song.dbt");
    mru->AddItem("/x/song.dbt");
    EXPECT_EQ(mru->FItems(), QStringList({"/x/song.dbt", "/x/Song.dbt"}));

    EXPECT_FALSE(mru->RemoveItem("/x/SONG.dbt"));
    EXPECT_FALSE(mru->RemoveItem("/x/other.dbt"));
    EXPECT_EQ(mru->FItems().size(), 2);
    EXPECT_TRUE(mru->RemoveItem("/x/Song.dbt"));
    EXPECT_EQ(mru->FItems(), QStringList{"/x/song.dbt"});
    EXPECT_EQ(captions(recent), QStringList{"song.dbt"});
}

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
        mru->AddItem(c.path);
        ASSERT_EQ(recent.actions().size(), 1);
        EXPECT_EQ(recent.actions()[0]->text(), c.nameCaption);
        EXPECT_EQ(recent.actions()[0]->iconText(), c.shownText);

        mru->setShowFullPath(true);
        ASSERT_EQ(recent.actions().size(), 1);
        EXPECT_EQ(recent.actions()[0]->text(), QString(c.path).replace("&", "&&"));
    }
}

TEST(MRU, ChoosingAnItemReportsItsOwnFullPath) {
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->AddItem("/a/same.dbt");
    mru->AddItem("/b/same.dbt");
    ASSERT_EQ(captions(recent), QStringList({"same.dbt", "same.dbt"}));

    QStringList opened;
    QObject::connect(mru.get(), &RecentFilesMenu::OnClick, [&](QObject *sender, const QString &file) {
        EXPECT_EQ(sender, mru.get());
        opened.append(file);
        // Opening a file puts it on top, which rebuilds the menu while its item is being handled.
        mru->AddItem(file);
    });
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList{"/a/same.dbt"});
    EXPECT_EQ(mru->FItems(), QStringList({"/a/same.dbt", "/b/same.dbt"}));
    recent.actions()[1]->trigger();
    EXPECT_EQ(opened, QStringList({"/a/same.dbt", "/b/same.dbt"}));
}

TEST(MRU, OnlyItsOwnItemsAreReplacedAndTheyFollowTheParentMenu) {
    QMenu first, second;
    QAction *own = first.addAction("Edit list...");
    auto mru = mainWindowList(&first);
    mru->AddItem("/s/one.dbt");
    mru->AddItem("/s/two.dbt");
    EXPECT_EQ(captions(first), QStringList({"Edit list...", "two.dbt", "one.dbt"}));
    ASSERT_NE(qobject_cast<RecentFileAction *>(first.actions()[2]), nullptr);
    EXPECT_EQ(qobject_cast<RecentFileAction *>(first.actions()[2])->Tag, 1);

    mru->setParentMenuItem(&second);
    EXPECT_EQ(first.actions(), QList<QAction *>{own});
    EXPECT_EQ(captions(second), QStringList({"two.dbt", "one.dbt"}));

    {
        auto gone = std::make_unique<QMenu>();
        mru->setParentMenuItem(gone.get());
    }
    EXPECT_EQ(mru->ParentMenuItem(), nullptr);
    mru->AddItem("/s/three.dbt");  // no menu left to update, and no crash
    EXPECT_EQ(mru->FItems().size(), 3);
}

TEST(MRU, ListSurvivesToTheNextInstance) {
    QMenu recent;
    {
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        EXPECT_TRUE(mru->FItems().isEmpty());  // first start: no key yet
        mru->AddItem("/songs/first.dbt");
        mru->AddItem(QString::fromUtf8("/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt"));
        mru->AddItem("/songs/last opened.dbt");
    }
    EXPECT_EQ(TestEnv::readFile(TestEnv::configHome() + "/Kestmoor/registry.ini"),
              QByteArray("\xEF\xBB\xBF[Software\\Kestmoor\\MRU]\r\n"
                         "MRU1=/songs/last opened.dbt\r\n"
                         "MRU2=/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt\r\n"
                         "MRU3=/songs/first.dbt\r\n"));

    QMenu again;
    auto next = mainWindowList(&again);
    next->setRegistryPath(kKey);
    ASSERT_EQ(next->FItems().size(), 3);
    EXPECT_EQ(next->FItems().first(), "/songs/last opened.dbt");
    EXPECT_EQ(next->FItems()[1], QString::fromUtf8("/songs/\xCE\xB4\xCE\xB5\xCF\x8D\xCF\x84\xCE\xB5\xCF\x81\xCE\xBF \xF0\x9F\x8E\xB5.dbt"));
    EXPECT_EQ(captions(again).first(), "last opened.dbt");
}

TEST(MRU, LoadsTheNumbersPresentAndSaveLeavesValuesPastAGap) {
    Registry reg;
    reg.writeString(kKey, "MRU1", "/s/one.dbt");
    reg.writeString(kKey, "MRU2", "/s/two.dbt");
    reg.writeString(kKey, "MRU4", "/s/four.dbt");
    reg.writeString(kKey, "MRU7", "/s/seven.dbt");   // beyond six entries
    reg.writeString(kKey, "MRU01", "/s/not-ours.dbt");
    reg.writeString(kKey, "Other", "/s/other.dbt");
    {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        EXPECT_EQ(mru->FItems(), QStringList({"/s/one.dbt", "/s/two.dbt", "/s/four.dbt"}));
        mru->RemoveItem("/s/one.dbt");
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
    EXPECT_EQ(next->FItems(), QStringList({"/s/two.dbt", "/s/four.dbt", "/s/four.dbt"}));
}

TEST(MRU, AMissingKeyKeepsTheListAndNoPathWritesNothing) {
    const QString store = TestEnv::configHome() + "/Kestmoor/registry.ini";
    {
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->AddItem("/s/kept.dbt");
        mru->setRegistryPath("\\Software\\Kestmoor\\Nothing");
        EXPECT_EQ(mru->FItems(), QStringList{"/s/kept.dbt"});
        mru->setRegistryPath(QString());
    }
    EXPECT_FALSE(QFileInfo::exists(store));
}

TEST(MRU, AStoreThatCannotBeWrittenIsNotAnErrorAtExit) {
    TestEnv::writeFile(TestEnv::configHome() + "/Kestmoor", "a file where the folder should be");
    QMenu recent;
    auto mru = mainWindowList(&recent);
    mru->setRegistryPath(kKey);
    mru->AddItem("/s/a.dbt");
    EXPECT_NO_THROW(mru.reset());
    EXPECT_EQ(TestEnv::readFile(TestEnv::configHome() + "/Kestmoor"), QByteArray("a file where the folder should be"));
}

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
            mru->AddItem(p);
        mru->setMaxItems(c.set);
        EXPECT_EQ(mru->MaxItems(), c.stored) << c.set;
        EXPECT_EQ(mru->FItems().size(), c.entriesLeft) << c.set;
        EXPECT_EQ(recent.actions().size(), c.entriesLeft) << c.set;
    }

    QMenu recent;
    auto mru = mainWindowList(&recent);
    for (const QString &p : paths({"a", "b", "c"}))
        mru->AddItem(p);
    mru->setMaxItems(0);
    mru->AddItem("/songs/d.dbt");
    EXPECT_EQ(mru->FItems(), paths({"d"}));
}

namespace {

// A disk that takes the first `room` whole writes and then is full.
class FillingDisk final : public tavrel::platform::LineFile::Target {
public:
    FillingDisk(QString path, int &room) : m_path(std::move(path)), m_room(room) {}
    bool open() override { return true; }
    qint64 write(const QByteArray &bytes) override {
        m_bytes += bytes;
        return bytes.size();
    }
    bool flush() override { return true; }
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
    for (int room = 0; room < 3; ++room) {
        SCOPED_TRACE(room);
        TestEnv::writeFile(Registry::defaultFileName(), old);
        QMenu recent;
        auto mru = mainWindowList(&recent);
        mru->setRegistryPath(kKey);
        mru->AddItem("/s/d.dbt");
        int left = room;
        const LineFile::TargetFactory previous = LineFile::setTargetFactory(
            [&left](const QString &path) { return std::make_unique<FillingDisk>(path, left); });
        mru.reset();
        LineFile::setTargetFactory(previous);

        QMenu again;
        auto next = mainWindowList(&again);
        next->setRegistryPath(kKey);
        const QStringList before{"/s/a.dbt", "/s/b.dbt", "/s/c.dbt"};
        const QStringList after{"/s/d.dbt", "/s/a.dbt", "/s/b.dbt", "/s/c.dbt"};
        EXPECT_TRUE(next->FItems() == before || next->FItems() == after) << next->FItems().join(" | ").toStdString();
        EXPECT_EQ(next->FItems() == after, room > 0);
    }
}
