/*
 * Tries the cases in order; a formatter gets 0 before the falsy test can turn it into nothing.
 */
#include "DisplayText.h"

#include "platform/JsonValue.h"

QString displayText(const QJsonValue& value, const NumberText& number)
{
    if (value.isDouble() && number)
        return number(value.toDouble());
    if (!jsonv::truthy(value))
        return QString();
    if (jsonv::isM2OPair(value))
        return jsonv::m2oName(value);
    return jsonv::toText(value);
}
