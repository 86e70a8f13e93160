/*
 * Shows JSON items as rows of varying height, measuring and drawing them with one hidden renderer,
 * the stamp, rather than a widget per row. New items go through ItemListModel::setItems(), whose
 * verdict decides which heights, renderers and cached pictures survive. placeRows() then turns the
 * heights into running tops, on which painting, hit tests and scrolling rely. Drawn rows are kept
 * in the pixmap cache under m_looks, so whatever alters a row's appearance must take a new number.
 * Presses become taps through tapRow(), and scrolling reaches setPosition() and reachedEnd().
 */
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
#include <algorithm>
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
        // Guards against an index that outlived its row.
        if (!index.isValid() || index.row() >= m_items.size())
            return QVariant();
        switch (role) {
        case Qt::DisplayRole:
            // Texts come from the stamp, which the list binds to this row first.
            return m_list->labelOf(index.row());
        case Qt::AccessibleTextRole:
            return m_list->accessibleTextOf(index.row());
        default:
            return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // Rows are not selectable for Qt: the selection is the list's own m_selectedIndex.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }

    const QList<QJsonValue>& items() const { return m_items; }

    // The rows that differ from items, as (first, last) of changed rows;
    // insertions at the end and removals at the end go through the
    // model's row signals, anything else resets.
    enum class Change { None, Appended, Truncated, Changed, Reset };
    // known: how many of the first items the caller knows to be those held
    // (they are not compared again).
    Change setItems(const QJsonArray& items, qsizetype known, int* first, int* last)
    {
        // The comparison first finds the equal rows at the front. If they span the shorter list,
        // only the end has grown or shrunk; otherwise equal sizes mean changed rows, and unequal
        // sizes a reset.
        const qsizetype oldSize = m_items.size();
        const qsizetype newSize = items.size();
        const qsizetype common = qMin(oldSize, newSize);
        // Records of a page that are shared with the shown ones compare by
        // their storage, so this is cheap for the rows already there.
        qsizetype prefix = qBound(qsizetype(0), known, common);
        // Starts at known, so a caller's wrong promise about the first rows would leave old items
        // on show unnoticed.
        while (prefix < common && m_items.at(prefix) == items.at(prefix))
            ++prefix;
        if (prefix == common) {
            if (newSize > oldSize) {
                *first = int(oldSize);
                *last = int(newSize - 1);
                beginInsertRows(QModelIndex(), *first, *last);
                // No reserve: appends grow the storage geometrically,
                // where a reserve of the exact size would copy every held
                // item on each page.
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
            // first and last are left as the caller set them.
            return Change::None;
        }
        if (newSize == oldSize) {
            qsizetype end = newSize - 1;
            // Trims equal rows from the back. From [a, b, c, d] to [a, x, c, d] the prefix is 1
            // and end falls from 3 to 1, so row 1 alone is reported. The loop may stop at prefix
            // because that row is known to differ.
            while (end > prefix && m_items.at(end) == items.at(end))
                --end;
            for (qsizetype i = prefix; i <= end; ++i)
                m_items[i] = items.at(i);
            *first = int(prefix);
            *last = int(end);
            Q_EMIT dataChanged(index(*first), index(*last));
            return Change::Changed;
        }
        // Reached when the sizes differ and so does a row before the shorter end, as when an item
        // is removed from the middle.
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

    // Announces rows whose look changed while their items did not, such as a moved selection.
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
        // ItemList::paintEvent() calls paintRow() itself; going through the same method here keeps
        // both ways of drawing alike.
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
    // In pixel mode the scroll bar's value is an offset in pixels, the unit of m_tops. Scrolling
    // by item would break every sum of the two.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSpacing(0);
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
    // The properties were a copy, so the changes count only once they are set back.
    scroller->setScrollerProperties(properties);

    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &ItemList::scrollBarMoved);
}

// The renderers are the viewport's children and would otherwise go in the base destructor, after
// the list's own members. The pointers are guarded, so one that is already gone reads as null and
// deleting it does nothing.
ItemList::~ItemList()
{
    for (const QPointer<IconItemRenderer>& row : std::as_const(m_inspected))
        delete row.data();
    delete m_stamp.data();
}

QJsonArray ItemList::dataProvider() const
{
    // Builds a new array on each call, at a cost that grows with the rows; count() and itemAt()
    // avoid that.
    QJsonArray out;
    for (const QJsonValue& item : m_model->items())
        out.append(item);
    return out;
}

void ItemList::setDataProvider(const QJsonArray& items)
{
    setDataProvider(items, 0);
}

void ItemList::setDataProvider(const QJsonArray& items, int appendedFrom)
{
    // Taken before the model changes, as the truncation below has to walk the old rows.
    const int oldCount = count();
    int first = 0;
    int last = -1;
    // The rows before appendedFrom are those shown only when the shown rows
    // end there; otherwise every row is compared.
    const qsizetype known = appendedFrom == oldCount ? appendedFrom : 0;
    const ItemListModel::Change change = m_model->setItems(items, known, &first, &last);
    // A selection past the new end is dropped. One still in range stays on its row number, even if
    // that row now holds another item.
    if (m_selectedIndex >= count()) {
        m_selectedIndex = -1;
        Q_EMIT selectedIndexChanged();
    }
    switch (change) {
    case ItemListModel::Change::None:
        break;
    case ItemListModel::Change::Appended:
        // Negative means no height is held at all, so there is nothing to extend. Otherwise the
        // new rows enter as unmeasured (-1), while earlier rows keep heights, tops and pictures:
        // going from 40 to 80 rows leaves 40 to measure.
        if (m_heightWidth >= 0) {
            m_heights.insert(m_heights.size(), last - first + 1, -1);
            m_naturalWidths.insert(m_naturalWidths.size(), last - first + 1, INT_MAX);
            m_unknownHeights += last - first + 1;
        }
        break;
    case ItemListModel::Change::Truncated:
        if (m_heightWidth >= 0) {
            // m_unknownHeights counts the -1 entries. A measured row is added by forgetHeight()
            // and taken off again, a net zero; an unmeasured one was already counted and is just
            // taken off. forgetHeight() also pulls m_placedRows back to the cut.
            for (int i = first; i < oldCount; ++i) {
                if (m_heights.at(i) >= 0)
                    forgetHeight(i);
                // Gone, so no longer a height to learn.
                --m_unknownHeights;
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

// Undefined marks an index out of range and is distinct from a JSON null, which may be a real
// item.
QJsonValue ItemList::itemAt(int index) const
{
    if (index < 0 || index >= count())
        return QJsonValue(QJsonValue::Undefined);
    return m_model->items().at(index);
}

// An index out of range clears the selection. Renderers handed out by rendererAt() are updated
// directly; drawn rows need no new m_looks, because the cache key holds the selection state, so
// only the old and new rows are redrawn.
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

// Drops every renderer made by the old factory; stamp() and rendererAt() make new ones when next
// needed. Pointers from an earlier rendererAt() call dangle after this, and heights are measured
// afresh because another renderer may lay out differently.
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

// An empty factory, or one that returns null, falls back to a plain IconItemRenderer. The
// const_cast lets const queries such as rowHeight() make a renderer on first use.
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
    // Comes last, so the hook gets a renderer that already has its parent and owner.
    self->rendererCreated(row);
    return row;
}

// One renderer serves all rows, so what it holds is good only until the next prepare(). Its layout
// is deferred, which is why paintRow() calls layoutNow() before rendering.
IconItemRenderer* ItemList::stamp() const
{
    if (!m_stamp) {
        m_stamp = makeRenderer();
        m_stamp->setLayoutDeferred(true);
    }
    return m_stamp;
}

// Binds a renderer to a row. The index must be in range, as it is not checked here, and the row
// number and selection are set before the data.
void ItemList::prepare(IconItemRenderer* renderer, int index) const
{
    renderer->setItemIndex(index);
    renderer->setSelected(index == m_selectedIndex);
    renderer->setData(m_model->items().at(index));
}

// Gives a row a renderer of its own that stays bound to it, unlike the stamp. It is kept in
// m_inspected and follows later item and selection changes, but its geometry is set only by this
// call, so ask again after scrolling.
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
    // A row of height 0 has an invalid rectangle and takes the other branch.
    if (rect.isValid())
        row->setGeometry(rect);
    else
        row->setGeometry(0, 0, layoutWidth(), rowHeight(index));
    return row;
}

// The label function wins over the field. With the field "name", {"name": "Desk"} gives "Desk" and
// an object without that key gives an empty text; a bare string is its own label, and a bare
// number gives an empty text.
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
    // A view not yet laid out may be 0 wide; renderers are still asked for a width of at least 1.
    return qMax(1, viewport()->width());
}

// Forgets every measurement. The width of -1 makes the next rowHeight() start over through
// rewidth(), and m_tops may stay as it is because m_placedRows = 0 has it rebuilt.
void ItemList::invalidateHeights()
{
    m_looks = nextLooks();
    m_heights.clear();
    m_naturalWidths.clear();
    m_placedRows = 0;
    m_heightWidth = -1;
    m_unknownHeights = 0;
}

// Measures a row on first request at the current width and remembers the result.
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
        // The tops after this row depend on its height, so placing has to resume here at the
        // latest.
        m_placedRows = qMin(m_placedRows, index);
        --m_unknownHeights;
    }
    return height;
}

