/*
 * Runs a launcher that offers app screens in two steps, categories and then the entries of the
 * chosen one, or opens a given app at once. A category tap filters m_listAC, whose reset refills
 * the visible list through syncAppList(); an entry tap goes to openAppView(). With a screen name
 * and an entry in its data, the screen enters the bridge state, pushes the app itself and pops
 * when it is activated again. m_autoBack marks that mode, and m_coveredOnce records that another
 * screen has covered this one.
 */
#include "views/CustomAppsView.h"

#include "components/BusyIndicatorWithStatus.h"
#include "components/ItemList.h"
#include "components/buttons/NavBackButton.h"
#include "data/ACCustomAppData.h"
#include "itemrenderers/MenuCategoryItemRenderer.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "platform/Units.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QString kCategory = QStringLiteral("category");
const QString kList = QStringLiteral("list");
const QString kBridge = QStringLiteral("bridge");

QString uiText(const char* key)
{
    return platform::resources::getString(QString::fromLatin1(key));
}

// The resource ids derive from the name: "stock" gives "customapp.category.stock", and the
// description's id adds ".description". The name is also what categoryFilterFunction() compares
// with an entry's category, so the two must match exactly.
QJsonObject categoryRow(const char* name, const char* label, const char* tile)
{
    const QString id = QStringLiteral("customapp.category.") + QString::fromLatin1(name);
    return QJsonObject{
        {QStringLiteral("name"), QString::fromLatin1(name)},
        {QStringLiteral("label"), QString::fromLatin1(label)},
        {QStringLiteral("label_id"), id},
        {QStringLiteral("description"), QString()},
        {QStringLiteral("description_id"), id + QStringLiteral(".description")},
        {QStringLiteral("icon"), QStringLiteral("co.velmarik.icons.light.") + QString::fromLatin1(tile)},
    };
}

// Both lists are built here, so categories and entries share one renderer and one label function;
// this works because both kinds of row are JSON objects.
ItemList* makeList(QWidget* parent, const QString& name)
{
    auto* list = new ItemList(parent);
    list->setObjectName(name);
    list->setItemRenderer([](QWidget* p) -> IconItemRenderer* { return new MenuCategoryItemRenderer(p); });
    list->setLabelFunction([](const QJsonValue& row) { return CustomAppsView::getLabel(row); });
    return list;
}

} // namespace

