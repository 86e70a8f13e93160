/*
 * Shows a ranking record as a row by overriding the two text hooks that the base class calls from
 * updateTexts; the title comes from the record and not from the owning list.
 */
#include "itemrenderers/ProductCategoryPriceChartListItemRenderer.h"

#include "platform/JsonValue.h"

ProductCategoryPriceChartListItemRenderer::ProductCategoryPriceChartListItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString ProductCategoryPriceChartListItemRenderer::labelFor(const QJsonValue& item) const
{
    return m_formatter.format(jsonv::toNumber(jsonv::get(item, QStringLiteral("price_total"))));
}

QString ProductCategoryPriceChartListItemRenderer::messageFor(const QJsonValue& item) const
{
    return jsonv::m2oName(jsonv::get(item, QStringLiteral("categ_id")));
}
