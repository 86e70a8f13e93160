// The task-app catalogue and its launcher: the five entries, the two-step
// lists, the entry taps that push an app's first screen with [entry, null],
// the back button and the row texts with their fallbacks.

#include "EngineFixtures.h"
#include "components/ItemList.h"
#include "components/OdooAppView.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACCustomAppData.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "platform/CallLater.h"
#include "platform/ClassRegistry.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "views/CustomAppsView.h"
#include "components/ScreenNames.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QLabel>
#include <QSvgWidget>
#include <QRegularExpression>
#include <QTest>

namespace {

// Stands for an app's first screen: keeps the data it was pushed with.
class AppProbe : public OdooAppView
{
public:
    using OdooAppView::OdooAppView;
    // Static, because the probes are made by the registry's factory and a test has no pointer to
    // them. It gains one element per screen created, in order, so its size also counts the
    // screens; init() empties it.
    static inline QList<QVariant> received;

protected:
    // The base class runs first, and data() is read after it, when the view has been created with
    // what it was pushed with.
    void onCreationComplete() override
    {
        OdooAppView::onCreationComplete();
        received << data();
    }
};

// A tile icon registered by the test.
class ProbeIcon : public QSvgWidget
{
public:
    using QSvgWidget::QSvgWidget;
};

// Runs frames until no deferred call is waiting. The limit of 20 keeps calls that queue further
// calls from hanging the test; when it is reached, the function returns without reporting it.
void settle(int max = 20)
{
    for (int i = 0; i < max && platform::pendingCalls() > 0; ++i)
        testsupport::runFrames(1);
}

// Reads the rows' data, not what the renderers draw. The plain "label" field is compared here,
// while rowTextsFallBackToThePlainFields covers the drawn text.
QStringList labelsOf(const ItemList* list)
{
    QStringList out;
    for (const QJsonValue& row : list->dataProvider())
        out << jsonv::toText(jsonv::get(row, QStringLiteral("label")));
    return out;
}

// Gives the index of the first row whose field has this text, or -1. With duplicates the later
// rows are out of reach, so tests pass a field that is unique in the list.
int rowNamed(const ItemList* list, const QString& field, const QString& value)
{
    const QJsonArray rows = list->dataProvider();
    for (int i = 0; i < rows.size(); ++i) {
        if (jsonv::toText(jsonv::get(rows.at(i), field)) == value)
            return i;
    }
    return -1;
}

// Taps a row as the user does (the row's own tap).
bool tap(ItemList* list, const QString& field, const QString& value)
{
    // A missing row and a row without a renderer both give false, so QVERIFY(tap(...)) fails at
    // the call. True means the click was sent, not that the launcher has acted: it acts on a later
    // frame, and callers run settle() first.
    const int index = rowNamed(list, field, value);
    if (index < 0 || !list->rendererAt(index))
        return false;
    list->rendererAt(index)->click();
    return true;
}

} // namespace

