/*
 * Shows JSON items as table rows through a private model, and keeps the selected row in
 * m_selectedIndex rather than relying on the view. Taps and selection setters end in
 * storeSelection(), which copies the index into the view's selection model and emits when it
 * changed; selectionCommand() stops the view from selecting by itself. A change of columns
 * disturbs both widths and highlight, so it is followed by fitColumns() and storeSelection().
 */
#include "components/DataGrid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

// Holds the items and columns and announces each change to the view: a reset for whole lists, an
// insertion for a column, dataChanged for cell texts. Texts are not cached; they come from the
// column's function on each request.
class DataGrid::Model : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items.size()); }
    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : int(columns.size());
    }

    QString text(int row, int column) const
    {
        // A column without a text function yields empty text, since calling an empty std::function
        // would throw.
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
        if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
            return {};
        if (role == Qt::DisplayRole)
            return columns.at(section).header;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(columns.at(section).alignment);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setItems(const QJsonArray& list)
    {
        beginResetModel();
        items = list;
        endResetModel();
    }

    // The row must exist; setItemAt() checks it. Unlike a reset, dataChanged leaves the view's
    // selection alone.
    void setItem(int row, const QJsonValue& item)
    {
        items.replace(row, item);
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns.size()) - 1));
    }

    void setColumns(const QList<Column>& list)
    {
        beginResetModel();
        columns = list;
        endResetModel();
    }

    void addColumn(const Column& column)
    {
        // The insertion range is inclusive: with two columns present, at is 2, and the range 2 to
        // 2 announces one new column.
        const int at = int(columns.size());
        beginInsertColumns({}, at, at);
        columns.append(column);
        endInsertColumns();
    }

    void redraw()
    {
        if (!items.isEmpty() && !columns.isEmpty())
            Q_EMIT dataChanged(index(0, 0), index(int(items.size()) - 1, int(columns.size()) - 1));
    }

    QJsonArray items;
    QList<Column> columns;
};

DataGrid::DataGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new Model(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { tapRow(index.row()); });
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<Column>& columns)
{
    m_model->setColumns(columns);
    fitColumns();
    // The reset dropped the view's selection; the selected index stays.
    storeSelection(m_selectedIndex);
}

void DataGrid::addColumn(const QString& header, TextFunction text, Qt::Alignment alignment)
{
    m_model->addColumn({header, std::move(text), alignment});
    fitColumns();
    // The row was selected over the earlier columns only; selecting it again takes in the new one.
    storeSelection(m_selectedIndex);
}

int DataGrid::columnCount() const
{
    return m_model->columnCount();
}

void DataGrid::setColumnFit(ColumnFit fit)
{
    m_columnFit = fit;
    setHorizontalScrollBarPolicy(fit == ColumnFit::EqualWidths ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitColumns();
}

void DataGrid::fitColumns()
{
    QHeaderView* header = horizontalHeader();
    const int columns = m_model->columnCount();
    // The header applies these modes by itself when the grid is resized, so only the equal widths
    // need resizeEvent().
    if (m_columnFit == ColumnFit::StretchFirst) {
        for (int c = 0; c < columns; ++c)
            header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
        return;
    }
    if (columns == 0)
        return;
    const int width = viewport()->width();
    int left = width;
    for (int c = 0; c < columns; ++c) {
        header->setSectionResizeMode(c, QHeaderView::Fixed);
        // The last column takes the rounding remainder: a width of 100 over 3 columns gives 33, 33
        // and 34. The qMax below keeps a column at one pixel when its share rounds to 0.
        const int size = c == columns - 1 ? left : width / columns;
        header->resizeSection(c, qMax(1, size));
        left -= size;
    }
}

void DataGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_columnFit == ColumnFit::EqualWidths)
        fitColumns();
}

QJsonArray DataGrid::dataProvider() const
{
    return m_model->items;
}

void DataGrid::setDataProvider(const QJsonArray& items)
{
    m_model->setItems(items);
    // The old row number would now point at another item. selectedIndexChanged follows only if a
    // row was selected.
    storeSelection(-1);
}

int DataGrid::count() const
{
    return m_model->rowCount();
}

QJsonValue DataGrid::itemAt(int index) const
{
    if (index < 0 || index >= m_model->items.size())
        return QJsonValue::Undefined;
    return m_model->items.at(index);
}

void DataGrid::setItemAt(int index, const QJsonValue& item)
{
    if (index < 0 || index >= m_model->items.size())
        return;
    m_model->setItem(index, item);
}

void DataGrid::redraw()
{
    m_model->redraw();
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->text(row, column);
}

void DataGrid::setSelectedIndex(int index)
{
    // With 3 rows, 2 is the last valid index; 3 or -2 becomes -1.
    if (index < -1 || index >= count())
        index = -1;
    storeSelection(index);
}

QJsonValue DataGrid::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

// Hides QAbstractItemView's function of the same name, which would clear the highlight but leave
// m_selectedIndex set.
void DataGrid::clearSelection()
{
    storeSelection(-1);
}

void DataGrid::tapRow(int index)
{
    if (index < 0 || index >= count())
        return;
    // The selection comes first, so that a listener to change() reads the tapped row from
    // selectedIndex().
    storeSelection(index);
    Q_EMIT change();
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid()) {
        tapRow(current.row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QItemSelectionModel::SelectionFlags DataGrid::selectionCommand(const QModelIndex&, const QEvent*) const
{
    // The grid alone sets the view's selection (storeSelection()); presses and
    // keys only move the current index.
    return QItemSelectionModel::NoUpdate;
}

void DataGrid::storeSelection(int index)
{
    if (QItemSelectionModel* selection = selectionModel()) {
        // The view is among the listeners silenced here, so it does not repaint the rows by
        // itself; hence the viewport update below.
        const QSignalBlocker block(selection);
        if (index < 0)
            selection->clearSelection();
        else
            selection->select(m_model->index(index, 0),
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    viewport()->update();
    // Tested only after the view's selection is set: after a model reset the index is the same,
    // but the highlight has to be put back.
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}
