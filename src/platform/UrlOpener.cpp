/*
 * Backs the opener interface with the desktop's default handler, shared as one function-local
 * instance.
 */
#include "UrlOpener.h"

#include <QDesktopServices>

namespace tavrel::platform {

bool DesktopUrlOpener::open(const QUrl &url) { return QDesktopServices::openUrl(url); }

UrlOpener &desktopUrlOpener() {
    static DesktopUrlOpener opener;
    return opener;
}

}  // namespace tavrel::platform