// Moves the held heights to another width and keeps those that cannot have changed. From 320 to
// 308, a row with a natural width of 300 keeps its height, while one of 315 now wraps and is
// forgotten. The way back compares with 308 too, since the wrapped row may become flatter.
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
        m_placedRows = 0;
        m_unknownHeights = n;
    } else {
        for (int i = 0; i < n; ++i) {
            // Unmeasured rows are skipped, or they would be counted twice in m_unknownHeights.
            if (m_heights.at(i) >= 0 && m_naturalWidths.at(i) > narrower)
                forgetHeight(i);
        }
    }
    m_heightWidth = width;
}

// Call this only for a measured row: the count goes up unconditionally, and measureAllRows()
// relies on it to know when to stop.
void ItemList::forgetHeight(int index) const
{
    int& height = m_heights[index];
    height = -1;
    ++m_unknownHeights;
    m_placedRows = qMin(m_placedRows, index);
}

// Leaves no -1 among the heights, which placeRows() needs for its sums. Asking for row 0 first
// switches to the current width, which may forget rows and move the starting point.
void ItemList::measureAllRows() const
{
    const int n = count();
    if (n == 0)
        return;
    if (m_heightWidth != layoutWidth())
        rowHeight(0);
    // Rows before the first unplaced one are all measured.
    for (int i = qMin(m_placedRows, n); i < n && m_unknownHeights > 0; ++i)
        rowHeight(i);
}

