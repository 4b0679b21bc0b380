// Create Set List the way a user does: lyric sheets (RTF saved from the
// Preview) listed in the Set List Creator, the Create button clicked, every
// sheet appended to the Preview document on a page of its own. Lists of 2,
// 20 and 200 sheets, so the growth with size shows. The baseline in the same
// run reads the same sheets into a fresh document and nothing more.
#include "BenchSupport.h"

#include "app/sheets/SetListWindow.h"
#include "app/mainwindow/MainWindow.h"
#include "app/mainwindow/PreviewDocumentFile.h"
#include "platform/Dialogs.h"
#include "sheet/RichDoc.h"
#include "sheet/RtfReader.h"
#include "sheet/RtfWriter.h"
#include "support/MainWindowWidgets.h"

#include <QPushButton>
#include <QTextDocument>

using namespace tavrel;

namespace {

QString g_dir;
platform::ScriptedDialogs *g_dialogs = nullptr;

// A lyric sheet as the Preview saves one: a title and forty lines of lyrics
// under chord lines.
QString sheetFile(int n) {
    const QString path = QStringLiteral("%1/sheets/Song %2.rtf").arg(g_dir).arg(n, 4, 10, QLatin1Char('0'));
    if (QFile::exists(path))
        return path;
    QDir().mkpath(g_dir + QStringLiteral("/sheets"));
    sheet::RichDoc doc;
    sheet::TextStyle title;
    title.size = 16;
    title.bold = true;
    const int t = doc.addTextStyle(title);
    doc.addLine(QStringLiteral("Song number %1").arg(n), t, 0);
    for (int line = 0; line < 20; ++line) {
        doc.addLine(QStringLiteral("G         C          D        G"), 0, 0);
        doc.addLine(QStringLiteral("Down the long road walking, dust upon my shoes %1").arg(line), 0, 0);
    }
    sheet::RtfWriter::save(doc, path);
    return path;
}

QStringList sheets(int count) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << sheetFile(i);
    return out;
}

void BM_CreateSetList(benchmark::State &state) {
    const QStringList files = sheets(int(state.range(0)));
    app::SetListWindow &lyrics = *bench::g_program->setList();
    app::MainWindow &main = *bench::g_program->mainWindow();
    for (auto _ : state) {
        state.PauseTiming();
        // The set list an earlier iteration made is an unsaved page; this one replaces it unasked.
        previewFileOf(main).setModified(false);
        lyrics.show();
        g_dialogs->filesAnswers.push_back(files);
        lyrics.addButton()->click();
        const bool listed = lyrics.songs().count() == files.size() && lyrics.createButton()->isEnabled();
        state.ResumeTiming();
        lyrics.createButton()->click();
        state.PauseTiming();
        const int blocks = main.previewDoc().document()->blockCount();
        state.ResumeTiming();
        if (!listed || !g_dialogs->messages.empty() || lyrics.isVisible() || blocks < files.size() * 41) {
            state.SkipWithError(("the set list was not made: " + g_dialogs->lastText()).toStdString().c_str());
            break;
        }
    }
    state.counters["sheets"] = double(files.size());
}

void BM_ReadSheetsOnly(benchmark::State &state) {
    const QStringList files = sheets(int(state.range(0)));
    for (auto _ : state) {
        sheet::RichDoc doc;
        for (const QString &f : files)
            sheet::RtfReader::loadFile(doc, f, sheet::RtfReader::Mode::Append);
        benchmark::DoNotOptimize(doc.document()->blockCount());
    }
}

BENCHMARK(BM_CreateSetList)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSheetsOnly)->Arg(2)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv) {
    return bench::runBenchmarksInProgram(argc, argv, [](const bench::RunningProgram &program) {
        g_dir = program.home;
        g_dialogs = &program.dialogs;
    });
}
