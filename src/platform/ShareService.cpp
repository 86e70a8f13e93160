/*
 * The desktop service ignores what it is given, while the fake one records each call for tests to
 * read back in order.
 */
#include "platform/ShareService.h"

namespace platform {

void DesktopShareService::share(const QString& text, const QUrl& file)
{
    Q_UNUSED(text);
    Q_UNUSED(file);
}

void FakeShareService::share(const QString& text, const QUrl& file)
{
    m_calls << Call{text, file};
}

QList<FakeShareService::Call> FakeShareService::calls() const
{
    return m_calls;
}

} // namespace platform
