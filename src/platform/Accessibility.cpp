/*
 * Keeps the role as a dynamic property on the widget; one factory, installed on first use, reads
 * it back when Qt asks for an interface. Objects without the property get null, which lets Qt try
 * its other factories. The interface looks click() up by name in the meta-object, so a control
 * needs no common base class to be pressed, but its click() must be a slot, a signal or invokable.
 */
#include "platform/Accessibility.h"

#include <QAccessibleWidget>
#include <QMetaMethod>
#include <QWidget>

namespace platform {
namespace {

constexpr const char* kRoleProperty = "_platform_accessibleRole";

bool hasClick(QObject* object)
{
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
            // A disabled widget swallows the press: it neither clicks nor passes the action to the
            // base class.
            if (widget()->isEnabled())
                QMetaObject::invokeMethod(widget(), "click");
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (hasClick(widget()))
            s.focusable = true;
        return s;
    }
};

QAccessibleInterface* roledWidgetFactory(const QString&, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    const QVariant role = object->property(kRoleProperty);
    if (!role.isValid())
        return nullptr;
    // The role is read once, here, so it has to be set before the widget's interface is first
    // asked for.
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
