/*
 * Fills a launcher row from its record, leaving the choice of label, message and icon to
 * CustomAppsView. The icon widget is never shown: it is painted into a pixmap and then discarded.
 */
#include "itemrenderers/CustomAppItemRenderer.h"

#include "platform/JsonValue.h"
#include "platform/Units.h"
#include "views/CustomAppsView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <memory>

CustomAppItemRenderer::CustomAppItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
{
    setLabelFontSize(18);
    setMessageFontSize(14);
    setMessageColor(QColor(0x8f, 0x8f, 0x8f));
}

QString CustomAppItemRenderer::labelFor(const QJsonValue& item) const
{
    return CustomAppsView::getLabel(item);
}

QString CustomAppItemRenderer::messageFor(const QJsonValue& item) const
{
    return CustomAppsView::getMessage(item);
}

void CustomAppItemRenderer::updateTexts()
{
    const QString name = jsonv::toText(jsonv::get(data(), QStringLiteral("icon")));
    // The icon is rebuilt when its name changes, or when a named icon gave no picture last time,
    // so a failed lookup is tried again on each update.
    if (name != m_iconName || (!m_hasIcon && !name.isEmpty())) {
        m_iconName = name;
        const QPixmap pixmap = iconPixmap(data());
        m_hasIcon = !pixmap.isNull();
        setIcon(pixmap, QSize(kIconSize, kIconSize));
    }
    IconItemRenderer::updateTexts();
}

QPixmap CustomAppItemRenderer::iconPixmap(const QJsonValue& row, int units)
{
    // The widget is owned here and deleted on return; only its picture survives.
    std::unique_ptr<QWidget> icon(CustomAppsView::getIcon(row));
    if (!icon)
        return {};
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The side is in device pixels: if dp(32) is 32 and the ratio is 2, it is 64.
    const int side = qMax(1, qRound(platform::dp(units) * ratio));
    if (auto* svg = qobject_cast<QSvgWidget*>(icon.get())) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        svg->renderer()->setAspectRatioMode(Qt::KeepAspectRatio);
        svg->renderer()->render(&painter, QRectF(0, 0, side, side));
        painter.end();
        // Tagging the ratio after painting makes those 64 pixels count as 32 logical ones, which
        // keeps the icon sharp.
        pixmap.setDevicePixelRatio(ratio);
        return pixmap;
    }
    icon->resize(side, side);
    return icon->grab();
}
