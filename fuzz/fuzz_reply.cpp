// The transport's reading of a reply body and of the error in it. The first
// byte chooses the server version's rule for a reply without "result"; the
// rest is the body.
#include "odoo/services/OdooReply.h"
#include "platform/JsonValue.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const bool v80 = data[0] & 1;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const OdooReply::Read read = OdooReply::read(body, v80);
    switch (read.kind) {
    case OdooReply::Read::Kind::Envelope: {
        // A reply has one of its members; 8.0's missing result reads as null.
        const bool hasResult = read.envelope.contains(QLatin1String("result"));
        if (!hasResult && !read.envelope.contains(QLatin1String("error")))
            __builtin_trap();
        OdooReply::faultText(read.envelope);
        const QJsonValue result = read.envelope.value(QLatin1String("result"));
        jsonv::toText(result);
        jsonv::toNumber(jsonv::get(result, QStringLiteral("result")));
        jsonv::truthy(jsonv::get(result, QStringLiteral("session_id")));
        break;
    }
    case OdooReply::Read::Kind::NotJson:
    case OdooReply::Read::Kind::Invalid:
        if (!read.envelope.isEmpty() || read.detail.isEmpty())
            __builtin_trap();
        break;
    }
    // The sentence for a failure never is empty.
    const auto error = QNetworkReply::NetworkError(data[0] % 512);
    const int status = size > 2 ? (data[1] << 8 | data[2]) % 1000 : 0;
    if (OdooReply::transportFailure(error, status, QString::fromUtf8(body.left(64))).isEmpty() &&
        (error != QNetworkReply::NoError || status != 200))
        __builtin_trap();
    return 0;
}
