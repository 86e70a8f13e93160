/*
 * Shows a bold title above a scrolling column of items and ties the panel's minimum width to a
 * container picked by its owner. Items go into one group widget inside the scroller, which asks
 * for the group's full height, so scrolling starts only when the panel gets less room. The
 * container is watched through an event filter: when it is resized or shown, the minimum is
 * computed again, limited to the room inside its margins.
 */
#include "components/OdooPagePanel.h"

#include "platform/Units.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// A scroller as tall as its content: it only scrolls when its owner gives
// it less room than that.
class PageScroller : public QScrollArea
{
public:
    explicit PageScroller(QWidget* parent)
        : QScrollArea(parent)
    {
        // The content takes the width of the viewport instead of keeping its own, which is needed
        // because the horizontal bar is switched off.
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    QSize sizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const QMargins m = contentsMargins();
        return content->sizeHint() + QSize(m.left() + m.right(), m.top() + m.bottom());
    }

    QSize minimumSizeHint() const override
    {
        const QWidget* content = widget();
        if (!content)
            return QScrollArea::minimumSizeHint();
        // The width may not fall below what the content needs, since no horizontal bar could reach
        // the rest. The height may shrink to 0, because the vertical bar takes over.
        return QSize(content->minimumSizeHint().width(), 0);
    }

    bool event(QEvent* e) override
    {
        // The content grew or shrank: the owner lays the scroller out anew.
        if (e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::event(e);
    }

    bool eventFilter(QObject* watched, QEvent* e) override
    {
        // QScrollArea installs itself as an event filter on its widget, so layout requests of the
        // content arrive here. Without this the size hint would change unnoticed by the outer
        // layout.
        if (watched == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, e);
    }
};

} // namespace

OdooPagePanel::OdooPagePanel(QWidget* parent)
    : QFrame(parent)
    , m_title(new QLabel(this))
    , m_scroller(new PageScroller(this))
    , m_group(new QWidget)
    , m_groupLayout(new QVBoxLayout(m_group))
{
    setObjectName(QStringLiteral("pagePanel"));
    setFrameShape(QFrame::StyledPanel);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    m_title->setObjectName(QStringLiteral("titleLabel"));
    QFont f = m_title->font();
    f.setBold(true);
    m_title->setFont(f);
    // Keeps a title that contains markup characters from being read as rich text.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setContentsMargins(platform::dpi(10), platform::dpi(6), platform::dpi(10), platform::dpi(6));

    m_group->setObjectName(QStringLiteral("group"));
    m_groupLayout->setContentsMargins(0, 0, 0, 0);
    m_groupLayout->setSpacing(0);
    m_groupLayout->setAlignment(Qt::AlignTop);
    // The group was created without a parent; the scroller takes ownership of it here. Its layout
    // is already in place, as QScrollArea expects.
    m_scroller->setWidget(m_group);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_title);
    // The stretch gives all spare height to the scroller, so the title keeps its own.
    column->addWidget(m_scroller, 1);
}

OdooPagePanel::~OdooPagePanel() = default;

QString OdooPagePanel::title() const
{
    return m_title->text();
}

void OdooPagePanel::setTitle(const QString& title)
{
    m_title->setText(title);
    setAccessibleName(title);
}

void OdooPagePanel::addItem(QWidget* item)
{
    if (!item)
        return;
    // Expanding and MinimumExpanding carry this flag and fill the column's width; a Fixed or
    // Preferred item keeps its hinted width and is centred.
    const bool expands = item->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    m_groupLayout->addWidget(item, 0, expands ? Qt::Alignment() : Qt::AlignHCenter);
}

void OdooPagePanel::followWidthOf(QWidget* container)
{
    if (m_followed == container)
        return;
    // The old container is released first, or its events would go on reaching this filter.
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = container;
    if (container)
        container->installEventFilter(this);
    // After a null container the minimum keeps its last value, because the update returns early.
    updateMinimumWidth();
}

bool OdooPagePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_followed && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        updateMinimumWidth();
    // The event is only observed and passed on, so the container still handles its own resize.
    return QFrame::eventFilter(watched, event);
}

void OdooPagePanel::updateMinimumWidth()
{
    // Only a container that has been given a size has a width worth
    // following (a widget that never had one claims 640).
    if (!m_followed
        || !(m_followed->testAttribute(Qt::WA_Resized) || m_followed->testAttribute(Qt::WA_WState_Visible)))
        return;
    // Never wider than the room the container's own margins leave, so that
    // the minimum never widens the container it follows.
    int room = m_followed->contentsRect().width();
    // contentsRect leaves out the margins of the widget but not those of its layout, so these are
    // taken off separately.
    if (const QLayout* layout = m_followed->layout()) {
        const QMargins m = layout->contentsMargins();
        room -= m.left() + m.right();
    }
    // If dpi(20) is 20, a frameless container 400 wide with layout margins of 15 on each side
    // gives min(380, 370) = 370. A container narrower than its margins gives 0 instead of a
    // negative width.
    setMinimumWidth(qMax(0, qMin(m_followed->width() - platform::dpi(20), room)));
}
