#pragma once

#include "itemrenderers/IconItemRenderer.h"

// A row of the task-app launcher (its category rows and its app rows): the
// row's label, its description under it and its 32 by 32 tile icon, all
// three from CustomAppsView::getLabel, getMessage and getIcon of the row's
// record. A row whose icon names no class shows no icon.
class CustomAppItemRenderer : public IconItemRenderer
{
    Q_OBJECT
    Q_PROPERTY(bool hasIcon READ hasIcon NOTIFY textsChanged)

public:
    static constexpr int kIconSize = 32;

    explicit CustomAppItemRenderer(QWidget* parent = nullptr);

    // Whether the row shows an icon now.
    bool hasIcon() const { return m_hasIcon; }

    void updateTexts() override;

    // The icon named by the row's record as a picture of size units square;
    // null when the name resolves to no widget class.
    static QPixmap iconPixmap(const QJsonValue& row, int units = kIconSize);

protected:
    QString labelFor(const QJsonValue& item) const override;
    QString messageFor(const QJsonValue& item) const override;

private:
    QString m_iconName;
    bool m_hasIcon = false;
};
