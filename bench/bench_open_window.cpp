// Opening a song the way a user does: the Open button, the file dialog
// answering with the file, the song read, cleaned and put into the song
// editor, the chord library switched to the song's database. Songs of 1,000,
// 10,000 and 100,000 lines, so the growth with size shows. The baseline in
// the same run is reading the same file into lines and nothing more.
#include "BenchSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "support/MainWindowWidgets.h"
#include "platform/Dialogs.h"
#include "platform/LineFile.h"
#include "songtext/SongFile.h"
#include "songtext/SongHeader.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <benchmark/benchmark.h>

using namespace tavrel;

namespace {

QString g_dir;
platform::ScriptedDialogs *g_dialogs = nullptr;

QString songOf(int lines) {
    const QString path = QStringLiteral("%1/song-%2.dbt").arg(g_dir).arg(lines);
    if (QFile::exists(path))
        return path;
    const QStringList verse = {
        QStringLiteral("{sov}"),
        QStringLiteral("[G]Down the gravel road the [Cadd9]lantern swings"),
        QStringLiteral("[G]Moths are circling where the [D]porch bell rings"),
        QStringLiteral("[Em]Mother's humming [C]drifts across the [G]pines"),
        QStringLiteral("{eov}"),
    };
    QStringList body;
    while (body.size() < lines)
        body << verse;
    songtext::SongHeader h;
    h.title = QStringLiteral("Long Song");
    h.capo = 0;
    songtext::SongFile::write(path, h, QStringLiteral("Chord.dat"), QStringLiteral("6str"), body.mid(0, lines));
    return path;
}

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

void BM_OpenIntoEditor(benchmark::State &state) {
    const QString path = songOf(static_cast<int>(state.range(0)));
    app::MainWindow &main = *bench::g_program->mainWindow();
    for (auto _ : state) {
        widgetsOf(main).tabs->setCurrentIndex(0);
        g_dialogs->fileAnswers.push_back(path);
        widgetsOf(main).openButton->click();
        settle();
        if (!g_dialogs->messages.empty() || widgetsOf(main).songEditor->blockCount() < state.range(0)) {
            state.SkipWithError("the song did not open");
            break;
        }
    }
}

// A song whose one line holds `mb` megabytes: refused with a message, at
// once, rather than laid out for minutes. Its baseline reads the same file.
QString oneLineSongOf(int mb) {
    const QString path = QStringLiteral("%1/one-line-%2.dbt").arg(g_dir).arg(mb);
    if (!QFile::exists(path))
        platform::LineFile::writeWhole(path, "{t:One Line}\r\n" + QByteArray(qsizetype(mb) * 1024 * 1024, 'a') + "\r\n");
    return path;
}

void BM_OpenOneLineSong(benchmark::State &state) {
    const QString path = oneLineSongOf(static_cast<int>(state.range(0)));
    app::MainWindow &main = *bench::g_program->mainWindow();
    for (auto _ : state) {
        g_dialogs->messages.clear();
        widgetsOf(main).tabs->setCurrentIndex(0);
        g_dialogs->fileAnswers.push_back(path);
        widgetsOf(main).openButton->click();
        settle();
        if (g_dialogs->messages.size() != 1 || !g_dialogs->messages[0].text.contains(QStringLiteral("at most"))) {
            state.SkipWithError("the one-line song was not refused with its message");
            break;
        }
    }
}

void BM_ReadOneLineOnly(benchmark::State &state) {
    const QString path = oneLineSongOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::LineFile::load(path));
}

void BM_ReadLinesOnly(benchmark::State &state) {
    const QString path = songOf(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::LineFile::load(path));
}

BENCHMARK(BM_OpenIntoEditor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLinesOnly)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenOneLineSong)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneLineOnly)->Arg(1)->Arg(20)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return tavrel::bench::runBenchmarksInProgram(argc, argv, [](const tavrel::bench::RunningProgram &program) {
        g_dir = program.home;
        g_dialogs = &program.dialogs;
    });
}
