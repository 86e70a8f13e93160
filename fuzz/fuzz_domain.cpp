// The client-side domain evaluator and the modifiers computed from a view
// node's attributes. The input is a domain (a Python literal, as in attrs),
// then a NUL, then a record as JSON; the pieces also serve as attributes and
// as a LIKE pattern.
#include "PyLiteral.h"
#include "odoo/models/OdooDomain.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype cut = input.indexOf('\0');
    const QString domainText = QString::fromUtf8(cut < 0 ? input : input.left(cut));
    const QByteArray recordText = cut < 0 ? QByteArray() : input.mid(cut + 1);

    QJsonObject record = QJsonDocument::fromJson(recordText).object();
    const QJsonValue domain = PyLiteral::parse(domainText);
    if (domain.isArray()) {
        OdooDomain::evaluate(domain.toArray(), record);
        for (const QJsonValue& entry : domain.toArray()) {
            if (entry.isArray())
                OdooDomain::evaluateTerm(entry.toArray(), record);
        }
    }
    OdooDomain::evaluateModifier(domain, record);

    // The same texts as a node's attributes.
    const QString other = QString::fromUtf8(recordText);
    const QJsonObject attrs{{QStringLiteral("attrs"), domainText},
                            {QStringLiteral("states"), other},
                            {QStringLiteral("invisible"), other},
                            {QStringLiteral("readonly"), domainText}};
    const QJsonObject modifiers = OdooDomain::modifiersOf(attrs);
    for (auto it = modifiers.begin(); it != modifiers.end(); ++it)
        OdooDomain::evaluateModifier(it.value(), record);
    OdooDomain::modifiersOf(QJsonObject{{QStringLiteral("modifiers"), domainText}});

    OdooDomain::likeMatch(other, domainText, Qt::CaseInsensitive);
    OdooDomain::likeMatch(domainText, other, Qt::CaseSensitive);
    return 0;
}
