#pragma once

#include "itemrenderers/IconItemRenderer.h"

// A row of an attachment list: the attachment's name over its type
// ("binary" or "url").
class AttachmentItemRenderer : public IconItemRenderer
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::AttachmentItemRenderer";
    explicit AttachmentItemRenderer(QWidget* parent = nullptr);

protected:
    QString labelFor(const QJsonValue& item) const override;
    QString messageFor(const QJsonValue& item) const override;
};
