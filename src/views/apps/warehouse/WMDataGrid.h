#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QTableWidget>
#include <functional>

// A multi-column grid over a list of items (JSON values): one row per item,
// each cell's text given by its column's text function, single selection.
//
// A new item list (setDataProvider) clears the selection, as a new read
// does; setItemAt changes one item and keeps the selection. redraw() asks
// every cell for its text again. A tap on a row (the mouse, or Return on
// the current row) selects it and emits change(); a selection set by code
// emits nothing.
class WMDataGrid : public QTableWidget
{
    Q_OBJECT

public:
    using TextFunction = std::function<QString(const QJsonValue& item)>;
    struct Column
    {
        QString header;
        TextFunction text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit WMDataGrid(QWidget* parent = nullptr);
    ~WMDataGrid() override;

    void setColumns(const QList<Column>& columns);

    QJsonArray dataProvider() const { return m_items; }
    void setDataProvider(const QJsonArray& items);
    int count() const { return int(m_items.size()); }
    QJsonValue itemAt(int index) const;
    void setItemAt(int index, const QJsonValue& item);

    // -1 while nothing is selected.
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QJsonValue selectedItem() const;

    // The texts of every cell, computed again from the items.
    void redraw();
    // The text a cell shows.
    QString cellText(int row, int column) const;

    // What a tap on row does: selects it and emits change().
    void tapRow(int row);

Q_SIGNALS:
    void change();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fillRow(int row);
    void showSelection();

    QList<Column> m_columns;
    QJsonArray m_items;
    int m_selectedIndex = -1;
};
