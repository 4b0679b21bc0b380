// Runs the main road through the real program, the way a user clicks it, with
// the call tracer recording only while the road's commands run. See
// calltrace.sh for the method.
//
//   calltrace_road <map.tsv> <calls.tsv> <work folder>
//
// The program starts as main() starts it (data folder provisioned, all its
// windows made, the main window shown) on the offscreen platform with a HOME
// of its own inside the work folder. Then, recording: Open (the file dialog
// answers with the song), Format and Format again (the formatted view and
// back: Transpose and Process refuse a formatted song), Transpose, Up once,
// Done, Process, and the Preview's Save As (the file dialog answers with an
// .rtf name). Recording stops once the RTF is written.
//
// Widgets are found by objectName only, so this one source builds against
// trees whose MainWindow API differs. Exits non-zero, saying why, when the
// road failed: a message box shown, a file dialog not asked, the song not
// transposed, no RTF written, or no call recorded.
#include "app/Program.h"
#include "app/mainwindow/MainWindow.h"
#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include <cstdio>

extern "C" int calltrace_begin(const char *mapPath, const void *self, const char *selfName);
extern "C" long long calltrace_end(const char *outPath);

using namespace tavrel;

namespace {

const char *const kBody = R"({c:Intro: G Cadd9 G D}

{sov}
[G]Down the gravel road the [Cadd9]lantern swings
[G]Moths are circling where the [D]porch bell rings
[Em]Mother's humming [C]drifts across the [G]pines
And the [Am]creek keeps counting [D]all the [G]times
{eov}

{soc}
[C]Hold the lantern [G/B]on the ridge
[Am]Light the planks a[D]cross the bridge
[Em]If the night gets [D/F#]long and [G]cold
[C]I will [Dsus4]find my [D]way back [G]home
{eoc}

{sob}
[Em]Miles of [Bm]frozen [C]fence line
[Am7]Every [D]mile I [Em7]walk it
{eob}

{comment:Last chorus, half time on the final line}
{soc}
[C]Hold the lantern [G/B]on the ridge
[C]I will [Dsus4]find my [D]way back [G]home
{eoc})";

void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

int fail(const char *what, const QString &detail = QString()) {
    std::fprintf(stderr, "calltrace_road: the road failed: %s%s%s\n", what, detail.isEmpty() ? "" : ": ",
                 qPrintable(detail));
    return 1;
}

template <class W>
W *widget(QWidget *main, const char *name) {
    W *w = main->findChild<W *>(QLatin1String(name));
    if (!w)
        std::fprintf(stderr, "calltrace_road: no widget named %s\n", name);
    return w;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <map.tsv> <calls.tsv> <work folder>\n", argv[0]);
        return 2;
    }
    const char *mapPath = argv[1];
    const char *callsPath = argv[2];
    const QString work = QString::fromLocal8Bit(argv[3]);
    const QString home = work + QStringLiteral("/home");
    QDir(home).removeRecursively();
    QDir().mkpath(home + QStringLiteral("/songs"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
    // Qt wants the runtime folder private to the user, as a session makes it.
    const QString runtime = home + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());

    app::TavrelApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);
    platform::ScriptedDialogs dialogs;
    application.setDialogs(&dialogs);

    const QString song = home + QStringLiteral("/songs/Lantern on the Ridge.dbt");
    const QString rtf = home + QStringLiteral("/songs/Lantern on the Ridge.rtf");
    // Written as bytes, not through the program's song writer, so that the
    // road starts from the same file on every tree it is measured on.
    {
        QFile file(song);
        if (!file.open(QIODevice::WriteOnly))
            return fail("the song could not be written", song);
        file.write("{t:Lantern on the Ridge}\r\n{st:Mara Quill}\r\n{cr:}\r\n{ccli:}\r\n{k:G}\r\n{b:}\r\n"
                   "{ca:Capo 0}\r\n{cdb:Chord.dat|6str}\r\n");
        file.write(QByteArray(kBody).replace("\n", "\r\n"));
        file.write("\r\n");
    }

