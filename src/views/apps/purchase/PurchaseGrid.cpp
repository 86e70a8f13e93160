/*
 * Shows a JSON array of records as a table whose cell texts are computed on demand by one function
 * per column. Records and columns live in the inner Model, and each change of either resets that
 * model, drops the selection and, for columns, refits the widths. The selected row is kept twice,
 * in m_selectedIndex and in Qt's selection model, and storeSelection() is the one place that
 * writes both. Taps pass through tapRow(), which adds change() on top of that.
 */
#include "views/apps/purchase/PurchaseGrid.h"

#include "platform/Units.h"

#include <QHeaderView>
#include <QItemSelectionModel>

class PurchaseGrid::Model : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    // A table has no child rows, so a valid parent has to give 0 here and in columnCount().
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QString text(int row, int column) const
    {
        // Also guards against a column without a text function, since calling an empty
        // std::function throws.
        if (row < 0 || row >= items.size() || column < 0 || column >= columns.size() || !columns.at(column).text)
            return QString();
        return columns.at(column).text(items.at(row));
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return text(index.row(), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columns.at(index.column()).alignment);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columns.size())
            return columns.at(section).header;
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setItems(const QJsonArray& list)
    {
        // The begin and end pair makes attached views drop their indexes into the old rows, so the
        // array may change only between the two calls.
        beginResetModel();
        items = list;
        endResetModel();
    }

    void setColumns(const QList<Column>& list)
    {
        beginResetModel();
        columns = list;
        endResetModel();
    }

    QJsonArray items;
    QList<Column> columns;
};

PurchaseGrid::PurchaseGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new Model(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(platform::dpi(44));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Lets fitColumns() shrink a column down to 1 pixel; the style's larger minimum would
    // otherwise override the computed width.
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextElideMode(Qt::ElideRight);
    horizontalHeader()->setSectionsClickable(false);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { tapRow(index.row()); });
}

PurchaseGrid::~PurchaseGrid() = default;

void PurchaseGrid::setColumns(const QList<Column>& columns)
{
    m_model->setColumns(columns);
    // The reset has already emptied Qt's selection; this brings m_selectedIndex in line with it.
    storeSelection(-1);
    fitColumns();
}

void PurchaseGrid::fitColumns()
{
    // The columns share the width equally.
    const int columns = m_model->columnCount();
    if (columns == 0)
        return;
    const int width = viewport()->width();
    int left = width;
    for (int c = 0; c < columns; ++c) {
        // The last column takes what integer division leaves over: 100 pixels over 3 columns give
        // 33, 33 and 34, so no gap stays at the right edge.
        const int size = c == columns - 1 ? left : width / columns;
        horizontalHeader()->resizeSection(c, qMax(1, size));
        left -= size;
    }
}

void PurchaseGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}

int PurchaseGrid::columnCount() const
{
    return m_model->columnCount();
}

QJsonArray PurchaseGrid::dataProvider() const
{
    return m_model->items;
}

void PurchaseGrid::setDataProvider(const QJsonArray& items)
{
    m_model->setItems(items);
    storeSelection(-1);
}

int PurchaseGrid::count() const
{
    return m_model->rowCount();
}

QJsonValue PurchaseGrid::itemAt(int index) const
{
    // Gives Undefined outside the rows, so selectedItem() with index -1 yields Undefined and not
    // some record.
    if (index < 0 || index >= m_model->items.size())
        return QJsonValue::Undefined;
    return m_model->items.at(index);
}

QString PurchaseGrid::cellText(int row, int column) const
{
    return m_model->text(row, column);
}

void PurchaseGrid::setSelectedIndex(int index)
{
    // An index outside the rows counts as no selection: with 5 rows, 5 and -2 both become -1.
    if (index < -1 || index >= count())
        index = -1;
    storeSelection(index);
}

QJsonValue PurchaseGrid::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

void PurchaseGrid::clearSelection()
{
    storeSelection(-1);
}

void PurchaseGrid::tapRow(int index)
{
    if (index < 0 || index >= count())
        return;
    // The selection is stored before change() goes out, so a handler can already read the new
    // selectedItem().
    storeSelection(index);
    Q_EMIT change();
}

void PurchaseGrid::storeSelection(int index)
{
    if (QItemSelectionModel* selection = selectionModel()) {
        // Blocking keeps the selection model from announcing the change, so selectedIndexChanged()
        // below is the single notice. The view misses the signal too and would not repaint by
        // itself, hence the update() that follows.
        const QSignalBlocker block(selection);
        if (index < 0)
            selection->clearSelection();
        else
            selection->select(m_model->index(index, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    viewport()->update();
    // Qt's selection is written even for an unchanged index, because a model reset may have
    // emptied it; only the signal is skipped.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}
