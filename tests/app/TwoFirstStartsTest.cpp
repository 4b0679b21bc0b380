// Two copies of the program started at once on a fresh HOME both provide the
// data folder: a file the other copy made first is no failure, and every file
// ends up whole.
#include "app/AppFixture.h"

#include "app/Provision.h"

#include <QDirIterator>
#include <QFile>
#include <thread>

using namespace tavrel;
using namespace tavrel::test;

TEST_F(AppTest, TwoCopiesProvidingTheDataFolderAtOnceReportNoFalseFailures) {
    const QString data = TestEnv::dataHome() + "/Tavrelpad/";
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QDir(data).removeRecursively();
        app::ProvisionResult first, second;
        std::thread other([&] { second = app::provisionDataFolder(app::shippedRoot(), data); });
        first = app::provisionDataFolder(app::shippedRoot(), data);
        other.join();
        EXPECT_TRUE(first.failed.isEmpty()) << first.failed.join(", ").toStdString();
        EXPECT_TRUE(second.failed.isEmpty()) << second.failed.join(", ").toStdString();
        QDirIterator it(app::shippedRoot(), QDir::Files, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString src = it.next();
            const QString rel = src.mid(app::shippedRoot().size() + 1);
            QFile f(src);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(TestEnv::readFile(data + rel), f.readAll()) << rel.toStdString();
            // Each file was copied by exactly one of the two.
            EXPECT_EQ(first.copied.count(data + rel) + second.copied.count(data + rel), 1) << rel.toStdString();
            ++files;
        }
        ASSERT_GT(files, 5);
        if (HasFailure())
            break;
    }
}

// Two copies started at once on a settings file that was left empty: one
// keeps it aside and puts the defaults in its place, the other finds them
// there; neither says the file could not be mended.
TEST_F(AppTest, TwoCopiesStartingOnAnEmptySettingsFileMendItOnce) {
    const QString data = TestEnv::dataHome() + "/Tavrelpad/";
    const QString settings = data + "Settings.ini";
    const QByteArray shipped = TestEnv::readFile(app::shippedRoot() + "/Settings.ini");
    const QDateTime now = QDateTime::currentDateTime();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QDir(data).removeRecursively();
        TestEnv::writeFile(settings, QByteArray());
        app::SettingsRepair first, second;
        std::thread other([&] { second = app::repairSettingsFile(app::shippedRoot() + "/Settings.ini", settings, now); });
        first = app::repairSettingsFile(app::shippedRoot() + "/Settings.ini", settings, now);
        other.join();
        using Outcome = app::SettingsRepair::Outcome;
        const QList<Outcome> outcomes{first.outcome, second.outcome};
        EXPECT_EQ(outcomes.count(Outcome::Replaced), 1) << first.failure.toStdString() << second.failure.toStdString();
        EXPECT_EQ(outcomes.count(Outcome::Sound), 1) << first.failure.toStdString() << second.failure.toStdString();
        EXPECT_EQ(TestEnv::readFile(settings), shipped);
        const QStringList kept = QDir(data).entryList({"Settings.ini.damaged-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(TestEnv::readFile(data + kept[0]), QByteArray());
        EXPECT_EQ(QDir(data).entryList({"*.lock"}, QDir::Files | QDir::Hidden), QStringList());
        if (HasFailure())
            break;
    }
}
