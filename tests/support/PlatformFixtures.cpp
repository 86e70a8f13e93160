/*
 * Swaps the process-wide platform services for controlled ones while a helper object lives, and
 * supplies a disposable store file. The scoped helpers work by constructor and destructor:
 * ScopedDevice remembers what it replaced, whereas the clock, time zone and service helpers return
 * to the defaults. Nesting one of those three therefore does not bring the outer one back when the
 * inner ends.
 */
#include "PlatformFixtures.h"

#include "BuildSettings.h"
#include "platform/Services.h"

#include <QDir>
#include <QFile>

namespace testsupport {
namespace {

platform::DeviceInfo deviceWith(const QString& runtime, const QString& os, int width, int height, double dpi)
{
    platform::DeviceInfo info;
    info.runtimeVersion = runtime;
    info.osDescription = os;
    info.language = QStringLiteral("en");
    info.screenWidth = width;
    info.screenHeight = height;
    info.dpi = dpi;
    info.appName = QString::fromUtf8(BuildSettings::appName);
    info.appVersion = QString::fromUtf8(BuildSettings::appVersion);
    return info;
}

} // namespace

platform::DeviceInfo iosDevice(const QString& osVersion)
{
    // With the default "7.0.4" the description reads "iPhone OS 7.0.4 iPhone5,1"; the runtime text
    // does not follow the argument.
    return deviceWith(QStringLiteral("IOS 13,0,0,0"), QStringLiteral("iPhone OS %1 iPhone5,1").arg(osVersion),
                      640, 1136, 326);
}

platform::DeviceInfo androidDevice()
{
    return deviceWith(QStringLiteral("AND 13,0,0,0"), QStringLiteral("Linux 3.4.0"), 720, 1280, 320);
}

platform::DeviceInfo linuxDevice()
{
    return deviceWith(QStringLiteral("LNX 6.4.2"), QStringLiteral("Debian GNU/Linux 12 (bookworm)"), 1920, 1080, 96);
}

// The earlier facts are copied in the initialiser, before setDevice() replaces them. Nested
// instances must end in reverse order to restore correctly.
ScopedDevice::ScopedDevice(const platform::DeviceInfo& info)
    : m_previous(platform::device())
{
    platform::setDevice(info);
}

ScopedDevice::~ScopedDevice()
{
    platform::setDevice(m_previous);
}

ScopedClock::ScopedClock(const QDateTime& start)
    : m_time(start)
{
    // The clock reads m_time through this, so set() and advance() take effect at once. It also
    // ties the installed function to this object's address, which is why the destructor has to
    // remove it.
    platform::setClock([this] { return m_time; });
}

ScopedClock::~ScopedClock()
{
    platform::setClock({});
}

void ScopedClock::set(const QDateTime& time)
{
    m_time = time;
}

void ScopedClock::advance(qint64 msecs)
{
    // Time moves only by these calls; a negative value moves it back.
    m_time = m_time.addMSecs(msecs);
}

QDateTime ScopedClock::time() const
{
    return m_time;
}

ScopedTimeZone::ScopedTimeZone(const QTimeZone& zone)
{
    platform::setTimeZone(zone);
}

ScopedTimeZone::ScopedTimeZone(const QByteArray& ianaId)
    : ScopedTimeZone(QTimeZone(ianaId))
{
}

ScopedTimeZone::~ScopedTimeZone()
{
    // A default-constructed QTimeZone is invalid and here stands for no override.
    platform::setTimeZone(QTimeZone());
}

TemporaryStore::TemporaryStore() = default;

bool TemporaryStore::isValid() const
{
    return m_dir.isValid();
}

QString TemporaryStore::folder() const
{
    return m_dir.path();
}

QString TemporaryStore::path() const
{
    return m_dir.filePath(QStringLiteral("store.json"));
}

platform::KeyValueStore TemporaryStore::store() const
{
    return platform::KeyValueStore(path());
}

bool TemporaryStore::writeFile(const QByteArray& bytes) const
{
    QFile file(path());
    // A short write counts as failure, and the old content is already gone by then because opening
    // truncates the file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray TemporaryStore::readFile() const
{
    QFile file(path());
    // An absent, unreadable or empty file gives the same empty result; files() can tell whether it
    // exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList TemporaryStore::files() const
{
    // Hidden and system files are included so that stray files left beside the store show up too;
    // subfolders are not listed.
    return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

ScopedServiceFakes::ScopedServiceFakes()
{
    // The platform gets pointers to this object's own members, so the fakes must outlive whatever
    // uses the services.
    platform::setCredentialStore(&credentials);
    platform::setPushClient(&push);
    platform::setShareService(&share);
}

ScopedServiceFakes::~ScopedServiceFakes()
{
    // This body runs before the members are destroyed, so the platform lets go of the fakes while
    // they still exist.
    platform::setCredentialStore(nullptr);
    platform::setPushClient(nullptr);
    platform::setShareService(nullptr);
}

} // namespace testsupport
