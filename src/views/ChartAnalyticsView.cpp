/*
 * Runs a two-step chart menu and doubles as a pass-through to a single chart. In the menu, a
 * category tap filters m_listAC, whose reset makes syncList() refill the visible list, and an
 * entry tap goes to openChartView(). When the screen's data names a chart, onCreationComplete()
 * enters "bridge" and opens it directly, and shownAgain() pops this screen on the way back.
 * setCurrentState() switches the visible widgets, while m_autoBack and m_showings decide when the
 * screen removes itself. Taps and opening steps are deferred with callLater().
 */
#include "views/ChartAnalyticsView.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/ItemList.h"
#include "components/OdooChartView.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACChartData.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

using platform::dpi;
using platform::resources::getString;

namespace {

// Builds one row. The resource keys derive from the name: "sale" gives "charts.category.sale" and
// "charts.category.sale.description". The name must equal the category of the entries it stands
// for, because categoryFilterFunction() compares the two.
QJsonObject categoryRow(const char* name, const char* label, const char* description, const char* tile)
{
    const QString key = QStringLiteral("charts.category.") + QString::fromLatin1(name);
    return QJsonObject{
        {QStringLiteral("name"), QString::fromLatin1(name)},
        {QStringLiteral("label_id"), key},
        {QStringLiteral("label"), QString::fromUtf8(label)},
        {QStringLiteral("description_id"), key + QStringLiteral(".description")},
        {QStringLiteral("description"), QString::fromUtf8(description)},
        {QStringLiteral("icon"), QStringLiteral("co.velmarik.icons.light.") + QString::fromLatin1(tile)},
    };
}

ItemList* catalogueList(QWidget* parent, const QString& name)
{
    auto* list = new ItemList(parent);
    list->setObjectName(name);
    list->setItemRenderer([](QWidget* p) -> IconItemRenderer* { return new MenuCategoryItemRenderer(p); });
    return list;
}

QLabel* heading(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(dpi(15));
    font.setBold(true);
    label->setFont(font);
    label->setContentsMargins(dpi(10), dpi(10), dpi(10), dpi(4));
    return label;
}

} // namespace

ChartAnalyticsView::ChartAnalyticsView(QWidget* parent)
    : OdooView(parent)
    , m_categoryAC{
          categoryRow("purchase", "Purchase", "Purchases by supplier, product and category", "shopping174"),
          categoryRow("sale", "Sales", "Dashboard, order monitor and sales rankings", "dollar150"),
          categoryRow("stock", "Warehouse", "Inventory value and stock levels", "delivery36"),
          categoryRow("accounting", "Accounting", "Dashboard and account move analytics", "wallet19"),
      }
    , m_customBackBtn(new NavBackButton(this))
    , m_categoryHeading(heading(this, QStringLiteral("categoryHeading")))
    , m_categoryList(catalogueList(this, QStringLiteral("categoryList")))
    , m_listHeader(heading(this, QStringLiteral("listHeader")))
    , m_listAC(new ACChartData(this))
    , m_list(catalogueList(this, QStringLiteral("list")))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
{
    setDestructionPolicy(DestructionPolicy::Never);
    setTitle(getString(QStringLiteral("charts.menu.title")));
    m_customBackBtn->setObjectName(QStringLiteral("customBackBtn"));
    m_customBackBtn->setAccessibleName(getString(QStringLiteral("charts.menu.back")));
    // The base's back button is hidden because m_customBackBtn takes its place in the navigation
    // content; backTapped() has to tell the states apart.
    backBtn()->hide();
    setNavigationContent({m_customBackBtn});
    setActionContent({});

    m_categoryHeading->setText(getString(QStringLiteral("charts.menu.categories")));
    m_categoryList->setDataProvider(m_categoryAC);
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_busyIndicator->setStatus(getString(QStringLiteral("charts.menu.opening")));
    m_busyIndicator->hide();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_categoryHeading);
    column->addWidget(m_categoryList, 1);
    column->addWidget(m_listHeader);
    column->addWidget(m_list, 1);
    // Set by hand to match the initial "category" state: setCurrentState() returns early when the
    // state does not change, so it would not hide these.
    m_listHeader->hide();
    m_list->hide();
    // Fills the list once directly, since the connection that keeps it up to date is made only
    // after this.
    syncList();

    connect(m_listAC, &QAbstractItemModel::modelReset, this, &ChartAnalyticsView::syncList);
    connect(m_customBackBtn, &NavBackButton::clicked, this, &ChartAnalyticsView::backTapped);
    connect(m_categoryList, &ItemList::change, this, &ChartAnalyticsView::categoryTapped);
    connect(m_list, &ItemList::change, this, &ChartAnalyticsView::entryTapped);
    connect(this, &platform::View::viewActivate, this, &ChartAnalyticsView::shownAgain);
}

ChartAnalyticsView::~ChartAnalyticsView() = default;

QVariant ChartAnalyticsView::bridgeData(const CatalogueEntry& entry, const QJsonValue& extra)
{
    // An undefined extra is stored as null, so the array has three elements in either case and
    // onCreationComplete() can read it back by position.
    return QVariant::fromValue(
        QJsonArray{entry.name(), entry.fields(), extra.isUndefined() ? QJsonValue(QJsonValue::Null) : extra});
}

void ChartAnalyticsView::setCurrentState(const QString& state)
{
    if (state != QLatin1String("category") && state != QLatin1String("list") && state != QLatin1String("bridge"))
        return;
    if (state == m_currentState)
        return;
    m_currentState = state;
    if (state == QLatin1String("category")) {
        m_categoryHeading->show();
        m_categoryList->show();
        m_listHeader->hide();
        m_list->hide();
    } else if (state == QLatin1String("list")) {
        m_categoryHeading->hide();
        m_categoryList->hide();
        m_listHeader->show();
        m_list->show();
    } else {
        m_categoryList->hide();
        m_list->hide();
    }
    Q_EMIT currentStateChanged();
}

