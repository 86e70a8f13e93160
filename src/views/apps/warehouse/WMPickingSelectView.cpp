/*
 * Lists the stock.picking records of one kind and hands the tapped one to the detail screen.
 * Creation turns the entry button into a kind and a title, then queues the first read.
 * getPickings() builds the domain and sends it through m_oeList, and onListResult() puts the reply
 * into the grid. A committed search feeds its text into the same read. The whole flow depends on
 * m_type: while it is empty, getPickings() returns before sending anything.
 */
#include "views/apps/warehouse/WMPickingSelectView.h"

#include "DisplayText.h"
#include "TimeUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DataGrid.h"
#include "components/ServiceBusyFeedback.h"
#include "components/buttons/BaseButton.h"
#include "components/buttons/SearchButton.h"
#include "components/callouts/SearchCallout.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/MainWindow.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "views/apps/warehouse/WMPickingDetailView.h"
#include "views/apps/warehouse/WarehouseTexts.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace warehouse;

WMPickingSelectView::WMPickingSelectView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeList(new OdooDataset(this))
    , m_list(new DataGrid(this))
    , m_searchBtn(new SearchButton(this))
    , m_searchCallout(new SearchCallout(this))
    , m_busy(new BusyIndicatorWithStatus(this))
{
    m_oeList->setObjectName(QStringLiteral("oeList"));
    m_list->setObjectName(QStringLiteral("list"));
    m_searchBtn->setObjectName(QStringLiteral("searchBtn"));
    m_searchBtn->setAccessibleName(uiText("warehouse.search"));
    m_searchCallout->setObjectName(QStringLiteral("searchCallout"));
    m_busy->setObjectName(QStringLiteral("busyIndicator"));

    m_list->setColumns({
        {uiText("warehouse.column.picking"), [](const QJsonValue& p) { return displayText(jsonv::get(p, QStringLiteral("name"))); }},
        {uiText("warehouse.column.origin"), [](const QJsonValue& p) { return displayText(jsonv::get(p, QStringLiteral("origin"))); }},
        {uiText("warehouse.column.partner"),
         [this](const QJsonValue& p) {
             // This must name the same field that getPickings() requests; otherwise the record
             // lacks the member and the column has no partner to show.
             return jsonv::m2oName(jsonv::get(p, OdooVersions::pickingPartnerField(m_oeList->serverVersion())));
         }},
        {uiText("warehouse.column.date"), [this](const QJsonValue& p) { return dateText(p); }},
    });

    // The busy indicator lies over the middle of the list while a read runs.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_list, 0, 0);
    grid->addWidget(m_busy, 0, 0, Qt::AlignCenter);
    m_busy->hide();

    setActionContent({m_searchBtn});

    // The list keeps what it showed after a failed read; the reason stays in
    // the indicator until the next read.
    (new ServiceBusyFeedback(m_busy))->follow(m_oeList);
    connect(m_oeList, &OdooService::oeResult, this, &WMPickingSelectView::onListResult);
    connect(m_searchBtn, &SearchButton::clicked, this,
            [this] { platform::callLater(this, [this] { openSearchCallout(); }); });
    connect(m_list, &DataGrid::change, this, [this] { platform::callLater(this, [this] { openPicking(); }); });
}

WMPickingSelectView::~WMPickingSelectView() = default;

QString WMPickingSelectView::pickingTypeFor(const QString& buttonId)
{
    // Ids are compared whole and with case: "btnDeliveryOrder" gives "out", while
    // "btndeliveryorder" falls through to the empty string.
    if (buttonId == QLatin1String("btnIncomingShipment"))
        return QStringLiteral("in");
    if (buttonId == QLatin1String("btnDeliveryOrder"))
        return QStringLiteral("out");
    if (buttonId == QLatin1String("btnInternalMove"))
        return QStringLiteral("internal");
    return {};
}

