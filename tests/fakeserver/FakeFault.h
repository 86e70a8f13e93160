#pragma once

#include <QJsonArray>
#include <QString>

// An error raised by a handler or by the fake ORM. The server renders it in the
// error shape of the version it plays (6.1/7.0: code 200 with data.fault_code,
// code 300 for errors of the web layer; 8.0: code 200 with data.name/arguments/
// exception_type; code 100 for a missing or expired session in all versions).
class FakeFault
{
public:
    enum class Kind {
        ExceptOsv,      // except_osv(title, message): a user error with a title
        Warning,        // openerp.exceptions.Warning(message)
        AccessError,    // openerp.exceptions.AccessError(message)
        AccessDenied,   // openerp.exceptions.AccessDenied (bad login and such)
        Exception,      // any other Python exception raised by the server (ORM) side
        WebException,   // an exception raised by the web controller itself (6.1/7.0 code 300)
        SessionInvalid, // not signed in: code 100
        SessionExpired, // 8.0: not signed in on an auth="user" route: code 100
    };

    FakeFault() = default;
    FakeFault(Kind kind, QString message, QString title = {}, QString pythonClass = {})
        : kind(kind), title(std::move(title)), message(std::move(message)),
          pythonClass(std::move(pythonClass)) {}

    static FakeFault exceptOsv(const QString& title, const QString& message)
    { return FakeFault(Kind::ExceptOsv, message, title); }
    static FakeFault warning(const QString& message) { return FakeFault(Kind::Warning, message); }
    static FakeFault accessError(const QString& message) { return FakeFault(Kind::AccessError, message); }
    static FakeFault accessDenied(const QString& message = QStringLiteral("Access denied."))
    { return FakeFault(Kind::AccessDenied, message); }
    // pythonClass: the exception's class as Python names it, e.g. "ValueError",
    // "KeyError", "psycopg2.OperationalError". Builtins get the module "exceptions".
    static FakeFault exception(const QString& pythonClass, const QString& message)
    { return FakeFault(Kind::Exception, message, {}, pythonClass); }
    static FakeFault webException(const QString& pythonClass, const QString& message)
    { return FakeFault(Kind::WebException, message, {}, pythonClass); }

    // The qualified class name 8.0 reports in data.name.
    QString qualifiedName() const;
    // 6.1/7.0 data.fault_code (the xmlrpclib.Fault code) of a server-side fault.
    QString faultCode() const;
    // 8.0 data.arguments.
    QJsonArray arguments() const;
    // A Python-like traceback text for data.debug.
    QString traceback() const;

    Kind kind = Kind::Exception;
    QString title;
    QString message;
    QString pythonClass;
};