CustomAppsView::CustomAppsView(QWidget* parent)
    : OdooView(parent)
    , m_currentState(kCategory)
    , m_categoryAC{categoryRow("purchase", "Purchase", "shopping174"), categoryRow("sale", "Sales", "commercial23"),
                   categoryRow("stock", "Warehouse", "delivery36")}
    , m_listAC(new ACCustomAppData(this))
    , m_categoryHeading(new QLabel(uiText("customapp.heading"), this))
    , m_categoryList(makeList(this, QStringLiteral("categoryList")))
    , m_listHeader(new QLabel(this))
    , m_list(makeList(this, QStringLiteral("list")))
    , m_customBackBtn(new NavBackButton(this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
{
    setDestructionPolicy(DestructionPolicy::Never);
    setTitle(uiText("customapp.title"));

    m_customBackBtn->setObjectName(QStringLiteral("customBackBtn"));
    m_customBackBtn->setAccessibleName(uiText("customapp.back"));
    setNavigationContent({m_customBackBtn});
    setActionContent({});
    // The base's back button stays unused: the launcher goes back its own way.
    backBtn()->hide();

    m_categoryHeading->setObjectName(QStringLiteral("categoryHeading"));
    m_listHeader->setObjectName(QStringLiteral("listHeader"));
    for (QLabel* label : {m_categoryHeading, m_listHeader}) {
        QFont font = label->font();
        font.setPixelSize(platform::dpi(16));
        font.setBold(true);
        label->setFont(font);
        label->setContentsMargins(platform::dpi(10), platform::dpi(8), platform::dpi(10), platform::dpi(4));
    }
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_busyIndicator->hide();

    m_categoryList->setDataProvider(m_categoryAC);
    // The first fill is done directly, as the connection to the model's reset is made only on the
    // next line.
    syncAppList();
    connect(m_listAC, &QAbstractItemModel::modelReset, this, &CustomAppsView::syncAppList);

    // The column and the busy indicator share cell (0, 0), which lets the indicator float centred
    // over the lists without taking space from them.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_categoryHeading);
    column->addWidget(m_categoryList, 1);
    column->addWidget(m_listHeader);
    column->addWidget(m_list, 1);
    stack->addLayout(column, 0, 0);
    stack->addWidget(m_busyIndicator, 0, 0, Qt::AlignCenter);

    connect(m_customBackBtn, &NavBackButton::clicked, this, &CustomAppsView::onBack);
    connect(m_categoryList, &ItemList::change, this, [this] {
        // A change that clears the selection is ignored; with no category selected the filter
        // would accept every entry.
        if (m_categoryList->selectedIndex() < 0)
            return;
        platform::callLater(this, [this] {
            // The order matters: the rows are filtered before the list is shown, and showList()
            // takes the header's text from the category selected at that moment.
            filterByCategory();
            showList();
        });
    });
    connect(m_list, &ItemList::change, this, [this] {
        if (m_list->selectedIndex() < 0)
            return;
        // Read before the call is deferred, so the app that opens is the one tapped even if the
        // selection changes meanwhile.
        const CatalogueEntry entry(jsonv::toObject(m_list->selectedItem()));
        platform::callLater(this, [this, entry] { openAppView(entry.name(), entry); });
    });
    connect(this, &platform::View::viewActivate, this, &CustomAppsView::onActivate);
    connect(this, &platform::View::viewDeactivate, this, [this] {
        // Recorded only in bridge mode. It lets onActivate() tell the screen's first activation,
        // when the app is still to be pushed, from the return after the app has closed.
        if (m_autoBack)
            m_coveredOnce = true;
    });

    // The initial state, "category".
    m_categoryHeading->show();
    m_categoryList->show();
    m_listHeader->hide();
    m_list->hide();
}

CustomAppsView::~CustomAppsView() = default;

void CustomAppsView::onCreationComplete()
{
    OdooView::onCreationComplete();
    const QVariant given = data();
    // Data that cannot be converted to a JSON array counts as an empty one, which leads to the
    // ordinary category view.
    const QJsonArray args = given.canConvert<QJsonArray>() ? given.value<QJsonArray>() : QJsonArray();
    // Both types are checked as well as the size: a string and an object start the bridge, while
    // something like ["name", 5] falls through to the categories.
    if (args.size() >= 2 && args.at(0).isString() && args.at(1).isObject()) {
        const QString name = args.at(0).toString();
        const CatalogueEntry entry(args.at(1).toObject());
        // Without a third element the extra is a default QJsonValue, which is null.
        const QJsonValue extra = args.size() > 2 ? args.at(2) : QJsonValue();
        setCurrentState(kBridge);
        m_busyIndicator->show();
        m_busyIndicator->setBusy(true);
        // Captures copies, since the locals no longer exist when the deferred call runs.
        platform::callLater(this, [this, name, entry, extra] {
            if (openAppView(name, entry, extra))
                return;
            // Nothing to come back from: back to the screen that pushed us.
            platform::Navigator* nav = navigator();
            // Pops only if this screen is still the active one, so that a screen opened in the
            // meantime is not removed in its place.
            if (nav && nav->activeView() == this)
                nav->popView();
        });
        // The push above is deferred, so this flag is already set when the app's screen covers
        // this one and the deactivation handler checks it.
        m_autoBack = true;
        return;
    }
    m_busyIndicator->hide();
    m_autoBack = false;
    // Changes nothing if the state is still "category", as setCurrentState() returns early for the
    // current state.
    platform::callLater(this, [this] { setCurrentState(kCategory); });
}

void CustomAppsView::onActivate()
{
    // Both flags are needed: outside bridge mode a return from an app should land on the list, and
    // in bridge mode the first activation must not pop.
    if (!m_autoBack || !m_coveredOnce)
        return;
    m_busyIndicator->show();
    m_busyIndicator->setBusy(true);
    if (platform::Navigator* nav = navigator())
        nav->popView();
}

void CustomAppsView::onBack()
{
    // From the list, back leads to the categories; from the categories it leaves the screen. In
    // the bridge state the tap has no effect.
    if (m_currentState == kList) {
        platform::callLater(this, [this] { showCategory(); });
    } else if (m_currentState == kCategory) {
        if (platform::Navigator* nav = navigator())
            nav->popView();
    }
}

bool CustomAppsView::openAppView(const QString& name, const CatalogueEntry& entry, const QJsonValue& extra)
{
    platform::Navigator* nav = navigator();
    if (!nav)
        return false;
    // The app receives [entry fields, extra]; the screen's name only selects what to push and is
    // not part of the data.
    return nav->pushView(name, QVariant::fromValue(QJsonArray{entry.fields(), extra}));
}

void CustomAppsView::filterByCategory()
{
    // The predicate looks up the selected category each time it runs, so setting it again is
    // harmless, but the refresh is needed for a new selection to show.
    m_listAC->setFilterFunction([this](const CatalogueEntry& e) { return categoryFilterFunction(e); });
    m_listAC->refresh();
}

bool CustomAppsView::categoryFilterFunction(const CatalogueEntry& entry) const
{
    const int index = m_categoryList->selectedIndex();
    if (index < 0)
        return true;
    // An exact text comparison: with the "sale" row selected, only entries whose category is
    // "sale" pass.
    return entry.category() == jsonv::toText(jsonv::get(m_categoryList->itemAt(index), QStringLiteral("name")));
}

void CustomAppsView::showList()
{
    setCurrentState(kList);
}

void CustomAppsView::showCategory()
{
    setCurrentState(kCategory);
}

void CustomAppsView::setCurrentState(const QString& state)
{
    // Setting the current state again neither touches the widgets nor emits the signal.
    if (state == m_currentState)
        return;
    m_currentState = state;
    if (state == kCategory || state == kList) {
        // One flag drives both pairs, so the category widgets and the list widgets are not shown
        // together.
        const bool list = state == kList;
        m_categoryHeading->setVisible(!list);
        m_categoryList->setVisible(!list);
        m_listHeader->setVisible(list);
        m_list->setVisible(list);
        if (list)
            m_listHeader->setText(getLabel(m_categoryList->selectedItem()));
    } else if (state == kBridge) {
        m_categoryList->hide();
        m_list->hide();
    }
    // Emitted last, so that listeners find the new state stored and the widgets already switched.
    Q_EMIT currentStateChanged(state);
}

void CustomAppsView::syncAppList()
{
    QJsonArray rows;
    // Rows carry all of an entry's fields, because the tap handler builds the CatalogueEntry again
    // from the selected row.
    for (const CatalogueEntry& entry : m_listAC->shown())
        rows.append(entry.fields());
    m_list->setDataProvider(rows);
}

// Static, so the label function set in makeList() can use it without a view; the list header takes
// its text from here too, which keeps it the same as the category's row.
QString CustomAppsView::getLabel(const QJsonValue& row)
{
    return MenuCategoryItemRenderer::getLabel(row);
}

QString CustomAppsView::getMessage(const QJsonValue& row)
{
    return MenuCategoryItemRenderer::getMessage(row);
}

QPixmap CustomAppsView::getIcon(const QJsonValue& row)
{
    return MenuCategoryItemRenderer::getIcon(row);
}
