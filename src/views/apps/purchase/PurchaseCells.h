#pragma once

#include "DisplayText.h"
#include "components/DataGrid.h"
#include "components/NumberFormatter.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QHeaderView>
#include <QJsonValue>
#include <QString>
#include <cmath>

// Cell texts of the purchase screens' grids.
namespace purchasecells {

inline QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// The name of a many2one [id, name] pair; "" for an empty value.
inline QString pairName(const QJsonValue& value)
{
    if (!value.isArray())
        return QString();
    return displayText(jsonv::at(value, 1));
}

// The id of a many2one pair (or a bare id); 0 for an empty value.
inline qint64 pairId(const QJsonValue& value)
{
    const QJsonValue id = value.isArray() ? jsonv::at(value, 0) : value;
    if (!id.isDouble())
        return 0;
    const double number = id.toDouble();
    return (std::isfinite(number) && number > 0) ? qint64(number) : 0;
}

// A number through the formatter; "" for an empty value, 0 and what is no
// number.
inline QString numberText(const NumberFormatter& nf, const QJsonValue& value)
{
    if (!value.isDouble())
        return QString();
    const double number = value.toDouble();
    if (number == 0 || !std::isfinite(number))
        return QString();
    return nf.format(number);
}

// The look the purchase screens give their grids: columns of equal width,
// tall rows without grid lines, alternating row colours.
inline void styleGrid(DataGrid* grid)
{
    grid->setColumnFit(DataGrid::ColumnFit::EqualWidths);
    grid->setShowGrid(false);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(platform::dpi(platform::sizes::kTouchTarget));
    grid->horizontalHeader()->setSectionsClickable(false);
}

} // namespace purchasecells
