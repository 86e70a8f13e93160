/*
 * Builds the compound context sent to the server and can also flatten one locally. toJson wraps
 * the stored contexts in the marker that isCompound recognises, and evaluate merges such a value
 * into a plain object.
 */
#include "odoo/models/OdooCompoundContext.h"

OdooCompoundContext::OdooCompoundContext(quint32 recordId, const QString& model)
{
    m_contexts.append(QJsonObject{
        {QStringLiteral("active_id"), double(recordId)},
        {QStringLiteral("active_ids"), QJsonArray{double(recordId)}},
        {QStringLiteral("active_model"), model},
    });
}

QJsonObject OdooCompoundContext::toJson() const
{
    return QJsonObject{
        {QStringLiteral("__eval_context"), QJsonValue::Null},
        {QStringLiteral("__ref"), QStringLiteral("compound_context")},
        {QStringLiteral("__contexts"), m_contexts},
    };
}

bool OdooCompoundContext::isCompound(const QJsonValue& value)
{
    return value.isObject() && value.toObject().value(QLatin1String("__ref")) == QLatin1String("compound_context");
}

namespace {
void mergeInto(QJsonObject& target, const QJsonObject& source)
{
    for (auto it = source.begin(); it != source.end(); ++it)
        target.insert(it.key(), it.value());
}
} // namespace

QJsonObject OdooCompoundContext::evaluate(const QJsonValue& value, const QJsonObject& base)
{
    // Works on a copy, so base stays unchanged. Base {a: 0} with contexts {a: 1} and {a: 2} gives
    // {a: 2}.
    QJsonObject out = base;
    if (!isCompound(value)) {
        if (value.isObject())
            mergeInto(out, value.toObject());
        return out;
    }
    const QJsonObject compound = value.toObject();
    for (const QJsonValue& part : compound.value(QLatin1String("__contexts")).toArray()) {
        // A nested compound is flattened over an empty base, so it contributes only its own keys
        // and cannot bring back base values that an earlier part replaced.
        if (isCompound(part))
            mergeInto(out, evaluate(part, QJsonObject()));
        else if (part.isObject())
            mergeInto(out, part.toObject());
    }
    return out;
}
