#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QTableWidget>
#include <functional>

// A multi-column grid over a list of items (JSON values), one row per item,
// each cell's text given by its column's text function. Single selection of
// whole rows; cells are not editable.
//
// A new item list replaces every row and clears the selection. A row the
// user selects (a tap, the keyboard, selectRow()) emits change(); a
// tap on the row already selected emits change() again; a
// selection set by code with setSelectedIndex() emits only
// selectedIndexChanged(), which every change of the selection emits.
class InventoryGrid : public QTableWidget
{
    Q_OBJECT

public:
    using TextFunction = std::function<QString(const QJsonValue& item)>;

    explicit InventoryGrid(QWidget* parent = nullptr);
    ~InventoryGrid() override;

    // Appends a column headed header whose cells show text(item).
    void addColumn(const QString& header, TextFunction text, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);

    QJsonArray dataProvider() const { return m_items; }
    void setDataProvider(const QJsonArray& items);
    QJsonValue itemAt(int index) const;

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    // The selected item; Undefined while nothing is selected.
    QJsonValue selectedItem() const;

    // The text of a cell as shown.
    QString cellText(int row, int column) const;

Q_SIGNALS:
    void selectedIndexChanged();
    // The user selected a row.
    void change();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void fillRows();
    void onSelectionChanged();

    struct Column
    {
        TextFunction text;
        Qt::Alignment alignment;
    };
    QList<Column> m_columns;
    QJsonArray m_items;
    int m_selectedIndex = -1;
    bool m_settingByCode = false;
    // The selection changed during the current press.
    bool m_selectedByPress = false;
};
