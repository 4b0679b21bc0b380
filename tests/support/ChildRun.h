#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <unistd.h>

// A test that must see the program as a process of its own (a signal the
// desktop sends, a user other than root) runs a second test of this same
// binary as a child. The child's test is skipped anywhere else; it finds its
// home and its case in the environment the parent gives it.
namespace tavrel::test {

inline bool inChild() { return qEnvironmentVariableIsSet("TAVREL_CHILD_HOME"); }
inline QString childHome() { return qEnvironmentVariable("TAVREL_CHILD_HOME"); }
inline QString childCase() { return qEnvironmentVariable("TAVREL_CHILD_CASE"); }

// Points HOME and the XDG folders at the home the parent made.
inline void useChildHome() {
    const QString home = childHome();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
}

#define TAVREL_ONLY_IN_CHILD()                                                                                         \
    do {                                                                                                               \
        if (!::tavrel::test::inChild())                                                                                \
            GTEST_SKIP() << "run by its parent test in a process of its own";                                          \
        ::tavrel::test::useChildHome();                                                                                \
    } while (false)

// Starts `test` (a full gtest name) of this binary in `process`, with its
// home and case; as the user nobody when `asNobody` and this runs as root.
inline void startChild(QProcess &process, const QString &test, const QString &home, const QString &caseName,
                       bool asNobody = false) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TAVREL_CHILD_HOME", home);
    env.insert("TAVREL_CHILD_CASE", caseName);
    // The parent's screen file is its own; the child makes one of its own.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The leak checker would count the X and font libraries' caches of a
    // process that ends by a signal.
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::MergedChannels);
    QString program = QCoreApplication::applicationFilePath();
    QStringList args{"--gtest_filter=" + test};
    if (asNobody && ::geteuid() == 0) {
        args = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", program} + args;
        program = QStandardPaths::findExecutable("setpriv");
    }
    process.start(program, args);
}

// Waits for `marker` on the child's output; true when it came in time.
inline bool waitForOutput(QProcess &process, const QByteArray &marker, QByteArray *seen, int ms = 60000) {
    QElapsedTimer clock;
    clock.start();
    while (!seen->contains(marker) && clock.elapsed() < ms && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(100);
        *seen += process.readAll();
    }
    *seen += process.readAll();
    return seen->contains(marker);
}

// Runs the child to its end; its whole output.
inline QString runChild(const QString &test, const QString &home, const QString &caseName, bool asNobody = false,
                        int *exitCode = nullptr) {
    QProcess p;
    startChild(p, test, home, caseName, asNobody);
    p.waitForFinished(240000);
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromLocal8Bit(p.readAll());
}

// The child ran its test, and it passed.
inline bool childPassed(const QString &output) {
    return output.contains("[  PASSED  ] 1 test") && !output.contains("[  SKIPPED ]");
}

}  // namespace tavrel::test
