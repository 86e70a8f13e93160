/*
 * Fills a row from a JSON record. updateTexts sets the icon and then runs the base class, which
 * fetches the texts through labelFor and messageFor; these forward to static functions that need
 * only the record, not a row. The icon is a widget made by name and rendered once into a pixmap.
 */
#include "itemrenderers/MenuCategoryItemRenderer.h"

#include "platform/ClassRegistry.h"
#include "platform/JsonValue.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QPainter>
#include <QWidget>
#include <memory>

namespace {

// The bundle's text of the row's keyField when it has one, else its
// plainField.
QString textOf(const QJsonValue& row, const QString& keyField, const QString& plainField)
{
    const QJsonValue key = jsonv::get(row, keyField);
    if (!key.isUndefined()) {
        // A key that is present but not a string, such as false, counts as empty and leads to the
        // plain field.
        const QString id = key.isString() ? key.toString() : QString();
        if (!id.isEmpty()) {
            const QString text = platform::resources::getString(id);
            // The bundle answers a key it does not know with the key itself.
            if (!text.isEmpty() && text != id)
                return text;
        }
    }
    const QJsonValue plain = jsonv::get(row, plainField);
    return plain.isString() ? plain.toString() : QString();
}

} // namespace

MenuCategoryItemRenderer::MenuCategoryItemRenderer(QWidget* parent)
    : IconItemRenderer(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString MenuCategoryItemRenderer::getLabel(const QJsonValue& row)
{
    return textOf(row, QStringLiteral("label_id"), QStringLiteral("label"));
}

QString MenuCategoryItemRenderer::getMessage(const QJsonValue& row)
{
    return textOf(row, QStringLiteral("description_id"), QStringLiteral("description"));
}

QPixmap MenuCategoryItemRenderer::getIcon(const QJsonValue& row, int size)
{
    const QJsonValue icon = jsonv::get(row, QStringLiteral("icon"));
    if (!icon.isString() || icon.toString().isEmpty())
        return QPixmap();
    return iconPixmap(icon.toString(), size);
}

QPixmap MenuCategoryItemRenderer::iconPixmap(const QString& qualifiedName, int size)
{
    if (qualifiedName.isEmpty() || size <= 0)
        return QPixmap();
    // The widget is needed only for the drawing; the unique_ptr deletes it on every way out, also
    // when the object made is no widget.
    std::unique_ptr<QObject> made(platform::ClassRegistry::instance().create(qualifiedName));
    auto* widget = qobject_cast<QWidget*>(made.get());
    if (!widget)
        return QPixmap();
    const int pixels = platform::dpi(size);
    widget->resize(pixels, pixels);
    QPixmap pixmap(pixels, pixels);
    // A new pixmap holds undefined pixels, so it is cleared before the drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // DrawChildren without DrawWindowBackground keeps the widget's background out, so the row's
    // colour shows through around the icon.
    widget->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    return pixmap;
}

void MenuCategoryItemRenderer::updateTexts()
{
    // The icon goes in before the base class runs, so the message is wrapped to the width left
    // beside it and textsChanged finds the row complete.
    const QPixmap icon = getIcon(data());
    setIcon(icon, icon.isNull() ? QSize() : QSize(kIconSize, kIconSize));
    IconItemRenderer::updateTexts();
}

QString MenuCategoryItemRenderer::labelFor(const QJsonValue& item) const
{
    return getLabel(item);
}

QString MenuCategoryItemRenderer::messageFor(const QJsonValue& item) const
{
    return getMessage(item);
}
