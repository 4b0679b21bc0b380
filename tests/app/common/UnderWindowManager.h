#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

// Only a window manager frames and stacks windows. Tests that need one run
// in a second pass of the test binary under Xvfb with openbox, started by a
// driver test (runUnderWindowManager), and are skipped anywhere else.
namespace tavrel::test {

inline bool underWindowManager() { return qEnvironmentVariableIsSet("TAVREL_UNDER_WM"); }

inline void settleFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Shown, framed by the window manager and settled.
inline void waitFramed(QWidget *w) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const QWindow *handle = w->windowHandle();
        if (handle && handle->isExposed() && !handle->frameMargins().isNull())
            break;
    }
    settleFor(250);
}

// The program's windows from bottom to top, as the window manager stacks them.
inline QList<WId> stackingOrder() {
    QProcess xprop;
    xprop.start("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    for (const QString &id : out.mid(out.indexOf('#') + 1).split(',', Qt::SkipEmptyParts))
        ids << id.trimmed().toULong(nullptr, 16);
    return ids;
}

namespace detail {
inline QString runTool(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(5000);
    return QString::fromLatin1(p.readAllStandardOutput());
}
inline int field(const QString &out, const QString &name) {
    const qsizetype at = out.indexOf(name);
    return at < 0 ? 0 : out.mid(at + name.size()).section(u'\n', 0, 0).trimmed().toInt();
}
}  // namespace detail

// A window's frame in the screen's own pixels, as the window manager placed
// it: no rounding of logical coordinates in between.
inline QRect framedInScreenPixels(WId id) {
    const QString info = detail::runTool("xwininfo", {"-id", QString::number(id)});
    const QRect inside(detail::field(info, "Absolute upper-left X:"), detail::field(info, "Absolute upper-left Y:"),
                       detail::field(info, "Width:"), detail::field(info, "Height:"));
    // left, right, top, bottom
    const QString extents = detail::runTool("xprop", {"-id", QString::number(id), "_NET_FRAME_EXTENTS"});
    const QStringList e = extents.section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    if (e.size() != 4)
        return inside;
    return inside.adjusted(-e[0].trimmed().toInt(), -e[2].trimmed().toInt(), e[1].trimmed().toInt(),
                           e[3].trimmed().toInt());
}

inline QRect screenInScreenPixels() {
    const QString info = detail::runTool("xwininfo", {"-root"});
    return QRect(0, 0, detail::field(info, "Width:"), detail::field(info, "Height:"));
}

// Runs this binary's tests matching `filter` under Xvfb with openbox, at
// scale 1 and 1.5; all `count` of them must pass at each scale.
inline void runUnderWindowManager(const QString &filter, int count) {
    if (underWindowManager())
        GTEST_SKIP() << "this is the run under the window manager";
    const QString xvfb = QStandardPaths::findExecutable("xvfb-run");
    const QString openbox = QStandardPaths::findExecutable("openbox");
    if (xvfb.isEmpty() || openbox.isEmpty() || QStandardPaths::findExecutable("xprop").isEmpty())
        GTEST_SKIP() << "needs xvfb-run, openbox and xprop";
    for (const char *scale : {"1", "1.5"}) {
        SCOPED_TRACE(scale);
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TAVREL_UNDER_WM", "1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("QT_SCALE_FACTOR", scale);
        // Without it the test binary clears the scale before Qt starts.
        env.insert("TAVREL_TEST_KEEPS_DISPLAY", "1");
        // The X libraries keep caches the leak checker would count.
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        const QString self = QCoreApplication::applicationFilePath();
        // Two drivers started at once by a parallel ctest would both find the
        // first free display and race for it: each searches from its own
        // number. The tests start once openbox manages the screen, however
        // long a loaded machine takes to start it, not after a fixed pause.
        const QString firstDisplay = QString::number(100 + QCoreApplication::applicationPid() % 2000 * 2);
        run.start(xvfb, {"-a", "-n", firstDisplay, "-s", "-screen 0 1600x1000x24", "sh", "-c",
                         "\"$1\" >/dev/null 2>&1 & wm=$!; "
                         "for i in $(seq 200); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null "
                         "| grep -q 'window id' && break; sleep 0.05; done; "
                         "\"$2\" --gtest_filter=\"$3\"; rc=$?; kill $wm; exit $rc",
                         "sh", openbox, self, filter});
        ASSERT_TRUE(run.waitForFinished(240000));
        const QString out = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("[  PASSED  ] %1 test").arg(count))) << out.toStdString();
    }
}

}  // namespace tavrel::test
