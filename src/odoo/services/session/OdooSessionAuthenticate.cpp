/*
 * Sends a login, a password and the connection's database to the server and turns the reply into
 * session state, a status text and a signal. login and test share authenticate and onReply, so a
 * test that succeeds also sets uid, session_id and isLogin and emits oeLoginSuccess. They differ
 * in where the credentials come from and in whether a missing reply clears the session.
 */
#include "odoo/services/session/OdooSessionAuthenticate.h"

#include "odoo/OdooRequestIds.h"
#include "platform/JsonValue.h"

void OdooSessionAuthenticate::login(const QString& login, const QString& password)
{
    authenticate(login, password, QStringLiteral("Logging in..."), true);
}

void OdooSessionAuthenticate::test()
{
    if (!connection())
        return;
    authenticate(connection()->username(), connection()->password(), QStringLiteral("Authenticating..."), false);
}

void OdooSessionAuthenticate::cancel()
{
    // With nothing in flight the status stays, so a cancel after signing in does not wipe "Logged
    // in".
    if (!busy())
        return;
    abandonRequest();
    setStatus(QString());
}

void OdooSessionAuthenticate::authenticate(const QString& login, const QString& password, const QString& progress,
                                           bool failOnFault)
{
    OdooConnection* record = connection();
    if (!record)
        return;
    setStatus(progress);
    const QJsonObject params{
        {QStringLiteral("base_location"), record->getURL()},
        {QStringLiteral("db"), record->database()},
        {QStringLiteral("login"), login},
        {QStringLiteral("password"), password},
    };
    FaultHandler onFault;
    // For test the handler stays empty, so a connection test that gets no reply leaves uid,
    // session_id and isLogin untouched.
    if (failOnFault) {
        onFault = [this] {
            setUid(0);
            setSession_id(QString());
            setIsLogin(false);
            Q_EMIT oeLoginFailed();
        };
    }
    post(RequestKind::Read, QStringLiteral("/web/session/authenticate"), OdooRequestId::kAuthenticate, params,
         [this](const QJsonObject& reply) { onReply(reply); }, std::move(onFault));
}

void OdooSessionAuthenticate::onReply(const QJsonObject& reply)
{
    if (!reply.contains(QLatin1String("result")))
        return;
    const QJsonValue result = reply.value(QLatin1String("result"));
    if (jsonv::get(result, QStringLiteral("session_id")).isUndefined()) {
        setStatus(QStringLiteral("Unable to initialize session"));
        Q_EMIT oeLoginFailed();
        return;
    }
    QPointer<OdooSessionAuthenticate> self(this);
    // The user context is looked up under both names, and a name the result lacks is skipped.
    for (const QString& member : {QStringLiteral("user_context"), QStringLiteral("context")}) {
        const QJsonValue userContext = jsonv::get(result, member);
        if (userContext.isUndefined())
            continue;
        setContext(userContext);
        const QJsonValue uid = jsonv::get(userContext, QStringLiteral("uid"));
        // A uid of 5 signs in as user 5, while false counts as a refusal and clears the session.
        if (jsonv::truthy(uid)) {
            setUid(jsonv::toUInt32(uid));
            setSession_id(jsonv::toText(jsonv::get(result, QStringLiteral("session_id"))));
            setIsLogin(true);
            setStatus(QStringLiteral("Logged in"));
            Q_EMIT oeLoginSuccess();
        } else {
            setUid(0);
            setSession_id(QString());
            setIsLogin(false);
            setStatus(QStringLiteral("Username or password is not known"));
            Q_EMIT oeLoginFailed();
        }
        // The signals above may lead a handler to delete this object, so the loop must not go on
        // with its members.
        if (!self)
            return;
    }
}
