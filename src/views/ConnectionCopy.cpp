/*
 * Copies connection records through Qt's property system, so a new writable property is carried
 * over without a change here.
 */
#include "views/ConnectionCopy.h"

#include "odoo/OdooConnection.h"

#include <QMetaProperty>

void assignConnection(OdooConnection& to, const OdooConnection& from)
{
    const QMetaObject* type = &OdooConnection::staticMetaObject;
    // Starting at propertyOffset() leaves out inherited properties such as QObject's objectName.
    for (int i = type->propertyOffset(); i < type->propertyCount(); ++i) {
        const QMetaProperty field = type->property(i);
        if (field.isWritable())
            field.write(&to, field.read(&from));
    }
}

OdooConnection* copyConnection(const OdooConnection& record, QObject* parent)
{
    auto* copy = new OdooConnection(parent);
    assignConnection(*copy, record);
    return copy;
}
