#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <functional>

namespace platform {

// What the app knows of the device it runs on. Tests install other facts to
// play an iPhone, an Android phone or another desktop.
struct DeviceInfo
{
    // Runtime version text: a three-letter platform code, a blank and the
    // runtime's version, e.g. "LNX 6.4.2". The app tells iOS ("IOS ...") and
    // Android ("AND ...") apart by the prefix.
    QString runtimeVersion;
    // Operating system description, e.g. "Debian GNU/Linux 12 (bookworm)";
    // on iOS "iPhone OS 7.0.4 ...".
    QString osDescription;
    // Language of the device: "en" or "en-US" style.
    QString language;
    // Primary screen size in device pixels and its physical density.
    int screenWidth = 0;
    int screenHeight = 0;
    double dpi = 0;
    // The application descriptor: name and version of the app, and its
    // version label ("beta"), empty when it has none.
    QString appName;
    QString appVersion;
    QString appVersionLabel;

    friend bool operator==(const DeviceInfo&, const DeviceInfo&) = default;
};

// The current device facts: those installed by setDevice, else the real ones
// (desktopDevice(), read on first use).
const DeviceInfo& device();
void setDevice(const DeviceInfo& info);

// The facts of the desktop this build runs on. The runtime version's prefix
// is "LNX", "WIN" or "MAC" (never "IOS" or "AND"). The screen fields are 0
// when there is no screen (no QGuiApplication).
DeviceInfo desktopDevice();

// The language text of a locale: its language code, followed by "-" and its
// territory code when it has one ("en-US", "pt-BR", "fr"). The "C" locale
// gives "en".
QString languageTag(const QLocale& locale);

// The clock: what the installed clock gives, else the current date and time
// (in timeZone() when one was set). setClock installs a clock (tests); an
// empty function restores the real one.
QDateTime now();
void setClock(std::function<QDateTime()> clock);

// The time zone of the user: the system's unless set. Setting an invalid
// zone restores the system's.
QTimeZone timeZone();
void setTimeZone(const QTimeZone& zone);

} // namespace platform
