#include "Provision.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace tavrel::app {

namespace {
QString withSlash(QString p) {
    if (!p.endsWith(u'/'))
        p += u'/';
    return p;
}
}  // namespace

ProvisionResult provisionDataFolder(const QString &shippedRoot, const QString &dataFolder) {
    ProvisionResult r;
    const QString root = withSlash(shippedRoot);
    const QString target = withSlash(dataFolder);
    QDirIterator it(shippedRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QStringList sources;
    while (it.hasNext())
        sources.append(it.next());
    sources.sort();  // folders before their files' siblings, a stable order for the log
    for (const QString &src : sources) {
        const QString rel = src.mid(root.size());
        const QString dst = target + rel;
        // exists() is false for a dangling link; a link of any kind is the user's doing.
        const QFileInfo info(dst);
        if (info.exists() || info.isSymLink())
            continue;
        if (!QDir().mkpath(info.absolutePath())) {
            r.failed.append(dst);
            continue;
        }
        if (!QFile::copy(src, dst)) {
            // A second copy of the program starting at the same moment may
            // have put it there since we looked; the copy never replaces a
            // file, so what stands there is whole.
            const QFileInfo now(dst);
            if (!(now.exists() || now.isSymLink()))
                r.failed.append(dst);
            continue;
        }
        // Copies of embedded files come out read-only; the user owns them now.
        QFile::setPermissions(dst, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                       QFileDevice::ReadOther);
        r.copied.append(dst);
    }
    return r;
}

ProvisionResult provisionDocuments(const QString &documentsFolder) {
    ProvisionResult r;
    const QString base = withSlash(documentsFolder);
    for (const char *sub : {"Words", "Lyrics", "WordSheets"}) {
        const QString p = base + QLatin1String(sub);
        if (QFileInfo(p).isDir())
            continue;
        if (QDir().mkpath(p))
            r.copied.append(p);
        else
            r.failed.append(p);
    }
    return r;
}

}  // namespace tavrel::app
