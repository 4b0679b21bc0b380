// Building a word sheet the way a user does: songs listed in the Word
// Sheets window, Save As Text clicked (the save dialog then cancelled, so
// what is measured is the build), every song read, filtered to its lyrics
// and added to the sheet as a table cell. Lists of 10, 100 and 1,000 songs,
// so the growth with size shows. The baseline in the same run reads and
// filters the same songs without building a document.
#include "BenchSupport.h"

#include "app/mainwindow/MainWindow.h"
#include "app/sheets/WordSheetsWindow.h"
#include "platform/Dialogs.h"
#include "platform/LineFile.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsStore.h"
#include "sheet/RichDoc.h"
#include "sheet/WordsFormat.h"
#include "support/MainWindowWidgets.h"

#include <QPushButton>
#include <QTextDocument>

using namespace tavrel;

namespace {

namespace keys = settings::keys;

QString g_dir;
platform::ScriptedDialogs *g_dialogs = nullptr;

QString songFile(int n) {
    const QString path = QStringLiteral("%1/songs/Song %2.dbt").arg(g_dir).arg(n, 4, 10, QLatin1Char('0'));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(g_dir + QStringLiteral("/songs"));
    QStringList lines = {QStringLiteral("{t:Song number %1}").arg(n), QStringLiteral("{st:Somebody}"),
                         QStringLiteral("{k:G}"), QStringLiteral("{cdb:Chord.dat|6str}")};
    for (int verse = 0; verse < 3; ++verse) {
        lines << QStringLiteral("{c:Verse %1}").arg(verse + 1);
        for (int line = 0; line < 4; ++line)
            lines << QStringLiteral("[G]Down the long [C]road walking, [G][D]dust upon my [G]shoes");
        lines << QStringLiteral("{soc}") << QStringLiteral("[C]Sing it [G]loud, [D]sing it [Em]low")
              << QStringLiteral("{eoc}") << QString();
    }
    platform::LineFile::save(path, lines);
    return path;
}

QStringList songs(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << songFile(i);
    return out;
}

void BM_BuildWordSheet(benchmark::State &state) {
    const QStringList files = songs(int(state.range(0)));
    app::WordSheetsWindow &words = *bench::g_program->wordSheets();
    words.songs().clear();
    g_dialogs->filesAnswers.push_back(files);
    words.addButton()->click();
    if (words.songs().count() != files.size()) {
        state.SkipWithError("the songs were not listed");
        return;
    }
    for (auto _ : state) {
        g_dialogs->fileAnswers.push_back(QString());  // the save dialog cancelled
        words.saveTextButton()->click();
        state.PauseTiming();
        const int blocks = words.sheetDocument().document()->blockCount();
        state.ResumeTiming();
        if (!g_dialogs->messages.empty() || blocks < files.size() * 10) {
            state.SkipWithError(("the word sheet was not built: " + g_dialogs->lastText()).toStdString().c_str());
            break;
        }
    }
    state.counters["songs"] = double(files.size());
}

void BM_FilterSongsOnly(benchmark::State &state) {
    const QStringList files = songs(int(state.range(0)));
    const sheet::WordSheetChoices choices = bench::g_program->wordSheets()->ReadChoices();
    for (auto _ : state) {
        int lines = 0;
        for (const QString &f : files)
            lines += int(sheet::WordsFormat::filterSong(platform::LineFile::load(f), f, choices).lines.size());
        benchmark::DoNotOptimize(lines);
    }
}

BENCHMARK(BM_BuildWordSheet)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterSongsOnly)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return bench::runBenchmarksInProgram(argc, argv, [](const bench::RunningProgram &program) {
        g_dir = program.home;
        g_dialogs = &program.dialogs;
        settings::SettingsStore &ini = app::settingsOf(*bench::g_program->mainWindow());
        ini.setValue(keys::section::WSFont, keys::font::Name, QStringLiteral("DejaVu Sans"));
        ini.setValue(keys::section::WSFont, keys::font::Size, QStringLiteral("10"));
        ini.setValue(keys::section::AllowWS, keys::allowWS::Title, QStringLiteral("1"));
        ini.setValue(keys::section::AllowWS, keys::allowWS::Chorus, QStringLiteral("1"));
    });
}
