/*
 * Supplies the two texts of an attachment row to IconItemRenderer: the label from the record's
 * name member and the message from its type, both through memberText, so a missing or false value
 * leaves that text empty.
 */
#include "itemrenderers/AttachmentItemRenderer.h"

#include "platform/JsonValue.h"

namespace {

// A member as text; an absent or empty (false) value gives "".
QString memberText(const QJsonValue& item, const QString& key)
{
    const QJsonValue value = jsonv::get(item, key);
    return jsonv::truthy(value) ? jsonv::toText(value) : QString();
}

} // namespace

AttachmentItemRenderer::AttachmentItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
{
}

QString AttachmentItemRenderer::labelFor(const QJsonValue& item) const
{
    return memberText(item, QStringLiteral("name"));
}

QString AttachmentItemRenderer::messageFor(const QJsonValue& item) const
{
    return memberText(item, QStringLiteral("type"));
}
