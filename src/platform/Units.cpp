/*
 * Sorts screens into DPI classes and scales design units by one process-wide DPI, which dp() and
 * dpi() read at each call. Pixels computed earlier do not follow a later change.
 */
#include "platform/Units.h"

#include "platform/DeviceInfo.h"

#include <QtMath>

namespace platform {
namespace {
constexpr int kDesignDpi = 160;
int g_applicationDpi = kDesignDpi;
} // namespace

int Units::dpiClassFor(qreal screenDpi, bool isDesktop)
{
    if (isDesktop || screenDpi < 200)
        return 160;
    if (screenDpi < 280)
        return 240;
    if (screenDpi < 400)
        return 320;
    return 480;
}

int Units::dpiClassFor(const DeviceInfo& device)
{
    const bool mobile = device.runtimeVersion.startsWith(QLatin1String("IOS"))
        || device.runtimeVersion.startsWith(QLatin1String("AND"));
    return dpiClassFor(device.dpi, !mobile);
}

int Units::applicationDpi()
{
    return g_applicationDpi;
}

void Units::setApplicationDpi(int dpiClass)
{
    // Zero or negative falls back to 160; other values are not checked against the classes.
    g_applicationDpi = dpiClass > 0 ? dpiClass : kDesignDpi;
}

qreal Units::scale()
{
    return qreal(g_applicationDpi) / kDesignDpi;
}

qreal dp(qreal units)
{
    return units * Units::scale();
}

int dpi(int units)
{
    // At 240 the scale is 1.5, so 5 units give 7.5, rounded to 8.
    return qRound(dp(units));
}

} // namespace platform
