/*
 * Lets a widget that paints itself show up to assistive tools under a chosen role.
 * setAccessibleRole stores the role in a dynamic property; when Qt asks for the widget's
 * interface, the factory reads that property and builds a RoledWidgetAccessible, which turns the
 * press action into a call of the widget's click(). For widgets without the property the factory
 * returns null, which leaves them to Qt's other factories.
 */
#include "platform/Accessibility.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QMetaMethod>
#include <QWidget>

namespace platform {
namespace {

constexpr const char* kRoleProperty = "_platform_accessibleRole";

bool hasClick(QObject* object)
{
    // The lookup goes through the meta-object, so click() must be a slot or Q_INVOKABLE; a plain
    // C++ method of that name is not found.
    return object->metaObject()->indexOfMethod("click()") >= 0;
}

class RoledWidgetAccessible : public QAccessibleWidget
{
public:
    RoledWidgetAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role)
    {
        if (hasClick(widget))
            addControllingSignal(QStringLiteral("clicked()"));
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (hasClick(widget()) && widget()->isEnabled())
            names.prepend(pressAction());
        return names;
    }

    void doAction(const QString& actionName) override
    {
        if (actionName == pressAction() && hasClick(widget())) {
            // A press on a disabled widget ends here without effect, matching actionNames(), which
            // does not offer it then.
            if (widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "click");
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    // A control without a name of its own is named by the text it shows
    // (a tappable label's text), as a standard widget is.
    QString text(QAccessible::Text t) const override
    {
        QString out = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && out.isEmpty()) {
            if (auto* label = qobject_cast<QLabel*>(widget()))
                out = label->text();
            else if (const QVariant shown = widget()->property("text"); shown.metaType().id() == QMetaType::QString)
                out = shown.toString();
        }
        return out;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (hasClick(widget()))
            s.focusable = true;
        // A switch tells whether it is on.
        if (role() == QAccessible::CheckBox) {
            const QVariant on = widget()->property("selected");
            // Only a real bool counts: a widget without a "selected" property gives an invalid
            // variant and is not reported as checkable.
            if (on.metaType().id() == QMetaType::Bool) {
                s.checkable = true;
                s.checked = on.toBool();
            }
        }
        return s;
    }
};

QAccessibleInterface* roledWidgetFactory(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // Asked once per class of the object's hierarchy, most derived first:
    // the first answer holds for every later one.
    if (className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    // Qt keeps the interface it gets for an object, so the role has to be set before the first
    // query to take effect.
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    return new RoledWidgetAccessible(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
}

} // namespace

void setAccessibleRole(QWidget* widget, QAccessible::Role role)
{
    static const bool installed = [] {
        QAccessible::installFactory(roledWidgetFactory);
        return true;
    }();
    Q_UNUSED(installed);
    if (widget)
        widget->setProperty(kRoleProperty, int(role));
}

} // namespace platform