    app::Program program(dialogs);
    program.provision();
    program.createWindows();
    QWidget *main = program.mainWindow();
    if (!main)
        return fail("the main window was not made");
    program.showMain();
    settle();
    if (!dialogs.messages.empty())
        return fail("start-up showed a message", dialogs.messages.back().text);

    auto *tabs = widget<QTabWidget>(main, "PC1");
    auto *editor = widget<QPlainTextEdit>(main, "MainRE");
    auto *open = widget<QToolButton>(main, "btnOpen");
    auto *format = widget<QToolButton>(main, "btnFormat");
    auto *transpose = widget<QToolButton>(main, "btnTranspose");
    auto *up = widget<QToolButton>(main, "btnUp");
    auto *process = widget<QToolButton>(main, "btnProcess");
    auto *saveAs = widget<QToolButton>(main, "btnLESaveAS");
    if (!tabs || !editor || !open || !format || !transpose || !up || !process || !saveAs)
        return fail("a widget of the road is missing");
    tabs->setCurrentIndex(0);
    settle();

    if (calltrace_begin(mapPath, reinterpret_cast<const void *>(&calltrace_begin), "calltrace_begin") != 0)
        return fail("the tracer could not start");

    dialogs.fileAnswers.push_back(song);
    open->click();
    settle();
    const QString opened = editor->toPlainText();
    format->click();
    settle();
    const QString formatted = editor->toPlainText();
    format->click();
    settle();
    transpose->click();
    settle();
    up->click();
    settle();
    transpose->click();  // Done
    settle();
    const QString transposed = editor->toPlainText();
    process->click();
    settle();
    dialogs.fileAnswers.push_back(rtf);
    saveAs->click();
    settle();

    const long long calls = calltrace_end(callsPath);

    if (!dialogs.messages.empty())
        return fail("a message was shown", dialogs.messages.front().text);
    if (!dialogs.fileAnswers.empty())
        return fail("a file dialog was not asked");
    if (!opened.contains(QStringLiteral("[Cadd9]lantern swings")))
        return fail("Open did not put the song into the editor", opened.left(200));
    if (formatted == opened)
        return fail("Format did not change the view");
    if (!transposed.contains(QStringLiteral("[G#]Down")) && !transposed.contains(QStringLiteral("[Ab]Down")))
        return fail("the song was not transposed up", transposed.left(200));
    if (up->isEnabled())
        return fail("Done did not end the transposition");
    if (tabs->currentIndex() != 1)
        return fail("Process did not show the Preview");
    QFile written(rtf);
    if (!written.open(QIODevice::ReadOnly) || !written.read(5).startsWith("{\\rtf"))
        return fail("no RTF written", rtf);
    if (calls <= 0)
        return fail("no call recorded");
    std::printf("calltrace_road: %lld calls recorded, RTF %lld bytes\n", calls,
                static_cast<long long>(written.size()));
    std::fflush(stdout);

    // Off the record: the song saved under a new name, and the settings file
    // as the program's end leaves it, for comparing trees byte for byte.
    auto *songSaveAs = widget<QToolButton>(main, "btnSaveAs");
    if (!songSaveAs)
        return fail("no song Save As button");
    tabs->setCurrentIndex(0);
    settle();
    dialogs.fileAnswers.push_back(work + QStringLiteral("/saved.dbt"));
    songSaveAs->click();
    settle();
    if (!dialogs.messages.empty() || !QFile::exists(work + QStringLiteral("/saved.dbt")))
        return fail("the song was not saved");
    QFile::remove(work + QStringLiteral("/saved.rtf"));
    QFile::copy(rtf, work + QStringLiteral("/saved.rtf"));
    program.shutdown();
    const QString ini = program.settingsFile().isEmpty() ? QString() : program.settingsFile();
    QFile::remove(work + QStringLiteral("/Settings.ini"));
    if (ini.isEmpty()) {
        QDirIterator found(home, {QStringLiteral("Settings.ini")}, QDir::Files, QDirIterator::Subdirectories);
        if (found.hasNext())
            QFile::copy(found.next(), work + QStringLiteral("/Settings.ini"));
    } else {
        QFile::copy(ini, work + QStringLiteral("/Settings.ini"));
    }
    return 0;
}
