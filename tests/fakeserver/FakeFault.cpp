/*
 * Renders one fault in the forms an error reply needs: a class name, a fault code, an argument
 * list and a traceback text. The kind chooses the form in all four methods. Only traceback()
 * depends on another method, taking its class from qualifiedName(), and nothing here changes the
 * fault.
 */
#include "FakeFault.h"

QString FakeFault::qualifiedName() const
{
    switch (kind) {
    case Kind::ExceptOsv: return QStringLiteral("openerp.exceptions.except_orm");
    case Kind::Warning: return QStringLiteral("openerp.exceptions.Warning");
    case Kind::AccessError: return QStringLiteral("openerp.exceptions.AccessError");
    case Kind::AccessDenied: return QStringLiteral("openerp.exceptions.AccessDenied");
    case Kind::SessionInvalid: return QStringLiteral("openerp.http.AuthenticationError");
    case Kind::SessionExpired: return QStringLiteral("openerp.http.SessionExpiredException");
    case Kind::Exception:
    case Kind::WebException:
        break;
    }
    // Without a class the name becomes exceptions.Exception. A name with a dot is kept, so
    // psycopg2.OperationalError stays whole while KeyError becomes exceptions.KeyError.
    const QString cls = pythonClass.isEmpty() ? QStringLiteral("Exception") : pythonClass;
    return cls.contains(QLatin1Char('.')) ? cls : QStringLiteral("exceptions.") + cls;
}

QString FakeFault::faultCode() const
{
    switch (kind) {
    case Kind::ExceptOsv:
        // The two-argument arg() fills both places in one pass, so a %2 inside the title is not
        // replaced.
        return QStringLiteral("warning -- %1\n\n%2").arg(title, message);
    case Kind::Warning:
        return QStringLiteral("warning -- Warning\n\n%1").arg(message);
    case Kind::AccessError:
        return QStringLiteral("warning -- AccessError\n\n%1").arg(message);
    case Kind::AccessDenied:
        return QStringLiteral("AccessDenied");
    default:
        return message;
    }
}

QJsonArray FakeFault::arguments() const
{
    if (kind == Kind::ExceptOsv)
        return QJsonArray{title, message};
    return QJsonArray{message};
}

QString FakeFault::traceback() const
{
    const QString cls = qualifiedName().section(QLatin1Char('.'), -1);
    const QString text = kind == Kind::ExceptOsv
        ? QStringLiteral("('%1', '%2')").arg(title, message) : message;
    return QStringLiteral("Traceback (most recent call last):\n"
                          "  File \"fake_server.py\", line 1, in dispatch\n"
                          "%1: %2\n").arg(cls, text);
}
