/*
 * Shows a JSON array as table rows and turns Qt's selection and click signals into
 * selectedIndexChanged() and change(). New items or a new column rebuild all cells through
 * fillRows(), which drops the selection. Two flags decide when change() is sent: one mutes it
 * while code alters the selection, the other stops a single tap from reporting twice.
 */
#include "views/apps/inventory/InventoryGrid.h"

#include "platform/JsonValue.h"

#include <QHeaderView>
#include <QScroller>

InventoryGrid::InventoryGrid(QWidget* parent)
    : QTableWidget(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(false);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setHighlightSections(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QScroller::grabGesture(viewport(), QScroller::LeftMouseButtonGesture);
    connect(this, &QTableWidget::itemSelectionChanged, this, &InventoryGrid::onSelectionChanged);
    // A tap on an unselected row has already sent change() from onSelectionChanged() during the
    // press, so the click that follows stays silent. On the selected row the press changes
    // nothing, and the click reports it.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (!m_selectedByPress && index.isValid() && index.row() == m_selectedIndex)
            Q_EMIT change();
        m_selectedByPress = false;
    });
}

void InventoryGrid::mousePressEvent(QMouseEvent* event)
{
    // Must be cleared before the base class handles the press, which may select a row and set it
    // again; a keyboard selection may also have left it set.
    m_selectedByPress = false;
    QTableWidget::mousePressEvent(event);
}

InventoryGrid::~InventoryGrid() = default;

void InventoryGrid::addColumn(const QString& header, TextFunction text, Qt::Alignment alignment)
{
    m_columns.append({std::move(text), alignment});
    setColumnCount(int(m_columns.size()));
    auto* headerItem = new QTableWidgetItem(header);
    headerItem->setTextAlignment(alignment);
    setHorizontalHeaderItem(int(m_columns.size()) - 1, headerItem);
    // The first column takes the room the others leave.
    horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < int(m_columns.size()); ++c)
        horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    // Existing rows need cells for the new column too.
    fillRows();
}

void InventoryGrid::setDataProvider(const QJsonArray& items)
{
    m_items = items;
    fillRows();
}

QJsonValue InventoryGrid::itemAt(int index) const
{
    return jsonv::at(m_items, index);
}

void InventoryGrid::setSelectedIndex(int index)
{
    // With 3 items, index 7 becomes -1 and clears the selection.
    if (index < 0 || index >= int(m_items.size()))
        index = -1;
    m_settingByCode = true;
    if (index < 0)
        clearSelection();
    else
        selectRow(index);
    m_settingByCode = false;
    // clearSelection() with nothing selected emits nothing.
    onSelectionChanged();
}

QJsonValue InventoryGrid::selectedItem() const
{
    if (m_selectedIndex < 0)
        return QJsonValue(QJsonValue::Undefined);
    return itemAt(m_selectedIndex);
}

QString InventoryGrid::cellText(int row, int column) const
{
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void InventoryGrid::fillRows()
{
    m_settingByCode = true;
    // Runs onSelectionChanged() at once if a row was selected, so its listeners see the new
    // m_items but still the old cells.
    clearSelection();
    clearContents();
    setRowCount(int(m_items.size()));
    for (int r = 0; r < int(m_items.size()); ++r) {
        const QJsonValue entry = m_items.at(r);
        for (int c = 0; c < int(m_columns.size()); ++c) {
            const Column& column = m_columns.at(c);
            // A column without a text function gets blank cells; calling an empty std::function
            // would throw.
            auto* cell = new QTableWidgetItem(column.text ? column.text(entry) : QString());
            cell->setTextAlignment(column.alignment);
            setItem(r, c, cell);
        }
    }
    m_settingByCode = false;
    if (m_selectedIndex != -1) {
        m_selectedIndex = -1;
        Q_EMIT selectedIndexChanged();
    }
}

void InventoryGrid::onSelectionChanged()
{
    int index = -1;
    const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
    if (!ranges.isEmpty())
        index = ranges.first().topRow();
    if (index >= int(m_items.size()))
        index = -1;
    if (index == m_selectedIndex)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
    if (!m_settingByCode && index >= 0) {
        // Set before change() goes out, for the click that ends this press.
        m_selectedByPress = true;
        Q_EMIT change();
    }
}
