#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

// One chart or task app of a catalogue: a plain record keyed by field name.
// A field an entry does not carry is absent, not empty; has() tells them apart.
class CatalogueEntry
{
public:
    CatalogueEntry() = default;
    explicit CatalogueEntry(const QJsonObject& fields)
        : m_fields(fields)
    {
    }

    bool has(const QString& field) const { return m_fields.contains(field); }
    QString text(const QString& field) const { return m_fields.value(field).toString(); }
    QStringList list(const QString& field) const;

    QString category() const { return text(QStringLiteral("category")); }
    QString object() const { return text(QStringLiteral("object")); }
    // Qualified class name of the screen the entry opens.
    QString name() const { return text(QStringLiteral("name")); }
    QString label() const { return text(QStringLiteral("label")); }
    QString label_id() const { return text(QStringLiteral("label_id")); }
    QString description() const { return text(QStringLiteral("description")); }
    QString description_id() const { return text(QStringLiteral("description_id")); }
    // Qualified class name of the entry's icon.
    QString icon() const { return text(QStringLiteral("icon")); }
    QStringList p_in() const { return list(QStringLiteral("p_in")); }
    QStringList p_out() const { return list(QStringLiteral("p_out")); }

    const QJsonObject& fields() const { return m_fields; }
    bool isNull() const { return m_fields.isEmpty(); }

    bool operator==(const CatalogueEntry& other) const { return m_fields == other.m_fields; }

private:
    QJsonObject m_fields;
};

Q_DECLARE_METATYPE(CatalogueEntry)
