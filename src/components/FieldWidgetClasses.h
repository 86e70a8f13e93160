#pragma once

#include "platform/ClassRegistry.h"

#include <QList>
#include <QString>
#include <QStringList>

// The field widgets of the form builder, one row per class: the registry
// name, the factory and the field types the builder makes it for (none: it
// is made only by name). A new widget type is a new class and a row here.
struct FieldWidgetRow
{
    const char* className;
    platform::ClassRegistry::Factory factory;
    QStringList fieldTypes;
};

const QList<FieldWidgetRow>& fieldWidgetRows();

// Registers every row's class.
void registerFieldWidgetClasses();

// The registry name of the widget for a field type: the row that lists the
// type, the text input for a type no row lists.
QString fieldWidgetClassFor(const QString& fieldType);
