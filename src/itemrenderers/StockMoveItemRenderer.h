#pragma once

#include "components/DateTimeFormatter.h"
#include "components/NumberFormatter.h"
#include "itemrenderers/IconItemRenderer.h"

// A row of the stock level chart's move list, computed from the row's
// stock move (a record of "stock.move", tagged by the stock fold):
// - label: the quantity with no decimals, two tabs, then the partner's
//   display name when the move has a partner;
// - message: the done date and the date ("dd MMM yyyy" in the user's
//   zone; "" for a move not done yet) and the picking's name when it has
//   one, joined by single blanks;
// - icon (24 by 24): the red arrow download164_red for a move tagged
//   `type` "in", the green upload119_green for any other.
class StockMoveItemRenderer : public IconItemRenderer
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::StockMoveItemRenderer";
    static constexpr int kIconSize = 24;

    explicit StockMoveItemRenderer(QWidget* parent = nullptr);

    QString getLabel(const QJsonValue& move) const;
    QString getMessage(const QJsonValue& move) const;
    // The icon's qualified class name.
    static QString getIcon(const QJsonValue& move);

    void updateTexts() override;

protected:
    QString labelFor(const QJsonValue& item) const override { return getLabel(item); }
    QString messageFor(const QJsonValue& item) const override { return getMessage(item); }

private:
    NumberFormatter m_numberFormat;
    DateTimeFormatter m_dateFormat;
};
