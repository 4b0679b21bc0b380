#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace tavrel::test {

// Every test runs with its own HOME and XDG folders, so nothing a test writes
// can leak into the next one or into the developer's real settings.
class TestEnv {
public:
    static void beginTest();
    static void endTest();

    static QString home();
    static QString dataHome();    // XDG_DATA_HOME
    static QString configHome();  // XDG_CONFIG_HOME
    static QString documents();   // $HOME/Documents

    // A path inside tests/fixtures.
    static QString fixture(const QString &name);
    // A path inside the repository's data/ folder.
    static QString shippedData(const QString &name);

    // Writes bytes to a file (creating folders); returns the path.
    static QString writeFile(const QString &path, const QByteArray &bytes);
    static QByteArray readFile(const QString &path);

    // Writes bytes to a file and takes every right to it away; returns the path.
    static QString writeUnreadableFile(const QString &path, const QByteArray &bytes);
    // Root reads everything, so a test of an unreadable file reads it in a
    // child that calls this first; the child exits with 2 if it cannot drop.
    static void dropRootRights();
};

}  // namespace tavrel::test
