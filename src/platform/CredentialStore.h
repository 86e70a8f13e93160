#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <optional>

namespace platform {

// Protected storage of secrets (the saved password), by key.
//
// The backing store answers asynchronously, but the app needs the password
// synchronously when it builds its connection record; so the store keeps a
// view of this run: secret() gives what prime() loaded or setSecret() wrote
// in this run. The view never outlives the run and is never written to disk.
class CredentialStore : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The secret under key as this run knows it: primed, or last written and
    // not failed. nullopt when there is none or it was not primed.
    std::optional<QString> secret(const QString& key) const;

    // A secret whose write failed in this run, kept in memory only so that
    // this run can still use it; nullopt when there is none. A later write
    // or removal of key drops it.
    std::optional<QString> unsavedSecret(const QString& key) const;

    // Loads key from the backing store into the view; primed() follows, with
    // ok true and no secret when the backing store has none. A failed read
    // leaves the view as it was. A write or a removal of key started after
    // prime() wins over what prime() read.
    virtual void prime(const QString& key) = 0;

    // Writes secret under key. The view has it at once; writeFinished()
    // follows. When the backing write fails the view drops it again (it then
    // holds no secret for key), so the new secret is kept nowhere but in
    // unsavedSecret(); whatever the backing store held before stays there.
    virtual void setSecret(const QString& key, const QString& secret) = 0;

    // Removes key from the view at once and from the backing store;
    // removeFinished() follows (ok true when there was nothing to remove).
    virtual void removeSecret(const QString& key) = 0;

Q_SIGNALS:
    // message is empty when ok, else a text to show to the user. No signal
    // ever carries the secret.
    void primed(const QString& key, bool ok, const QString& message);
    void writeFinished(const QString& key, bool ok, const QString& message);
    void removeFinished(const QString& key, bool ok, const QString& message);

protected:
    // Bookkeeping for implementations. Each call returns a ticket; the
    // matching finish* call applies the backing store's answer to the view
    // (unless a later write or removal of the key superseded it) and emits
    // the signal.
    quint64 beginPrime(const QString& key);
    quint64 beginWrite(const QString& key, const QString& secret);
    quint64 beginRemove(const QString& key);
    void finishPrime(const QString& key, quint64 ticket, bool ok, const std::optional<QString>& secret,
                     const QString& message);
    void finishWrite(const QString& key, quint64 ticket, bool ok, const QString& message);
    void finishRemove(const QString& key, quint64 ticket, bool ok, const QString& message);

private:
    // The ticket of the latest write or removal of each key.
    quint64 lastChange(const QString& key) const;

    QHash<QString, QString> m_view;
    QHash<QString, QString> m_unsaved;
    QHash<QString, quint64> m_lastChange;
    quint64 m_nextTicket = 1;
};

// The system's secret service through QtKeychain (libsecret on Linux, the
// keychain on macOS, the credential manager on Windows), service
// "odoo-mobile". Its plain-text fallback is off: where no secret service
// answers, a write fails and the secret is stored nowhere.
class KeychainCredentialStore : public CredentialStore
{
    Q_OBJECT

public:
    explicit KeychainCredentialStore(QObject* parent = nullptr);

    QString service() const;

    void prime(const QString& key) override;
    void setSecret(const QString& key, const QString& secret) override;
    void removeSecret(const QString& key) override;

private:
    QString m_service;
};

} // namespace platform
