/*
 * Keeps an in-memory view of secrets in step with a keychain that answers later. Each operation
 * takes a ticket from one rising counter, starts a job, and hands the ticket back when the job
 * finishes; comparing it with the key's latest change tells whether the answer still counts.
 * Writes and removals change the view before their job starts, while a read changes it when its
 * answer arrives. The finish signals are emitted even when the answer was too old to touch the
 * view.
 */
#include "platform/CredentialStore.h"

#include "platform/Logging.h"
#include "platform/Resources.h"

#include <qt6keychain/keychain.h>

namespace platform {

// --- CredentialStore ---------------------------------------------------------

std::optional<QString> CredentialStore::secret(const QString& key) const
{
    // The lookup tells a missing key from a stored empty string: the first gives nullopt, the
    // second a value.
    const auto it = m_view.constFind(key);
    if (it == m_view.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> CredentialStore::unsavedSecret(const QString& key) const
{
    const auto it = m_unsaved.constFind(key);
    if (it == m_unsaved.constEnd())
        return std::nullopt;
    return *it;
}

// Gives 0 for a key never written or removed in this run. Tickets start at 1, so any read of such
// a key counts as newer.
quint64 CredentialStore::lastChange(const QString& key) const
{
    return m_lastChange.value(key, 0);
}

// The ticket is not recorded in m_lastChange, since a read changes nothing and must not make the
// answer of a pending write look outdated.
quint64 CredentialStore::beginPrime(const QString& key)
{
    Q_UNUSED(key);
    return m_nextTicket++;
}

quint64 CredentialStore::beginWrite(const QString& key, const QString& secret)
{
    const quint64 ticket = m_nextTicket++;
    m_lastChange.insert(key, ticket);
    m_view.insert(key, secret);
    // The new secret replaces one left over from a failed write, which must not be offered any
    // longer.
    m_unsaved.remove(key);
    return ticket;
}

quint64 CredentialStore::beginRemove(const QString& key)
{
    const quint64 ticket = m_nextTicket++;
    m_lastChange.insert(key, ticket);
    m_view.remove(key);
    m_unsaved.remove(key);
    return ticket;
}

// Example: prime() takes ticket 1 and setSecret() ticket 2 before the read answers. The last
// change, 2, is not below 1, so the view keeps the written secret.
void CredentialStore::finishPrime(const QString& key, quint64 ticket, bool ok,
                                  const std::optional<QString>& secret, const QString& message)
{
    // A write or removal begun after the read knows better than the read.
    if (ok && lastChange(key) < ticket) {
        // A successful read without a secret means that the keychain has no entry, so a value in
        // the view is dropped as well.
        if (secret)
            m_view.insert(key, *secret);
        else
            m_view.remove(key);
    }
    Q_EMIT primed(key, ok, message);
}

// Example: two writes of one key hold tickets 3 and 4. If the first fails, the last change is 4,
// not 3, and the view keeps the second secret. If the second fails, its ticket matches and the
// view gives the key up.
void CredentialStore::finishWrite(const QString& key, quint64 ticket, bool ok, const QString& message)
{
    // A failed write leaves the secret nowhere, unless a later write or
    // removal has already replaced it.
    if (!ok && lastChange(key) == ticket) {
        // The key can be gone already: a read begun after this write may have found no entry and
        // cleared it. The copy to m_unsaved comes before the removal, which invalidates the
        // iterator.
        const auto it = m_view.constFind(key);
        if (it != m_view.constEnd())
            m_unsaved.insert(key, *it);
        m_view.remove(key);
    }
    Q_EMIT writeFinished(key, ok, message);
}

// The view lost the key in beginRemove() and a failure does not bring it back; a later prime() can
// load what the keychain still holds.
void CredentialStore::finishRemove(const QString& key, quint64 ticket, bool ok, const QString& message)
{
    Q_UNUSED(ticket);
    Q_EMIT removeFinished(key, ok, message);
}

// --- KeychainCredentialStore -------------------------------------------------

namespace {

// The caller must start the job, as it deletes itself only after finishing.
template<typename Job>
Job* makeJob(const QString& service, const QString& key)
{
    // Not parented: a job deletes itself once finished, and must not be
    // destroyed while the secret service still answers it.
    auto* job = new Job(service);
    job->setAutoDelete(true);
    // Without this fallback, a missing keychain makes the job fail instead of storing the secret
    // as plain text.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

// An empty error text is replaced too, so that the message built around the reason has no blank in
// it.
QString reasonOf(const QKeychain::Job* job)
{
    if (job->error() == QKeychain::NoBackendAvailable || job->errorString().isEmpty()) {
        // "no secret service is available"
        return resources::getString(QStringLiteral("platform.keychain.noservice"));
    }
    return job->errorString();
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QObject* parent)
    : CredentialStore(parent)
    , m_service(QStringLiteral("odoo-mobile"))
{
}

QString KeychainCredentialStore::service() const
{
    return m_service;
}

void KeychainCredentialStore::prime(const QString& key)
{
    const quint64 ticket = beginPrime(key);
    auto* job = makeJob<QKeychain::ReadPasswordJob>(m_service, key);
    // With this as context, the handler is dropped if the store is destroyed first; the job still
    // finishes and deletes itself.
    connect(job, &QKeychain::Job::finished, this, [this, key, ticket](QKeychain::Job* j) {
        auto* read = static_cast<QKeychain::ReadPasswordJob*>(j);
        switch (read->error()) {
        case QKeychain::NoError:
            finishPrime(key, ticket, true, read->textData(), QString());
            return;
        // A missing entry is a successful read with no secret, not an error to show to the user.
        case QKeychain::EntryNotFound:
            finishPrime(key, ticket, true, std::nullopt, QString());
            return;
        default:
            break;
        }
        const QString reason = reasonOf(read);
        qCWarning(lcStore) << "reading" << key << "from the secret service failed:" << reason;
        // "The saved password could not be read from the system's secret service (%1)."
        finishPrime(key, ticket, false, std::nullopt,
                    resources::getString(QStringLiteral("platform.keychain.readfailed")).arg(reason));
    });
    job->start();
}

void KeychainCredentialStore::setSecret(const QString& key, const QString& secret)
{
    // Updates the view before the job exists, so secret() gives the new value as soon as this call
    // returns.
    const quint64 ticket = beginWrite(key, secret);
    auto* job = makeJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(secret);
    connect(job, &QKeychain::Job::finished, this, [this, key, ticket](QKeychain::Job* j) {
        if (j->error() == QKeychain::NoError) {
            finishWrite(key, ticket, true, QString());
            return;
        }
        const QString reason = reasonOf(j);
        // Logs the key and the reason but leaves the secret out.
        qCWarning(lcStore) << "writing" << key << "to the secret service failed:" << reason;
        // "The password could not be saved in the system's secret service (%1). It is kept for this run only."
        finishWrite(key, ticket, false,
                    resources::getString(QStringLiteral("platform.keychain.writefailed")).arg(reason));
    });
    job->start();
}

void KeychainCredentialStore::removeSecret(const QString& key)
{
    const quint64 ticket = beginRemove(key);
    auto* job = makeJob<QKeychain::DeletePasswordJob>(m_service, key);
    connect(job, &QKeychain::Job::finished, this, [this, key, ticket](QKeychain::Job* j) {
        // An entry that was not there counts as removed, since the wanted state is reached either
        // way.
        if (j->error() == QKeychain::NoError || j->error() == QKeychain::EntryNotFound) {
            finishRemove(key, ticket, true, QString());
            return;
        }
        const QString reason = reasonOf(j);
        qCWarning(lcStore) << "removing" << key << "from the secret service failed:" << reason;
        // "The saved password could not be removed from the system's secret service (%1)."
        finishRemove(key, ticket, false,
                     resources::getString(QStringLiteral("platform.keychain.removefailed")).arg(reason));
    });
    job->start();
}

} // namespace platform
