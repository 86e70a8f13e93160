#include "components/ItemList.h"

#include "itemrenderers/IconItemRenderer.h"
#include "platform/JsonValue.h"
#include "platform/Units.h"

#include <QAbstractListModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmapCache>
#include <QScrollBar>
#include <QScrollEvent>
#include <QScroller>
#include <QScrollerProperties>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <climits>
#include <utility>

// The items of an ItemList, one row each. The list's renderer gives the
// texts; the model keeps the items alone.
class ItemListModel : public QAbstractListModel
{
public:
    explicit ItemListModel(ItemList* list)
        : QAbstractListModel(list)
        , m_list(list)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_items.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_items.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            return m_list->labelOf(index.row());
        case Qt::AccessibleTextRole:
            return m_list->accessibleTextOf(index.row());
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    const QList<QJsonValue>& items() const { return m_items; }

    // The rows that differ from items, as (first, last) of changed rows;
    // insertions at the end and removals at the end go through the
    // model's row signals, anything else resets.
    enum class Change { None, Appended, Truncated, Changed, Reset };
    Change setItems(const QJsonArray& items, int* first, int* last)
    {
        const qsizetype oldSize = m_items.size();
        const qsizetype newSize = items.size();
        const qsizetype common = qMin(oldSize, newSize);
        // Records of a page that are shared with the shown ones compare by
        // their storage, so this is cheap for the rows already there.
        qsizetype prefix = 0;
        while (prefix < common && m_items.at(prefix) == items.at(prefix))
            ++prefix;
        if (prefix == common) {
            if (newSize > oldSize) {
                *first = int(oldSize);
                *last = int(newSize - 1);
                beginInsertRows(QModelIndex(), *first, *last);
                m_items.reserve(newSize);
                for (qsizetype i = oldSize; i < newSize; ++i)
                    m_items.append(items.at(i));
                endInsertRows();
                return Change::Appended;
            }
            if (newSize < oldSize) {
                *first = int(newSize);
                *last = int(oldSize - 1);
                beginRemoveRows(QModelIndex(), *first, *last);
                m_items.resize(newSize);
                endRemoveRows();
                return Change::Truncated;
            }
            return Change::None;
        }
        if (newSize == oldSize) {
            qsizetype end = newSize - 1;
            while (end > prefix && m_items.at(end) == items.at(end))
                --end;
            for (qsizetype i = prefix; i <= end; ++i)
                m_items[i] = items.at(i);
            *first = int(prefix);
            *last = int(end);
            Q_EMIT dataChanged(index(*first), index(*last));
            return Change::Changed;
        }
        beginResetModel();
        m_items.clear();
        m_items.reserve(newSize);
        for (const QJsonValue& item : items)
            m_items.append(item);
        endResetModel();
        *first = 0;
        *last = int(newSize) - 1;
        return Change::Reset;
    }

    void rowsRedrawn(int first, int last)
    {
        if (first <= last)
            Q_EMIT dataChanged(index(first), index(last));
    }

private:
    ItemList* m_list;
    QList<QJsonValue> m_items;
};

namespace {

// Each list's drawn rows are cached under a number of their own, taken
// anew whenever what they show may have changed, so no list ever finds
// another's rows or its own older ones.
quint64 nextLooks()
{
    static quint64 counter = 0;
    return ++counter;
}

} // namespace

namespace {

// Paints each row with the list's renderer; row heights come from the list.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(ItemList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        m_list->paintRow(painter, option.rect, index.row());
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return QSize(m_list->viewport()->width(), m_list->rowHeight(index.row()));
    }

private:
    ItemList* m_list;
};

} // namespace

ItemList::ItemList(QWidget* parent)
    : QListView(parent)
    , m_model(new ItemListModel(this))
    , m_looks(nextLooks())
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(0);
    setUniformItemSizes(false);
    setWordWrap(false);
    setMouseTracking(false);
    setItemDelegate(new RowDelegate(this));
    setModel(m_model);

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

