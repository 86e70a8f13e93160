#pragma once

#include <QUrl>
#include <functional>

namespace platform {

// Opens a URL in the system: a local file in the viewer for its kind, a web
// address in the browser, a "mailto:" link in the mail client. False when
// the system could not (or the URL is empty).
bool openUrl(const QUrl& url);

// Replaces how URLs are opened, for tests that record them instead; an
// empty function restores the system's (QDesktopServices).
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);

} // namespace platform
