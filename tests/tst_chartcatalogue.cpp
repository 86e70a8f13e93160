/*
 * Checks the chart catalogue's fixed contents and its filtering by object. Each test builds its
 * own ACChartData, narrows it with setObject(), and reads the result through length(), rowCount(),
 * at() and shown(). The expected counts and labels are written out here, so adding, removing or
 * reordering charts means updating them.
 */
#include "data/ACChartData.h"

#include <QTest>

namespace {
// Collects from shown(), so the list follows the current filter and keeps its order.
QStringList labels(const CatalogueCollection& c)
{
    QStringList out;
    for (const CatalogueEntry& e : c.shown())
        out << e.label();
    return out;
}
} // namespace

class TestChartCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsTheThirteenChartsInOrder()
    {
        ACChartData data;
        QCOMPARE(data.length(), 13);
        // The row count has to agree with length(), both here and after filtering.
        QCOMPARE(data.rowCount(), 13);
        QCOMPARE(data.at(0).label(), QStringLiteral("Purchase by Supplier"));
        // Indexes start at 0, so 12 is the last of the 13 entries.
        QCOMPARE(data.at(12).name(), QStringLiteral("views.charts.AccountingMoveAnalyticChartView"));
        for (const CatalogueEntry& e : data.shown()) {
            QVERIFY(e.icon().startsWith(QStringLiteral("co.velmarik.icons.light.")));
            QVERIFY(!e.has(QStringLiteral("label_id")));
            QVERIFY(!e.has(QStringLiteral("description_id")));
            QVERIFY(e.has(QStringLiteral("description")));
        }
        QCOMPARE(data.at(4).description(), QStringLiteral("Optimized for large displays such as tablets or TVs"));
        QCOMPARE(data.at(10).p_in(), QStringList{QStringLiteral("productInput")});
        QCOMPARE(data.at(10).p_out(), QStringList{QStringLiteral("id")});
        // An entry without inputs lacks the key altogether, rather than holding an empty list.
        QVERIFY(!data.at(9).has(QStringLiteral("p_in")));
    }

    void objectFilter_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("sale order") << "sale.order" << 6 << "Sales Dashboard";
        QTest::newRow("purchase order") << "purchase.order" << 3 << "Purchase by Supplier";
        QTest::newRow("product") << "product.product" << 1 << "Stock Level Inventory Analysis";
        // A model with no charts gives an empty result, not the full catalogue; its "first" value
        // is never compared.
        QTest::newRow("partner") << "res.partner" << 0 << "";
    }

    void objectFilter()
    {
        QFETCH(QString, model);
        QFETCH(int, count);
        QFETCH(QString, first);
        ACChartData data;
        data.setObject(model);
        QCOMPARE(data.length(), count);
        QCOMPARE(data.rowCount(), count);
        // at(0) has no entry to return when the filter matches nothing, as with res.partner.
        if (count)
            QCOMPARE(data.at(0).label(), first);
        for (const CatalogueEntry& e : data.shown())
            QCOMPARE(e.object(), model);
    }

    void saleFormOffersItsChartsInCatalogueOrder()
    {
        ACChartData data;
        data.setObject(QStringLiteral("sale.order"));
        QCOMPARE(labels(data),
                 (QStringList{"Sales Dashboard", "Sales Order Monitor", "Sales Rank by Customer",
                              "Sales Rank by Product", "Sales Rank by Product Category",
                              "Sales Rank by Salesman"}));
    }

    void emptyObjectKeepsTheFilterInForce()
    {
        ACChartData data;
        data.setObject(QStringLiteral("sale.order"));
        data.setObject(QString());
        QCOMPARE(data.object(), QString());
        // object() now reads back empty, yet the six sale.order charts stay: an empty name does
        // not clear an earlier filter.
        QCOMPARE(data.length(), 6);

        ACChartData fresh;
        fresh.setObject(QString());
        // With no earlier filter to keep, the empty name leaves all 13 charts showing.
        QCOMPARE(fresh.length(), 13);
    }

    void instancesDoNotShareEntries()
    {
        ACChartData filtered;
        filtered.setObject(QStringLiteral("product.product"));
        ACChartData other;
        // Built after the other instance was filtered, so state shared between them would show up
        // here as 1 instead of 13.
        QCOMPARE(other.length(), 13);
        QCOMPARE(filtered.length(), 1);
        // Filtering narrows what is shown, while items() still holds the whole catalogue.
        QCOMPARE(filtered.items().size(), 13);
    }
};

QTEST_MAIN(TestChartCatalogue)
#include "tst_chartcatalogue.moc"
