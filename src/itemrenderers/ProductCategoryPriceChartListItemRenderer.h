#pragma once

#include "components/NumberFormatter.h"
#include "itemrenderers/IconItemRenderer.h"

// A ranking row by product category: the row's `price_total` as its label,
// formatted with the locale's default settings, and the display name of its
// `categ_id` pair as its message ("" when the row has no such pair).
class ProductCategoryPriceChartListItemRenderer : public IconItemRenderer
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::ProductCategoryPriceChartListItemRenderer";

    explicit ProductCategoryPriceChartListItemRenderer(QWidget* parent = nullptr);

protected:
    QString labelFor(const QJsonValue& item) const override;
    QString messageFor(const QJsonValue& item) const override;

private:
    NumberFormatter m_formatter;
};
