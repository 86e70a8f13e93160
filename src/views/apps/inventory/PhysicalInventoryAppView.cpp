/*
 * Shows the inventories under count and leads on to counting one of them or starting a new one.
 * Each activation of the screen schedules readInventories(); its answer refills the list with no
 * row chosen, and a tapped row hands its id to the detail screen. One dataset object serves these
 * reads, so the list and the busy indicator both follow its signals. Screen changes wait for the
 * next frame and are dropped when there is no navigator.
 */
#include "views/apps/inventory/PhysicalInventoryAppView.h"

#include "TimeUtils.h"
#include "components/BusyIndicatorWithStatus.h"
#include "components/DateTimeFormatter.h"
#include "components/ItemList.h"
#include "components/ServiceBusyFeedback.h"
#include "components/buttons/BaseButton.h"
#include "itemrenderers/IconItemRenderer.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDataset.h"
#include "platform/CallLater.h"
#include "platform/JsonValue.h"
#include "platform/Navigator.h"
#include "platform/Resources.h"
#include "views/apps/inventory/InventoryTexts.h"
#include "views/apps/inventory/PhysicalInventoryDetailView.h"
#include "views/apps/inventory/PhysicalInventoryNewView.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QLocale>

using inventorytexts::uiText;

PhysicalInventoryAppView::PhysicalInventoryAppView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeList(new OdooDataset(this))
    , m_inventoryList(new ItemList(this))
    , m_newBtn(new BaseButton(uiText("inventory.new"), this))
    , m_busyIndicator(new BusyIndicatorWithStatus(this))
{
    m_oeList->setObjectName(QStringLiteral("oeList"));
    m_inventoryList->setObjectName(QStringLiteral("inventoryList"));
    m_inventoryList->setAccessibleName(uiText("inventory.list"));
    m_newBtn->setObjectName(QStringLiteral("newBtn"));
    m_busyIndicator->setObjectName(QStringLiteral("busyIndicator"));
    m_busyIndicator->hide();

    m_inventoryList->setItemRenderer([](QWidget* p) -> IconItemRenderer* {
        auto* row = new IconItemRenderer(p);
        row->setMessageFunction([](const QJsonValue& item) { return dateLabel(item); });
        return row;
    });
    // Odoo sends false for an empty text field, so the name is tested before it is turned into
    // text; a nameless inventory gets an empty label.
    m_inventoryList->setLabelFunction([](const QJsonValue& item) {
        const QJsonValue name = jsonv::get(item, QStringLiteral("name"));
        return jsonv::truthy(name) ? jsonv::toText(name) : QString();
    });

    // The busy indicator lies over the middle of the list.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_inventoryList, 0, 0);
    grid->addWidget(m_busyIndicator, 0, 0, Qt::AlignCenter);

    setActionContent({m_newBtn});

    // The indicator shares the grid cell with the list, so it must let taps through to the rows
    // beneath it.
    m_busyIndicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    // While a read runs, and after a failed one with its reason until the
    // next read starts.
    (new ServiceBusyFeedback(m_busyIndicator))->follow(m_oeList);
    // Dropping the selection after the refill keeps an index that belonged to the old records from
    // pointing at a different inventory.
    connect(m_oeList, &OdooService::oeResult, this, [this] {
        m_inventoryList->setDataProvider(m_oeList->records());
        m_inventoryList->setSelectedIndex(-1);
    });
    connect(m_inventoryList, &ItemList::change, this, &PhysicalInventoryAppView::onRowChosen);
    connect(m_newBtn, &BaseButton::clicked, this, [this] {
        platform::callLater(this, [this] {
            if (platform::Navigator* nav = navigator())
                nav->pushView(QString::fromLatin1(PhysicalInventoryNewView::className));
        });
    });
    connect(this, &platform::View::viewActivate, this,
            [this] { platform::callLater(this, [this] { readInventories(); }); });
}

PhysicalInventoryAppView::~PhysicalInventoryAppView() = default;

void PhysicalInventoryAppView::readInventories()
{
    const QJsonArray domain{QJsonArray{QStringLiteral("state"), QStringLiteral("="),
                                       OdooVersions::inventoryCountingState(m_oeList->serverVersion())}};
    // The sort matters together with the limit: with more than kListLimit matches, the oldest
    // dates are the ones left out.
    m_oeList->search_read(QStringLiteral("stock.inventory"),
                          QJsonArray{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("date")}, domain,
                          kListLimit, 0, QStringLiteral("date desc"));
}

QString PhysicalInventoryAppView::dateLabel(const QJsonValue& inventory)
{
    const QJsonValue date = jsonv::get(inventory, QStringLiteral("date"));
    if (!jsonv::truthy(date))
        return QString();
    DateTimeFormatter formatter;
    // The formatter is built on each call, so a change of the default locale shows the next time a
    // row asks for its date.
    formatter.setLocale(QLocale());
    formatter.setDateStyle(DateTimeFormatter::Style::Short);
    return formatter.format(TimeUtils::parseDate(jsonv::toText(date)));
}

void PhysicalInventoryAppView::onRowChosen()
{
    // The selection is looked at when the deferred call runs, not at the tap: a read answered in
    // between sets the index to -1, and then nothing is opened.
    platform::callLater(this, [this] {
        if (m_inventoryList->selectedIndex() < 0)
            return;
        const quint32 id = jsonv::toUInt32(jsonv::get(m_inventoryList->selectedItem(), QStringLiteral("id")));
        if (platform::Navigator* nav = navigator())
            nav->pushView(QString::fromLatin1(PhysicalInventoryDetailView::className), QVariant::fromValue(id));
    });
}
