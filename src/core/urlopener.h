#pragma once
// How an address is handed to the desktop's browser. The program asks the
// desktop (QDesktopServices); tests install an opener that records the addresses
// and answers as told, so nothing is started.

#include <QUrl>

namespace core {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // true when the desktop took the address
    virtual bool open(const QUrl& url) = 0;
};

// The opener in use (the desktop's unless a test installed another).
UrlOpener& urlOpener();
void setUrlOpener(UrlOpener* opener);  // nullptr restores the desktop's

// Hands the address to the opener in use.
bool openUrl(const QUrl& url);

}  // namespace core
