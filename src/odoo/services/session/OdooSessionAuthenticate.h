#pragma once

#include "odoo/services/session/OdooSession.h"

// The sign-in and the connection test ("/web/session/authenticate", the same
// request on every server version, without session_id). After a successful
// sign-in uid, session_id, context (the user context) and isLogin describe
// the signed-in user, and connection is the record it signed in with. The
// object then becomes the application's current session (Main::oeAuth).
class OdooSessionAuthenticate : public OdooSession
{
    Q_OBJECT

public:
    using OdooSession::OdooSession;

    // Signs in with login and password; "Logging in...". Without a
    // connection nothing is sent and nothing is emitted. No reply:
    // oeLoginFailed (and fault).
    Q_INVOKABLE void login(const QString& login = QString(), const QString& password = QString());

    // The connection test: the same request with the connection's username
    // and password; "Authenticating...". No reply: only fault.
    Q_INVOKABLE void test();

    // Abandons the sign-in or test in flight: its reply, when one still
    // comes, is ignored, and nothing is emitted for it. busy turns false and
    // the progress text is cleared; the session stays signed out.
    Q_INVOKABLE void cancel();

Q_SIGNALS:
    // The server accepted the login; status "Logged in".
    void oeLoginSuccess();
    // Refused ("Username or password is not known"), no session ("Unable to
    // initialize session"), or no reply.
    void oeLoginFailed();

private:
    void authenticate(const QString& login, const QString& password, const QString& progress, bool failOnFault);
    void onReply(const QJsonObject& reply);
};
