#include "views/apps/inventory/PhysicalInventoryNewView.h"

#include "components/buttons/BaseButton.h"
#include "odoo/OdooVersions.h"
#include "odoo/services/dataset/OdooDatasetCallKw.h"
#include "odoo/services/session/OdooSessionAuthenticate.h"
#include "odoo/services/dataset/OdooDatasetCreate.h"
#include "platform/CallLater.h"
#include "platform/DeviceInfo.h"
#include "platform/Navigator.h"
#include "platform/Units.h"
#include "views/apps/inventory/InventoryTexts.h"
#include "views/apps/inventory/PhysicalInventoryDetailView.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

using inventorytexts::uiText;

PhysicalInventoryNewView::PhysicalInventoryNewView(QWidget* parent)
    : OdooAppView(parent)
    , m_oeCreate(new OdooDatasetCreate(this))
    , m_oeStart(new OdooDatasetCallKw(this))
    , m_nameInput(new QLineEdit(this))
    , m_dateInput(new QDateEdit(this))
    , m_nextBtn(new BaseButton(uiText("inventory.next"), this))
{
    m_oeCreate->setObjectName(QStringLiteral("oeCreate"));
    m_oeStart->setObjectName(QStringLiteral("oeStart"));
    m_nameInput->setObjectName(QStringLiteral("nameInput"));
    m_nameInput->setPlaceholderText(uiText("inventory.namePrompt"));
    m_dateInput->setObjectName(QStringLiteral("dateInput"));
    m_dateInput->setCalendarPopup(true);
    m_dateInput->setDisplayFormat(QStringLiteral("dd MMM yyyy"));
    m_dateInput->setDate(platform::now().toTimeZone(platform::timeZone()).date());
    m_nextBtn->setObjectName(QStringLiteral("nextBtn"));

    auto* form = new QFormLayout;
    form->addRow(uiText("inventory.name"), m_nameInput);
    form->addRow(uiText("inventory.date"), m_dateInput);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(platform::dpi(16), platform::dpi(16), platform::dpi(16), platform::dpi(16));
    column->addLayout(form);
    column->addWidget(m_nextBtn);
    column->addStretch(1);

    connect(m_nextBtn, &BaseButton::clicked, this, [this] { platform::callLater(this, [this] { createInventory(); }); });
    connect(m_oeCreate, &OdooService::oeResult, this, &PhysicalInventoryNewView::onCreated);
    connect(m_oeStart, &OdooService::oeResult, this, [this] { openInventory(m_startedId); });
}

PhysicalInventoryNewView::~PhysicalInventoryNewView() = default;

void PhysicalInventoryNewView::createInventory()
{
    QJsonObject values{
        {QStringLiteral("name"), m_nameInput->text()},
        {QStringLiteral("date"), m_dateInput->date().toString(QStringLiteral("yyyy-MM-dd"))},
    };
    if (OdooVersions::startsNewInventory(m_oeCreate->serverVersion()))
        values.insert(QStringLiteral("filter"), QStringLiteral("partial"));
    m_oeCreate->create(QStringLiteral("stock.inventory"), values);
}

void PhysicalInventoryNewView::onCreated()
{
    // A reply without a new id created nothing to count in.
    const quint32 id = m_oeCreate->lastCreatedID();
    if (id == 0)
        return;
    if (OdooVersions::startsNewInventory(m_oeCreate->serverVersion())) {
        m_startedId = id;
        const QJsonValue context = oeAuth() ? oeAuth()->context() : QJsonValue(QJsonObject());
        m_oeStart->call_kw(QStringLiteral("stock.inventory"), QStringLiteral("prepare_inventory"),
                           QJsonArray{QJsonArray{double(id)}}, context);
        return;
    }
    openInventory(id);
}

void PhysicalInventoryNewView::openInventory(quint32 id)
{
    if (id == 0)
        return;
    QPointer<platform::Navigator> nav = navigator();
    if (!nav)
        return;
    nav->popView();
    nav->pushView(QString::fromLatin1(PhysicalInventoryDetailView::className), QVariant::fromValue(id));
}
