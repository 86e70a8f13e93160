/*
 * Keeps one table that answers two questions: which field widgets exist, and which of them edits a
 * given field type. Registration and lookup both walk the same rows, so a name returned by the
 * lookup is also one that gets registered.
 */
#include "components/FieldWidgetClasses.h"

#include "components/MobileDateInput.h"
#include "components/MobileImageInput.h"
#include "components/MobileM2OInput.h"
#include "components/MobileNumberInput.h"
#include "components/MobileO2MInput.h"
#include "components/MobileSelectionInput.h"
#include "components/MobileSimpleM2OInput.h"
#include "components/MobileSwitchHTTPInput.h"
#include "components/MobileSwitchInput.h"
#include "components/MobileTextInput.h"
#include "components/callouts/MobileNumberInputCallout.h" // complete for MobileNumberInput.h

using platform::factoryOf;

const QList<FieldWidgetRow>& fieldWidgetRows()
{
    // Built on the first call and shared afterwards. A field type should stand in one row only,
    // since the lookup stops at the first match.
    static const QList<FieldWidgetRow> rows{
        {MobileTextInput::className, factoryOf<MobileTextInput>(), {QStringLiteral("char")}},
        {MobileNumberInput::className, factoryOf<MobileNumberInput>(), {QStringLiteral("float")}},
        {MobileSwitchInput::className, factoryOf<MobileSwitchInput>(), {QStringLiteral("boolean")}},
        {MobileDateInput::className, factoryOf<MobileDateInput>(), {QStringLiteral("date"), QStringLiteral("datetime")}},
        {MobileO2MInput::className, factoryOf<MobileO2MInput>(), {QStringLiteral("one2many"), QStringLiteral("many2many")}},
        {MobileM2OInput::className, factoryOf<MobileM2OInput>(), {QStringLiteral("many2one")}},
        {MobileSelectionInput::className, factoryOf<MobileSelectionInput>(), {QStringLiteral("selection")}},
        {MobileImageInput::className, factoryOf<MobileImageInput>(), {QStringLiteral("binary")}},
        {MobileSimpleM2OInput::className, factoryOf<MobileSimpleM2OInput>(), {}},
        {MobileSwitchHTTPInput::className, factoryOf<MobileSwitchHTTPInput>(), {}},
    };
    return rows;
}

void registerFieldWidgetClasses()
{
    // Rows without field types are registered too, so they can be made by name.
    for (const FieldWidgetRow& row : fieldWidgetRows())
        platform::ClassRegistry::instance().registerClass(QString::fromLatin1(row.className), row.factory);
}

QString fieldWidgetClassFor(const QString& fieldType)
{
    // The match is exact and case-sensitive: "datetime" finds the second type of the
    // MobileDateInput row, "Date" finds nothing.
    for (const FieldWidgetRow& row : fieldWidgetRows()) {
        if (row.fieldTypes.contains(fieldType))
            return QString::fromLatin1(row.className);
    }
    // An empty or unlisted type, such as "text", ends here.
    return QString::fromLatin1(MobileTextInput::className);
}
