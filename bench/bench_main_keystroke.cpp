// Cost of one keystroke in the main window's song editor with a 10,000-line
// song: the undo queue records it and the clipboard commands follow the
// caret, as they do once a song is loaded. The same window with the queue
// paused and the commands not following is the baseline of the same run.
#include "app/frmMain.h"
#include "app/rsUndo.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextCursor>
#include <benchmark/benchmark.h>
#include <memory>

using tavrel::app::TMain;

namespace {

QString longSong(int lines) {
    const QStringList verse = {
        "{title: Long Road}",
        "[G]Down the long road [C]walking, [G]dust upon my [D]shoes",
        "[Em]Every mile a [C]story, [G]every town the [D]news",
        "",
        "{soc}",
        "[C]Sing it [G]loud, [D]sing it [Em]low",
        "{eoc}",
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out.append(verse[i % verse.size()]);
    return out.join(u'\n');
}

struct Window {
    explicit Window(bool following) {
        main = std::make_unique<TMain>(dialogs);
        main->show();
        main->MainRE->setPlainText(longSong(10000));
        main->Undo1->ClearQueue();
        main->Undo1->setActive(following);
        main->MenusDirty = following;
        QTextCursor c = main->MainRE->textCursor();
        c.setPosition(main->MainRE->document()->characterCount() / 2);
        main->MainRE->setTextCursor(c);
        QApplication::processEvents();
    }

    // A letter, then Backspace, so the line typed into keeps its length.
    void keystroke() {
        const bool erase = typed;
        const int key = erase ? Qt::Key_Backspace : Qt::Key_A;
        const QString text = erase ? QStringLiteral("\b") : QStringLiteral("a");
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(main->MainRE, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(main->MainRE, &release);
        typed = !typed;
    }

    tavrel::platform::ScriptedDialogs dialogs;
    std::unique_ptr<TMain> main;
    bool typed = false;
};

void BM_MainWindowKeystrokeBaseline(benchmark::State &state) {
    Window w(false);
    for (auto _ : state)
        w.keystroke();
}

void BM_MainWindowKeystroke(benchmark::State &state) {
    Window w(true);
    for (auto _ : state)
        w.keystroke();
    if (w.main->Undo1->Count() != std::min<benchmark::IterationCount>(state.iterations() + 1, 30))
        state.SkipWithError("the queue did not record the keystrokes");
    if (!w.dialogs.messages.empty())
        state.SkipWithError("the window reported an error");
}

}  // namespace

BENCHMARK(BM_MainWindowKeystrokeBaseline)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainWindowKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window reads and writes its settings: keep them out of the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    QDir().mkpath(home.path() + "/data/Tavrelpad");
    QFile ini(home.path() + "/data/Tavrelpad/Settings.ini");
    if (!ini.open(QIODevice::WriteOnly))
        return 1;
    ini.write("[Main]\r\nLeft=100\r\nTop=100\r\nWidth=1000\r\nHeight=700\r\n[Style]\r\nName=Windows\r\n");
    ini.close();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