// Keeps m_tops as running sums with one entry more than there are rows: heights 40, 60 and 50 give
// 0, 40, 100, 150, the last being the content height. Work resumes at the first row that may have
// moved, so an added page costs only its own rows. Code that reads m_tops must call this first.
void ItemList::placeRows() const
{
    const int n = count();
    // The usual case: nothing changed, so the many callers can ask freely.
    if (m_placedRows == n && m_tops.size() == n + 1 && m_heightWidth == layoutWidth() && m_unknownHeights == 0)
        return;
    measureAllRows();
    int from = qMin(m_placedRows, n);
    if (m_tops.size() < from + 1)
        from = 0;
    m_tops.resize(n + 1);
    if (from == 0)
        m_tops[0] = 0;
    // Keeps the lowest moved row over several calls until doItemsLayout() has used it.
    m_redrawFrom = qMin(m_redrawFrom, from);
    for (int i = from; i < n; ++i)
        m_tops[i + 1] = m_tops.at(i) + qMax(0, m_heights.at(i));
    m_placedRows = n;
}

// Binary search over the tops. With tops 0, 40 and 100, y = 50 finds 100 as the first top beyond
// it and steps back to row 1; y = 40 gives row 1 as well. Values above or below the content are
// held to the first or last row, so only an empty list returns -1.
int ItemList::rowAtContentY(int y) const
{
    placeRows();
    const int n = count();
    if (n == 0)
        return -1;
    // The last row whose top is at or above y.
    const auto it = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + n, y);
    return int(qBound(qsizetype(0), qsizetype(it - m_tops.cbegin()) - 1, qsizetype(n - 1)));
}