// The tests share one EngineApp, and init() brings its navigator back to the first view before
// each of them. Most get their launcher from pushLauncher(), tap rows with tap() and let the
// deferred work run with settle(). The class registry belongs to the process, so a name registered
// or removed in one test stays so for the next.
class TestAppsLauncher : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_app = new testsupport::EngineApp;
        auto& registry = platform::ClassRegistry::instance();
        // Pushing one of these three names makes an AppProbe. The purchase and map apps get no
        // probe, so no test waits for data from them.
        for (const char* name : {"views.apps.POSAppView", "views.apps.WarehouseManagementAppView",
                                 "views.apps.PhysicalInventoryAppView"})
            registry.registerClass(QString::fromLatin1(name),
                                   [](QWidget* parent) -> QObject* { return new AppProbe(parent); });
    }

    void cleanupTestCase()
    {
        delete m_app;
    }

    void init()
    {
        AppProbe::received.clear();
        // Afterwards the stack holds the first view alone. That is the base of the lengths below:
        // 2 with the launcher on it, 3 with an app above the launcher. settle() then runs what the
        // previous test left queued.
        m_app->window().navigator()->popToFirstView();
        settle();
    }

    void catalogueEntries_data()
    {
        // The row is the entry's index in the catalogue. Other tests use the same positions, such
        // as at(4) for the physical inventory, so a new order changes them too.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("labelId");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("tile");
        QTest::newRow("purchase") << 0 << "purchase" << "views.apps.PurchaseOrderAppView" << "Purchase Order"
                                  << "customapp.purchaseorder" << "" << "shopping174";
        QTest::newRow("map") << 1 << "sale" << "views.apps.MapView" << "Map" << "customapp.map" << ""
                             << "map102";
        QTest::newRow("pos") << 2 << "sale" << "views.apps.POSAppView" << "Point of Sale"
                             << "customapp.pointofsale" << "" << "commercial23";
        QTest::newRow("warehouse") << 3 << "stock" << "views.apps.WarehouseManagementAppView"
                                   << "Warehouse Management" << "customapp.warehousemanagement" << ""
                                   << "delivery36";
        QTest::newRow("inventory") << 4 << "stock" << "views.apps.PhysicalInventoryAppView"
                                   << "Physical Inventory" << "customapp.physicalinventory" << ""
                                   << "delivery36";
    }

    void catalogueEntries()
    {
        QFETCH(int, row);
        QFETCH(QString, category);
        QFETCH(QString, name);
        QFETCH(QString, label);
        QFETCH(QString, labelId);
        QFETCH(QString, description);
        QFETCH(QString, tile);
        ACCustomAppData data;
        QCOMPARE(data.length(), 5);
        const CatalogueEntry e = data.at(row);
        QCOMPARE(e.category(), category);
        QCOMPARE(e.name(), name);
        QCOMPARE(e.label(), label);
        QCOMPARE(e.label_id(), labelId);
        QCOMPARE(e.description(), description);
        // The description's key is the label's key with a suffix: "customapp.map" gives
        // "customapp.map.description".
        QCOMPARE(e.description_id(), labelId + QStringLiteral(".description"));
        QCOMPARE(e.icon(), QStringLiteral("co.velmarik.icons.light.") + tile);
        // has() tells a field that is there but empty from one that is absent: object is present
        // as "", while p_in and p_out do not exist at all.
        QVERIFY(e.has(QStringLiteral("object")));
        QCOMPARE(e.object(), QString());
        QVERIFY(!e.has(QStringLiteral("p_in")));
        QVERIFY(!e.has(QStringLiteral("p_out")));
    }

    void eachCatalogueHasItsOwnEntries()
    {
        ACCustomAppData filtered;
        // Two of the five entries, the warehouse and the inventory, have the category "stock". The
        // length is read after refresh(), once the filter is set.
        filtered.setFilterFunction([](const CatalogueEntry& e) { return e.category() == QLatin1String("stock"); });
        filtered.refresh();
        QCOMPARE(filtered.length(), 2);
        // The entries have an empty object, so none belongs to "sale.order" and the list runs
        // empty.
        filtered.setObject(QStringLiteral("sale.order"));
        QCOMPARE(filtered.length(), 0);
        // "" keeps the filter in force.
        filtered.setObject(QString());
        QCOMPARE(filtered.length(), 0);
        // The filter belongs to one instance; a second catalogue still lists the five entries.
        ACCustomAppData fresh;
        QCOMPARE(fresh.length(), 5);
    }

    void categoriesListTheirApps_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QStringList>("apps");
        QTest::newRow("stock") << "stock"
                               << QStringList{"Warehouse Management", "Physical Inventory"};
        QTest::newRow("sale") << "sale" << QStringList{"Map", "Point of Sale"};
        QTest::newRow("purchase") << "purchase" << QStringList{"Purchase Order"};
    }

    void categoriesListTheirApps()
    {
        QFETCH(QString, category);
        QFETCH(QStringList, apps);
        auto* launcher = pushLauncher();
        QVERIFY(launcher);
        QCOMPARE(launcher->currentState(), QStringLiteral("category"));
        QVERIFY(launcher->categoryList()->isVisible());
        QVERIFY(!launcher->list()->isVisible());
        QStringList names;
        for (const QJsonValue& row : launcher->categoryAC())
            names << jsonv::toText(jsonv::get(row, QStringLiteral("name")));
        // Five entries give three rows: "sale" and "stock" have two apps each but appear once.
        QCOMPARE(names, (QStringList{"purchase", "sale", "stock"}));

        QVERIFY(tap(launcher->categoryList(), QStringLiteral("name"), category));
        // Deferred to the next frame.
        QCOMPARE(launcher->currentState(), QStringLiteral("category"));
        settle();
        QCOMPARE(launcher->currentState(), QStringLiteral("list"));
        QVERIFY(!launcher->categoryList()->isVisible());
        QVERIFY(launcher->list()->isVisible());
        QCOMPARE(labelsOf(launcher->list()), apps);
    }

    // Each row the user sees under a category says in words what its app is
    // for: no empty line, no placeholder dash.
    void everyAppRowDescribesItsApp_data()
    {
        QTest::addColumn<QString>("category");
        for (const char* name : {"purchase", "sale", "stock"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyAppRowDescribesItsApp()
    {
        QFETCH(QString, category);
        auto* launcher = pushLauncher();
        QVERIFY(launcher);
        QVERIFY(tap(launcher->categoryList(), QStringLiteral("name"), category));
        settle();
        QCOMPARE(launcher->currentState(), QStringLiteral("list"));
        ItemList* list = launcher->list();
        // An empty list would skip the loop and pass without checking anything.
        QVERIFY(list->dataProvider().size() > 0);
        for (int i = 0; i < list->dataProvider().size(); ++i) {
            // qobject_cast gives null for a null pointer too, so the check below covers a missing
            // renderer as well as one of another class.
            auto* row = qobject_cast<MenuCategoryItemRenderer*>(list->rendererAt(i));
            QVERIFY(row);
            const QString message = row->messageText();
            // Three word characters in a row are asked for, which neither "" nor "-" has. The
            // failure message names the row and shows its text.
            QVERIFY2(message.contains(QRegularExpression(QStringLiteral("\\w{3}"))),
                     qPrintable(row->label() + QStringLiteral(": \"") + message + QLatin1Char('"')));
        }
    }

    void backReturnsToCategoriesThenLeaves()
    {
        auto* launcher = pushLauncher();
        QVERIFY(launcher);
        platform::Navigator* nav = m_app->window().navigator();
        // The launcher puts its own button in the action bar in place of the usual one, because
        // back has two meanings here: from the list to the categories, and from the categories out
        // of the view.
        QVERIFY(nav->isInActionBar(launcher->customBackBtn()));
        QVERIFY(!nav->isInActionBar(launcher->backBtn()));
        QVERIFY(tap(launcher->categoryList(), QStringLiteral("name"), QStringLiteral("sale")));
        settle();
        QCOMPARE(launcher->currentState(), QStringLiteral("list"));

        launcher->customBackBtn()->click();
        settle();
        QCOMPARE(launcher->currentState(), QStringLiteral("category"));
        QCOMPARE(nav->activeView(), launcher);
        // The chosen category stays selected, and the filter with it.
        QCOMPARE(launcher->categoryList()->selectedIndex(), 1);
        QCOMPARE(labelsOf(launcher->list()), (QStringList{"Map", "Point of Sale"}));

        // QPointer turns null when its object is destroyed. After the second click the plain
        // launcher pointer may dangle, so only this one is used.
        QPointer<CustomAppsView> alive(launcher);
        launcher->customBackBtn()->click();
        settle();
        nav->finishTransition();
        QCOMPARE(nav->length(), 1);
        // The view that was left is destroyed by a deferred delete, which has to run before the
        // pointer can be seen as null.
        testsupport::flushDeletes();
        QVERIFY(!alive);
    }

    void anEntryPushesItsScreenWithEntryAndNull()
    {
        auto* launcher = pushLauncher();
        QVERIFY(launcher);
        platform::Navigator* nav = m_app->window().navigator();
        QVERIFY(tap(launcher->categoryList(), QStringLiteral("name"), QStringLiteral("stock")));
        settle();
        QVERIFY(tap(launcher->list(), QStringLiteral("name"), QStringLiteral("views.apps.PhysicalInventoryAppView")));
        // The tap itself pushes nothing; the push waits for the frames that settle() runs.
        QCOMPARE(AppProbe::received.size(), 0);
        settle();
        nav->finishTransition();
        QCOMPARE(AppProbe::received.size(), 1);
        const QJsonArray data = AppProbe::received.first().value<QJsonArray>();
        QCOMPARE(data.size(), 2);
        // The whole entry is handed on, not just its name: the first element equals the fields of
        // catalogue row 4.
        QCOMPARE(data.at(0).toObject(), ACCustomAppData().at(4).fields());
        QVERIFY(data.at(1).isNull());
        // The first view, the launcher and the app.
        QCOMPARE(nav->length(), 3);

        // Back from the app: the launcher as it was, alive all along.
        nav->popView();
        nav->finishTransition();
        settle();
        // The same object is on top again, so its state and its filtered list were kept, not built
        // anew.
        QCOMPARE(nav->activeView(), launcher);
        QCOMPARE(launcher->currentState(), QStringLiteral("list"));
        QCOMPARE(labelsOf(launcher->list()),
                 (QStringList{"Warehouse Management", "Physical Inventory"}));
        QCOMPARE(nav->length(), 2);
    }

    void anEntryWithoutScreenClassPushesNothing()
    {
        auto* launcher = pushLauncher();
        QVERIFY(launcher);
        QVERIFY(tap(launcher->categoryList(), QStringLiteral("name"), QStringLiteral("purchase")));
        // The purchase class may be registered by other code in the process, so the name is taken
        // out before the tap. The push then finds no class, and the launcher stays on top.
        settle();
        // Nothing is registered for the purchase app in this test.
        platform::ClassRegistry::instance().unregisterClass(QStringLiteral("views.apps.PurchaseOrderAppView"));
        QVERIFY(tap(launcher->list(), QStringLiteral("label"), QStringLiteral("Purchase Order")));
        settle();
        QCOMPARE(m_app->window().navigator()->activeView(), launcher);
    }

    void pushedWithAnEntryOpensItAtOnceAndLeavesOnReturn()
    {
        platform::Navigator* nav = m_app->window().navigator();
        const CatalogueEntry entry = ACCustomAppData().at(2);
        // The launcher is pushed with [screen name, entry fields]. The app it opens gets [entry
        // fields, null], so the two arrays differ in their first element.
        QVERIFY(nav->pushView(QString::fromLatin1(screens::CustomAppsView),
                              QVariant::fromValue(QJsonArray{entry.name(), entry.fields()})));
        nav->finishTransition();
        auto* launcher = qobject_cast<CustomAppsView*>(nav->activeView());
        QVERIFY(launcher);
        // In this state the launcher lies under the app and shows no category list. The app is
        // pushed by a deferred call, so it appears after settle().
        QCOMPARE(launcher->currentState(), QStringLiteral("bridge"));
        QVERIFY(!launcher->categoryList()->isVisible());
        settle();
        nav->finishTransition();
        QCOMPARE(AppProbe::received.size(), 1);
        const QJsonArray data = AppProbe::received.first().value<QJsonArray>();
        QCOMPARE(data.at(0).toObject(), entry.fields());
        QVERIFY(data.at(1).isNull());
        // The back button does nothing on the bridge.
        launcher->customBackBtn()->click();
        settle();
        QCOMPARE(nav->length(), 3);

        // Two views leave in turn: the app by this call, then the launcher by itself once it is on
        // top again. Each pop has its own transition to finish, hence the second
        // finishTransition() after settle().
        nav->popView();
        nav->finishTransition();
        settle();
        nav->finishTransition();
        QCOMPARE(nav->length(), 1);
    }

    void pushedWithAnUnknownScreenLeavesAtOnce()
    {
        platform::Navigator* nav = m_app->window().navigator();
        // The entry's own fields are valid. The screen name in front of them has no class, and
        // that alone makes the launcher leave.
        CatalogueEntry entry = ACCustomAppData().at(0);
        QVERIFY(nav->pushView(QString::fromLatin1(screens::CustomAppsView),
                              QVariant::fromValue(QJsonArray{QStringLiteral("views.apps.NoSuchAppView"), entry.fields()})));
        nav->finishTransition();
        settle();
        nav->finishTransition();
        QCOMPARE(nav->length(), 1);
    }

    void rowTextsFallBackToThePlainFields_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("message");
        // fields() is copied into each row's own object, so the inserts below change no catalogue
        // entry.
        const auto entry = [](int i) { return ACCustomAppData::entries().at(i).fields(); };
        // The entry's plain description is "", so this message can come from nowhere but the text
        // stored under description_id.
        QTest::newRow("bundle texts") << entry(3) << "Warehouse Management"
                                      << "Incoming, outgoing and internal pickings";
        // Both keys are present but lead to no text. The label falls back to the plain field, and
        // the message to the plain description, which is empty here.
        QJsonObject noText = entry(3);
        noText.insert(QStringLiteral("label_id"), QStringLiteral("customapp.none"));
        noText.insert(QStringLiteral("description_id"), QStringLiteral("customapp.none.description"));
        QTest::newRow("keys without text") << noText << "Warehouse Management" << "";
        // Only the description's key loses its text, so the label still comes from its key while
        // the message falls back to "Plain text".
        QJsonObject pos = entry(2);
        pos.insert(QStringLiteral("description"), QStringLiteral("Plain text"));
        pos.insert(QStringLiteral("description_id"), QStringLiteral("customapp.none.description"));
        QTest::newRow("plain description") << pos << "Point of Sale" << "Plain text";
        QJsonObject plain{{QStringLiteral("label"), QStringLiteral("Plain")}};
        QTest::newRow("no keys, no description") << plain << "Plain" << "";
        // An empty key counts like an absent one, and the plain label is used.
        QJsonObject emptyKey{{QStringLiteral("label"), QStringLiteral("Plain")},
                             {QStringLiteral("label_id"), QString()}};
        QTest::newRow("empty key") << emptyKey << "Plain" << "";
    }

    void rowTextsFallBackToThePlainFields()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, label);
        QFETCH(QString, message);
        QCOMPARE(CustomAppsView::getLabel(row), label);
        QCOMPARE(CustomAppsView::getMessage(row), message);
        // The static functions and the renderer must agree for the same row. setData() is enough
        // for that; the renderer needs no list around it.
        MenuCategoryItemRenderer renderer;
        renderer.setData(row);
        QCOMPARE(renderer.label(), label);
        QCOMPARE(renderer.messageText(), message);
    }

    void rowIconsComeFromTheRegistry()
    {
        const QString iconName = QStringLiteral("co.velmarik.icons.light.testtile");
        platform::ClassRegistry::instance().registerClass(
            iconName, [](QWidget* parent) -> QObject* { return new ProbeIcon(parent); });
        QJsonObject row{{QStringLiteral("label"), QStringLiteral("x")}, {QStringLiteral("icon"), iconName}};
        QVERIFY(!CustomAppsView::getIcon(row).isNull());
        MenuCategoryItemRenderer renderer;
        renderer.setData(row);
        // The renderer is not shown, so isVisible() would be false in either case. isHidden()
        // tells whether the icon itself was hidden.
        QVERIFY(!renderer.iconDisplay()->isHidden());

        // The map's tile has no class; an empty name names none.
        for (const QString& name : {QStringLiteral("co.velmarik.icons.light.map102"), QString()}) {
            // Row and renderer are used again with another name, so an icon drawn before has to
            // disappear, not just stay unset.
            row.insert(QStringLiteral("icon"), name);
            QVERIFY(CustomAppsView::getIcon(row).isNull());
            renderer.setData(row);
            QVERIFY(renderer.iconDisplay()->isHidden());
        }
        // The catalogue's other tiles are drawn.
        for (const CatalogueEntry& e : ACCustomAppData::entries()) {
            // The map's tile is left out because it has no class, as checked above.
            if (e.name() != QLatin1String("views.apps.MapView"))
                QVERIFY2(!CustomAppsView::getIcon(e.fields()).isNull(), qPrintable(e.icon()));
        }
        // Takes the test's icon out of the shared registry again.
        platform::ClassRegistry::instance().unregisterClass(iconName);
    }

private:
    // Pushes the launcher without data, which opens it on the categories, and returns it once the
    // transition and the deferred calls are done. Returns null when the push fails or another view
    // is on top, so callers check it first. The navigator's stack holds the view; callers do not
    // delete it.
    CustomAppsView* pushLauncher()
    {
        platform::Navigator* nav = m_app->window().navigator();
        if (!nav->pushView(QString::fromLatin1(screens::CustomAppsView)))
            return nullptr;
        nav->finishTransition();
        settle();
        return qobject_cast<CustomAppsView*>(nav->activeView());
    }

    // Made in initTestCase() and deleted in cleanupTestCase(), so it lives while the application
    // object exists. init() and the tests use it without a null check.
    testsupport::EngineApp* m_app = nullptr;
};

QTEST_MAIN(TestAppsLauncher)
#include "tst_apps_launcher.moc"
