/*
 * Shows a home menu entry as its name and a picture decoded from base64 text in the record itself.
 * updateTexts sets the icon before the base class updates the texts.
 */
#include "itemrenderers/HomeMenuIconItemRenderer.h"

#include "platform/JsonValue.h"

#include <QByteArray>

HomeMenuIconItemRenderer::HomeMenuIconItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QPixmap HomeMenuIconItemRenderer::iconOf(const QJsonValue& item)
{
    for (const QString& key : {QStringLiteral("web_icon_hover_data"), QStringLiteral("web_icon_data")}) {
        const QJsonValue value = jsonv::get(item, key);
        // Only a missing member moves on to the next key. A hover icon that is present but false,
        // not a string or undecodable gives a null pixmap, and web_icon_data is not tried.
        if (value.isUndefined())
            continue;
        if (!jsonv::truthy(value) || !value.isString())
            return QPixmap();
        const QByteArray bytes = QByteArray::fromBase64(value.toString().toLatin1());
        QPixmap pixmap;
        if (!pixmap.loadFromData(bytes))
            return QPixmap();
        return pixmap;
    }
    return QPixmap();
}

void HomeMenuIconItemRenderer::updateTexts()
{
    const QPixmap icon = iconOf(data());
    // A null picture goes with an invalid size instead of kIconSize.
    setIcon(icon, icon.isNull() ? QSize() : QSize(kIconSize, kIconSize));
    IconItemRenderer::updateTexts();
}

QString HomeMenuIconItemRenderer::labelFor(const QJsonValue& item) const
{
    const QJsonValue name = jsonv::get(item, QStringLiteral("name"));
    return jsonv::truthy(name) ? jsonv::toText(name) : QString();
}
