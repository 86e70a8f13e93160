#include "platform/KeyValueStore.h"

#include "platform/DeviceInfo.h"
#include "platform/Logging.h"
#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cerrno>

namespace platform {
namespace {

// A name next to path for a damaged file that names no existing file.
QString asideName(const QString& path)
{
    const QString base = path + QStringLiteral(".damaged-")
                         + now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = base;
    for (int n = 2; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n)
        candidate = base + u'-' + QString::number(n);
    return candidate;
}

} // namespace

KeyValueStore::KeyValueStore(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString KeyValueStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
           + QStringLiteral("/store.json");
}

KeyValueStore::LoadResult KeyValueStore::load()
{
    m_data = QJsonObject();
    m_lastError.clear();

    const QFileInfo info(m_filePath);
    if (!info.exists() && !info.isSymLink())
        return LoadResult::Missing;

    QString reason;
    QFile file(m_filePath);
    if (info.isDir()) {
        reason = QStringLiteral("it is a folder");
    } else if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else {
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
        file.close();
        if (parseError.error != QJsonParseError::NoError)
            reason = QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset);
        else if (!doc.isObject())
            reason = QStringLiteral("it holds no JSON object");
        else {
            m_data = doc.object();
            return LoadResult::Loaded;
        }
    }

    const QString aside = asideName(m_filePath);
    if (QFile::rename(m_filePath, aside)) {
        // "The saved settings in %1 could not be read (%2). The file was moved to %3 and the app starts with empty settings."
        m_lastError = resources::getString(QStringLiteral("platform.store.damaged"))
                          .arg(QDir::toNativeSeparators(m_filePath), reason, QDir::toNativeSeparators(aside));
    } else {
        // "The saved settings in %1 could not be read (%2), and the file could not be moved aside. The app starts with empty settings."
        m_lastError = resources::getString(QStringLiteral("platform.store.notmoved"))
                          .arg(QDir::toNativeSeparators(m_filePath), reason);
    }
    qCWarning(lcStore).noquote() << m_lastError;
    return LoadResult::Damaged;
}

QJsonValue KeyValueStore::getProperty(const QString& key) const
{
    return m_data.value(key);
}

bool KeyValueStore::hasProperty(const QString& key) const
{
    return m_data.contains(key);
}

void KeyValueStore::setProperty(const QString& key, const QJsonValue& value)
{
    if (value.isUndefined())
        m_data.remove(key);
    else
        m_data.insert(key, value);
}

bool KeyValueStore::save()
{
    m_lastError.clear();
    const QString folder = QFileInfo(m_filePath).absolutePath();
    QString reason;
    if (!QDir().mkpath(folder)) {
        reason = QStringLiteral("the folder %1 could not be created").arg(QDir::toNativeSeparators(folder));
    } else {
        QSaveFile file(m_filePath);
        const QByteArray bytes = QJsonDocument(m_data).toJson(QJsonDocument::Indented);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            reason = file.errorString();
        else {
            errno = 0;
            const qint64 written = file.write(bytes);
            const int writeErrno = errno;
            // A short write (a full disk, a size limit) sets no error on the file.
            if (written != bytes.size())
                reason = file.error() != QFileDevice::NoError ? file.errorString()
                         : writeErrno != 0                    ? qt_error_string(writeErrno)
                                                              : QStringLiteral("the file could not be written");
        }
        if (reason.isEmpty() && !file.commit())
            reason = file.errorString();
        // Without commit, QSaveFile drops what it wrote and leaves the file alone.
    }
    if (reason.isEmpty())
        return true;
    // "The settings could not be saved to %1 (%2). The file there was left as it was."
    m_lastError = resources::getString(QStringLiteral("platform.store.savefailed"))
                      .arg(QDir::toNativeSeparators(m_filePath), reason);
    qCWarning(lcStore).noquote() << m_lastError;
    return false;
}

QString KeyValueStore::lastError() const
{
    return m_lastError;
}

QString KeyValueStore::filePath() const
{
    return m_filePath;
}

} // namespace platform
