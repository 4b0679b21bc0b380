#pragma once

// Set-up the benchmarks share. Every bench/*.cpp builds as its own
// executable, so what they share lives in this header alone.

#include <QApplication>
#include <QByteArray>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <benchmark/benchmark.h>

namespace tavrel::bench {

// Offscreen unless the caller chose a platform (to watch a run on screen).
inline void offscreenUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Windows read and write their settings: keep them out of the user's own by
// pointing HOME and the data and config folders into `home`.
inline void useHome(const QString &home) {
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/config")).toUtf8());
}

// A song of `lines` lines in our notation, a short verse and chorus over and over.
inline QString longSong(int lines) {
    const QStringList verse = {
        QStringLiteral("{title: Long Road}"),
        QStringLiteral("[G]Down the long road [C]walking, [G]dust upon my [D]shoes"),
        QStringLiteral("[Em]Every mile a [C]story, [G]every town the [D]news"),
        QString(),
        QStringLiteral("{soc}"),
        QStringLiteral("[C]Sing it [G]loud, [D]sing it [Em]low"),
        QStringLiteral("{eoc}"),
    };
    QStringList out;
    out.reserve(lines);
    for (int i = 0; i < lines; ++i)
        out.append(verse[i % verse.size()]);
    return out.join(u'\n');
}

// Types a letter into `target`, and every other time takes it back with
// Backspace, so that the line typed into stays a normal length however long
// the run: laying out an ever longer line would swamp what is measured.
inline void typeKeystroke(QWidget *target, bool &typed) {
    const bool erase = typed;
    const int key = erase ? Qt::Key_Backspace : Qt::Key_A;
    const QString text = erase ? QStringLiteral("\b") : QStringLiteral("a");
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
    typed = !typed;
}

// Google Benchmark's own main, once the application object exists.
inline int runBenchmarks(int &argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tavrel::bench
