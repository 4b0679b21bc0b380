// The chord library's lists over databases of 3,000, 30,000 and 300,000
// lines: switching to the database (read, sorted, shown in both lists with
// the first chord drawn), the lists' fill alone, and deleting one chord (the
// file rewritten, the row gone from the lists). The baseline in the same run is reading and sorting
// the same database with no window at all.
#include "BenchSupport.h"

#include "app/chordlibrary/ChordLibraryWindow.h"
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "chords/ChordDatabase.h"
#include "platform/Dialogs.h"
#include "platform/LineFile.h"
#include "support/MainWindowWidgets.h"

#include <QPushButton>
#include <memory>

using namespace tavrel;

namespace {

struct Fixture {
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<app::MainWindow> main;
    std::unique_ptr<app::ChordLibraryWindow> chords;
    QString folder;  // the guitar databases
    QStringList shipped;
};
Fixture *g = nullptr;

// The shipped guitar lines over and over, each copy under names of its own.
QString databaseOf(int lines) {
    const QString name = QStringLiteral("Big%1").arg(lines);
    const QString path = g->folder + name + QStringLiteral(".dat");
    QStringList out;
    out.reserve(lines);
    for (int i = 0; out.size() < lines; ++i) {
        QString line = g->shipped.at(i % g->shipped.size());
        const int open = int(line.indexOf(u'<'));
        if (open >= 0)
            line.insert(open + 1, QStringLiteral("x%1-").arg(i / g->shipped.size()));
        out.append(line);
    }
    platform::LineFile::save(path, out);
    QFile::copy(g->folder + QStringLiteral("Chord.note"), g->folder + name + QStringLiteral(".note"));
    return name;
}

void BM_SwitchToDatabase(benchmark::State &state) {
    const QString name = databaseOf(int(state.range(0)));
    app::ChordLibraryWindow &w = *g->chords;
    for (auto _ : state) {
        if (!w.useNewDatabase(QStringLiteral("6str"), name))
            break;
    }
    if (!g->dialogs.messages.empty())
        state.SkipWithError(qPrintable(g->dialogs.messages.front().text));
    else if (w.ui().chordList->count() != state.range(0) || w.ui().chordList->currentRow() != 0)
        state.SkipWithError("the list does not show the database");
}

// The list alone, over a database already loaded: shown anew, the first
// row chosen, and the window painted.
void BM_ListFill(benchmark::State &state) {
    const QString name = databaseOf(int(state.range(0)));
    app::ChordLibraryWindow &w = *g->chords;
    if (!w.useNewDatabase(QStringLiteral("6str"), name)) {
        state.SkipWithError(qPrintable(g->dialogs.messages.front().text));
        return;
    }
    for (auto _ : state) {
        w.ui().chordList->lines().showLines(&w.database().chordNames());
        w.ui().chordList->setCurrentRow(0);
        w.repaint();
    }
    if (w.ui().chordList->count() != state.range(0) || w.ui().chordList->currentRow() != 0)
        state.SkipWithError("the list does not show the database");
}

void BM_LoadSortBaseline(benchmark::State &state) {
    const QString path = g->folder + databaseOf(int(state.range(0))) + QStringLiteral(".dat");
    for (auto _ : state) {
        chords::ChordDatabase db;
        db.load(path);
        benchmark::DoNotOptimize(db.chordNames().size());
    }
}

// One chord deleted; the database is written back whole first, untimed, so
// every iteration deletes from a database of the same size.
void BM_DeleteOneChord(benchmark::State &state) {
    const int lines = int(state.range(0));
    const QString name = databaseOf(lines);
    app::ChordLibraryWindow &w = *g->chords;
    const QString path = g->folder + name + QStringLiteral(".dat");
    const QStringList full = platform::LineFile::load(path);
    for (auto _ : state) {
        state.PauseTiming();
        platform::LineFile::save(path, full);
        w.useNewDatabase(QStringLiteral("6str"), name);
        w.ui().chordList->setCurrentRow(lines / 2);
        g->dialogs.answers.push_back(platform::ModalResult::Yes);
        state.ResumeTiming();
        w.ui().deleteButton->click();
        if (w.ui().chordList->count() != lines - 1)
            break;
    }
    if (w.ui().chordList->count() != lines - 1)
        state.SkipWithError("the chord was not deleted");
    // The delete question is the one message expected.
    for (const platform::MessageRequest &m : g->dialogs.messages)
        if (m.type != platform::MsgType::Warning) {
            state.SkipWithError(qPrintable(m.text));
            break;
        }
    g->dialogs.messages.clear();
}

}  // namespace

BENCHMARK(BM_SwitchToDatabase)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFill)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSortBaseline)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOneChord)->Arg(3000)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    return bench::runBenchmarksWith<Fixture>(argc, argv, g, [](Fixture &f, const QString &, const QString &data) {
        f.folder = data + QStringLiteral("6str/");
        f.shipped = platform::LineFile::load(f.folder + QStringLiteral("Chord.dat"));
        f.main = app::Program::makeMainWindow(f.dialogs);
        f.chords = std::make_unique<app::ChordLibraryWindow>(settingsOf(*f.main), f.dialogs);
        app::Program::joinChordLibrary(*f.main, songModelOf(*f.main), *f.chords);
        f.chords->show();
        f.dialogs.messages.clear();
    });
}
