/*
 * Drives the chart menu inside a whole shell: the category list, the filtered entry list, the
 * chart an entry opens and the ways back, and checks the row renderer's texts and icons apart from
 * it. Tests act as a user would, by tapping rows and clicking buttons. Much of the menu's work is
 * put off to a later frame, so they call settle() or platform::runFrame() to let it happen and
 * finishTransition() to end a screen change before they look at the navigator. Icons are looked up
 * by class name in a registry shared by the whole process, which initTestCase() fills first.
 */
#include "ShellHomeTestSupport.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/ChartToolbar.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACChartData.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "platform/ClassRegistry.h"
#include "platform/Units.h"
#include "views/ChartAnalyticsView.h"
#include "views/HomeView.h"
#include "components/ScreenNames.h"
#include "views/charts/SalesRankCustomerByRevenueChartView.h"

#include <QLabel>
#include <QPainter>

using shelltest::ShellApp;
using shelltest::settle;

namespace {

// A 10 by 10 picture class for the icon lookups.
class SquareIcon : public QWidget
{
public:
    using QWidget::QWidget;
    // Fills the whole widget at whatever size it is given, so the centre pixel that rowIcon()
    // samples is pure red after scaling.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

// Both names are registered in initTestCase() and removed in cleanupTestCase(). They are plain C
// strings so that they can go straight into a QJsonValue.
const char* kSquareIcon = "test.icons.SquareIcon";
// This name is registered too, but its factory makes a bare QObject. A lookup finds a class and
// still has no widget to paint.
const char* kPlainObject = "test.icons.PlainObject";

// Returns the first catalogue entry with exactly this label. With no match the result is a default
// CatalogueEntry and no failure is raised here, so a mistyped label shows only in the caller's
// later comparisons.
CatalogueEntry entryLabelled(const QString& label)
{
    for (const CatalogueEntry& e : ACChartData::entries()) {
        if (e.label() == label)
            return e;
    }
    return CatalogueEntry();
}

// Takes the labels from the row renderers, not from the data behind them, so a comparison covers
// what the rows display and in which order.
QStringList labelsOf(const ItemList* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->rendererAt(i)->label();
    return out;
}

// Clicks the first row with this label and returns at once, so the loop never touches the list
// again after a click has acted on it. False means that no row had the label and nothing was
// clicked.
bool tapLabel(ItemList* list, const QString& label)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->rendererAt(i)->label() == label) {
            list->rendererAt(i)->click();
            return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once for each row.
class TestChartsMenu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The expected texts are English, so the locale is fixed here and not taken from the
        // machine.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        platform::registerAllClasses();
        platform::ClassRegistry::instance().registerClass(
            QString::fromLatin1(kSquareIcon), [](QWidget* parent) -> QObject* { return new SquareIcon(parent); });
        // Unlike the factory above, this one ignores the parent, so the object it returns belongs
        // to whoever asked for it.
        platform::ClassRegistry::instance().registerClass(QString::fromLatin1(kPlainObject),
                                                          [](QWidget*) -> QObject* { return new QObject; });
    }

