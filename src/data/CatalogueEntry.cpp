/*
 * Reads the list-valued fields of a catalogue entry out of its JSON record.
 */
#include "data/CatalogueEntry.h"

#include <QJsonArray>

// An absent field and one that is not an array both give an empty list; has() tells whether the
// field exists.
QStringList CatalogueEntry::list(const QString& field) const
{
    QStringList out;
    const QJsonValue v = m_fields.value(field);
    if (v.isArray()) {
        // An item that is not a string becomes "", so the positions of the others hold.
        for (const QJsonValue& item : v.toArray())
            out << item.toString();
    }
    return out;
}
