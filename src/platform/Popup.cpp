/*
 * Shows a widget above a window's content by moving it into that window's PopupLayer, and takes it
 * back to its former parent once it has closed. open() registers with the layer, sizes, shows and,
 * if modal, takes the focus; close() undoes this, but leaves hiding and the way home to
 * finishClosing(), which runs later if animateClose() returns true. The content lives in a body
 * widget that moves between the pop-up's own layout and the skin's contentGroup. m_open turns
 * false before a closing animation starts, so a pop-up can be closed and still visible.
 */
#include "platform/Popup.h"

#include "platform/Accessibility.h"
#include "platform/PopupLayer.h"
#include "platform/Skin.h"
#include "platform/Logging.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace platform {
namespace {

// A scroll area as big as its content wants to be: it only scrolls when the
// pop-up around it is held smaller than that.
class PopupScrollArea : public QScrollArea
{
public:
    explicit PopupScrollArea(QWidget* parent)
        : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("popupScrollArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        viewport()->setAutoFillBackground(false);
        setAutoFillBackground(false);
    }

    void setContent(QWidget* content)
    {
        setWidget(content);
        content->installEventFilter(this);
    }

    // QScrollArea's own hint is capped, which would make long content scroll even with room to
    // spare. With no frame, content wishing for 300x900 gives exactly 300x900.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        QWidget* content = widget();
        if (!content)
            return QSize(frame, frame);
        const QSize size = content->sizeHint().expandedTo(content->minimumSizeHint()).expandedTo(content->minimumSize());
        return size + QSize(frame, frame);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The content's wish changed: so does ours, and the pop-up's.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

QVBoxLayout* bareColumn(QWidget* widget)
{
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

Popup::Popup(QWidget* parent)
    : SkinnableWidget(parent)
    , m_body(new QWidget(this))
    , m_bodyLayout(bareColumn(m_body))
    , m_scroll(new PopupScrollArea(m_body))
    , m_content(new QWidget)
    , m_footer(new QWidget(m_body))
    , m_ownLayout(bareColumn(this))
{
    m_body->setObjectName(QStringLiteral("popupBody"));
    m_content->setObjectName(QStringLiteral("contentArea"));
    m_footer->setObjectName(QStringLiteral("footerArea"));
    m_content->setAutoFillBackground(false);
    static_cast<PopupScrollArea*>(m_scroll)->setContent(m_content);
    m_bodyLayout->addWidget(m_scroll, 1);
    m_bodyLayout->addWidget(m_footer);
    m_footer->hide();
    m_ownLayout->addWidget(m_body);
    setFocusPolicy(Qt::ClickFocus);
    setAccessibleRole(this, QAccessible::Dialog);
    hide();
}

// Focus goes back before hide(), while the pop-up may still hold it and before Qt picks a widget
// itself. closed() is not emitted.
Popup::~Popup()
{
    QObject::disconnect(m_homeWatch);
    if (m_open && m_layer) {
        m_open = false;
        restoreFocus();
        hide();
        m_layer->removePopup(this);
    }
}

void Popup::open(QWidget* owner, bool modal)
{
    if (m_open)
        return;
    PopupLayer* target = PopupLayer::forWidget(owner);
    if (!target) {
        qCWarning(lcUi) << "Popup: no window to open" << metaObject()->className() << "over";
        return;
    }
    // A pop-up reopened during its closing animation is still in the layer, so the home noted
    // earlier is kept.
    if (parentWidget() != target) {
        m_home = parentWidget();
        QObject::disconnect(m_homeWatch);
        if (m_home)
            m_homeWatch = connect(m_home, &QObject::destroyed, this, [this] { homeDestroyed(); });
        setParent(target);
    }
    m_closing = false;
    m_layer = target;
    m_owner = owner;
    m_modal = modal;
    m_open = true;

    QWidget* focus = QApplication::focusWidget();
    m_focusBefore = (focus && focus != this && !isAncestorOf(focus)) ? focus : nullptr;

    target->addPopup(this, modal);
    ensurePolished();
    invalidateSkinState();
    // Placed before show(), and after the style is applied, so that the first frame already has
    // the right size and position.
    placeInLayer();
    show();
    raise();
    target->updateLayer();
    animateOpen();
    if (modal)
        setFocus(Qt::PopupFocusReason);
    Q_EMIT openChanged(true);
    Q_EMIT opened();
}

void Popup::close(bool commit, const QVariant& data)
{
    if (!m_open)
        return;
    // Cleared first, so a nested close() returns at once and currentSkinState() already gives the
    // closed state.
    m_open = false;
    if (m_layer)
        m_layer->removePopup(this);
    invalidateSkinState();
    restoreFocus();
    // Finishing or a handler of openChanged() may delete the pop-up, hence the check before each
    // signal.
    QPointer<Popup> self(this);
    m_closing = animateClose();
    if (!m_closing)
        finishClosing();
    if (!self)
        return;
    Q_EMIT openChanged(false);
    if (self)
        Q_EMIT closed(commit, data);
}

bool Popup::isOpen() const
{
    return m_open;
}

bool Popup::isModalPopup() const
{
    return m_modal;
}

QWidget* Popup::owner() const
{
    return m_owner;
}

Popup::Placement Popup::placement() const
{
    return m_placement;
}

void Popup::setPlacement(Placement placement)
{
    m_placement = placement;
    if (m_open)
        placeInLayer();
}

// In a 400x800 layer a 300x200 pop-up lands at (50, 300). If its minimum size exceeds the layer,
// the negative offset becomes 0 and the top left corner stays in view.
void Popup::center()
{
    const QSize area = layerSize();
    if (area.isEmpty())
        return;
    m_placing = true;
    resize(fittedSize());
    move(qMax(0, (area.width() - width()) / 2), qMax(0, (area.height() - height()) / 2));
    m_placing = false;
}

QSize Popup::layerSize() const
{
    if (m_layer)
        return m_layer->size();
    if (PopupLayer* main = PopupLayer::forWidget(nullptr, false))
        return main->size();
    return {};
}

QWidget* Popup::contentArea() const
{
    return m_content;
}

QScrollArea* Popup::scrollArea() const
{
    return m_scroll;
}

// The footer is hidden and takes no room until the first call, so calling this just to look at it
// changes the layout.
QWidget* Popup::footerArea()
{
    m_footer->show();
    return m_footer;
}

QString Popup::currentSkinState() const
{
    if (m_open)
        return isEnabled() ? QStringLiteral("normal") : QStringLiteral("disabled");
    return isEnabled() ? QStringLiteral("closed") : QStringLiteral("disabledAndClosed");
}

void Popup::attachSkin(Skin* skin)
{
    QWidget* group = skin->part(QStringLiteral("contentGroup"));
    if (!group)
        return;
    m_ownLayout->removeWidget(m_body);
    QLayout* groupLayout = group->layout();
    if (!groupLayout)
        groupLayout = bareColumn(group);
    m_body->setParent(group);
    groupLayout->addWidget(m_body);
    m_body->show();
}

void Popup::detachSkin(Skin*)
{
    if (m_body->parentWidget() == this)
        return;
    // The body has to leave the skin's group before the skin goes, as deleting the group would
    // delete the body and the content with it. setParent() hides it, hence the show() below.
    m_body->setParent(this);
    m_ownLayout->addWidget(m_body);
    m_body->show();
}

void Popup::placeInLayer()
{
    const QSize area = layerSize();
    if (area.isEmpty())
        return;
    if (m_placement == Placement::Center) {
        center();
        return;
    }
    m_placing = true;
    resize(fittedSize());
    // With a 400 wide layer and a 300 wide pop-up, x = 250 becomes 100. The inner qMax keeps the
    // upper bound from falling below 0.
    const int x = qBound(0, this->x(), qMax(0, area.width() - width()));
    const int y = qBound(0, this->y(), qMax(0, area.height() - height()));
    move(x, y);
    m_placing = false;
}

void Popup::pressedOutside()
{
    close(false);
}

void Popup::backKeyPressed()
{
    close(false);
}

void Popup::animateOpen()
{
}

// False lets close() finish at once. After true the pop-up stays visible in the layer until
// finishClosing() is called.
bool Popup::animateClose()
{
    return false;
}

void Popup::finishClosing()
{
    m_closing = false;
    // Opened again while the closing animation ran: it must stay visible.
    if (m_open)
        return;
    hide();
    PopupLayer* from = m_layer;
    returnHome();
    if (from)
        from->updateLayer();
}

// The layer's limit comes last and wins. A wish of 300x900 in a 400x800 layer gives 300x800, and
// the scroll area rather than the footer takes the loss.
QSize Popup::fittedSize() const
{
    QSize size = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
    size = size.boundedTo(maximumSize());
    const QSize area = layerSize();
    if (!area.isEmpty())
        size = size.boundedTo(area);
    return size;
}

PopupLayer* Popup::layer() const
{
    return m_layer;
}

bool Popup::event(QEvent* event)
{
    const bool result = SkinnableWidget::event(event);
    if (event->type() == QEvent::LayoutRequest && m_open && !m_placing)
        placeInLayer();
    return result;
}

void Popup::paintEvent(QPaintEvent*)
{
    if (skin())
        return;
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Popup::closeEvent(QCloseEvent* event)
{
    if (m_open)
        close(false);
    event->accept();
}

bool Popup::focusNextPrevChild(bool next)
{
    if (!m_open || !m_modal)
        return SkinnableWidget::focusNextPrevChild(next);
    // Tab stays inside a modal pop-up.
    QWidget* start = QApplication::focusWidget();
    if (!start || (start != this && !isAncestorOf(start)))
        start = this;
    QWidget* w = start;
    // The focus chain runs through the whole window, so widgets outside are skipped. The walk ends
    // back at start, or at the guard if start is never met again.
    for (int guard = 0; guard < 10000; ++guard) {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == start)
            break;
        if ((w == this || isAncestorOf(w)) && w->isVisible() && w->isEnabled()
            && (w->focusPolicy() & Qt::TabFocus)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    // True even if nothing was found: false would let the focus move on outside.
    return true;
}

void Popup::restoreFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus))
        return;
    if (m_focusBefore && m_focusBefore->isVisible()) {
        m_focusBefore->setFocus(Qt::PopupFocusReason);
        return;
    }
    // In the destructor this pop-up is still listed in the layer, hence the test against itself.
    if (m_layer) {
        if (Popup* below = m_layer->topModalPopup(); below && below != this) {
            below->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    if (focus)
        focus->clearFocus();
}

void Popup::returnHome()
{
    QObject::disconnect(m_homeWatch);
    m_homeWatch = {};
    if (m_home && parentWidget() != m_home)
        setParent(m_home);
    m_home = nullptr;
}

void Popup::homeDestroyed()
{
    // Our owner is going away; so do we, quietly.
    QObject::disconnect(m_homeWatch);
    m_homeWatch = {};
    m_home = nullptr;
    if (m_open) {
        m_open = false;
        hide();
        if (m_layer)
            m_layer->removePopup(this);
    } else {
        hide();
    }
    // Deferred, since this runs inside the home's destroyed() signal. Living in the layer, the
    // pop-up is not deleted along with its home.
    deleteLater();
}

// Only forgets the layer: nothing is hidden or emitted, and a later close() does nothing.
void Popup::layerGone()
{
    m_open = false;
    m_layer = nullptr;
}

} // namespace platform
