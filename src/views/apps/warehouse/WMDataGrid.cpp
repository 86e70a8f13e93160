/*
 * A read-only table shows one row per JSON item and tracks a single chosen row. The item array and
 * the selected index are the real state, and the table cells and highlight are redrawn from them.
 * Columns supply a function that turns an item into text, so columns and items can be set in
 * either order. Taps and the return key meet in tapRow, the one place that emits change(); setting
 * the items or the index from code stays silent.
 */
#include "views/apps/warehouse/WMDataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QSignalBlocker>

WMDataGrid::WMDataGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QTableWidget::cellClicked, this, [this](int row, int) { tapRow(row); });
}

WMDataGrid::~WMDataGrid() = default;

void WMDataGrid::setColumns(const QList<Column>& columns)
{
    m_columns = columns;
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const Column& column : columns)
        headers << column.header;
    setHorizontalHeaderLabels(headers);
    QHeaderView* header = horizontalHeader();
    // The column count must already be set here, because a resize mode can only be given to an
    // existing section. The first column takes the spare width.
    for (int i = 0; i < columns.size(); ++i)
        header->setSectionResizeMode(i, i == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    redraw();
}

void WMDataGrid::setDataProvider(const QJsonArray& items)
{
    m_items = items;
    // The old index would point at an unrelated item in the new array.
    m_selectedIndex = -1;
    redraw();
}

QJsonValue WMDataGrid::itemAt(int index) const
{
    if (index < 0 || index >= m_items.size())
        return QJsonValue(QJsonValue::Undefined);
    return m_items.at(index);
}

void WMDataGrid::setItemAt(int index, const QJsonValue& item)
{
    if (index < 0 || index >= m_items.size())
        return;
    m_items.replace(index, item);
    fillRow(index);
}

void WMDataGrid::setSelectedIndex(int index)
{
    // An index out of range clears the selection: with 3 items, 3 becomes -1, and selectedItem()
    // is then Undefined.
    m_selectedIndex = (index >= 0 && index < m_items.size()) ? index : -1;
    showSelection();
}

QJsonValue WMDataGrid::selectedItem() const
{
    return itemAt(m_selectedIndex);
}

void WMDataGrid::redraw()
{
    const QSignalBlocker blocker(this);
    setRowCount(int(m_items.size()));
    for (int row = 0; row < m_items.size(); ++row)
        fillRow(row);
    showSelection();
}

QString WMDataGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void WMDataGrid::tapRow(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    m_selectedIndex = row;
    showSelection();
    Q_EMIT change();
}

void WMDataGrid::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys move only the table's current row; m_selectedIndex follows when return or enter
    // is pressed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        tapRow(currentRow());
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void WMDataGrid::fillRow(int row)
{
    const QJsonValue value = m_items.at(row);
    for (int column = 0; column < m_columns.size(); ++column) {
        const Column& spec = m_columns.at(column);
        const QString text = spec.text ? spec.text(value) : QString();
        QTableWidgetItem* cell = item(row, column);
        // Cells are created once and reused on later redraws.
        if (!cell) {
            cell = new QTableWidgetItem;
            cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            setItem(row, column, cell);
        }
        cell->setText(text);
        cell->setTextAlignment(spec.alignment);
    }
}

void WMDataGrid::showSelection()
{
    // Keeps the table's own selection signals from reaching listeners while the highlight is
    // rebuilt.
    const QSignalBlocker blocker(this);
    clearSelection();
    if (m_selectedIndex >= 0)
        selectRow(m_selectedIndex);
}