ItemList::~ItemList()
{
    for (const QPointer<IconItemRenderer>& row : std::as_const(m_inspected))
        delete row.data();
    delete m_stamp.data();
}

QJsonArray ItemList::dataProvider() const
{
    QJsonArray out;
    for (const QJsonValue& item : m_model->items())
        out.append(item);
    return out;
}

void ItemList::setDataProvider(const QJsonArray& items)
{
    const int oldCount = count();
    int first = 0;
    int last = -1;
    const ItemListModel::Change change = m_model->setItems(items, &first, &last);
    if (m_selectedIndex >= count()) {
        m_selectedIndex = -1;
        Q_EMIT selectedIndexChanged();
    }
    switch (change) {
    case ItemListModel::Change::None:
        break;
    case ItemListModel::Change::Appended:
        if (m_heightWidth >= 0) {
            m_heights.insert(m_heights.size(), last - first + 1, -1);
            m_naturalWidths.insert(m_naturalWidths.size(), last - first + 1, INT_MAX);
            m_unknownHeights += last - first + 1;
        }
        break;
    case ItemListModel::Change::Truncated:
        if (m_heightWidth >= 0) {
            for (int i = first; i < oldCount; ++i) {
                if (m_heights.at(i) < 0)
                    --m_unknownHeights;
                else
                    m_knownHeight -= m_heights.at(i);
            }
            m_heights.resize(first);
            m_naturalWidths.resize(first);
        }
        // Rows past the end may come back with other items.
        m_looks = nextLooks();
        syncInspected();
        break;
    case ItemListModel::Change::Changed:
        rowsChanged(first, last);
        break;
    case ItemListModel::Change::Reset:
        invalidateHeights();
        syncInspected();
        break;
    }
    Q_EMIT dataProviderChanged();
}

int ItemList::count() const
{
    return int(m_model->items().size());
}

QJsonValue ItemList::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return QJsonValue(QJsonValue::Undefined);
    return m_model->items().at(index);
}

void ItemList::setSelectedIndex(int index)
{
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_selectedIndex)
        return;
    const int previous = m_selectedIndex;
    m_selectedIndex = index;
    for (auto it = m_inspected.cbegin(); it != m_inspected.cend(); ++it) {
        if (it.value())
            it.value()->setSelected(it.key() == index);
    }
    if (previous >= 0)
        m_model->rowsRedrawn(previous, previous);
    if (index >= 0)
        m_model->rowsRedrawn(index, index);
    Q_EMIT selectedIndexChanged();
}

QJsonValue ItemList::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

void ItemList::setItemRenderer(RendererFactory factory)
{
    m_factory = std::move(factory);
    delete m_stamp.data();
    for (const QPointer<IconItemRenderer>& row : std::as_const(m_inspected))
        delete row.data();
    m_inspected.clear();
    invalidateHeights();
    relayout();
}

IconItemRenderer* ItemList::makeRenderer() const
{
    auto* self = const_cast<ItemList*>(this);
    IconItemRenderer* row = m_factory ? m_factory(self->viewport()) : nullptr;
    if (!row)
        row = new IconItemRenderer(self->viewport());
    // Never shown itself: the list draws with it.
    row->hide();
    row->setParent(self->viewport());
    row->setAttribute(Qt::WA_DontShowOnScreen);
    row->setOwnerList(self);
    self->rendererCreated(row);
    return row;
}

IconItemRenderer* ItemList::stamp() const
{
    if (!m_stamp) {
        m_stamp = makeRenderer();
        m_stamp->setLayoutDeferred(true);
    }
    return m_stamp;
}

void ItemList::prepare(IconItemRenderer* renderer, int index) const
{
    renderer->setItemIndex(index);
    renderer->setSelected(index == m_selectedIndex);
    renderer->setData(m_model->items().at(index));
}

IconItemRenderer* ItemList::rendererAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    QPointer<IconItemRenderer>& row = m_inspected[index];
    if (!row) {
        row = makeRenderer();
        prepare(row, index);
    }
    // Placed over its row, so that a point of the renderer is the same
    // point of the list.
    const QRect rect = visualRect(m_model->index(index));
    if (rect.isValid())
        row->setGeometry(rect);
    else
        row->setGeometry(0, 0, layoutWidth(), rowHeight(index));
    return row;
}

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