void ItemList::doItemsLayout()
{
    // QListView's own layout is left out: it would go over every row. The
    // rows are placed here, and the view is drawn again only when rows that
    // moved since the last layout (or the end, when rows went) reach into
    // sight.
    placeRows();
    // Goes before the redraw test, as a new range can move the scroll bar and with it the offset
    // read below.
    updateGeometries();
    // INT_MAX means that no row moved since the last layout.
    if (m_redrawFrom != INT_MAX) {
        const int from = qMin(m_redrawFrom, count());
        m_redrawFrom = INT_MAX;
        if (m_tops.value(from, 0) <= verticalOffset() + viewport()->height())
            viewport()->update();
    }
}

QRect ItemList::visualRect(const QModelIndex& index) const
{
    if (!index.isValid() || index.model() != m_model || index.row() >= count())
        return QRect();
    placeRows();
    const int row = index.row();
    // The row's end is the next row's top, which exists for the last row too.
    return QRect(0, m_tops.at(row) - verticalOffset(), viewport()->width(), m_tops.at(row + 1) - m_tops.at(row));
}

QModelIndex ItemList::indexAt(const QPoint& point) const
{
    if (count() == 0 || point.x() < 0 || point.x() >= viewport()->width())
        return QModelIndex();
    const int y = point.y() + verticalOffset();
    // Needed because rowAtContentY() clamps: without it, a tap below a short list would hit the
    // last row.
    if (y < 0 || y >= contentHeight())
        return QModelIndex();
    return m_model->index(rowAtContentY(y));
}

void ItemList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const int height = viewport()->height();
    int value = verticalScrollBar()->value();
    switch (hint) {
    // Moves by the least that shows the row. In a view 400 high, a row at 380 with height 50
    // scrolls by 30. For a row taller than the view the smaller term is its top, so its beginning
    // is shown rather than its end.
    case EnsureVisible:
        if (rect.top() < 0)
            value += rect.top();
        else if (rect.top() + rect.height() > height)
            value += qMin(rect.top(), rect.top() + rect.height() - height);
        break;
    case PositionAtTop:
        value += rect.top();
        break;
    case PositionAtBottom:
        value += rect.top() + rect.height() - height;
        break;
    case PositionAtCenter:
        value += rect.top() + rect.height() / 2 - height / 2;
        break;
    }
    verticalScrollBar()->setValue(value);
}

// Without a current row, any key starts at row 0. Targets may run out of range, as the last line
// clamps them.
QModelIndex ItemList::moveCursor(CursorAction action, Qt::KeyboardModifiers)
{
    const int n = count();
    if (n == 0)
        return QModelIndex();
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return m_model->index(0);
    const int row = current.row();
    const int page = viewport()->height();
    int target = row;
    switch (action) {
    case MoveUp:
    case MovePrevious:
        target = row - 1;
        break;
    case MoveDown:
    case MoveNext:
        target = row + 1;
        break;
    case MoveHome:
        target = 0;
        break;
    case MoveEnd:
        target = n - 1;
        break;
    // A page is the view's height in pixels, not a number of rows, since row heights vary.
    case MovePageUp:
        placeRows();
        target = rowAtContentY(m_tops.at(row) - page);
        break;
    case MovePageDown:
        placeRows();
        target = rowAtContentY(m_tops.at(row) + page);
        break;
    case MoveLeft:
    case MoveRight:
        break;
    }
    return m_model->index(qBound(0, target, n - 1));
}