    // Takes out only the two test names; the classes from registerAllClasses() stay registered.
    void cleanupTestCase()
    {
        platform::ClassRegistry::instance().unregisterClass(QString::fromLatin1(kSquareIcon));
        platform::ClassRegistry::instance().unregisterClass(QString::fromLatin1(kPlainObject));
    }

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        QTest::newRow("plain fields") << QJsonObject{{"label", "Sales Dashboard"}, {"description", "Today"}}
                                      << "Sales Dashboard" << "Today";
        // With both forms present the text key decides: "charts.category.sale" gives "Sales"
        // although label says "plain".
        QTest::newRow("keys with texts win") << QJsonObject{{"label_id", "charts.category.sale"},
                                                            {"label", "plain"},
                                                            {"description_id", "charts.category.sale.description"},
                                                            {"description", "plain description"}}
                                             << "Sales" << "Dashboard, order monitor and sales rankings";
        // A key that has no text and an empty key are treated alike: the plain field is used,
        // giving "Map" and "Partners".
        QTest::newRow("keys without texts fall back")
            << QJsonObject{{"label_id", "customapp.nosuchkey"},
                           {"label", "Map"},
                           {"description_id", ""},
                           {"description", "Partners"}}
            << "Map" << "Partners";
        QTest::newRow("nothing") << QJsonObject{} << "" << "";
        // Other JSON types are not converted: the number 5 gives an empty label, not "5".
        QTest::newRow("not texts") << QJsonObject{{"label", 5}, {"description", false}} << "" << "";
    }

    // Checks the static lookups and then a renderer filled with the same row, so the two paths
    // have to agree.
    void rowTexts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, label);
        QFETCH(QString, message);
        QCOMPARE(MenuCategoryItemRenderer::getLabel(row), label);
        QCOMPARE(MenuCategoryItemRenderer::getMessage(row), message);
        MenuCategoryItemRenderer renderer;
        renderer.setData(row);
        QCOMPARE(renderer.label(), label);
        QCOMPARE(renderer.messageText(), message);
    }

    void rowIcon_data()
    {
        QTest::addColumn<QJsonValue>("icon");
        QTest::addColumn<bool>("shown");
        QTest::newRow("registered picture class") << QJsonValue(kSquareIcon) << true;
        QTest::newRow("empty") << QJsonValue("") << false;
        // Undefined stands for a row without the key; rowIcon() then leaves "icon" out of the row.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
        QTest::newRow("unknown class") << QJsonValue("co.velmarik.icons.light.nosuchtile") << false;
        // The lookup succeeds here and the result is still no icon, because the object made is not
        // a widget.
        QTest::newRow("class that is no picture") << QJsonValue(kPlainObject) << false;
        QTest::newRow("not a text") << QJsonValue(12) << false;
    }

    void rowIcon()
    {
        QFETCH(QJsonValue, icon);
        QFETCH(bool, shown);
        QJsonObject row{{"label", "Row"}};
        if (!icon.isUndefined())
            row.insert("icon", icon);
        const QPixmap pixmap = MenuCategoryItemRenderer::getIcon(row);
        QCOMPARE(!pixmap.isNull(), shown);
        MenuCategoryItemRenderer renderer;
        renderer.resize(300, 60);
        renderer.setData(row);
        // The renderer is never shown, so isVisible() would be false in every case. isHidden()
        // tells whether the icon itself was switched off.
        QCOMPARE(!renderer.iconDisplay()->isHidden(), shown);
        if (shown) {
            // The icon size goes through platform::dpi(), so the expected side is computed the
            // same way and not written as a fixed pixel count.
            const int side = platform::dpi(MenuCategoryItemRenderer::kIconSize);
            QCOMPARE(pixmap.size(), QSize(side, side));
            QCOMPARE(renderer.iconDisplay()->size(), QSize(side, side));
            // The class drew the picture, scaled to the icon area.
            QCOMPARE(pixmap.toImage().pixelColor(side / 2, side / 2), QColor(Qt::red));
        }
    }

    // Categories, a category's entries, back to the categories, out.
    void categoryListBack_data()
    {
        // The first column is the category's name as used for tapping, the second the labels its
        // list must show, in order.
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("stock") << "stock"
                               << QStringList{"Product Category Inventory Analysis", "Stock Level Inventory Analysis"};
        QTest::newRow("accounting") << "accounting" << QStringList{"Accounting Dashboard", "Account Move Analytics"};
        QTest::newRow("purchase") << "purchase"
                                  << QStringList{"Purchase by Supplier", "Purchase by Product",
                                                 "Purchase by Product Category"};
    }

    // Walks the full round for one category. Each step checks both the state name and which
    // widgets are visible, since the two lists share one screen.
    void categoryListBack()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, entries);
        ShellApp shell("6.1");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView)));
        shell.navigator()->finishTransition();
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        settle();
        QCOMPARE(menu->currentState(), QString("category"));
        QVERIFY(!menu->busyIndicator()->isVisible());
        // autoBack() is false for a menu opened without data; the bridge tests below expect it to
        // be true.
        QVERIFY(!menu->autoBack());
        QVERIFY(menu->categoryList()->isVisible());
        QVERIFY(menu->categoryHeading()->isVisible());
        QVERIFY(!menu->list()->isVisible());
        // The menu's own back button replaces the usual one in the action bar, because back has to
        // lead from the entries to the categories before it leaves the screen.
        QVERIFY(shell.navigator()->isInActionBar(menu->customBackBtn()));
        QVERIFY(!shell.navigator()->isInActionBar(menu->backBtn()));
        QCOMPARE(shelltest::namesOf(menu->categoryList()->dataProvider()),
                 (QStringList{"purchase", "sale", "stock", "accounting"}));

        QVERIFY(shelltest::tapRow(menu->categoryList(), category));
        // The list changes on the next frame.
        QCOMPARE(menu->currentState(), QString("category"));
        settle();
        QCOMPARE(menu->currentState(), QString("list"));
        QVERIFY(menu->list()->isVisible());
        QVERIFY(menu->listHeader()->isVisible());
        QVERIFY(!menu->categoryList()->isVisible());
        QCOMPARE(labelsOf(menu->list()), entries);
        for (int i = 0; i < menu->list()->count(); ++i) {
            // The catalogue's tiles are drawn by another area's classes;
            // rows whose tile has no class show none, without failing.
            const bool registered = platform::ClassRegistry::instance().contains(
                jsonv::toText(jsonv::get(menu->list()->itemAt(i), "icon")));
            QCOMPARE(!menu->list()->rendererAt(i)->iconDisplay()->isHidden(), registered);
        }

        // Going back is put off in the same way as the tap: the state is still "list" until
        // settle() has run.
        menu->customBackBtn()->click();
        QCOMPARE(menu->currentState(), QString("list"));
        settle();
        QCOMPARE(menu->currentState(), QString("category"));
        QVERIFY(menu->categoryList()->isVisible());
        // The filter stays in force behind the categories.
        QCOMPARE(menu->listAC()->length(), entries.size());

        // From the categories the same button leaves the menu, and only the first screen remains.
        menu->customBackBtn()->click();
        shell.navigator()->finishTransition();
        settle();
        QCOMPARE(shell.navigator()->length(), 1);
    }

    // The home screen's chart button pushes the menu with no data.
    void homeScreenOpensTheMenu()
    {
        ShellApp shell("8.0");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(HomeView::className)));
        shell.navigator()->finishTransition();
        auto* home = qobject_cast<HomeView*>(shell.navigator()->activeView());
        QVERIFY(home);
        home->chartBtn()->click();
        settle();
        shell.navigator()->finishTransition();
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        // An invalid QVariant means that no data was passed, which is what makes the menu start
        // with its categories and not as a bridge.
        QVERIFY(!menu->data().isValid());
        settle();
        QCOMPARE(menu->currentState(), QString("category"));
        // The menu object must outlive being covered: entryOpensChart() expects the very same
        // pointer to be active again after the chart closes.
        QCOMPARE(menu->destructionPolicy(), platform::View::DestructionPolicy::Never);
    }

    // An entry of the list opens its screen with [entry, null]; back shows
    // the menu in "list" with the same category.
    void entryOpensChart()
    {
        ShellApp shell("6.1");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView)));
        shell.navigator()->finishTransition();
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        settle();
        QVERIFY(shelltest::tapRow(menu->categoryList(), "sale"));
        settle();
        QVERIFY(tapLabel(menu->list(), "Sales Rank by Customer"));
        // The tap alone opens nothing yet; the chart is pushed in the frame that runs next.
        QCOMPARE(shell.navigator()->activeView(), menu);
        platform::runFrame();
        shell.navigator()->finishTransition();
        auto* chart = qobject_cast<SalesRankCustomerByRevenueChartView*>(shell.navigator()->activeView());
        QVERIFY(chart);
        QCOMPARE(chart->entry(), entryLabelled("Sales Rank by Customer"));
        QCOMPARE(chart->extra(), QJsonValue(QJsonValue::Null));
        QCOMPARE(chart->title(), QString("Sales Rank by Customer"));
        QCOMPARE(chart->toolbar()->title(), QString("Sales Rank by Customer"));
        settle();

        chart->toolbar()->backChartBtn()->click();
        shell.navigator()->finishTransition();
        settle();
        // Compares pointers, so a newly built menu would fail here even if it looked the same.
        QCOMPARE(shell.navigator()->activeView(), menu);
        QCOMPARE(menu->currentState(), QString("list"));
        QCOMPARE(labelsOf(menu->list()),
                 (QStringList{"Sales Dashboard", "Sales Order Monitor", "Sales Rank by Customer",
                              "Sales Rank by Product", "Sales Rank by Product Category", "Sales Rank by Salesman"}));
        QVERIFY(!menu->autoBack());
    }

    // What a record form pushes: the chart opens at once over a menu that
    // shows nothing but its busy indicator, and back from the chart lands
    // on the form.
    void bridgeFromRecordForm_data()
    {
        QTest::addColumn<QVariant>("data");
        QTest::addColumn<QJsonValue>("extra");
        const CatalogueEntry entry = entryLabelled("Sales Rank by Customer");
        QTest::newRow("json, three elements")
            << ChartAnalyticsView::bridgeData(entry, QJsonArray{7}) << QJsonValue(QJsonArray{7});
        // The same content as a variant list holding the entry as a value. The nested list must
        // still reach the chart as a JSON array.
        QTest::newRow("variant list with the entry")
            << QVariant(QVariantList{entry.name(), QVariant::fromValue(entry), QVariantList{7}})
            << QJsonValue(QJsonArray{7});
        // With the third element left out, the chart gets null, just as when it is opened from the
        // list.
        QTest::newRow("two elements: no extra")
            << QVariant(QJsonArray{entry.name(), entry.fields()}) << QJsonValue(QJsonValue::Null);
    }

    void bridgeFromRecordForm()
    {
        QFETCH(QVariant, data);
        QFETCH(QJsonValue, extra);
        ShellApp shell("6.1");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView), data));
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        // Checked before any frame has run: the state must be "bridge" from the push itself, or
        // the category list could appear for a moment.
        QCOMPARE(menu->currentState(), QString("bridge"));
        QVERIFY(menu->autoBack());
        shell.navigator()->finishTransition();
        QVERIFY(menu->busyIndicator()->isVisible());
        QVERIFY(!menu->categoryList()->isVisible());
        QVERIFY(!menu->list()->isVisible());

        platform::runFrame();
        shell.navigator()->finishTransition();
        auto* chart = qobject_cast<SalesRankCustomerByRevenueChartView*>(shell.navigator()->activeView());
        QVERIFY(chart);
        QCOMPARE(chart->entry(), entryLabelled("Sales Rank by Customer"));
        QCOMPARE(chart->extra(), extra);
        // The three screens are the first screen, the menu and the chart.
        QCOMPARE(shell.navigator()->length(), 3);
        settle();
        QCOMPARE(menu->currentState(), QString("bridge"));

        chart->toolbar()->backChartBtn()->click();
        shell.navigator()->finishTransition();
        // The first transition only closes the chart. settle() then lets the uncovered menu leave
        // by itself, and the second finishTransition() ends that change.
        settle();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 1);
        // The first screen, rebuilt as it was covered.
        QVERIFY(dynamic_cast<shelltest::FirstScreen*>(shell.navigator()->activeView()));
    }

    // The device back key on a bridged chart leaves the chart only; the menu
    // then leaves by itself.
    void bridgeBackKey()
    {
        ShellApp shell("8.0");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView),
                                            ChartAnalyticsView::bridgeData(entryLabelled("Purchase by Product"),
                                                                           QJsonArray{3})));
        shell.navigator()->finishTransition();
        platform::runFrame();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 3);
        // Escape stands for the device back key and goes to the active view, here the chart.
        QTest::keyClick(shell.navigator()->activeView(), Qt::Key_Escape);
        shell.navigator()->finishTransition();
        settle();
        shell.navigator()->finishTransition();
        // The first screen, rebuilt as it was covered.
        QVERIFY(dynamic_cast<shelltest::FirstScreen*>(shell.navigator()->activeView()));
    }

    // Names that no screen class has: nothing opens from the list, and the
    // bridge goes back to the screen that pushed it.
    void unknownScreenNames()
    {
        ShellApp shell("6.1");
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView)));
        shell.navigator()->finishTransition();
        auto* menu = qobject_cast<ChartAnalyticsView*>(shell.navigator()->activeView());
        QVERIFY(menu);
        settle();
        CatalogueEntry unknown(QJsonObject{{"name", "views.charts.NoSuchChartView"}, {"label", "None"}});
        // Both an unknown name and an empty one make openChartView() return false, and the
        // navigator still holds two screens.
        QVERIFY(!menu->openChartView(unknown.name(), unknown));
        QVERIFY(!menu->openChartView(QString(), unknown));
        QCOMPARE(shell.navigator()->length(), 2);
        QCOMPARE(shell.navigator()->activeView(), menu);

        // A second menu is pushed over the first as a bridge, making three screens. Its chart
        // cannot be opened, so it pops itself and the first menu is active again.
        QVERIFY(shell.navigator()->pushView(QString::fromLatin1(screens::ChartAnalyticsView),
                                            ChartAnalyticsView::bridgeData(unknown, QJsonArray{1})));
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 3);
        settle();
        shell.navigator()->finishTransition();
        QCOMPARE(shell.navigator()->length(), 2);
        QCOMPARE(shell.navigator()->activeView(), menu);
    }

    // A category tap with nothing selected does nothing; the category
    // filter keeps everything while no row is selected.
    void categoryFilterWithoutSelection()
    {
        // Built without a shell or navigator, as filtering needs neither.
        ChartAnalyticsView menu;
        // All entries are there before filtering: 3 for purchase, 6 for sale, 2 for stock and 2
        // for accounting make 13.
        QCOMPARE(menu.listAC()->length(), 13);
        QVERIFY(menu.categoryFilterFunction(entryLabelled("Accounting Dashboard")));
        menu.filterByCategory();
        QCOMPARE(menu.listAC()->length(), 13);
        QCOMPARE(menu.list()->count(), 13);
        // Index 2 is "stock" in the order purchase, sale, stock, accounting. The filter function
        // follows the selection at once, while the list is reduced only by filterByCategory().
        menu.categoryList()->setSelectedIndex(2);
        QVERIFY(!menu.categoryFilterFunction(entryLabelled("Accounting Dashboard")));
        QVERIFY(menu.categoryFilterFunction(entryLabelled("Stock Level Inventory Analysis")));
        menu.filterByCategory();
        QCOMPARE(menu.list()->count(), 2);
        QCOMPARE(menu.listHeader()->text(), QString("Warehouse"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The .moc file is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestChartsMenu)
#include "tst_charts_menu.moc"
