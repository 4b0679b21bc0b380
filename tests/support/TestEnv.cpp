/*
 * Gives every test a fresh temporary root holding home/Documents, data and config, and points HOME
 * and the XDG variables at it. `endTest` drops the root, and with it the folder, and the path
 * getters read from it in between. The file helpers create folders, abort on a failed write and
 * can strip every permission bit. `dropRootRights` lets a child give up root.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavrel::test {
namespace {
// Null before the first `beginTest` and after each `endTest`, so the path getters must be called
// only between the two.
std::unique_ptr<QTemporaryDir> g_root;
}

void TestEnv::beginTest() {
    // A blank and letters beyond ASCII in every path a test is given, as a
    // user called Zoë Müller has in hers.
    g_root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/tavrel Zoë Müller-XXXXXX"));
    if (!g_root->isValid())
        qFatal("cannot make a temporary folder: %s", qPrintable(g_root->errorString()));
    const QString root = g_root->path();
    QDir(root).mkpath("home/Documents");
    QDir(root).mkpath("data");
    QDir(root).mkpath("config");
    qputenv("HOME", (root + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (root + "/data").toUtf8());
    qputenv("XDG_CONFIG_HOME", (root + "/config").toUtf8());
    // Nothing inherited from the outer environment can then name a documents folder outside the
    // root.
    qunsetenv("XDG_DOCUMENTS_DIR");
}

void TestEnv::endTest() { g_root.reset(); }

QString TestEnv::home() { return g_root->path() + "/home"; }
QString TestEnv::dataHome() { return g_root->path() + "/data"; }
QString TestEnv::configHome() { return g_root->path() + "/config"; }
QString TestEnv::documents() { return home() + "/Documents"; }

QString TestEnv::fixture(const QString &name) {
    return QStringLiteral(TAVREL_FIXTURES) + "/" + name;
}

QString TestEnv::shippedData(const QString &name) {
    return QStringLiteral(TAVREL_DATA_SOURCE) + "/" + name;
}

QString TestEnv::writeFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed open or short write ends the whole run instead of letting a test continue against a
    // missing file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        std::abort();
    return path;
}

QByteArray TestEnv::readFile(const QString &path) {
    QFile f(path);
    // An unreadable file and an empty one both give an empty array.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString TestEnv::writeUnreadableFile(const QString &path, const QByteArray &bytes) {
    writeFile(path, bytes);
    if (::chmod(path.toLocal8Bit().constData(), 0) != 0)
        qFatal("cannot take the rights to %s away", qPrintable(path));
    return path;
}

void TestEnv::dropRootRights() {
    constexpr unsigned nobody = 65534;
    // Group before user, because once the user is nobody the process may no longer change its
    // group; a non-root caller does nothing.
    if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0))
        std::_Exit(2);
}

}  // namespace tavrel::test