void ItemList::updateGeometries()
{
    placeRows();
    const int n = count();
    QScrollBar* bar = verticalScrollBar();
    const int height = viewport()->height();
    if (n == 0 || geometry().isEmpty()) {
        bar->setRange(0, 0);
    } else {
        // A step of the wheel or an arrow moves by the first row's height,
        // as QListView does.
        bar->setSingleStep(qMax(1, m_tops.at(1) - m_tops.at(0)));
        bar->setPageStep(height);
        // Content shorter than the view gives a maximum of 0, so the bar has no way to go.
        bar->setRange(0, qMax(0, m_tops.at(n) - height));
    }
    horizontalScrollBar()->setRange(0, 0);
    // QListView's version is passed over, as it would set the bars from its own layout, which
    // doItemsLayout() does not run.
    QAbstractItemView::updateGeometries();
}

QSize ItemList::viewportSizeHint() const
{
    return QSize(viewport()->width(), contentHeight());
}

void ItemList::paintEvent(QPaintEvent* event)
{
    const int n = count();
    if (n == 0)
        return;
    placeRows();
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int offset = verticalOffset();
    const int width = viewport()->width();
    // Starts at the row found by search and stops below the exposed area, so the cost follows what
    // is visible, not the length of the list.
    for (int row = rowAtContentY(area.top() + offset); row < n; ++row) {
        const int top = m_tops.at(row) - offset;
        if (top > area.bottom())
            break;
        const QRect rect(0, top, width, m_tops.at(row + 1) - m_tops.at(row));
        if (rect.intersects(area))
            paintRow(&painter, rect, row);
    }
}

int ItemList::contentHeight() const
{
    if (count() == 0)
        return 0;
    placeRows();
    return m_tops.at(count());
}

int ItemList::visibleHeight() const
{
    return viewport()->height();
}

// Binds the stamp to the row before reading it, as it may still hold another one.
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


// Draws a row from the pixmap cache, or renders it with the stamp and stores the picture. The key
// holds all that tells pictures apart: m_looks for the list and its state, then row, size,
// selection and pixel ratio. Anything new that affects drawing must join the key or take a new
// m_looks.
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
        // Allocated in device pixels: a row of 320 by 48 at ratio 2 gets 640 by 96, and is still
        // drawn as 320 by 48.
        pixmap = QPixmap(rect.size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        // A new pixmap's content is undefined, so parts the renderer leaves unpainted must be
        // cleared.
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
        // Pictures drawn with the earlier palette, font or style are no longer found.
        m_looks = nextLooks();
        break;
    default:
        break;
    }
}

// The selection is set before change() goes out, so a handler can read selectedItem(). change() is
// emitted even when the row was already selected, while selectedIndexChanged() is not.
void ItemList::tapRow(int index)
{
    if (index < 0 || index >= count())
        return;
    setSelectedIndex(index);
    Q_EMIT change();
}

// Lets a renderer report a tap on itself; one that belongs to another list is ignored.
void ItemList::rowTapped(IconItemRenderer* row)
{
    if (!row || row->ownerList() != this)
        return;
    tapRow(row->itemIndex());
}

// Does nothing here; setPosition() calls it with the new and the previous position when they
// differ.
void ItemList::verticalPositionChanged(qreal, qreal) {}

// Does nothing here; makeRenderer() calls it for each renderer it makes.
void ItemList::rendererCreated(IconItemRenderer*) {}

void ItemList::refreshRows()
{
    forEachRenderer([](IconItemRenderer* row) { row->updateTexts(); });
}