int ItemList::layoutWidth() const
{
    return qMax(1, viewport()->width());
}

void ItemList::invalidateHeights()
{
    m_looks = nextLooks();
    m_heights.clear();
    m_naturalWidths.clear();
    m_heightWidth = -1;
    m_knownHeight = 0;
    m_unknownHeights = 0;
}

int ItemList::rowHeight(int index) const
{
    if (index < 0 || index >= count())
        return 0;
    const int width = layoutWidth();
    if (m_heightWidth != width)
        rewidth(width);
    int& height = m_heights[index];
    if (height < 0) {
        IconItemRenderer* row = stamp();
        prepare(row, index);
        height = qMax(0, row->heightForWidth(width));
        m_naturalWidths[index] = row->naturalWidth();
        m_knownHeight += height;
        --m_unknownHeights;
    }
    return height;
}

void ItemList::rewidth(int width) const
{
    // A row whose texts wrap at neither width keeps its height: a scroll
    // bar coming or going measures no row again.
    const int n = count();
    const bool known = m_heightWidth >= 0 && m_heights.size() == n && m_naturalWidths.size() == n;
    const int narrower = qMin(width, m_heightWidth);
    if (!known) {
        m_heights.fill(-1, n);
        m_naturalWidths.fill(INT_MAX, n);
        m_knownHeight = 0;
        m_unknownHeights = n;
    } else {
        for (int i = 0; i < n; ++i) {
            if (m_heights.at(i) >= 0 && m_naturalWidths.at(i) > narrower) {
                m_knownHeight -= m_heights.at(i);
                m_heights[i] = -1;
                ++m_unknownHeights;
            }
        }
    }
    m_heightWidth = width;
}

int ItemList::contentHeight() const
{
    const int n = count();
    if (n == 0)
        return 0;
    if (m_heightWidth != layoutWidth())
        rowHeight(0);
    for (int i = 0; i < n && m_unknownHeights > 0; ++i)
        rowHeight(i);
    return int(m_knownHeight);
}

int ItemList::visibleHeight() const
{
    return viewport()->height();
}

QString ItemList::labelOf(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    IconItemRenderer* row = stamp();
    prepare(row, index);
    return row->label();
}

QString ItemList::accessibleTextOf(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    IconItemRenderer* row = stamp();
    prepare(row, index);
    return row->accessibleName();
}


void ItemList::paintRow(QPainter* painter, const QRect& rect, int index) const
{
    if (index < 0 || index >= count() || rect.isEmpty())
        return;
    // A row drawn once is drawn again from the pixmap cache while its item,
    // size and selection stay: a next page or a scroll draws only the rows
    // that are new on screen.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("ItemList/%1/%2/%3x%4/%5/%6")
                            .arg(m_looks)
                            .arg(index)
                            .arg(rect.width())
                            .arg(rect.height())
                            .arg(index == m_selectedIndex ? 1 : 0)
                            .arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        IconItemRenderer* row = stamp();
        prepare(row, index);
        if (row->size() != rect.size())
            row->resize(rect.size());
        row->layoutNow();
        pixmap = QPixmap(rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        row->render(&pixmap, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
        QPixmapCache::insert(key, pixmap);
    }
    painter->drawPixmap(rect.topLeft(), pixmap);
}

void ItemList::changeEvent(QEvent* event)
{
    QListView::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        m_looks = nextLooks();
        break;
    default:
        break;
    }
}

void ItemList::tapRow(int index)
{
    if (index < 0 || index >= count())
        return;
    setSelectedIndex(index);
    Q_EMIT change();
}

void ItemList::rowTapped(IconItemRenderer* row)
{
    if (!row || row->ownerList() != this)
        return;
    tapRow(row->itemIndex());
}

void ItemList::verticalPositionChanged(qreal, qreal) {}

void ItemList::rendererCreated(IconItemRenderer*) {}

