#include "AppFixture.h"

#include "app/Program.h"
#include "app/MainCommands.h"
#include "app/adpMRU.h"
#include "platform/Error.h"
#include "platform/Registry.h"

#include <QAction>
#include <QMenu>
#include <QTimer>

using namespace tavrel;
using namespace tavrel::test;

namespace {

const QString kKey = QStringLiteral("\\Software\\Kestmoor\\MRU");

QStringList captions(const QMenu *menu) {
    QStringList out;
    for (const QAction *a : menu->actions())
        out << a->text();
    return out;
}

}  // namespace

TEST_F(AppTest, AnOpenedFileIsFirstInTheRecentMenuAfterExitAndOpensFromThere) {
    writeSettings(kPlainSettings + "[TagNames]\r\nShow=Keep\r\n");
    const QString older = TestEnv::writeFile(TestEnv::home() + "/Songs/Older.dbt", "{title: Older}\r\n");
    const QString song = TestEnv::writeFile(TestEnv::home() + "/Songs/Rock & Roll.dbt", "{title: R}\r\n");
    {
        app::Program program(dialogs);
        program.createWindows();
        ASSERT_NE(app::Main, nullptr);
        int saveQuestions = 0;
        app::Main->checkSongSave = [&] {
            ++saveQuestions;
            return true;
        };
        app::Main->Commands->addRecentFile(older);
        app::Main->Commands->addRecentFile(song);
        program.showMain();

        // Exit from the File menu, inside the running program.
        QTimer::singleShot(0, app::Main, [] { app::Main->mmExit->trigger(); });
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(qApp->exec(), 0);
        guard.stop();
        // At once: no save question and none of the closing writes.
        EXPECT_EQ(saveQuestions, 0);
        EXPECT_TRUE(settingsBytes().contains("[TagNames]\r\nShow=Keep\r\n"));
        // The list is written as the program tears its windows down.
        EXPECT_FALSE(platform::Registry().keyExists(kKey));
        program.shutdown();
    }
    const platform::Registry registry;
    EXPECT_EQ(registry.readString(kKey, "MRU1"), song);
    EXPECT_EQ(registry.readString(kKey, "MRU2"), older);
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();

    // The next start shows it first, by its file name, and it opens from there.
    auto main = makeMain();
    ASSERT_EQ(captions(main->Recent1), QStringList({"Rock && Roll.dbt", "Older.dbt"}));
    QStringList opened;
    main->Commands->openRecentFile = [&](const QString &path) { opened << path; };
    main->Recent1->actions().first()->trigger();
    EXPECT_EQ(opened, QStringList({song}));
    EXPECT_TRUE(dialogs.messages.empty()) << messageTexts().join(" | ").toStdString();
}

TEST_F(AppTest, RecentMenuKeepsSixFilesAndTellsNamesApartByLetterCase) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    EXPECT_TRUE(main->Recent1->actions().isEmpty());
    const QStringList paths = {"/songs/a/One.dbt", "/songs/b/One.dbt", "/songs/Two.dbt", "/songs/Song.dbt",
                               "/songs/song.dbt",  "/songs/Three.dbt", "/songs/Four.dbt"};
    for (const QString &p : paths)
        main->Commands->addRecentFile(p);
    // Seven opened, six kept: the first one is gone; same names in two
    // folders show twice, and names that differ in case are two files.
    EXPECT_EQ(captions(main->Recent1),
              QStringList({"Four.dbt", "Three.dbt", "song.dbt", "Song.dbt", "Two.dbt", "One.dbt"}));
    EXPECT_EQ(main->MRU1->FItems().last(), "/songs/b/One.dbt");

    QStringList opened;
    main->Commands->openRecentFile = [&](const QString &path) { opened << path; };
    main->Recent1->actions()[2]->trigger();
    main->Recent1->actions()[3]->trigger();
    EXPECT_EQ(opened, QStringList({"/songs/song.dbt", "/songs/Song.dbt"}));

    // Opening one again moves it to the top without a second entry.
    main->Commands->addRecentFile("/songs/Two.dbt");
    EXPECT_EQ(captions(main->Recent1).first(), "Two.dbt");
    EXPECT_EQ(main->Recent1->actions().size(), 6);
}

TEST_F(AppTest, AFailedRecentOpenIsShownAndTheProgramGoesOn) {
    writeSettings(kPlainSettings);
    auto main = makeMain();
    main->Commands->addRecentFile("/songs/Gone.dbt");
    // Without an opener, choosing an entry does nothing.
    main->Commands->openRecentFile = nullptr;
    main->Recent1->actions().first()->trigger();
    EXPECT_TRUE(dialogs.messages.empty());
    main->Commands->openRecentFile = [](const QString &path) {
        throw Error(QStringLiteral("Cannot open file \"%1\".").arg(path), QStringLiteral("EFOpenError"));
    };
    main->Recent1->actions().first()->trigger();
    ASSERT_EQ(messageTexts(), QStringList({"Cannot open file \"/songs/Gone.dbt\"."}));
    // The entry stays; the song loader decides what to do about missing files.
    EXPECT_EQ(main->MRU1->FItems(), QStringList({"/songs/Gone.dbt"}));
}
