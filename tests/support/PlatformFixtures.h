#pragma once

// Test helpers around the platform services: device facts, clock and zone,
// a store file in a temporary folder, and fakes installed as the services.

#include "PlatformFakes.h"
#include "platform/CredentialStore.h"
#include "platform/DeviceInfo.h"
#include "platform/KeyValueStore.h"
#include "platform/PushClient.h"
#include "platform/ShareService.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimeZone>

namespace testsupport {

// Device facts of an iPhone with the given iOS version ("7.0.4"), of an
// Android phone, and of a Linux desktop; the app's name and version are the
// build's. Screens are 640 x 1136 at 326 dpi, 720 x 1280 at 320 dpi and
// 1920 x 1080 at 96 dpi.
platform::DeviceInfo iosDevice(const QString& osVersion = QStringLiteral("7.0.4"));
platform::DeviceInfo androidDevice();
platform::DeviceInfo linuxDevice();

// Installs device facts for its lifetime and puts the earlier ones back.
class ScopedDevice
{
public:
    explicit ScopedDevice(const platform::DeviceInfo& info);
    ~ScopedDevice();
    ScopedDevice(const ScopedDevice&) = delete;
    ScopedDevice& operator=(const ScopedDevice&) = delete;

private:
    platform::DeviceInfo m_previous;
};

// A clock standing at a given time for its lifetime (advance() moves it);
// the real clock comes back afterwards.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime& start);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

    void set(const QDateTime& time);
    void advance(qint64 msecs);
    QDateTime time() const;

private:
    QDateTime m_time;
};

// A time zone for its lifetime; the system's comes back afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const QTimeZone& zone);
    explicit ScopedTimeZone(const QByteArray& ianaId);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
};

// A key-value store file in a fresh temporary folder, removed afterwards.
class TemporaryStore
{
public:
    TemporaryStore();

    bool isValid() const;
    QString folder() const;
    // <folder>/store.json; it does not exist until written or saved.
    QString path() const;
    platform::KeyValueStore store() const;

    // Writes raw bytes as the store file; reads them back ("" when absent).
    bool writeFile(const QByteArray& bytes) const;
    QByteArray readFile() const;
    // Names of the files in the folder, sorted.
    QStringList files() const;

private:
    QTemporaryDir m_dir;
};

// Fakes installed as the app's credential store, push client and share
// service for its lifetime; the defaults come back afterwards.
struct ScopedServiceFakes
{
    ScopedServiceFakes();
    ~ScopedServiceFakes();
    ScopedServiceFakes(const ScopedServiceFakes&) = delete;
    ScopedServiceFakes& operator=(const ScopedServiceFakes&) = delete;

    platform::InMemoryCredentialStore credentials;
    platform::FakePushClient push;
    platform::FakeShareService share;
};

} // namespace testsupport