QJsonArray WMPickingSelectView::pickingDomain(OdooVersions::Version version, const QString& type, const QString& keyword)
{
    // Odoo domains use prefix notation: "|" joins just the two leaves after it, and the rest are
    // combined with AND. For "out" and "SO1" this reads: state is processable AND kind is out AND
    // (name has SO1 OR origin has SO1). Keep "|" directly before the name and origin leaves, or
    // the OR takes in the wrong conditions.
    return {
        QJsonArray{QStringLiteral("state"), QStringLiteral("in"), OdooVersions::processablePickingStates(version)},
        OdooVersions::pickingKindLeaf(version, type),
        QStringLiteral("|"),
        QJsonArray{QStringLiteral("name"), QStringLiteral("ilike"), keyword},
        QJsonArray{QStringLiteral("origin"), QStringLiteral("ilike"), keyword},
    };
}

void WMPickingSelectView::onCreationComplete()
{
    OdooAppView::onCreationComplete();
    const QVariant given = data();
    auto* object = given.canConvert<QObject*>() ? given.value<QObject*>() : nullptr;
    // Exactly the app's button: its subclasses (the scan button, the
    // toolbar buttons...) carry other class names.
    if (!object || object->metaObject() != &BaseButton::staticMetaObject)
        return;
    // The exact class check above makes the static_cast valid. The button is read only during this
    // call; just its kind and label are kept.
    const auto* button = static_cast<BaseButton*>(object);
    const QString type = pickingTypeFor(button->objectName());
    if (type.isEmpty())
        return;
    // Set before the read is queued, because getPickings() tests it.
    m_type = type;
    setTitle(button->label());
    // "%" is the ilike wildcard, so the first read is not narrowed to a particular text.
    platform::callLater(this, [this] { getPickings(QStringLiteral("%")); });
}

void WMPickingSelectView::getPickings(const QString& keyword)
{
    if (m_type.isEmpty())
        return;
    const OdooVersions::Version version = m_oeList->serverVersion();
    // A row's record is also what openPicking() passes on, so the detail screen depends on this
    // list: without "id" it would stay empty, and its title uses name and origin.
    const QJsonArray fields{QStringLiteral("id"),
                            QStringLiteral("name"),
                            QStringLiteral("origin"),
                            OdooVersions::pickingPartnerField(version),
                            QStringLiteral("date"),
                            QStringLiteral("min_date")};
    m_oeList->search_read(QStringLiteral("stock.picking"), fields, pickingDomain(version, m_type, keyword));
}

QString WMPickingSelectView::dateText(const QJsonValue& picking) const
{
    const QJsonValue date = jsonv::get(picking, QStringLiteral("date"));
    // Odoo sends false for an unset field, so a non-string counts as no date and the cell stays
    // blank.
    if (!date.isString() || date.toString().isEmpty())
        return {};
    return formatMediumDate(df, TimeUtils::parseDate(date.toString()));
}

void WMPickingSelectView::onListResult()
{
    m_list->setDataProvider(m_oeList->records());
}

void WMPickingSelectView::openSearchCallout()
{
    // The unique connection keeps a second opening before the close from connecting twice, which
    // would make one commit send two reads. It needs a member function as the slot; Qt does not
    // support it for lambdas.
    connect(m_searchCallout, &SearchCallout::closed, this, &WMPickingSelectView::onSearchClosed, Qt::UniqueConnection);
    QWidget* owner = platform::MainWindow::instance();
    m_searchCallout->open(owner ? owner : window(), true);
}

void WMPickingSelectView::onSearchClosed(bool commit, const QVariant& data)
{
    // Disconnected before the commit test, so a cancelled search also leaves no connection behind.
    disconnect(m_searchCallout, &SearchCallout::closed, this, &WMPickingSelectView::onSearchClosed);
    if (!commit)
        return;
    // Copied out because the deferred lambda runs after this call, when the data reference may no
    // longer be valid.
    const QString keyword = data.toString();
    platform::callLater(this, [this, keyword] { getPickings(keyword); });
}

void WMPickingSelectView::openPicking()
{
    // The call is deferred, so the selection is tested when it runs, not when the grid signalled
    // the change; a negative index means no row to open.
    if (m_list->selectedIndex() < 0)
        return;
    const QJsonObject picking = jsonv::toObject(m_list->selectedItem());
    if (platform::Navigator* nav = navigator())
        nav->pushView(QString::fromLatin1(WMPickingDetailView::className), QVariant::fromValue(picking));
}
