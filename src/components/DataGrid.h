#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QTableView>
#include <functional>

// A grid of records with single whole-row selection: one row per item (a
// JSON value), one column per Column, whose text function gives each cell's
// text. Cells are not editable.
//
// A new item list replaces the rows and clears the selection; setItemAt()
// changes one item and keeps the selection; redraw() asks every cell for its
// text again. A tap on a row (the mouse, or Return on the current row)
// selects it and emits change(), also when that row was selected already.
// A selection set by code emits only selectedIndexChanged(), which every
// change of the selected index emits. The arrow keys move the current row
// only; Return then taps it.
class DataGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    using TextFunction = std::function<QString(const QJsonValue& item)>;
    struct Column
    {
        QString header;
        TextFunction text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    // How the columns share the grid's width.
    enum class ColumnFit {
        // The first column takes the room the others, as wide as their
        // contents, leave.
        StretchFirst,
        // Every column gets an equal share; no horizontal scrolling.
        EqualWidths,
    };

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    void setColumns(const QList<Column>& columns);
    // Appends a column headed header whose cells show text(item).
    void addColumn(const QString& header, TextFunction text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int columnCount() const;

    ColumnFit columnFit() const { return m_columnFit; }
    void setColumnFit(ColumnFit fit);

    QJsonArray dataProvider() const;
    void setDataProvider(const QJsonArray& items);
    int count() const;
    // Undefined outside the rows.
    QJsonValue itemAt(int index) const;
    // Replaces the item at index (nothing outside the rows); the selection stays.
    void setItemAt(int index, const QJsonValue& item);

    // The texts of every cell, computed again from the items.
    void redraw();
    // The text a cell shows; "" outside the grid.
    QString cellText(int row, int column) const;

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    // An index outside the rows clears the selection.
    void setSelectedIndex(int index);
    // The selected item; Undefined while nothing is selected.
    QJsonValue selectedItem() const;
    void clearSelection();

    // What a tap on row index does: selects it and emits change(). An index
    // outside the rows selects nothing and emits nothing.
    void tapRow(int index);

Q_SIGNALS:
    void selectedIndexChanged();
    // The user selected a row.
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    class Model;
    void fitColumns();
    void storeSelection(int index);

    Model* m_model;
    ColumnFit m_columnFit = ColumnFit::StretchFirst;
    int m_selectedIndex = -1;
};
