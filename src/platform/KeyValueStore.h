#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace platform {

// The app's records that last across runs: one JSON object kept in one file,
// read by load() and written atomically by save(). Keys are the app's own
// ("oeConnection", "locale", ...); values are any JSON values.
class KeyValueStore
{
public:
    enum class LoadResult {
        Loaded,  // the file was read
        Missing, // there was no file: the store is empty
        Damaged, // the file could not be read as a JSON object: it was moved
                 // aside (lastError() says where) and the store is empty
    };

    explicit KeyValueStore(QString filePath = defaultFilePath());

    // <application data folder>/store.json; the folder is created on save.
    static QString defaultFilePath();

    // Replaces the contents by the file's. A file that is not a JSON object
    // is renamed next to itself (store.json.damaged-<time>, never over
    // another file) so that a later save does not overwrite it.
    LoadResult load();

    // The value under key; QJsonValue::Undefined when there is none.
    QJsonValue getProperty(const QString& key) const;
    bool hasProperty(const QString& key) const;
    // Sets key to value in memory; Undefined removes key. save() writes it.
    void setProperty(const QString& key, const QJsonValue& value);

    // Writes the whole store to the file, atomically: on failure it returns
    // false, lastError() tells why, and the file keeps its earlier contents.
    bool save();

    // Why the last load() or save() did not simply succeed; empty after a
    // plain success.
    QString lastError() const;
    QString filePath() const;

private:
    QString m_filePath;
    QJsonObject m_data;
    QString m_lastError;
};

} // namespace platform