void ItemList::refreshRows()
{
    forEachRenderer([](IconItemRenderer* row) { row->updateTexts(); });
}

void ItemList::forEachRenderer(const std::function<void(IconItemRenderer*)>& function)
{
    if (m_stamp)
        function(m_stamp);
    for (const QPointer<IconItemRenderer>& row : std::as_const(m_inspected)) {
        if (row)
            function(row);
    }
    invalidateHeights();
    relayout();
}

void ItemList::rowsChanged(int first, int last)
{
    if (m_heightWidth >= 0) {
        for (int i = first; i <= last; ++i) {
            if (m_heights.at(i) < 0)
                continue;
            m_knownHeight -= m_heights.at(i);
            m_heights[i] = -1;
            ++m_unknownHeights;
        }
    }
    for (auto it = m_inspected.cbegin(); it != m_inspected.cend(); ++it) {
        if (it.value() && it.key() >= first && it.key() <= last)
            prepare(it.value(), it.key());
    }
    // A changed item may change its row's height.
    relayout();
}

void ItemList::syncInspected()
{
    for (auto it = m_inspected.begin(); it != m_inspected.end();) {
        if (!it.value() || it.key() >= count()) {
            delete it.value().data();
            it = m_inspected.erase(it);
        } else {
            prepare(it.value(), it.key());
            ++it;
        }
    }
}

void ItemList::relayout()
{
    m_looks = nextLooks();
    scheduleDelayedItemsLayout();
    viewport()->update();
}

bool ItemList::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::Scroll)
        return QListView::viewportEvent(event);
    // The scroller moves the scroll bar (which reports nothing while this
    // runs) and the overshoot; the position is both together.
    const auto* scroll = static_cast<QScrollEvent*>(event);
    m_inScrollEvent = true;
    const bool handled = QListView::viewportEvent(event);
    m_inScrollEvent = false;
    setPosition(scroll->contentPos().y() + scroll->overshootDistance().y());
    return handled;
}

void ItemList::resizeEvent(QResizeEvent* event)
{
    const int before = m_heightWidth;
    QListView::resizeEvent(event);
    // Rows wrap their messages to the width: another width, other heights.
    if (before >= 0 && before != layoutWidth())
        relayout();
}

void ItemList::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPos = event->position().toPoint();
        const QModelIndex index = indexAt(m_pressPos);
        m_pressRow = index.isValid() ? index.row() : -1;
    }
    event->accept();
}

void ItemList::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void ItemList::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void ItemList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int pressed = m_pressRow;
    m_pressRow = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    // A tap: press and release on the same row without a drag.
    const QModelIndex index = indexAt(pos);
    if (!index.isValid() || index.row() != pressed || (pos - m_pressPos).manhattanLength() >= platform::dpi(10))
        return;
    tapRow(pressed);
}

void ItemList::setPosition(qreal position)
{
    const qreal previous = m_position;
    m_position = position;
    if (position != previous)
        verticalPositionChanged(position, previous);
}

void ItemList::scrollBarMoved(int value)
{
    const int previous = std::exchange(m_barValue, value);
    if (m_inScrollEvent)
        return;
    setPosition(value);
    // Moved down onto the end; a range that shrinks under the value moves
    // it up and is no arrival.
    if (value > previous && value >= verticalScrollBar()->maximum())
        reachedEnd();
}

void ItemList::wheelEvent(QWheelEvent* event)
{
    const int before = verticalScrollBar()->value();
    QListView::wheelEvent(event);
    // A step down that found the view at its end already.
    if (event->angleDelta().y() < 0 && before == verticalScrollBar()->value()
        && before >= verticalScrollBar()->maximum())
        reachedEnd();
}

void ItemList::keyPressEvent(QKeyEvent* event)
{
    const int before = verticalScrollBar()->value();
    QListView::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_PageDown:
    case Qt::Key_End:
        if (before == verticalScrollBar()->value() && before >= verticalScrollBar()->maximum())
            reachedEnd();
        break;
    default:
        break;
    }
}

void ItemList::reachedEnd() {}
