/*
 * Drives a DataGrid with real mouse and key events and with direct calls, and watches its change
 * and selectedIndexChanged signals. A tap on a row, or Return on the current one, emits change
 * even when the row is already selected, while selectedIndexChanged follows the index alone. Rows
 * come from rows() and cell texts from text(), so the tests can compare short known strings. Tests
 * that click or measure show the grid first and wait until it is exposed, because positions and
 * widths depend on the layout.
 */
#include "components/DataGrid.h"
#include "platform/JsonValue.h"

#include <QHeaderView>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {

// A column function showing the item's key ("" when missing).
DataGrid::TextFunction text(const char* key)
{
    // The function keeps the pointer and not a copy of the text, so key must outlive the grid.
    // String literals do.
    return [key](const QJsonValue& v) {
        const QJsonValue value = jsonv::get(v, QString::fromLatin1(key));
        return value.isUndefined() ? QString() : jsonv::toText(value);
    };
}

QJsonArray rows(std::initializer_list<const char*> names)
{
    QJsonArray list;
    int qty = 1;
    // qty counts up from 1, so rows({"a", "b"}) gives a the quantity 1 and b the quantity 2.
    for (const char* name : names)
        list.append(QJsonObject{{"name", name}, {"qty", qty++}});
    return list;
}

QPoint cellCenter(const DataGrid& grid, int row, int column)
{
    // visualRect() is in viewport coordinates, so a click at this point has to be sent to
    // grid.viewport() and not to the grid.
    return grid.visualRect(grid.model()->index(row, column)).center();
}

} // namespace

