#pragma once

#include "itemrenderers/IconItemRenderer.h"

#include <QPixmap>
#include <QString>

// A row of a catalogue menu (the chart menu, the task-app launcher): a
// label, a message line under it and a 32 by 32 icon, all three taken from
// the row's record, a catalogue entry or a category row as a JSON object:
// - label: the bundle's text of `label_id` when the row has that field and
//   the bundle has a non-empty text for it, else `label`;
// - message: the same with `description_id` and `description`;
// - icon: the class named by `icon` (a qualified class name such as
//   "co.velmarik.icons.light.business146"), made through the class registry
//   and drawn at 32 by 32; no icon when the field is missing or empty or the
//   name resolves to no widget class.
class MenuCategoryItemRenderer : public IconItemRenderer
{
    Q_OBJECT

public:
    static constexpr const char* className = "co.velmarik.itemrenderers::MenuCategoryItemRenderer";
    static constexpr int kIconSize = 32;

    explicit MenuCategoryItemRenderer(QWidget* parent = nullptr);

    static QString getLabel(const QJsonValue& row);
    static QString getMessage(const QJsonValue& row);
    // The row's icon as a picture of size units square (design units); null
    // for none.
    static QPixmap getIcon(const QJsonValue& row, int size = kIconSize);

    // The picture of the icon class of that qualified name drawn at size
    // units square; null when the name is empty or no widget class has it.
    static QPixmap iconPixmap(const QString& qualifiedName, int size);

    void updateTexts() override;

protected:
    QString labelFor(const QJsonValue& item) const override;
    QString messageFor(const QJsonValue& item) const override;
};
