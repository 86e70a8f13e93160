/*
 * Takes the text and the file and drops both without any report.
 */
#include "platform/ShareService.h"

namespace platform {

void DesktopShareService::share(const QString& text, const QUrl& file)
{
    Q_UNUSED(text);
    Q_UNUSED(file);
}

} // namespace platform