// Applies a change to the renderers that exist now, then drops all heights, since the change may
// affect any of them. Renderers made later do not get the function; they pass through
// rendererCreated().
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
    // Without a held width m_heights is empty and must not be indexed.
    if (m_heightWidth >= 0) {
        for (int i = first; i <= last; ++i) {
            if (m_heights.at(i) >= 0)
                forgetHeight(i);
        }
    }
    for (auto it = m_inspected.cbegin(); it != m_inspected.cend(); ++it) {
        if (it.value() && it.key() >= first && it.key() <= last)
            prepare(it.value(), it.key());
    }
    // A changed item may change its row's height.
    relayout();
}

// Brings handed-out renderers in line after a truncation or reset: those past the end are deleted,
// the others bound again to the item now at their index.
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

// Takes a new number because a cache key knows the row, not its item. The layout is scheduled
// rather than run, so several changes in a row share one.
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
    // While this is set, scrollBarMoved() only notes the bar's value. It would otherwise report a
    // position without the overshoot, and an arrival at the end in the middle of a drag.
    m_inScrollEvent = true;
    const bool handled = QListView::viewportEvent(event);
    m_inScrollEvent = false;
    // Pulling down at the top gives content 0 and an overshoot of, say, -60, so the position is
    // -60. Drags are reported this way alone; they do not call reachedEnd().
    setPosition(scroll->contentPos().y() + scroll->overshootDistance().y());
    return handled;
}

void ItemList::resizeEvent(QResizeEvent* event)
{
    // Read first, as the base handler may already measure rows at the new width.
    const int before = m_heightWidth;
    QListView::resizeEvent(event);
    // Rows wrap their messages to the width: another width, other heights.
    if (before >= 0 && before != layoutWidth())
        relayout();
}

// The base class is not called, so a press moves no current row. A press beside the rows stores -1
// and cannot become a tap.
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

// Does not set m_pressRow, which the first release has cleared, so a double click counts as one
// tap.
void ItemList::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void ItemList::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const int pressed = m_pressRow;
    // Cleared before any test, so a press is used at most once.
    m_pressRow = -1;
    event->accept();
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    // A tap: press and release on the same row without a drag.
    const QModelIndex index = indexAt(pos);
    // The release is looked up with the current offset, so a list that scrolled in between usually
    // shows another row there. Where dpi(10) is 10 pixels, a move of 6 across and 3 down is still
    // a tap; 6 and 4 is not.
    if (!index.isValid() || index.row() != pressed || (pos - m_pressPos).manhattanLength() >= platform::dpi(10))
        return;
    tapRow(pressed);
}

void ItemList::setPosition(qreal position)
{
    const qreal previous = m_position;
    // Stored before the call, so the hook finds the new value in place.
    m_position = position;
    if (position != previous)
        verticalPositionChanged(position, previous);
}

void ItemList::scrollBarMoved(int value)
{
    // Updated even during a scroll event, or the next comparison would use an outdated value.
    const int previous = std::exchange(m_barValue, value);
    if (m_inScrollEvent)
        return;
    setPosition(value);
    // Moved down onto the end; a range that shrinks under the value moves
    // it up and is no arrival.
    if (value > previous && value >= verticalScrollBar()->maximum())
        reachedEnd();
}

// Moving onto the end is reported by scrollBarMoved(); this adds the step that cannot move any
// further, so one step does not report twice. A list that fits the view has a maximum of 0 and
// reports on every step down.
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
        // Looks at the bar, not the current row: in a list that fits the view, Down reports the
        // end even while the current row still moves.
        if (before == verticalScrollBar()->value() && before >= verticalScrollBar()->maximum())
            reachedEnd();
        break;
    default:
        break;
    }
}

// Does nothing here; scrolling by bar, wheel or key calls it on arrival at the end and on further
// attempts past it.
void ItemList::reachedEnd() {}
