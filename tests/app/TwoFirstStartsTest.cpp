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
