#pragma once

#include <QAbstractTableModel>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QTableView>
#include <functional>

// A grid of records with single-row selection: one row per item (a record
// object), one column per Column, whose text function gives each cell's
// text. Columns are not editable.
//
// A new item list replaces the rows and clears the selection. A tap on a
// row selects it and emits change() (also when that row was selected
// already); a selection set by code emits only selectedIndexChanged().
class PurchaseGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)

public:
    struct Column
    {
        QString header;
        std::function<QString(const QJsonValue& item)> text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit PurchaseGrid(QWidget* parent = nullptr);
    ~PurchaseGrid() override;

    void setColumns(const QList<Column>& columns);
    int columnCount() const;

    QJsonArray dataProvider() const;
    void setDataProvider(const QJsonArray& items);
    int count() const;
    QJsonValue itemAt(int index) const;

    // The text of a cell; "" outside the grid.
    QString cellText(int row, int column) const;

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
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
    void resizeEvent(QResizeEvent* event) override;

private:
    class Model;
    void fitColumns();
    void storeSelection(int index);

    Model* m_model;
    int m_selectedIndex = -1;
};
