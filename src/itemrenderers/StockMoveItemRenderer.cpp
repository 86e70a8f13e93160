#include "itemrenderers/StockMoveItemRenderer.h"

#include "TimeUtils.h"
#include "icons/download164_red.h"
#include "icons/upload119_green.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "platform/JsonValue.h"

#include <QStringList>

StockMoveItemRenderer::StockMoveItemRenderer(QWidget* parent) : IconItemRenderer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_numberFormat.setFractionalDigits(0);
    m_dateFormat.setDateTimePattern(QStringLiteral("dd MMM yyyy"));
}

QString StockMoveItemRenderer::getLabel(const QJsonValue& move) const
{
    QString label = m_numberFormat.format(jsonv::toNumber(jsonv::get(move, QStringLiteral("product_qty"))));
    // The tabs are added even without a partner: a quantity of 12 gives "12\t\t", or "12\t\tNorth
    // Depot" with one.
    label += QStringLiteral("\t\t");
    const QJsonValue partner = jsonv::get(move, QStringLiteral("partner_id"));
    if (jsonv::isM2OPair(partner))
        label += jsonv::m2oName(partner);
    return label;
}

QString StockMoveItemRenderer::getMessage(const QJsonValue& move) const
{
    // A move's date is its planned date until it is done, then the moment it
    // was done.
    QStringList parts;
    const QJsonValue date = jsonv::get(move, QStringLiteral("date"));
    if (date.isString())
        parts << m_dateFormat.format(TimeUtils::parseDate(date.toString()));
    const QJsonValue picking = jsonv::get(move, QStringLiteral("picking_id"));
    if (jsonv::isM2OPair(picking))
        parts << jsonv::m2oName(picking);
    return parts.join(QLatin1Char(' '));
}

QString StockMoveItemRenderer::getIcon(const QJsonValue& move)
{
    // The match is exact, so a move with no type gets the green icon too.
    if (jsonv::get(move, QStringLiteral("type")) == QJsonValue(QStringLiteral("in")))
        return QString::fromLatin1(icons::download164_red::className);
    return QString::fromLatin1(icons::upload119_green::className);
}

void StockMoveItemRenderer::updateTexts()
{
    setIcon(MenuCategoryItemRenderer::iconPixmap(getIcon(data()), kIconSize), QSize(kIconSize, kIconSize));
    IconItemRenderer::updateTexts();
}
