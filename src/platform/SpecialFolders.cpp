/*
 * Maps the shell's folder numbers to paths through Qt's standard locations, and fills in the
 * caller's string only when the number is a known one.
 */
#include "SpecialFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace tavrel::platform {
namespace {

// Falls back to a folder under the home directory when Qt reports none. Trailing slashes are then
// dropped so callers can append "/name", but a lone "/" is kept as the root.
QString standard(QStandardPaths::StandardLocation loc, const QString &fallbackUnderHome) {
    QString p = QStandardPaths::writableLocation(loc);
    if (p.isEmpty())
        p = QDir::homePath() + QLatin1Char('/') + fallbackUnderHome;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    return p;
}

}  // namespace

void GetSpecialFolderPath(unsigned char folder, QString &path) {
    // The high bit is ignored: 0x84 masks to 4, the documents folder.
    const unsigned n = folder & 0x7F;
    if (n > 10)
        return;
    switch (n) {
    case 0:
    case 1:
        path = standard(QStandardPaths::ApplicationsLocation, QStringLiteral(".local/share/applications"));
        break;
    case 2:
        path = QDir::rootPath();
        break;
    case 3:
    case 8:
        path = standard(QStandardPaths::DesktopLocation, QStringLiteral("Desktop"));
        break;
    case 4:
        path = standard(QStandardPaths::DocumentsLocation, QStringLiteral("Documents"));
        break;
    case 5:
        path = standard(QStandardPaths::GenericDataLocation, QStringLiteral(".local/share"));
        break;
    case 6:
    case 9:
        path = standard(QStandardPaths::GenericDataLocation, QStringLiteral(".local/share"));
        break;
    case 7:
        path = QDir::homePath() + QStringLiteral("/Templates");
        break;
    case 10:
        path = QDir::homePath();
        break;
    }
}

}  // namespace tavrel::platform
