#include "odoo/OdooCallKw.h"

QString callKwRoute()
{
    return QStringLiteral("/web/dataset/call_kw");
}

QJsonObject callKwParams(const QString& model, const QString& method, const QJsonValue& args,
                         const QJsonObject& kwargs)
{
    return QJsonObject{
        {QStringLiteral("model"), model},
        {QStringLiteral("method"), method},
        {QStringLiteral("args"), args},
        {QStringLiteral("kwargs"), kwargs},
    };
}
