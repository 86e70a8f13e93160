/*
 * Opens non-empty URLs through a replaceable function, or through QDesktopServices while none is
 * installed; an empty URL is turned away before either.
 */
#include "platform/UrlOpener.h"

#include <QDesktopServices>

namespace platform {

namespace {

UrlOpener& installedOpener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

bool openUrl(const QUrl& url)
{
    if (url.isEmpty())
        return false;
    if (const UrlOpener& opener = installedOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener opener)
{
    installedOpener() = std::move(opener);
}

} // namespace platform
