/*
 * Arranges three groups in one row, where the outer two keep their width and the title group takes
 * what is left. The title group holds a permanent label, which setContent hides while a screen
 * brings title widgets of its own. setContent only adds widgets, so those of the screen before
 * must have been taken back by their owner before the next call.
 */
#include "platform/ActionBar.h"

#include "platform/Accessibility.h"
#include "platform/ElidedLabel.h"
#include "platform/PlainText.h"
#include "platform/Units.h"

#include <QHBoxLayout>
#include <QLabel>

namespace platform {
namespace {
QHBoxLayout* rowLayout(QWidget* group)
{
    // Passing the group to the constructor also installs the layout on it, so widgets added later
    // become children of the group.
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
} // namespace

// Members are initialised in the order the class declares them: the groups come before the layouts
// and the label, so each group exists when it is handed on.
ActionBar::ActionBar(QWidget* parent)
    : SkinnableWidget(parent)
    , m_navigationGroup(new QWidget(this))
    , m_titleGroup(new QWidget(this))
    , m_actionGroup(new QWidget(this))
    , m_navigationLayout(rowLayout(m_navigationGroup))
    , m_titleLayout(rowLayout(m_titleGroup))
    , m_actionLayout(rowLayout(m_actionGroup))
    , m_titleDisplay(new ElidedLabel(m_titleGroup))
{
    m_navigationGroup->setObjectName(QStringLiteral("navigationGroup"));
    m_titleGroup->setObjectName(QStringLiteral("titleGroup"));
    m_actionGroup->setObjectName(QStringLiteral("actionGroup"));
    m_titleDisplay->setObjectName(QStringLiteral("titleDisplay"));
    plainText(m_titleDisplay);
    m_titleDisplay->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    m_titleDisplay->setContentsMargins(dpi(8), 0, dpi(8), 0);
    // The buttons keep their size; the title gives way.
    m_navigationGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_actionGroup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_titleLayout->addWidget(m_titleDisplay, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_navigationGroup);
    layout->addWidget(m_titleGroup, 1);
    layout->addWidget(m_actionGroup);

    setMinimumHeight(dpi(48));
    // The fixed vertical policy keeps a surrounding layout from stretching the bar beyond its
    // hint, while the minimum above holds it at 48 units even when empty.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::ToolBar);
}

ActionBar::~ActionBar() = default;

QWidget* ActionBar::navigationGroup() const
{
    return m_navigationGroup;
}

QWidget* ActionBar::titleGroup() const
{
    return m_titleGroup;
}

QWidget* ActionBar::actionGroup() const
{
    return m_actionGroup;
}

QLabel* ActionBar::titleDisplay() const
{
    return m_titleDisplay;
}

QString ActionBar::title() const
{
    return m_titleDisplay->text();
}

void ActionBar::setTitle(const QString& title)
{
    m_titleDisplay->setText(title);
}

void ActionBar::setContent(const QList<QWidget*>& navigation, const QList<QWidget*>& titleContent,
                           const QList<QWidget*>& action)
{
    auto fill = [](QWidget* group, QHBoxLayout* layout, const QList<QWidget*>& widgets) {
        for (QWidget* w : widgets) {
            if (!w)
                continue;
            w->setParent(group);
            layout->addWidget(w);
            // setParent() hides a widget even if it was visible before, so it has to be shown
            // again.
            w->show();
        }
    };
    fill(m_navigationGroup, m_navigationLayout, navigation);
    // The label is hidden, not removed, so it keeps its place and its text for the next screen
    // without title content.
    m_titleDisplay->setVisible(titleContent.isEmpty());
    fill(m_titleGroup, m_titleLayout, titleContent);
    fill(m_actionGroup, m_actionLayout, action);
}

} // namespace platform