class TestDataGrid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tapsSelectAndNewRowsClearTheSelection()
    {
        DataGrid grid;
        grid.addColumn("Name", text("name"));
        grid.addColumn("Qty", text("qty"));
        grid.setDataProvider(rows({"a", "b"}));
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("b"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("2"));
        QSignalSpy changes(&grid, &DataGrid::change);
        QSignalSpy selections(&grid, &DataGrid::selectedIndexChanged);

        const QPoint second = cellCenter(grid, 1, 1);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(grid.selectedIndex(), 1);
        QCOMPARE(jsonv::toText(jsonv::get(grid.selectedItem(), "name")), QStringLiteral("b"));
        QVERIFY(grid.selectionModel()->isRowSelected(1, {}));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(selections.size(), 1);
        // The same row again is a tap too; the index stays, so no index change.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, second);
        QCOMPARE(changes.size(), 2);
        QCOMPARE(selections.size(), 1);

        // Selecting from code moves the index and the highlighted row, but it is no tap:
        // selections grows to 2 and changes stays at 2.
        grid.setSelectedIndex(0);
        QCOMPARE(grid.selectedIndex(), 0);
        QVERIFY(grid.selectionModel()->isRowSelected(0, {}));
        QCOMPARE(selections.size(), 2);
        QCOMPARE(changes.size(), 2);
        // New rows drop the selection, which is an index change from 0 to -1 but no tap. These
        // items have no qty, so that cell shows empty text.
        grid.setDataProvider(QJsonArray{QJsonObject{{"name", "c"}}, QJsonObject{{"name", "d"}}});
        QCOMPARE(grid.selectedIndex(), -1);
        QVERIFY(grid.selectedItem().isUndefined());
        QVERIFY(!grid.selectionModel()->hasSelection());
        QCOMPARE(selections.size(), 3);
        QCOMPARE(grid.cellText(0, 1), QString());
        QCOMPARE(changes.size(), 2);
    }

    void returnTapsTheCurrentRowAndArrowsOnlyMoveIt()
    {
        DataGrid grid;
        grid.setColumns({{"Name", text("name")}});
        grid.setDataProvider(rows({"a", "b", "c"}));
        grid.resize(300, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.setFocus();
        QSignalSpy changes(&grid, &DataGrid::change);

        // The current row and the selected row are separate: this places the keyboard position on
        // row 0 and selects nothing.
        grid.setCurrentIndex(grid.model()->index(0, 0));
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentIndex().row(), 1);
        QCOMPARE(grid.selectedIndex(), -1);
        QVERIFY(!grid.selectionModel()->hasSelection());
        QCOMPARE(changes.size(), 0);

        QTest::keyClick(&grid, Qt::Key_Return);
        QCOMPARE(grid.selectedIndex(), 1);
        QCOMPARE(changes.size(), 1);
        // Again on the row already selected.
        QTest::keyClick(&grid, Qt::Key_Enter);
        // Enter on the selected row repeats the tap: the index stays 1 and change is emitted a
        // second time.
        QCOMPARE(grid.selectedIndex(), 1);
        QCOMPARE(changes.size(), 2);
    }

    void outsideTheRows_data()
    {
        QTest::addColumn<int>("index");
        // -2 is used because -1 already means no selection. With three rows, 3 is the first index
        // past the end.
        QTest::newRow("below") << -2;
        QTest::newRow("past the end") << 3;
    }

    void outsideTheRows()
    {
        QFETCH(int, index);
        DataGrid grid;
        grid.setColumns({{"Name", text("name")}});
        grid.setDataProvider(rows({"a", "b", "c"}));
        grid.setSelectedIndex(1);
        QSignalSpy changes(&grid, &DataGrid::change);

        // A tap outside the rows is ignored and keeps row 1 selected, unlike setSelectedIndex()
        // below, which clears the selection for the same index.
        grid.tapRow(index);
        QCOMPARE(grid.selectedIndex(), 1);
        QCOMPARE(changes.size(), 0);
        QVERIFY(grid.itemAt(index).isUndefined());
        QCOMPARE(grid.cellText(index, 0), QString());
        // Row 0 exists here but column 1 does not, so the column is checked as well.
        QCOMPARE(grid.cellText(0, 1), QString());
        // Setting an item outside the rows must not append one, so the count stays 3.
        grid.setItemAt(index, QJsonObject{{"name", "x"}});
        QCOMPARE(grid.count(), 3);
        // A selection set outside the rows is none.
        grid.setSelectedIndex(index);
        QCOMPARE(grid.selectedIndex(), -1);
        QCOMPARE(changes.size(), 0);
    }

    void setItemAtAndRedrawKeepTheSelection()
    {
        // The Label column holds a reference to suffix. Declared before the grid, it is destroyed
        // after it and stays valid for as long as the grid may ask for texts.
        QString suffix;
        DataGrid grid;
        grid.setColumns({{"Name", text("name")},
                         {"Label", [&suffix](const QJsonValue& v) { return jsonv::toText(jsonv::get(v, "name")) + suffix; },
                          Qt::AlignRight | Qt::AlignVCenter}});
        grid.setDataProvider(rows({"a", "b"}));
        grid.setSelectedIndex(1);
        QSignalSpy selections(&grid, &DataGrid::selectedIndexChanged);
        QSignalSpy changes(&grid, &DataGrid::change);

        // Replacing an item keeps the index, and selectedItem() gives the new item, so it reads
        // the rows and not an old copy.
        grid.setItemAt(1, QJsonObject{{"name", "B"}});
        QCOMPARE(grid.cellText(1, 0), QStringLiteral("B"));
        QCOMPARE(jsonv::toText(jsonv::get(grid.selectedItem(), "name")), QStringLiteral("B"));
        QCOMPARE(grid.selectedIndex(), 1);
        QVERIFY(grid.selectionModel()->isRowSelected(1, {}));

        suffix = QStringLiteral("!");
        // The grid is not told that a captured variable changed, so the caller has to ask for the
        // texts again.
        grid.redraw();
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), QStringLiteral("a!"));
        QCOMPARE(grid.cellText(1, 1), QStringLiteral("B!"));
        QCOMPARE(grid.model()->data(grid.model()->index(0, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        QCOMPARE(grid.selectedIndex(), 1);
        QCOMPARE(selections.size(), 0);
        QCOMPARE(changes.size(), 0);
        // Cells are not editable.
        QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    void columnsShareTheWidth_data()
    {
        QTest::addColumn<DataGrid::ColumnFit>("fit");
        QTest::newRow("equal widths") << DataGrid::ColumnFit::EqualWidths;
        QTest::newRow("first stretches") << DataGrid::ColumnFit::StretchFirst;
    }

    void columnsShareTheWidth()
    {
        QFETCH(DataGrid::ColumnFit, fit);
        DataGrid grid;
        grid.setColumnFit(fit);
        grid.setColumns({{"Name", text("name")}, {"Qty", text("qty")}, {"Unit", text("unit")}});
        grid.setDataProvider(rows({"a", "b"}));
        grid.resize(400, 200);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QHeaderView* header = grid.horizontalHeader();
        const int width = grid.viewport()->width();
        // The header may take its final width some events after the window is exposed, so the
        // comparison is retried.
        QTRY_COMPARE(header->length(), width);
        if (fit == DataGrid::ColumnFit::EqualWidths) {
            // Whole pixels do not always divide by three: at a width of 398, 398 / 3 is 132 and
            // two pixels are left to spread, hence the tolerance.
            QVERIFY(qAbs(header->sectionSize(0) - width / 3) <= 1);
            QVERIFY(qAbs(header->sectionSize(2) - header->sectionSize(0)) <= 2);
            // Equal widths must also follow a later resize, not just the first layout.
            grid.resize(600, 200);
            QTRY_COMPARE(header->length(), grid.viewport()->width());
            QVERIFY(qAbs(header->sectionSize(1) - grid.viewport()->width() / 3) <= 1);
        } else {
            QVERIFY(header->sectionSize(0) > header->sectionSize(1));
            QVERIFY(header->sectionSize(0) > header->sectionSize(2));
        }
    }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
