/*
 * Holds one global opener pointer that starts at a static desktop opener. Setting null restores
 * that one, so openUrl never dereferences null.
 */
#include "core/urlopener.h"

#include <QDesktopServices>

namespace core {
namespace {

class DesktopOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

DesktopOpener desktopOpener;
UrlOpener* current = &desktopOpener;

}  // namespace

UrlOpener& urlOpener() { return *current; }
void setUrlOpener(UrlOpener* opener) { current = opener ? opener : &desktopOpener; }
bool openUrl(const QUrl& url) { return current->open(url); }

}  // namespace core
