#pragma once

#include <QAccessible>

class QWidget;

namespace platform {

// Accessibility of custom-painted controls. Standard widgets get their
// accessible name from their text; a control that paints itself calls
// setAccessibleRole() and sets its accessibleName. Its accessible interface
// then reports that role and, when the widget has an invokable "click()",
// answers the press action by calling it. Without an accessibleName it is
// named by its "text" (a label's text).
void setAccessibleRole(QWidget* widget, QAccessible::Role role);

} // namespace platform
