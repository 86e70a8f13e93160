/*
 * Answers what the device is and what time it is, with installed values taking the place of the
 * real ones. Each replacement sits in a static holder that starts empty, and empty means asking
 * the system. The device facts are kept once read, while the clock and zone are looked up on each
 * call.
 */
#include "platform/DeviceInfo.h"

#include "BuildSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <optional>

namespace platform {
namespace {

// A static inside a function is built on first use, so it is ready even for callers that run
// during static initialisation.
std::optional<DeviceInfo>& installedDevice()
{
    static std::optional<DeviceInfo> info;
    return info;
}

std::function<QDateTime()>& installedClock()
{
    static std::function<QDateTime()> clock;
    return clock;
}

std::optional<QTimeZone>& installedZone()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

// Any kernel other than these two counts as Linux.
QString platformCode()
{
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("winnt"))
        return QStringLiteral("WIN");
    if (kernel == QLatin1String("darwin"))
        return QStringLiteral("MAC");
    return QStringLiteral("LNX");
}

} // namespace

const DeviceInfo& device()
{
    auto& info = installedDevice();
    // Read once and kept: if the first call comes before QGuiApplication exists, the screen fields
    // stay 0 until setDevice().
    if (!info)
        info = desktopDevice();
    return *info;
}

void setDevice(const DeviceInfo& info)
{
    installedDevice() = info;
}

QString languageTag(const QLocale& locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("en");
    QString tag = QLocale::languageToCode(locale.language());
    if (locale.territory() != QLocale::AnyTerritory)
        tag += u'-' + QLocale::territoryToCode(locale.territory());
    return tag;
}

DeviceInfo desktopDevice()
{
    DeviceInfo info;
    info.runtimeVersion = platformCode() + u' ' + QString::fromLatin1(qVersion());
    info.osDescription = QSysInfo::prettyProductName();
    info.language = languageTag(QLocale::system());
    // The cast gives null for a plain QCoreApplication or none at all, and primaryScreen() can be
    // null too.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Qt gives the size in device-independent pixels: 1280 x 720 at a ratio of 1.5 becomes
            // 1920 x 1080.
            const QSize size = screen->size() * screen->devicePixelRatio();
            info.screenWidth = size.width();
            info.screenHeight = size.height();
            info.dpi = screen->physicalDotsPerInch();
        }
    }
    info.appName = QString::fromUtf8(BuildSettings::appName);
    info.appVersion = QString::fromUtf8(BuildSettings::appVersion);
    info.appVersionLabel = QString::fromUtf8(BuildSettings::appVersionLabel);
    return info;
}

QDateTime now()
{
    // An installed clock wins over an installed zone, and its result is passed on without
    // conversion.
    if (const auto& clock = installedClock())
        return clock();
    if (const auto& zone = installedZone())
        return QDateTime::currentDateTime().toTimeZone(*zone);
    return QDateTime::currentDateTime();
}

void setClock(std::function<QDateTime()> clock)
{
    installedClock() = std::move(clock);
}

QTimeZone timeZone()
{
    if (const auto& zone = installedZone())
        return *zone;
    return QTimeZone::systemTimeZone();
}

void setTimeZone(const QTimeZone& zone)
{
    if (zone.isValid())
        installedZone() = zone;
    else
        installedZone().reset();
}

} // namespace platform
