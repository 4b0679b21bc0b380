#include "app/mainwindow/SongWindowFixture.h"
#include "support/MainWindowWidgets.h"

#include <QRegularExpression>

using namespace tavrel;
using namespace tavrel::test;
using app::MainWindow;

namespace {

// The patterns a file dialog takes from one filter: those in its last
// parentheses, as QFileDialog reads them.
QStringList patternsOf(const QString &filter) {
    const qsizetype open = filter.lastIndexOf('(');
    const qsizetype close = filter.lastIndexOf(')');
    if (open < 0 || close < open)
        return {};
    return filter.mid(open + 1, close - open - 1).split(' ', Qt::SkipEmptyParts);
}

bool matches(const QStringList &patterns, const QString &fileName) {
    for (const QString &p : patterns)
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(fileName).hasMatch())
            return true;
    return false;
}

}  // namespace

// Both import commands offer every ChordPro file in one filter, and every
// file in a second, and open in the songs folder from the first import on.
TEST_F(SongWindowTest, ImportDialogsOfferEveryChordProFileFromTheSongsFolder) {
    const struct {
        const char *command;
        QAction *MainWindow::Ui::*item;
    } commands[] = {
        {"Open Chord Pro File", &MainWindow::Ui::openChordProAction},
        {"Open Pro File", &MainWindow::Ui::openProAction},
    };
    const QStringList chordPro = {"song.cho", "song.crd", "song.chopro", "song.chordpro", "song.pro"};
    for (const auto &c : commands) {
        SCOPED_TRACE(c.command);
        auto main = songMain();  // a fresh start: no Open ran before
        dialogs.fileRequests.clear();
        (widgetsOf(*main).*c.item)->trigger();
        ASSERT_EQ(dialogs.fileRequests.size(), 1u);
        const platform::FileRequest &r = dialogs.fileRequests[0];
        EXPECT_EQ(r.directory, songDir);
        // The song files' open dialog serves the imports as well, title and all.
        EXPECT_EQ(r.title, "Open Song Files");

        const QStringList filters = r.filter.split(";;");
        ASSERT_EQ(filters.size(), 2) << r.filter.toStdString();
        const QStringList first = patternsOf(filters[0]);
        EXPECT_TRUE(filters[0].startsWith("ChordPro Files")) << filters[0].toStdString();
        for (const QString &name : chordPro)
            EXPECT_TRUE(matches(first, name)) << name.toStdString();
        EXPECT_FALSE(matches(first, "song.dbt"));
        EXPECT_FALSE(matches(first, "song.txt"));
        EXPECT_TRUE(filters[1].startsWith("All Files")) << filters[1].toStdString();
        EXPECT_TRUE(matches(patternsOf(filters[1]), "song.txt"));
        EXPECT_TRUE(dialogs.messages.empty());
    }
}