void ChartAnalyticsView::onCreationComplete()
{
    OdooView::onCreationComplete();
    // Fewer than two elements means an ordinary opening of the menu; a third element is optional
    // and defaults to null.
    const QVariantList list = OdooChartView::listOf(data());
    if (list.size() >= 2) {
        const QString name = QJsonValue::fromVariant(list.at(0)).toString();
        const CatalogueEntry entry = OdooChartView::toEntry(list.at(1));
        QJsonValue extra = list.size() >= 3 ? QJsonValue::fromVariant(list.at(2)) : QJsonValue(QJsonValue::Null);
        if (extra.isUndefined())
            extra = QJsonValue::Null;
        setCurrentState(QStringLiteral("bridge"));
        m_busyIndicator->show();
        m_busyIndicator->setBusy(true);
        m_busyIndicator->raise();
        placeBusyIndicator();
        // Set before the deferred push runs, so that shownAgain() already knows to pop this screen
        // when the chart is closed.
        m_autoBack = true;
        // The name, entry and extra are captured by value, because these locals are gone by the
        // time the call runs.
        platform::callLater(this, [this, name, entry, extra] {
            if (openChartView(name, entry, extra))
                return;
            // Nothing to come back from: back to the screen that pushed us.
            if (platform::Navigator* nav = navigator()) {
                // Pops only while this screen is on top; otherwise popView() could take away a
                // different screen that was opened in the meantime.
                if (nav->activeView() == this)
                    nav->popView();
            }
        });
        return;
    }
    m_busyIndicator->hide();
    m_autoBack = false;
    platform::callLater(this, [this] { showCategory(); });
}

bool ChartAnalyticsView::openChartView(const QString& name, const CatalogueEntry& entry, const QJsonValue& extra)
{
    platform::Navigator* nav = navigator();
    // An empty name is refused here, before the navigator is asked for a screen.
    if (!nav || name.isEmpty())
        return false;
    return nav->pushView(name, OdooChartView::chartData(entry, extra));
}

void ChartAnalyticsView::filterByCategory()
{
    // The filter reads the selected row when it runs, not when it is set, so a new selection takes
    // effect only with a refresh.
    m_listAC->setFilterFunction([this](const CatalogueEntry& entry) { return categoryFilterFunction(entry); });
    m_listAC->refresh();
    const QJsonValue selected = m_categoryList->selectedItem();
    m_listHeader->setText(MenuCategoryItemRenderer::getLabel(selected));
}

bool ChartAnalyticsView::categoryFilterFunction(const CatalogueEntry& entry) const
{
    if (m_categoryList->selectedIndex() < 0)
        return true;
    const QJsonValue name = jsonv::get(m_categoryList->selectedItem(), QStringLiteral("name"));
    return entry.category() == jsonv::toText(name);
}

void ChartAnalyticsView::syncList()
{
    QJsonArray items;
    // Each row holds the entry's full fields, which lets entryTapped() rebuild the CatalogueEntry
    // from the selected row alone.
    for (const CatalogueEntry& e : m_listAC->shown())
        items.append(e.fields());
    m_list->setDataProvider(items);
}

// In "bridge" neither branch applies and the tap does nothing.
void ChartAnalyticsView::backTapped()
{
    if (m_currentState == QLatin1String("list")) {
        platform::callLater(this, [this] { showCategory(); });
    } else if (m_currentState == QLatin1String("category")) {
        if (platform::Navigator* nav = navigator())
            nav->popView();
    }
}

void ChartAnalyticsView::categoryTapped()
{
    // A change that leaves no row selected must not open the list, since the filter would then let
    // every category through.
    if (m_categoryList->selectedIndex() < 0)
        return;
    platform::callLater(this, [this] {
        // Filtering comes before the switch, so the list and its header are up to date when they
        // become visible.
        filterByCategory();
        showList();
    });
}

void ChartAnalyticsView::entryTapped()
{
    if (m_list->selectedIndex() < 0)
        return;
    // The entry is copied now, so a selection change before the deferred call cannot alter which
    // chart opens.
    const CatalogueEntry entry(jsonv::toObject(m_list->selectedItem()));
    platform::callLater(this, [this, entry] { openChartView(entry.name(), entry); });
}

void ChartAnalyticsView::shownAgain()
{
    // Counts activations: the first is this screen's own opening, the second its return after the
    // chart. In bridge mode, popping at 1 would close the screen before the chart had been pushed.
    ++m_showings;
    if (!m_autoBack || m_showings < 2)
        return;
    m_busyIndicator->show();
    m_busyIndicator->setBusy(true);
    m_busyIndicator->raise();
    placeBusyIndicator();
    if (platform::Navigator* nav = navigator())
        nav->popView();
}

void ChartAnalyticsView::resizeEvent(QResizeEvent* event)
{
    OdooView::resizeEvent(event);
    // The indicator is not part of the column layout, so it has to be centred again on every
    // resize.
    placeBusyIndicator();
}

void ChartAnalyticsView::placeBusyIndicator()
{
    // The size hint is raised to at least 120 by 90 units. With one pixel per unit and a smaller
    // hint, a 400 by 600 area has its centre at (199, 299), so the indicator's top left corner
    // lands at (139, 254).
    const QSize size = m_busyIndicator->sizeHint().expandedTo(QSize(dpi(120), dpi(90)));
    const QRect area = contentsRect();
    m_busyIndicator->setGeometry(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2,
                                 size.width(), size.height());
}
