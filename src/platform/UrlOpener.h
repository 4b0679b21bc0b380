#pragma once

#include <QUrl>

namespace tavrel::platform {

// Hands a document, web page or mail address to the desktop's default
// handler. Behind an interface so that tests can see what would have been
// opened without starting a browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when no handler took it; callers that do not care may ignore it.
    virtual bool open(const QUrl &url) = 0;
};

// The real one: QDesktopServices.
class DesktopUrlOpener : public UrlOpener {
public:
    bool open(const QUrl &url) override;
};

// The program's one desktop opener.
UrlOpener &desktopUrlOpener();

}  // namespace tavrel::platform
