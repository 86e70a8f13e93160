/*
 * Shows a JSON array as a scrolling column with one row widget per item. New data goes through
 * syncRows(), which reuses rows and adds or deletes only the difference. Taps reach rowTapped(),
 * which selects the row and then reports the change. Scrolling arrives by two routes, scroller
 * events and the scroll bar, and both end in setPosition(), which includes the overshoot of a
 * pull.
 */
#include "components/ItemList.h"

#include "itemrenderers/IconItemRenderer.h"
#include "platform/JsonValue.h"

#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QVBoxLayout>

ItemList::ItemList(QWidget* parent)
    : QScrollArea(parent)
    , m_content(new QWidget)
    , m_rowsLayout(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(0);
    // Keeps a short list at the top; syncRows() inserts rows before this stretch.
    m_rowsLayout->addStretch(1);
    setWidget(m_content);

    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(viewport());
    QScrollerProperties properties = scroller->scrollerProperties();
    // Overshoot also when the rows do not fill the view, so a short list can
    // be pulled too.
    properties.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOn));
    properties.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                               QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemList::scrollBarMoved);
}

ItemList::~ItemList() = default;

// The selection is kept by position, not by item. With index 4 selected, a new array of 3 items
// clears it to -1, while index 1 would stay.
void ItemList::setDataProvider(const QJsonArray& items)
{
    m_items = items;
    if (m_selectedIndex >= count()) {
        m_selectedIndex = -1;
        Q_EMIT selectedIndexChanged();
    }
    syncRows();
    Q_EMIT dataProviderChanged();
}

QJsonValue ItemList::itemAt(int index) const
{
    return jsonv::at(m_items, index);
}

void ItemList::setSelectedIndex(int index)
{
    // An index out of range means no selection.
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows.at(i)->setSelected(i == index);
    Q_EMIT selectedIndexChanged();
}

QJsonValue ItemList::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

// Existing rows came from the previous factory, so they are all deleted and built anew from the
// current items.
void ItemList::setItemRenderer(RendererFactory factory)
{
    m_factory = std::move(factory);
    for (IconItemRenderer* row : std::as_const(m_rows)) {
        m_rowsLayout->removeWidget(row);
        delete row;
    }
    m_rows.clear();
    syncRows();
}

IconItemRenderer* ItemList::rendererAt(int index) const
{
    // Gives null for an index out of range.
    return m_rows.value(index);
}

// The label function takes precedence; otherwise objects give their label field and strings
// themselves. A missing field or another kind of value gives an empty label.
QString ItemList::itemToLabel(const QJsonValue& item) const
{
    if (m_labelFunction)
        return m_labelFunction(item);
    if (item.isObject()) {
        const QJsonValue value = item.toObject().value(m_labelField);
        return value.isUndefined() ? QString() : jsonv::toText(value);
    }
    if (item.isString())
        return item.toString();
    return QString();
}

void ItemList::setLabelFunction(ItemFunction function)
{
    m_labelFunction = std::move(function);
    refreshRows();
}

void ItemList::setLabelField(const QString& field)
{
    m_labelField = field;
    refreshRows();
}

int ItemList::contentHeight() const
{
    const int width = viewport()->width();
    // Rows whose text wraps need the height for the current width, not their preferred one.
    if (m_rowsLayout->hasHeightForWidth())
        return m_rowsLayout->heightForWidth(width);
    return m_rowsLayout->sizeHint().height();
}

int ItemList::visibleHeight() const
{
    return viewport()->height();
}

// change() is sent on every tap of a known row, even one already selected, whereas
// selectedIndexChanged() needs a new index. The selection is set first, so handlers of change()
// read the new one.
void ItemList::rowTapped(IconItemRenderer* row)
{
    const int index = int(m_rows.indexOf(row));
    if (index < 0)
        return;
    setSelectedIndex(index);
    Q_EMIT change();
}

void ItemList::verticalPositionChanged(qreal, qreal) {}

void ItemList::rendererCreated(IconItemRenderer*) {}

void ItemList::refreshRows()
{
    for (IconItemRenderer* row : std::as_const(m_rows))
        row->updateTexts();
}

bool ItemList::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::Scroll)
        return QScrollArea::viewportEvent(event);
    // The scroller moves the scroll bar (which reports nothing while this
    // runs) and the overshoot; the position is both together.
    const auto* scroll = static_cast<QScrollEvent*>(event);
    // The flag holds back scrollBarMoved(), which would otherwise report a position without the
    // overshoot.
    m_inScrollEvent = true;
    const bool handled = QScrollArea::viewportEvent(event);
    m_inScrollEvent = false;
    // A pull of 30 pixels past the top gives 0 + (-30) = -30, so a negative position means the
    // list is pulled down.
    setPosition(scroll->contentPos().y() + scroll->overshootDistance().y());
    return handled;
}

// Rows are removed from or added at the end until the counts match, then every row is filled
// again, since a reused row may now stand for a different item.
void ItemList::syncRows()
{
    while (m_rows.size() > m_items.size()) {
        IconItemRenderer* row = m_rows.takeLast();
        m_rowsLayout->removeWidget(row);
        delete row;
    }
    while (m_rows.size() < m_items.size()) {
        IconItemRenderer* row = m_factory ? m_factory(m_content) : new IconItemRenderer(m_content);
        // A factory that returns null still yields a row, which keeps the loop finite and rows
        // matched to items.
        if (!row)
            row = new IconItemRenderer(m_content);
        row->setParent(m_content);
        row->setOwnerList(this);
        m_rowsLayout->insertWidget(int(m_rows.size()), row);
        m_rows.append(row);
        rendererCreated(row);
        // Needed because a widget added to a parent that is already visible stays hidden until
        // shown.
        row->show();
    }
    for (int i = 0; i < m_rows.size(); ++i) {
        IconItemRenderer* row = m_rows.at(i);
        // Index and selection are set before the data, so both are current when the row receives
        // its item.
        row->setItemIndex(i);
        row->setSelected(i == m_selectedIndex);
        row->setData(m_items.at(i));
    }
}

// The new position is stored before the call, which runs only on a real change.
void ItemList::setPosition(qreal position)
{
    const qreal previous = m_position;
    m_position = position;
    if (position != previous)
        verticalPositionChanged(position, previous);
}

// Covers moves made outside the scroller, such as the mouse wheel, where there is no overshoot to
// add.
void ItemList::scrollBarMoved(int value)
{
    if (!m_inScrollEvent)
        setPosition(value);
}
